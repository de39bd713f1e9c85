#pragma once

// A stroke's sample arrays written straight as stored text into a growing buffer, byte
// for byte what the JSON library writes for the same arrays, without a tree node per number.

#include <string>
#include <vector>

#include "orv_design_core/src/model/stroke_point.h"

namespace orv::ui {

// Appends the stored "points" value: [[x,y,pressure,tilt,azimuth(,replayPressure,replayTilt)],...].
// Throws JsonEncodeError on a NaN or an infinity, as the JSON writer does.
void appendStrokeSamplesText(std::string& out, const std::vector<StrokePoint>& points);

}  // namespace orv::ui
