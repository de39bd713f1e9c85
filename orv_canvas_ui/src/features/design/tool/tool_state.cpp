#include "orv_canvas_ui/src/features/design/tool/tool_state.h"

#include <QHashFunctions>
#include <algorithm>
#include <array>
#include <cmath>

#include "orv_design_core/src/brushes/tattoo_needle_preset.h"
#include "platform/src/base/number_text.h"

namespace orv::ui {

namespace {

constexpr std::array<const char*, 10> kDrawToolNames = {"pen",        "eraser",    "select",     "text",
                                                        "pan",        "machine",   "eyedropper", "symmetry",
                                                        "quickShape", "layerFrame"};

template <typename T>
void keep(T& field, const std::optional<T>& change) {
  if (change) field = *change;
}

}  // namespace

QString drawToolName(DrawTool tool) {
  return QString::fromLatin1(kDrawToolNames[static_cast<std::size_t>(tool)]);
}

std::optional<DrawTool> drawToolFromName(const QString& name) {
  for (std::size_t i = 0; i < kDrawToolNames.size(); ++i) {
    if (name == QLatin1String(kDrawToolNames[i])) return static_cast<DrawTool>(i);
  }
  return std::nullopt;
}

QString selectionWorkflowModeName(SelectionWorkflowMode mode) {
  return mode == SelectionWorkflowMode::objectSelect ? QStringLiteral("objectSelect")
                                                     : QStringLiteral("drawContour");
}

QString selectionRasterModeName(SelectionRasterMode mode) {
  switch (mode) {
    case SelectionRasterMode::none:
      return QStringLiteral("none");
    case SelectionRasterMode::rectangle:
      return QStringLiteral("rectangle");
    case SelectionRasterMode::magicWand:
      return QStringLiteral("magicWand");
    case SelectionRasterMode::mask:
      return QStringLiteral("mask");
    case SelectionRasterMode::clone:
      return QStringLiteral("clone");
    case SelectionRasterMode::curves:
      return QStringLiteral("curves");
  }
  return QStringLiteral("none");
}

ToolState ToolState::initial() {
  ToolState state;
  state.brushId = penBrushId(TattooNeedlePreset::rl7);
  return state;
}

ToolState ToolState::copyWith(const ToolStateChanges& c) const {
  ToolState next = *this;
  keep(next.tool, c.tool);
  keep(next.brushId, c.brushId);
  keep(next.penColor, c.penColor);
  keep(next.penWidth, c.penWidth);
  keep(next.penOpacity, c.penOpacity);
  keep(next.eraserHard, c.eraserHard);
  keep(next.eraserBrushId, c.eraserBrushId);
  keep(next.eraserWidth, c.eraserWidth);
  keep(next.eraserStrength, c.eraserStrength);
  keep(next.eraserPressureSize, c.eraserPressureSize);
  keep(next.symmetryVertical, c.symmetryVertical);
  keep(next.symmetryHorizontal, c.symmetryHorizontal);
  keep(next.symmetryAxes, c.symmetryAxes);
  keep(next.symmetryMandala, c.symmetryMandala);
  keep(next.symmetryLastRadialAxes, c.symmetryLastRadialAxes);
  keep(next.symmetryEditMode, c.symmetryEditMode);
  keep(next.symmetryAngle, c.symmetryAngle);
  keep(next.selectionWorkflow, c.selectionWorkflow);
  keep(next.selectionRasterMode, c.selectionRasterMode);
  return next;
}

quint32 ToolState::penInk() const {
  const double opacity = std::isfinite(penOpacity) ? penOpacity : 1.0;
  const double alpha = std::clamp(((penColor >> 24) & 0xFFu) / 255.0 * opacity, 0.04, 1.0);
  return (static_cast<quint32>(std::lround(alpha * 255.0)) << 24) | (penColor & 0x00FFFFFFu);
}

ToolCanvasSlice ToolState::canvasSlice() const {
  return {eraserBrushId,     eraserHard,       penColor,     penOpacity,       selectionRasterMode,
          selectionWorkflow, symmetryAngle,    symmetryAxes, symmetryEditMode, symmetryHorizontal,
          symmetryMandala,   symmetryVertical, tool};
}

std::size_t ToolState::hash() const {
  QtPrivate::QHashCombine combine;
  std::size_t h = 0;
  h = combine(h, static_cast<int>(tool));
  h = combine(h, brushId);
  h = combine(h, penColor);
  h = combine(h, penWidth);
  h = combine(h, penOpacity);
  h = combine(h, eraserHard);
  h = combine(h, eraserBrushId);
  h = combine(h, eraserWidth);
  h = combine(h, eraserStrength);
  h = combine(h, eraserPressureSize);
  h = combine(h, symmetryVertical);
  h = combine(h, symmetryHorizontal);
  h = combine(h, static_cast<qint64>(symmetryAxes));
  h = combine(h, symmetryMandala);
  h = combine(h, static_cast<qint64>(symmetryLastRadialAxes));
  h = combine(h, symmetryEditMode);
  h = combine(h, symmetryAngle);
  h = combine(h, static_cast<int>(selectionWorkflow));
  h = combine(h, static_cast<int>(selectionRasterMode));
  return h;
}

QString ToolState::toString() const {
  return QStringLiteral("ToolState(") + drawToolName(tool) + QStringLiteral(", ") + brushId +
         QStringLiteral(", w=") + doubleText(penWidth) + QStringLiteral(")");
}

}  // namespace orv::ui
