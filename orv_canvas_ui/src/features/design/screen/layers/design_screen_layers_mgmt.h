#pragma once

// The editor's undo and redo entry points, its callback history steps, the history steps
// of layer and image changes, layer moves and removals with their own steps, the layer
// cap, and the pressure and tilt it reads from a pointer.

#include <QHash>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/history/canvas_history_manager.h"
#include "orv_design_core/src/pen_input/pointer_event.h"
#include "platform/src/json/json_fwd.h"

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

  // After `image` was appended to `layer`; `createdLayer`: the layer was made for it and
  // appended to `layers`, so undoing takes the layer away too while it holds nothing else.
  void _commitImageAddHistory(const ImageElementPtr& image, const DesignLayerPtr& layer, bool createdLayer,
                              const DesignLayerListPtr& layers);
  // After `image` was taken out of `layer` at `imageIndex` and, when `layerRemoved`, the
  // emptied layer out of `layers` at `layerIndex`.
  void _commitImageRemovalHistory(int imageIndex, const ImageElementPtr& image, const DesignLayerPtr& layer,
                                  int layerIndex, bool layerRemoved, const DesignLayerListPtr& layers);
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
  // their content then and now; nothing when the gesture changed nothing. The step is a
  // command when one can be built and `soloCallbacks` is not set, else two callbacks.
  // `dopo`, when given, runs after each undo (with true) and redo (with false) of the entry.
  void _commitObjectTransformHistory(bool soloCallbacks = false, std::function<void(bool)> dopo = {});
  // The command that turns the layers as they are now back into the copies of `before`
  // (layer id to copy) and forward again; none when it cannot be typed or a layer is gone
  // or holds another number of images.
  CanvasCommandPtr _objectTransformCommand(const QHash<QString, DesignLayerPtr>& before);
  // {"removed": every element before, "added": every element after}, each {"i", "v"}; none
  // when both lists are empty or encode the same.
  template <typename T>
  static std::optional<Json> _fullReplaceDiff(const std::vector<T>& before, const std::vector<T>& after,
                                              const std::function<Json(const T&)>& encode);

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
