#pragma once

// The pressure a pen's samples carry to the engine. The engine's technical pen sizes its
// stamps by pressure alone; the CPU pen keeps its width unless pressure width is on, and
// widens a little with tilt. Each sample takes the pressure at which the engine's pen is as
// wide as the CPU's pen there, so one stroke has one width on both roads.

#include <optional>

#include "orv_design_core/src/model/draw_stroke.h"

namespace orv::ui {

// True when the engine draws the stroke with its technical pen. `suMetal` as the brush
// bridge's kind rule takes it.
bool disegnaConLaPenna(const DrawStroke& stroke, std::optional<bool> suMetal = std::nullopt);

// The engine's pen radius over its base radius at a stamp pressure.
double crescitaDellaPennaSulMotore(double pressure);

// The engine pen's base radius over half the pen's width: its stamp at the full pressure is
// as wide as the CPU pen at its widest (the pen held flat), so every width the CPU pen takes
// has a pressure on the engine.
double baseDellaPennaSulMotore();

double pressioneDellaPenna(bool pressureWidth, double pressure, double tilt);

}  // namespace orv::ui
