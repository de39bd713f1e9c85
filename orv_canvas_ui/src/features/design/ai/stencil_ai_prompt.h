#pragma once

// The English instruction an AI stencil job is sent with: turn this exact artwork into a
// clean stencil, with lines as fine or bold as the line weight asks and as much shading as
// the realism asks.

#include <QString>

namespace orv::ui {

// Both values are clamped to 0..1 (a value that is no number counts as the middle band);
// below 0.33 is the low band, above 0.66 the high one.
QString buildStencilAiPrompt(double lineWeight, double realism);

}  // namespace orv::ui
