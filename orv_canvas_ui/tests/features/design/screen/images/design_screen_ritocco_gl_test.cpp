// Retouch in the editor on the GPU: the lighten, darken and blur brushes show on the
// working copy while painting and reach the photo's pixels at pen up as one step that undo
// takes back.

#include <gtest/gtest.h>

#include <functional>

#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/tests/features/design/screen/images/retouch_editor_test_support.h"
#include "orv_design_core/src/photo/photo_gpu.h"
#include "platform/src/asset_store.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

using testing::retouchAt;
using testing::RetouchEditor;

QImage flatGrey(int value) {
  QImage image(64, 48, QImage::Format_ARGB32_Premultiplied);
  image.fill(QColor(value, value, value));
  return image;
}

struct GpuRetouchEditor : RetouchEditor {
  GpuRetouchEditor() {
    AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
    PhotoGpu::_ricomincia();
  }
};

struct Brush {
  const char* name;
  RitoccoStrumento tool;
  QImage picture;
  // Whether the pixels after the stroke moved as the brush should.
  std::function<bool(const QImage& before, const QImage& after)> moved;
};

int redAt(const QImage& image, int x, int y) {
  return qRed(image.pixel(x, y));
}

TEST(RetouchOnTheGpu, EachBrushShowsWhilePaintingAndLandsAsOneStepThatUndoTakesBack) {
  const std::vector<Brush> brushes{
      {"lighten", RitoccoStrumento::schiarisci, flatGrey(128),
       [](const QImage&, const QImage& after) { return redAt(after, 32, 24) > 128; }},
      {"darken", RitoccoStrumento::scurisci, flatGrey(128),
       [](const QImage&, const QImage& after) { return redAt(after, 32, 24) < 128; }},
      {"blur", RitoccoStrumento::sfoca, testing::twoHalves(),
       [](const QImage&, const QImage& after) {
         return redAt(after, 31, 24) > 0 && redAt(after, 32, 24) < 255;
       }},
  };
  for (const Brush& brush : brushes) {
    SCOPED_TRACE(brush.name);
    GpuRetouchEditor e;
    e.photo->image = brush.picture;
    e.open();
    ASSERT_EQ(e.session().immagineId, e.photo->id);
    setStrumento(e.session(), brush.tool);
    setForza(e.session(), 1);
    const QImage before = e.pixels();
    const QImage untouched = e.preview();
    ASSERT_TRUE(e.retouch()._ritoccoGiu(retouchAt(1, {36, 44}, PointerDeviceKind::stylus)));
    for (int x = 38; x <= 56; x += 2)
      EXPECT_TRUE(e.retouch()._ritoccoMuovi(retouchAt(1, {double(x), 44}, PointerDeviceKind::stylus)));
    EXPECT_NE(e.preview().convertToFormat(untouched.format()), untouched) << "the brush shows while painting";
    EXPECT_EQ(e.pixels(), before) << "the photo waits for the pen up";

    ASSERT_TRUE(e.upAndApplied(1, {56, 44}, PointerDeviceKind::stylus));
    const QImage after = e.pixels().convertToFormat(QImage::Format_ARGB32);
    EXPECT_TRUE(brush.moved(before, after));
    EXPECT_EQ(after.pixel(0, 0), before.convertToFormat(QImage::Format_ARGB32).pixel(0, 0))
        << "away from the stroke nothing changes";
    ASSERT_TRUE(e.state._history.canUndo());
    DesignScreenLayersMgmt(e.state)._undoLast();
    EXPECT_EQ(e.pixels(), before);
    EXPECT_EQ(e.preview(), before) << "the working copy follows the undo";
  }
}

}  // namespace
}  // namespace orv::ui
