#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_inchiostro_nitido.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/tests/features/design/editor_test_support.h"

namespace orv::ui {
namespace {

// An editor whose GPU canvas shows the document, zoomed in far enough for sharp ink.
struct ZoomedEditor {
  ManualTimerService timers;
  DesignScreenState state{DesignScreenServices{.timers = &timers}};
  CanvasStateAccessors a{state};
  explicit ZoomedEditor(double zoom) {
    giveGpuClient(state);
    ViewMatrix m = identityViewMatrix();
    m[0] = m[5] = zoom;
    state._viewport().transformController().setValue(m);
  }
};

TEST(DesignScreenInchiostroNitido, TheViewChangeHidesTheOverlayAndShowsItAfterRest) {
  InProcessEngine engine;
  ZoomedEditor e(4);  // 4 x 1 > 1.2 x 2 (the render scale at pixel ratio 1)
  e.state._sharpInkShown.setValue(true);
  e.a._onCanvasTransformChanged();
  EXPECT_FALSE(e.state._sharpInkShown.value());
  e.timers.advance(219'000);
  EXPECT_FALSE(e.state._sharpInkShown.value());
  e.timers.advance(1'000);
  EXPECT_TRUE(e.state._sharpInkShown.value());
  EXPECT_FALSE(e.state._sharpInkTimer.isActive());
}

TEST(DesignScreenInchiostroNitido, EveryNewChangeRestartsTheWait) {
  InProcessEngine engine;
  ZoomedEditor e(4);
  e.a._onCanvasTransformChanged();
  e.timers.advance(200'000);
  e.a._onCanvasTransformChanged();
  e.timers.advance(200'000);
  EXPECT_FALSE(e.state._sharpInkShown.value());
  e.timers.advance(20'000);
  EXPECT_TRUE(e.state._sharpInkShown.value());
}

TEST(DesignScreenInchiostroNitido, NoWaitWithoutTheGpuDocumentOrWithAWindow) {
  {
    ZoomedEditor e(4);  // no engine
    e.a._onCanvasTransformChanged();
    EXPECT_EQ(e.timers.pendingCount(), 0);
  }
  InProcessEngine engine;
  ZoomedEditor e(4);
  e.state._gpuWindowNeeded = true;
  e.a._onCanvasTransformChanged();
  EXPECT_EQ(e.timers.pendingCount(), 0);
}

TEST(DesignScreenInchiostroNitido, ServesOnlyAtRestAndWhenMagnified) {
  InProcessEngine engine;
  const struct {
    double zoom;
    bool pointerDown, liveStroke, twoFingers, undecodedImage, erasedImage;
    int strokes;
    bool serves;
  } cases[] = {
      {4, false, false, false, false, false, 0, true},    {2.4, false, false, false, false, false, 0, false},
      {2.41, false, false, false, false, false, 0, true}, {4, true, false, false, false, false, 0, false},
      {4, false, true, false, false, false, 0, false},    {4, false, false, true, false, false, 0, false},
      {4, false, false, false, true, false, 0, false},    {4, false, false, false, false, true, 0, false},
      {4, false, false, false, false, false, 5000, true}, {4, false, false, false, false, false, 5001, false},
  };
  for (const auto& c : cases) {
    ZoomedEditor e(c.zoom);
    if (c.pointerDown) e.state._activePointerIds.push_back(1);
    if (c.liveStroke) e.state._liveStroke = std::make_shared<DrawStroke>();
    e.state._twoFingerNavActive = c.twoFingers;
    if (c.undecodedImage) e.a._activeLayer()->images.push_back(std::make_shared<ImageElement>());
    if (c.erasedImage) e.state._metalDocLiveEditImages.insert(QStringLiteral("img"));
    for (int i = 0; i < c.strokes; ++i) e.a._activeLayer()->strokes.push_back(std::make_shared<DrawStroke>());
    EXPECT_EQ(DesignScreenInchiostroNitido(e.state)._inchiostroNitidoServe(), c.serves)
        << c.zoom << " strokes " << c.strokes << (c.erasedImage ? " erased image" : "");
  }
}

TEST(DesignScreenInchiostroNitido, AGoneScreenIsLeftAlone) {
  InProcessEngine engine;
  auto e = std::make_unique<ZoomedEditor>(4);
  e->a._onCanvasTransformChanged();
  ManualTimerService& timers = e->timers;
  e->state._killAlive();
  timers.advance(300'000);
  EXPECT_FALSE(e->state._sharpInkShown.value());
}

}  // namespace
}  // namespace orv::ui
