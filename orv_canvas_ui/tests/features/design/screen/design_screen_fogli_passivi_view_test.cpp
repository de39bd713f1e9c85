#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_fogli_passivi.h"

namespace orv::ui {
namespace {

struct PassiveFixture {
  ManualTimerService timers;
  ManualFrameScheduler frames;
  DesignScreenState state{DesignScreenServices{.timers = &timers, .frames = &frames}};
  int floating = 0;

  PassiveFixture() {
    CanvasStateAccessors a(state);
    auto sheets = std::make_shared<std::vector<DesignCanvasSheetPtr>>(a._canvasSheets()->items());
    auto sheet = std::make_shared<DesignCanvasSheet>();
    sheet->sceneOrigin = QPointF(0, 0);
    sheet->frameSize = QSizeF(400, 300);
    sheets->push_back(sheet);
    a._canvasSheets(sheets);
    floating = static_cast<int>(sheets->size()) - 1;
  }
  DesignScreenFogliPassivi passive() { return DesignScreenFogliPassivi(state); }
  void zoom(double z) {
    ViewMatrix m = identityViewMatrix();
    m[0] = z;
    m[5] = z;
    state._viewport().transformController().setValue(m);
  }
};

TEST(DesignScreenFogliPassivi, WindowOrWholeKeepsItsFormBetween125And135) {
  PassiveFixture f;
  // The bake follows the wanted form: 1.30 -> 1.36 -> 1.30 -> 1.24.
  const struct {
    double zoom;
    bool window;
  } steps[] = {{1.30, false}, {1.36, true}, {1.30, true}, {1.24, false}, {1.35, true}, {1.25, false}};
  bool hasWindow = false;
  for (const auto& s : steps) {
    f.zoom(s.zoom);
    hasWindow = f.passive()._foglioVuoleFinestra(f.floating, hasWindow);
    EXPECT_EQ(hasWindow, s.window) << s.zoom;
  }
  const DesignCanvasSheetPtr sheet = (*f.state._doc().sheets())[static_cast<std::size_t>(f.floating)];
  sheet->freeCanvas = true;
  f.zoom(1);
  EXPECT_TRUE(f.passive()._foglioVuoleFinestra(f.floating, false));
}

TEST(DesignScreenFogliPassivi, ManyRequestsGiveOneBakeAndOneDuringABakeGivesOneMore) {
  PassiveFixture f;
  for (int i = 0; i < 5; ++i) f.passive()._chiediCotturaDeiFogli();
  EXPECT_TRUE(f.state._passiveBakeQueued);
  f.frames.pumpFrame();
  EXPECT_FALSE(f.state._passiveBakeQueued);
  EXPECT_FALSE(f.state._passiveBakeRunning);
  f.state._passiveBakeRunning = true;
  f.passive()._chiediCotturaDeiFogli();
  f.passive()._chiediCotturaDeiFogli();
  EXPECT_TRUE(f.state._passiveBakeAgain);
  EXPECT_FALSE(f.state._passiveBakeQueued);
}

TEST(DesignScreenFogliPassivi, ReleasedInkIsFreedAfterTheNextFrameAndCounted) {
  PassiveFixture f;
  auto ink = std::make_shared<InchiostroDelFoglio>();
  ink->cache.insert(QStringLiteral("L"), QImage(10, 20, QImage::Format_ARGB32_Premultiplied));
  f.state._inchiostroDeiFogli.insert(QStringLiteral("gone"), ink);
  EXPECT_EQ(f.passive()._byteDeiFogliFermi(), 800);
  EXPECT_EQ(f.passive()._lasciaInchiostroDeiFogli(false, true), 800);
  EXPECT_TRUE(f.state._inchiostroDeiFogli.isEmpty());
  EXPECT_FALSE(ink->cache.isEmpty());  // a frame may still paint it
  EXPECT_TRUE(f.frames.hasScheduledFrame());
  f.frames.pumpFrame();
  EXPECT_TRUE(ink->cache.isEmpty());
  EXPECT_EQ(f.passive()._lasciaInchiostroDeiFogli(false, true), 0);
}

TEST(DesignScreenFogliPassivi, ReplacedInkIsFreedAfterTheNextFrame) {
  PassiveFixture f;
  auto first = std::make_shared<InchiostroDelFoglio>();
  first->cache.insert(QStringLiteral("L"), QImage(4, 4, QImage::Format_ARGB32_Premultiplied));
  f.passive()._mettiInchiostroDelFoglio(QStringLiteral("S"), first);
  f.passive()._mettiInchiostroDelFoglio(QStringLiteral("S"), std::make_shared<InchiostroDelFoglio>());
  EXPECT_FALSE(first->cache.isEmpty());
  f.frames.pumpFrame();
  EXPECT_TRUE(first->cache.isEmpty());
}

TEST(DesignScreenFogliPassivi, WithoutAnEngineNoSheetHasInkAndOffScreenSheetsAreNotSeen) {
  PassiveFixture f;
  EXPECT_EQ(f.passive()._inchiostroDelFoglioPassivo(f.floating), nullptr);
  EXPECT_FALSE(f.state._passiveBakeQueued);
  EXPECT_TRUE(f.passive()._vistaSulFoglio(f.floating).has_value());
  ViewMatrix away = identityViewMatrix();
  away[12] = 10000;
  f.state._viewport().transformController().setValue(away);
  EXPECT_FALSE(f.passive()._vistaSulFoglio(f.floating).has_value());
}

}  // namespace
}  // namespace orv::ui
