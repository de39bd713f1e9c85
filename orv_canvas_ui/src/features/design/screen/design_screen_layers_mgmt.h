#pragma once

// The editor's undo and redo entry points, its callback history steps, the history steps
// of layer and image changes, layer moves and removals with their own steps, the layer
// cap, and the pressure and tilt it reads from a pointer.

#include <QString>
#include <functional>
#include <optional>

#include "orv_canvas_ui/src/features/design/canvas_history_manager.h"
#include "orv_canvas_ui/src/features/design/design_screen_state.h"
#include "orv_design_core/src/pointer_event.h"

namespace orv::ui {

// Which report of a pointer an event is.
enum class PointerPhase { down, move, up };

class DesignScreenLayersMgmt {
 public:
  explicit DesignScreenLayersMgmt(DesignScreenState& state) : s_(state) {}

  // A step of two callbacks; with typed history on it also cuts the logged typed tail.
  void _commitHistory(std::function<void()> undo, std::function<void()> redo,
                      std::optional<QString> layerId = std::nullopt);
  // One step back or forward, offered first to a full-screen section that keeps its own
  // history: a callback step runs its callback, a typed step its command.
  void _undoLast();
  void _redoLast();
  bool _puoAnnullare() const;
  bool _puoRipristinare() const;
  // Image additions, removals and raster changes refresh their layer as images only.
  void _applyHistoryCacheScope(const CanvasHistEntry& entry);

  // At the end of an image move, scale or rotation; nothing for a negligible change or
  // when no gesture of this image recorded where it started.
  void _commitImageTransformHistory(const ImageElement& image);
  void _commitImageFlipHistory(const QString& imageId, bool horizontal);
  // After the layer was taken out of that index of the list.
  void _commitLayerRemovalHistory(int index, const DesignLayerPtr& layer, const DesignLayerListPtr& layers);
  // After the live list's content was replaced.
  void _commitLayerListHistory(int activeIndex, const std::vector<DesignLayerPtr>& after,
                               const std::vector<DesignLayerPtr>& before, const DesignLayerListPtr& live);

  // Takes the layer copies made at the start of an object gesture and records one step of
  // their content then and now; nothing when the gesture changed nothing.
  void _commitObjectTransformHistory();

  // `newIndex` is a drop position counted with the layer still in place.
  void _reorderLayer(int oldIndex, int newIndex);
  // Never the last layer.
  void _removeLayer(int index);
  // False, after telling the user, when the sheet holds as many layers as it may.
  bool _ensureRoomForOneMoreLayer();
  void _addLayer();

  // 0..1: the device's pressure, then (pen brushes only) the brush's curve thickened or
  // thinned by tip speed and tilt and smoothed when the brush asks; a pen lifted at 0
  // keeps its last move's. 1 with pressure switched off.
  double _pointerPressure(const PointerEvent& event, PointerPhase phase = PointerPhase::move);
  double _pointerTilt01(const PointerEvent& event) const;
  // Logical px/s, smoothed over the events of one pointer; 0 on its down event.
  double _velocitaDellaPunta(const PointerEvent& event, PointerPhase phase);
  double _spessoreLiscio(const PointerEvent& event, PointerPhase phase, double pressure);

 private:
  void step(bool undo);
  // The change inside a rebuild of the editor.
  void rebuild(const std::function<void()>& change);

  DesignScreenState& s_;
};

}  // namespace orv::ui
