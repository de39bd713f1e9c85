#include "orv_canvas_ui/src/features/design/ai/stencil_ai_prompt.h"

#include <algorithm>
#include <cmath>

namespace orv::ui {
namespace {

enum class Band { low, middle, high };

Band bandOf(double value) {
  if (std::isnan(value)) return Band::middle;
  const double v = std::clamp(value, 0.0, 1.0);
  if (v < 0.33) return Band::low;
  if (v > 0.66) return Band::high;
  return Band::middle;
}

}  // namespace

QString buildStencilAiPrompt(double lineWeight, double realism) {
  QString lines;
  switch (bandOf(lineWeight)) {
    case Band::low:
      lines = QStringLiteral("Use very fine single-weight black lines, minimal line width variation.");
      break;
    case Band::high:
      lines =
          QStringLiteral("Use bold clear outlines with strong readable line weight for large skin areas.");
      break;
    case Band::middle:
      lines = QStringLiteral(
          "Use medium-weight traceable outlines suitable for standard thermal stencil printing.");
      break;
  }
  QString shading;
  switch (bandOf(realism)) {
    case Band::low:
      shading = QStringLiteral(
          "Pure line-art stencil: outlines only, no hatching, no grey wash, no halftones, no color.");
      break;
    case Band::high:
      shading = QStringLiteral(
          "Realism stencil: do not outline every edge \u2014 draw the boundary of each shadow mass, mark the "
          "areas to be shaded with dashed or dotted lines and stippling, and outline the solid black areas "
          "as "
          "closed shapes to be filled in. Still pure black line work.");
      break;
    case Band::middle:
      shading = QStringLiteral(
          "Professional tattoo stencil: crisp black outlines plus light hatching only where the artwork is "
          "clearly in shadow.");
      break;
  }
  return QStringLiteral(
             "Convert this exact artwork into a clean tattoo stencil. Preserve the same subject, "
             "composition, "
             "placement and proportions. Do not invent, redesign, replace or rearrange any element. ") +
         lines + QLatin1Char(' ') + shading;
}

}  // namespace orv::ui
