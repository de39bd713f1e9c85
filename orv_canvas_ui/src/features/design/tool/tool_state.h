#pragma once

// The editor's current drawing tool with its pen, eraser, symmetry and selection settings:
// one immutable value, replaced on every change.

#include <QString>
#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace orv::ui {

// The drawing tools in their fixed order.
enum class DrawTool { pen, eraser, select, text, pan, machine, eyedropper, symmetry, quickShape, layerFrame };

QString drawToolName(DrawTool tool);
// The first tool whose name matches; nothing for an unknown name.
std::optional<DrawTool> drawToolFromName(const QString& name);

enum class SelectionWorkflowMode { objectSelect, drawContour };
enum class SelectionRasterMode { none, rectangle, magicWand, mask, clone, curves };

QString selectionWorkflowModeName(SelectionWorkflowMode mode);
QString selectionRasterModeName(SelectionRasterMode mode);

// What copyWith changes; every field left empty keeps the current value.
struct ToolStateChanges {
  std::optional<DrawTool> tool{};
  std::optional<QString> brushId{};
  std::optional<quint32> penColor{};
  std::optional<double> penWidth{};
  std::optional<double> penOpacity{};
  std::optional<bool> eraserHard{};
  std::optional<QString> eraserBrushId{};
  std::optional<double> eraserWidth{};
  std::optional<double> eraserStrength{};
  std::optional<bool> eraserPressureSize{};
  std::optional<bool> symmetryVertical{};
  std::optional<bool> symmetryHorizontal{};
  std::optional<std::int64_t> symmetryAxes{};
  std::optional<bool> symmetryMandala{};
  std::optional<std::int64_t> symmetryLastRadialAxes{};
  std::optional<bool> symmetryEditMode{};
  std::optional<double> symmetryAngle{};
  std::optional<SelectionWorkflowMode> selectionWorkflow{};
  std::optional<SelectionRasterMode> selectionRasterMode{};
};

// The values that change what the whole editor screen shows; pen width, brush, eraser
// width and strength and the remembered radial axes are left out on purpose.
struct ToolCanvasSlice {
  QString eraserBrushId;
  bool eraserHard;
  quint32 penColor;
  double penOpacity;
  SelectionRasterMode selectionRasterMode;
  SelectionWorkflowMode selectionWorkflow;
  double symmetryAngle;
  std::int64_t symmetryAxes;
  bool symmetryEditMode;
  bool symmetryHorizontal;
  bool symmetryMandala;
  bool symmetryVertical;
  DrawTool tool;
  friend bool operator==(const ToolCanvasSlice&, const ToolCanvasSlice&) = default;
};

struct ToolState {
  DrawTool tool = DrawTool::pan;
  QString brushId;
  quint32 penColor = 0xFF12121A;
  double penWidth = 2.5;
  double penOpacity = 1.0;
  bool eraserHard = true;
  // Empty means the classic vector brush.
  QString eraserBrushId;
  double eraserWidth = 6.0;
  double eraserStrength = 1.0;
  bool eraserPressureSize = true;
  bool symmetryVertical = false;
  bool symmetryHorizontal = false;
  // Radial symmetry axes; 0 is off.
  std::int64_t symmetryAxes = 0;
  bool symmetryMandala = false;
  std::int64_t symmetryLastRadialAxes = 4;
  bool symmetryEditMode = false;
  double symmetryAngle = 0.0;
  SelectionWorkflowMode selectionWorkflow = SelectionWorkflowMode::objectSelect;
  SelectionRasterMode selectionRasterMode = SelectionRasterMode::none;

  // Tool pan with the pen brush of needle preset "rl7".
  static ToolState initial();

  ToolState copyWith(const ToolStateChanges& changes) const;
  // The colour the pen lays: the pen colour with its alpha times the pen opacity, kept to
  // 0.04..1 so that the lightest setting still leaves a trace.
  quint32 penInk() const;
  ToolCanvasSlice canvasSlice() const;
  std::size_t hash() const;
  // "ToolState(pan, pen.tip.rl7, w=2.5)".
  QString toString() const;

  friend bool operator==(const ToolState&, const ToolState&) = default;
};

}  // namespace orv::ui
