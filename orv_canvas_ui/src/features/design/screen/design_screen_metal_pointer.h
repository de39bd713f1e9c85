#pragma once

// The pointer road's hand-over to the GPU engine: the document stroke, its samples and its
// close at release. The engine's live strokes are not in yet, so each call declines; the
// pointer road only reaches them while GPU input is active, which it never is here.

#include <QPointF>
#include <cstdint>
#include <optional>

#include "orv_canvas_ui/src/features/design/design_screen_state.h"
#include "orv_design_core/src/pointer_event.h"

namespace orv::ui {

struct MetalEnqueueOptions {
  std::optional<QPointF> depositScene{};
  bool beginStroke = false;
  bool endStroke = false;
};

class DesignScreenMetalPointer {
 public:
  explicit DesignScreenMetalPointer(DesignScreenState& state) : s_(state) {}

  void _metalBeginDocumentStroke(const PointerEvent&) {}
  void _metalEnqueuePointer(const PointerEvent&, MetalEnqueueOptions = {}) {}
  void _metalEnqueueMachineSampler(std::int64_t, QPointF, const TattooMachineSettingsPtr&, double, double,
                                   double, bool = false, bool = false) {}
  void _metalAppendDocumentBundlesFromScratch(const PointerEvent&) {}
  // Where the mirrored move lands in the document stroke; none while no engine mirrors it.
  std::optional<QPointF> _metalMirrorDocumentOnMove(const PointerEvent&) { return std::nullopt; }
  // Ends the pointer in the cluster itself once the engine closes the stroke.
  void _metalFinishPointerUp(const PointerEvent&) {}
  void _metalChiudiTrattoAlRilascio(const PointerEvent&) {}
  void _resyncMetalToolConfig() {}
  // The present tool's brush or eraser on the engine again, after a replay changed it.
  void _rimettiConfigDelloStrumento();
  void _syncMetalBrushConfig();
  void _syncMetalEraserConfig();

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
