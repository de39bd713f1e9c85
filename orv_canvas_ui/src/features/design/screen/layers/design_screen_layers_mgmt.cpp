#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"

#include <cmath>

#include "orv_canvas_ui/src/features/design/input/correzione_linea.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_object_select.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selezione_rettangolo.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_cronologia.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_typed_history.h"
#include "orv_canvas_ui/src/features/design/screen/text_groups/design_screen_text_transform.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_design_core/src/brushes/brush_registry.h"
#include "orv_design_core/src/brushes/impostazioni_base_pennello.h"
#include "orv_design_core/src/pen_input/stylus_input_profile.h"

namespace orv::ui {
namespace {

std::function<bool()> externalHandler(const DesignScreenState& s, bool undo) {
  ProviderContainer* container = s._container();
  if (!container || container->isDisposed()) return {};
  const std::shared_ptr<DesignScreenBridge> bridge = container->read(designScreenBridgeProvider);
  return undo ? bridge->mannequinUndo : bridge->mannequinRedo;
}

// The select tool's frame around layers (not around one image) is on the screen.
bool layerFrameShown(DesignScreenState& s) {
  const CanvasStateAccessors a(s);
  return DesignScreenObjectSelect(s)._isObjectSelectWorkflow() && a._selectedLayerBounds() &&
         !a._selectedImageId();
}

bool isImageOnlyKind(CanvasCommandKind kind) {
  return kind == CanvasCommandKind::imageAdd || kind == CanvasCommandKind::imageRemove ||
         kind == CanvasCommandKind::imageRaster;
}

}  // namespace

void DesignScreenLayersMgmt::_commitHistory(std::function<void()> undo, std::function<void()> redo,
                                            std::optional<QString> layerId) {
  DesignScreenCronologia(s_)._aggiornaPassiTenuti();
  s_._history.commit(std::move(undo), std::move(redo), std::move(layerId));
  DesignScreenTypedHistory(s_)._scheduleHistoryLogWrite();
  DesignScreenDrafts(s_).scheduleDraftAutoSave();
  DesignScreenDrafts(s_)._scheduleReplayCapture();
}

void DesignScreenLayersMgmt::_undoLast() {
  step(true);
}

void DesignScreenLayersMgmt::_redoLast() {
  step(false);
}

bool DesignScreenLayersMgmt::_puoAnnullare() const {
  return s_._history.canUndo() || static_cast<bool>(externalHandler(s_, true));
}

bool DesignScreenLayersMgmt::_puoRipristinare() const {
  return s_._history.canRedo() || static_cast<bool>(externalHandler(s_, false));
}

void DesignScreenLayersMgmt::step(bool undo) {
  if (const std::function<bool()> external = externalHandler(s_, undo); external && external()) return;
  DesignScreenTextTransform text(s_);
  text._annullaGestoTestoPerStoria();
  const bool frameShown = layerFrameShown(s_);
  const std::optional<CanvasHistEntry> entry = undo ? s_._history.undo() : s_._history.redo();
  if (!entry) return;
  DesignScreenTypedHistory(s_)._runTypedEntry(*entry, undo);
  text._riallineaTestoInModificaDopoStoria();
  _applyHistoryCacheScope(*entry);
  rebuild([&] {
    // The frame follows the layers' content to where the step put it, upright. A rectangle
    // selection whose strokes the step replaced is let go first: the frame is then the layer's.
    if (!frameShown) return;
    DesignScreenSelezioneRettangolo(s_)._riconciliaSelezioneRettangolo();
    CanvasStateAccessors a(s_);
    a._selectedLayerBounds(DesignScreenObjectSelect(s_)._computeSelectionBounds());
    a._layerSelectionAngle(0);
  });
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
  DesignScreenTypedHistory(s_)._scheduleHistoryLogWrite();
  // The project and its thumbnail follow the step as they follow an edit: without this a
  // close after an undo kept the thumbnail of the undone drawing.
  DesignScreenDrafts(s_).scheduleDraftAutoSave();
}

void DesignScreenLayersMgmt::_applyHistoryCacheScope(const CanvasHistEntry& entry) {
  DesignScreenRaster raster(s_);
  if (entry.command && entry.layerId && isImageOnlyKind(entry.command->kind())) {
    raster._invalidateImageOnlyLayer(*entry.layerId);
    return;
  }
  applyHistoryCacheScope(
      entry, [&] { raster._invalidateAllLayerCaches(); },
      [&](const QString& id) { raster._invalidateLayerCache(id, true); });
}

void DesignScreenLayersMgmt::rebuild(const std::function<void()>& change) {
  DesignScreenCommandHost(s_).mutate(change);
}

double DesignScreenLayersMgmt::_pointerPressure(const PointerEvent& event, PointerPhase phase) {
  if (!s_._pressureOn) return 1.0;
  if (phase == PointerPhase::up && event.pressure <= 0 && s_._lastPointerPressure &&
      s_._lastPointerPressure->pointer == event.pointer)
    return s_._lastPointerPressure->pressure;
  double p = strokePressure01(event.kind, StylusInputProfile::microsoftSurface, s_._stylusPressureGain,
                              event.pressureMax, event.pressure);
  const CanvasStateAccessors a(s_);
  if (!a._useMachineInk() && a._tool() != DrawTool::eraser) {
    const ImpostazioniBasePennello& base = ImpostazioniBasePennello::instance();
    const QString& brush = a._brushId();
    const double p1 = base.pressioneDelPennello(brush, p);
    p = pressioneConVelocitaEInclinazione(p1, base.velocitaSpessore(brush), _velocitaDellaPunta(event, phase),
                                          base.inclinazioneSpessore(brush), _pointerTilt01(event));
    p = _spessoreLiscio(event, phase, p);
  }
  if (phase != PointerPhase::up)
    s_._lastPointerPressure = CanvasPointerController::LastPressure{event.pointer, p};
  return p;
}

double DesignScreenLayersMgmt::_velocitaDellaPunta(const PointerEvent& event, PointerPhase phase) {
  std::optional<CanvasPointerController::TipSpeedMemory>& memory = s_._tipSpeedMemory;
  double speed = 0;
  if (phase != PointerPhase::down && memory && memory->pointer == event.pointer) {
    const double dt = static_cast<double>(event.timeStampUs - memory->timeUs) / 1e6;
    const QPointF moved = event.position - memory->position;
    speed = dt > 0 ? memory->speed * 0.7 + std::hypot(moved.x(), moved.y()) / dt * 0.3 : memory->speed;
  }
  memory = CanvasPointerController::TipSpeedMemory{event.pointer, event.position, event.timeStampUs, speed};
  return speed;
}

double DesignScreenLayersMgmt::_spessoreLiscio(const PointerEvent& event, PointerPhase phase,
                                               double pressure) {
  std::optional<CanvasPointerController::ThicknessMemory>& memory = s_._thicknessMemory;
  const StampBrushPtr brush = BrushRegistry::instance().byId(CanvasStateAccessors(s_)._brushId());
  if (!brush || !brush->lisciaSpessore) {
    memory.reset();
    return pressure;
  }
  const bool samePointer = memory && memory->pointer == event.pointer;
  if (samePointer && memory->timeUs == event.timeStampUs) return memory->pressure;
  double answer = pressure;
  if (phase != PointerPhase::down && samePointer) {
    answer = pressioneLiscia(memory->pressure, pressure,
                             static_cast<double>(event.timeStampUs - memory->timeUs) / 1000.0);
  }
  memory = CanvasPointerController::ThicknessMemory{event.pointer, event.timeStampUs, answer};
  return answer;
}

double DesignScreenLayersMgmt::_pointerTilt01(const PointerEvent& event) const {
  return strokeTilt01(event.kind, StylusInputProfile::microsoftSurface, 1.0, event.tilt);
}

}  // namespace orv::ui
