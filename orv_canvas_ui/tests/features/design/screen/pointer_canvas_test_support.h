#pragma once

// The editor with one empty layer, the pen tool and hand-driven time, driven by pointer
// sessions as the canvas area delivers them.

#include <QImage>
#include <algorithm>
#include <memory>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/pointer_sessions/pointer_down_session.h"
#include "orv_canvas_ui/src/features/design/screen/pointer_sessions/pointer_move_session.h"
#include "orv_canvas_ui/src/features/design/screen/pointer_sessions/pointer_up_session.h"
#include "orv_canvas_ui/tests/features/design/editor_test_support.h"
#include "orv_canvas_ui/tests/features/design/screen/pointer_test_constants.h"

namespace orv::ui::testing {

// Pointer times follow the screen's clock.
struct Canvas {
  AppContainer app;
  ManualTimerService timers{1'000'000'000};
  DesignScreenState state{DesignScreenServices{.container = &app.container, .timers = &timers}};
  CanvasStateAccessors a{state};
  DesignLayerPtr layer = std::make_shared<DesignLayer>();

  Canvas() {
    a._layers(std::make_shared<std::vector<DesignLayerPtr>>(std::vector<DesignLayerPtr>{layer}));
    a._tool(DrawTool::pen);
    a._brushId(QStringLiteral("vector.classic"));
    // The view on the mother sheet, as the canvas area starts: viewport and sheet points agree.
    ViewMatrix view = identityViewMatrix();
    view[12] = view[13] = -3200;
    state._viewport().transformController().setValue(view);
  }

  // An image of 100 x 100 pixels over the sheet's (100, 100)..(200, 200) on the layer, and the
  // select tool in the given raster mode.
  ImageElementPtr imageInRasterMode(QImage pixels, SelectionRasterMode mode) {
    auto image = std::make_shared<ImageElement>();
    image->image = std::move(pixels);
    image->position = {100, 100};
    image->size = {100, 100};
    layer->images.push_back(image);
    a._tool(DrawTool::select);
    a._selectionWorkflow(SelectionWorkflowMode::objectSelect);
    a._selectionRasterMode(mode);
    return image;
  }

  PointerEvent event(int id, QPointF p, PointerDeviceKind kind, double radius = 0) const {
    const double pressure = isStylusKind(kind) ? 0.5 : (kind == PointerDeviceKind::mouse ? 1.0 : 0.0);
    return PointerEvent{.pointer = id,
                        .position = p,
                        .timeStampUs = timers.nowMicros(),
                        .kind = kind,
                        .pressure = pressure,
                        .radiusMajor = radius};
  }
  void down(int id, QPointF p, PointerDeviceKind kind = PointerDeviceKind::touch, double radius = 0) {
    PointerDownSession{state, event(id, p, kind, radius)}.run();
  }
  void move(int id, QPointF p, PointerDeviceKind kind = PointerDeviceKind::touch) {
    timers.advance(8 * kMs);
    PointerMoveSession{state, event(id, p, kind)}.run();
  }
  void up(int id, QPointF p, PointerDeviceKind kind = PointerDeviceKind::touch) {
    PointerUpSession{state, event(id, p, kind)}.run();
  }
  void drag(int id, QPointF from, QPointF to, PointerDeviceKind kind = PointerDeviceKind::touch) {
    down(id, from, kind);
    for (int i = 1; i <= 10; ++i) move(id, from + (to - from) * (i / 10.0), kind);
    up(id, to, kind);
  }
  bool registered(int id) const {
    return std::find(state._activePointerIds.begin(), state._activePointerIds.end(), id) !=
           state._activePointerIds.end();
  }
  size_t committed() const { return layer->strokes.size(); }
};

}  // namespace orv::ui::testing
