#pragma once

// Skin-age curves of the needle brushes, shared by the GPU engine's brush programs and
// the CPU renderer's needle drawing so both age a tip alike.

namespace orv {

// How much a needle dot grows after this many years in skin (0..10): 0.14 × years × factor.
double crescitaAnniUv(double anni, double fattore);
// The ink left in a bundle's tip after this many years: 1 for a single round dot
// (footprint 0 or spread below 0.001), else (1 / (1 + 0.14 × years))².
double tintaAnniFascio(int impronta, double anni, double spread);

}  // namespace orv
