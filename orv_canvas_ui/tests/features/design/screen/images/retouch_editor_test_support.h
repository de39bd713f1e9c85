#pragma once

// Retouch open on one photo in an editor with a window, and pointers to paint it with:
// the unit tests and the GPU tests of retouch share it.

#include <QImage>
#include <QWidget>
#include <cmath>
#include <memory>

#include "orv_canvas_ui/src/features/design/foto_pro/ritocco_operazioni.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_ritocco.h"
#include "orv_canvas_ui/src/features/design/screen/images/ritocco_record.h"
#include "orv_canvas_ui/src/features/design/screen/panels/editor_side_record.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"
#include "platform/testing/wait_task.h"
#include "platform/testing/wait_until.h"

namespace orv::ui::testing {

inline PointerEvent retouchAt(int id, QPointF where, PointerDeviceKind kind) {
  PointerEvent event;
  event.pointer = id;
  event.position = where;
  event.kind = kind;
  event.pressure = kind == PointerDeviceKind::stylus ? 0.8 : 1;
  return event;
}

// An image whose left half is black and right half white: smudging across the edge
// carries one into the other.
inline QImage twoHalves() {
  QImage image(64, 48, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) image.setPixel(x, y, x < 32 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
  return image;
}

struct RetouchEditor : StrokeEditor {
  PortaAvvisi host;
  QWidget* screen = new QWidget;
  ImageElementPtr photo = std::make_shared<ImageElement>();

  RetouchEditor() : StrokeEditor(true) {
    a._docLayers()->clear();
    a._docLayers()->addAll(numberedLayers(1));
    a._tool(DrawTool::select);
    // The photo lies under the smudge's path, its edge half-way along it.
    const QPointF from =
        DesignScreenStroke(state)._sceneFromCanvasGlobal(retouchAt(1, {36, 44}, PointerDeviceKind::touch));
    const QPointF to =
        DesignScreenStroke(state)._sceneFromCanvasGlobal(retouchAt(1, {56, 44}, PointerDeviceKind::touch));
    const double width = 2 * std::abs(to.x() - from.x());
    photo->size = QSizeF(width, width * 0.75);
    photo->position = (from + to) / 2 - QPointF(width / 2, width * 0.375);
    photo->image = twoHalves();
    layer(0)->images.push_back(photo);
    host.setChild(screen);
    host.resize(600, 500);
    host.show();
    state._screenWidget = screen;
    state._pencilOnly = false;
  }
  ~RetouchEditor() { retouch()._ritoccoChiudi(); }
  DesignScreenRitocco retouch() { return DesignScreenRitocco(state); }
  RitoccoSession& session() { return state._ritoccoSession; }
  std::shared_ptr<RitoccoRecord> record() { return editorSideRecord<RitoccoRecord>(state); }
  // Open, with the working copy's bytes read (the smudge needs them).
  void open() {
    a._selectedImageId(photo->id);
    orv::testing::waitTask(retouch()._ritoccoApri());
    ASSERT_TRUE(orv::testing::waitUntil([this] { return record()->sorgente.has_value(); }));
  }
  // The smudge preview's conversions all shown.
  bool previewSettled() {
    return orv::testing::waitUntil([this] { return record()->conversione == 0; });
  }
  // A stroke let go, applied once the worker is done.
  bool upAndApplied(int id, QPointF where, PointerDeviceKind kind) {
    if (!retouch()._ritoccoSu(retouchAt(id, where, kind))) return false;
    return orv::testing::waitUntil([this] { return !session().busy; });
  }
  QImage preview() { return *state._pixelPreview->imageFor(photo->id); }
  // The photo's pixels now: a typed step may put a new element in its place.
  QImage pixels() { return *DesignScreenImageHelpers(state)._findImageById(photo->id)->image; }
  // The smudge across the middle of the photo.
  void smudge(PointerDeviceKind kind, int id = 1) {
    ASSERT_TRUE(retouch()._ritoccoGiu(retouchAt(id, {36, 44}, kind)));
    for (int x = 38; x <= 56; x += 2) retouch()._ritoccoMuovi(retouchAt(id, {double(x), 44}, kind));
  }
};

}  // namespace orv::ui::testing
