#pragma once

// The pointer road's hand-over to the GPU engine while its view shows: the document stroke
// kept in step with the engine's live stroke from pen down to the last move, the samples
// sent once per frame after the stroke's begin has been answered, long machine strokes cut
// into segments, and the close and commit at pen up.

#include <QFuture>
#include <QPointF>
#include <cstdint>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_design_core/src/painter_rules/barra_del_polso.h"
#include "orv_design_core/src/pen_input/pointer_event.h"
#include "platform/src/async.h"

namespace orv::ui {

// The hand's bar along the bundles of the needle stroke being drawn, each bundle one point
// of the stroke: turned as the replay of the stroke's points turns it.
class BarraDeiMazzi {
 public:
  // The bar at the next bundle's mean position; none before a segment has length.
  std::optional<double> avanza(QPointF centro);

 private:
  BarraDelPolso barra_;
  std::optional<QPointF> ultimo_;
  std::optional<double> angolo_;
};

// One engine sample per whole bundle of `n` consecutive needle hits, at the bundle's mean
// position, with the bundle's mean opacity as tilt and the bar there as azimuth (the first
// hit's angle while the bar has none); hits left over give none. `barra` goes on along the
// stroke's bundles from call to call.
std::vector<metal::MetalPointerSample> campioniDeiMazzi(const metal::MetalCanvasGeometry& geometry,
                                                        const std::vector<MachineDot>& dots, std::size_t n,
                                                        double pressure, std::int64_t timeUs,
                                                        BarraDeiMazzi& barra);

struct MetalEnqueueOptions {
  std::optional<QPointF> depositScene{};
  bool beginStroke = false;
  bool endStroke = false;
  // The report the event is; a begin counts as down and an end as up.
  PointerPhase phase = PointerPhase::move;
};

class DesignScreenMetalPointer {
 public:
  explicit DesignScreenMetalPointer(DesignScreenState& state) : s_(state) {}

  // Switches the drawing tool; a GPU stroke the new tool cannot go on with is ended.
  void _applyDrawTool(DrawTool tool);
  void _resyncMetalToolConfig();
  // The present tool's brush or eraser on the engine again, after a replay changed it.
  void _rimettiConfigDelloStrumento();
  void _syncMetalBrushConfig();
  void _syncMetalEraserConfig();
  // A changed width: only the radius on a plain brush; the whole brush in machine mode,
  // where the radius follows the needle settings; the eraser with the eraser tool.
  void _pushMetalLiveRadius();
  // After the document or the active sheet changed: in GPU document mode every layer goes to
  // the engine again behind a sheet change; otherwise the engine canvas is cleared and the
  // CPU's layer caches are dropped.
  void _metalResetGpuDocumentDisplay();

  // Pen down: the live document stroke of a pen or machine stroke.
  void _metalBeginDocumentStroke(const PointerEvent& event);
  // After the previous stroke's end: the engine's active layer and "beginStroke".
  QFuture<void> _metalBeginStroke();
  void _metalEnqueuePointer(const PointerEvent& event, MetalEnqueueOptions options = {});
  // One sample per whole bundle of needle hits; hits left over give none.
  void _metalEnqueueMachineSampler(std::int64_t timeUs, QPointF ink, const TattooMachineSettingsPtr& settings,
                                   double pressure, double azimuth, double tilt,
                                   bool allaVelocitaDiPrima = false, bool beginStroke = false);
  void _metalAppendDocumentBundlesFromScratch(const PointerEvent& event);
  // A machine stroke of 4200 points goes into the layer and drawing goes on from its end.
  void _metalCommitDocumentStrokeSegment(std::int64_t timeUs);
  // Where the move's ink lands; none without a live stroke.
  std::optional<QPointF> _metalMirrorDocumentOnMove(const PointerEvent& event);
  QPointF _metalLogicalFromScene(QPointF scene) const;

  // Flushes the samples and ends the stroke; the end goes out even when the flush fails,
  // whose failure then reaches the caller.
  static QCoro::Task<> _metalFlushAndEndStroke(DesignScreenState& state);
  static void _metalEndStroke(DesignScreenState& state);
  static QCoro::Task<> _suspendMetalLiveStroke(DesignScreenState& state);
  // Ends the GPU stroke, kept as the pending end the next begin waits for; a discarded
  // stroke's layer is redrawn from the document.
  static QCoro::Task<> _metalCloseLiveGpuStroke(DesignScreenState& state, bool discard, QString layerId);
  // Waits for the previous stroke's pending end, whatever its outcome (its failure was its
  // own caller's to handle); the engine's pixels hold that stroke afterwards.
  static QCoro::Task<> _afterPendingStrokeEnd(DesignScreenState& state);

  // Pen up of a GPU stroke.
  void _metalFinishPointerUp(const PointerEvent& event);
  void _metalChiudiTrattoAlRilascio(const PointerEvent& event);
  void _metalAbortStrokeForQuickShape(const PointerEvent& event);
  void _finalizeMetalPointerUp(const PointerEvent& event);
  // The live stroke, its copies and the gesture's segments into the layer as one
  // "stroke.add"; the live samples go with the main stroke. Answers the layer the stroke
  // went into, none when it went nowhere (no points, or into a layer mask).
  DesignLayerPtr _metalCommitDocumentStroke();

 private:
  void penDocumentStroke(const PointerEvent& event, QPointF deposit);
  void machineDocumentStroke(const PointerEvent& event, QPointF deposit);
  QPointF mirrorPenDocument(const PointerEvent& event);
  QPointF mirrorSamplerDocument(const PointerEvent& event);

  DesignScreenState& s_;
};

}  // namespace orv::ui
