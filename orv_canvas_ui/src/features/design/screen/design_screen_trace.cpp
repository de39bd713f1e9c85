#include "orv_canvas_ui/src/features/design/screen/design_screen_trace.h"

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_brushes.h"
#include "orv_design_core/src/brushes/brush_registry.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

std::string traceText(const QString& value) {
  return value.toStdString();
}

}  // namespace

void DesignScreenTrace::_zrTrace(const QString& name) const {
  _zrTrace(name, Json::object());
}

void DesignScreenTrace::_zrTrace(const QString& name, const Json& fields) const {
  [[maybe_unused]] const Json record = _zrTraceRecord(fields);
  if (_ascolto()) _ascolto()(name, fields);
}

std::function<void(const QString&, const Json&)>& DesignScreenTrace::_ascolto() {
  static std::function<void(const QString&, const Json&)> heard;
  return heard;
}

Json DesignScreenTrace::_zrTraceRecord(const Json& fields) const {
  Json record = _zrTraceSnapshot();
  if (fields.is_object()) {
    for (const auto& [key, value] : fields.items()) record[key] = value;
  }
  return record;
}

Json DesignScreenTrace::_zrTraceSnapshot() const {
  const CanvasStateAccessors a(s_);
  const bool registry = DesignScreenSettingsBrushes(s_)._brushRegistryReady();
  const DesignLayerPtr layer = a._activeLayer();
  const QString layerId = layer ? layer->id : QString();
  const auto cursor = s_._layerRasterBakeCursor.constFind(layerId);
  Json j = Json::object();
  j["tool"] = traceText(drawToolName(a._tool()));
  j["brush"] = traceText(a._brushId());
  j["registry"] = registry;
  j["ptrN"] = s_._activePointerIds.size();
  j["drawPtr"] = s_._drawingPointerId ? Json(*s_._drawingPointerId) : Json(nullptr);
  j["samplerInk"] = a._penUsesMachineSampler();
  j["penSampler"] = registry && a._brushId().startsWith(QLatin1String("pen.tip."));
  j["machineSim"] = a._useMachineInk();
  j["strokePts"] = s_._liveStroke ? s_._liveStroke->points.size() : 0;
  j["qsEdit"] = s_._quickShapeTrial.has_value();
  j["qsHold"] = s_._quickShapeHold.held;
  j["selWf"] = traceText(selectionWorkflowModeName(a._selectionWorkflow()));
  j["selRaster"] = traceText(selectionRasterModeName(a._selectionRasterMode()));
  j["mannequin"] = a._onMannequinCanvas();
  j["eraserHard"] = a._eraserHard();
  j["layer"] = a._docActiveLayerIdx();
  j["selImg"] = a._selectedImageId().has_value();
  j["layerPending"] = layer && s_._layerRasterDirtyIds.contains(layerId);
  j["layerStrokes"] = layer ? layer->strokes.size() : 0;
  j["layerHasCache"] = layer && s_._layerCache.contains(layerId);
  j["bakeCursor"] = cursor != s_._layerRasterBakeCursor.cend() ? cursor->strokes : 0;
  return j;
}

Json DesignScreenTrace::_zrTraceCommitStroke(const DrawStroke& stroke) const {
  const QString brush = stroke.brushId.value_or(QString());
  const StampBrushPtr found = BrushRegistry::instance().byId(stroke.brushId);
  Json j = Json::object();
  j["pts"] = stroke.points.size();
  j["brush"] = traceText(brush);
  j["ink"] = traceText(_zrTraceColorHex(stroke.color));
  j["stampOk"] = found && found->tipImage && !found->tipImage->isNull();
  j["stampTint"] = "srcIn";
  j["stampPreTint"] = false;
  j["stampVector"] = false;
  if (!stroke.points.empty()) {
    const QPointF p = stroke.points.front().position();
    j["scene"] = traceText(QStringLiteral("%1,%2").arg(p.x(), 0, 'f', 1).arg(p.y(), 0, 'f', 1));
  }
  j["w"] = stroke.width.valore();
  return j;
}

QString DesignScreenTrace::_zrTraceColorHex(quint32 color) {
  return QStringLiteral("#%1").arg(color, 8, 16, QLatin1Char('0'));
}

void DesignScreenTrace::_zrTraceToolChange(DrawTool to, const QString& via) const {
  const CanvasStateAccessors a(s_);
  _zrTrace(QStringLiteral("tool.change"), Json{{"from", traceText(drawToolName(a._tool()))},
                                               {"to", traceText(drawToolName(to))},
                                               {"via", traceText(via)}});
}

}  // namespace orv::ui
