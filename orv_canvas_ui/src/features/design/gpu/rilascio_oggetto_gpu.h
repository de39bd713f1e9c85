#pragma once

// What the end of an object gesture shown by the engine does to each target layer: its
// content transform reset or baked, and whether the layer is rebuilt from the document.

#include <QString>

namespace orv::ui {

enum class RilascioOggettoGpu { soloAzzera, azzeraERicostruisci, soloBake, bakeERicostruisci };

// "RilascioOggettoGpu." and the value's name.
QString toString(RilascioOggettoGpu value);
inline bool cuoce(RilascioOggettoGpu v) {
  return v == RilascioOggettoGpu::soloBake || v == RilascioOggettoGpu::bakeERicostruisci;
}
inline bool ricostruisce(RilascioOggettoGpu v) {
  return v == RilascioOggettoGpu::azzeraERicostruisci || v == RilascioOggettoGpu::bakeERicostruisci;
}

}  // namespace orv::ui
