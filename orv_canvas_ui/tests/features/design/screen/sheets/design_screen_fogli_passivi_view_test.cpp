#include <gtest/gtest.h>

#include <QImage>

#include "orv_canvas_ui/src/features/design/gpu/inchiostro_del_foglio_pittore.h"
#include "orv_canvas_ui/src/features/design/gpu/nativo_motore_unico.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_fogli_passivi.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"
#include "orv_metal_canvas/src/metal_canvas_controller.h"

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

// A passive 400 x 300 sheet whose one layer holds a red line across it (its tapered ends off
// the sheet), with the engine's
// host running so kept ink may be used; painted as the area paints a floating sheet.
struct PassiveSheetWithInk : PassiveFixture {
  PassiveSheetWithInk() {
    metal::MetalCanvasController::usaNativoInterno(std::make_shared<NativoMotoreUnico>());
    layer = sheet()->layers->items().at(0);
    auto line = std::make_shared<DrawStroke>();
    line->color = 0xFFE02020u;
    line->width = 6;
    for (int x = -400; x <= 800; x += 2) line->points.emplace_back(QPointF(x, 150), 1.0);
    layer->strokes.push_back(line);
  }
  ~PassiveSheetWithInk() { metal::MetalCanvasController::usaNativoInterno(nullptr); }

  DesignCanvasSheetPtr sheet() { return (*state._doc().sheets())[static_cast<std::size_t>(floating)]; }
  // Kept ink of solid blue over `window` (the whole sheet without one), made for the layers now.
  std::shared_ptr<InchiostroDelFoglio> keep(std::optional<QRectF> window) {
    const QSizeF size = window ? window->size() : QSizeF(400, 300);
    QImage blue(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    blue.fill(QColor(0x20, 0x40, 0xC0));
    auto ink = std::make_shared<InchiostroDelFoglio>(InchiostroDelFoglio{
        .firmaLivelli = firmaDeiLivelli(sheet()->layers->items()), .finestra = window, .zoomFinestra = 1});
    if (!window) ink->misuraTela = size;
    ink->cache.insert(layer->id, blue);
    ink->cursor.insert(layer->id, cursoreDelLivello());
    ink->scale.insert(layer->id, 1);
    state._inchiostroDeiFogli.insert(sheet()->id, ink);
    return ink;
  }
  LayerRasterBakeCursor cursoreDelLivello() const {
    return {int(layer->machineStrokes.size()), int(layer->strokes.size()), 0};
  }
  QImage paint() {
    QImage frame(400, 300, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::transparent);
    {
      QPainterCanvas canvas(frame);
      const PittoreDelFoglio pittore = [](const InchiostroDelFoglio* ink, std::vector<DesignLayerPtr> list) {
        DesignCanvasPainterInputs in;
        if (ink) conInchiostroDelFoglio(in, *ink);
        return DesignCanvasPainter(0, 0xFFFFFFFFu, std::move(list), 37.8, std::move(in));
      };
      passive()._foglioPassivoAdesso(canvas, sheet()->layers->items(), pittore, floating, QSizeF(400, 300));
      canvas.flush();
    }
    return frame;
  }

  DesignLayerPtr layer;
};

bool isRed(QRgb p) {
  return qRed(p) > 180 && qGreen(p) < 90 && qBlue(p) < 90;
}
bool isBlue(QRgb p) {
  return qBlue(p) > 150 && qRed(p) < 60;
}
bool isWhite(QRgb p) {
  return qRed(p) > 245 && qGreen(p) > 245 && qBlue(p) > 245;
}

TEST(DesignScreenFogliPassivi, ASheetWithUsableWholeInkShowsTheInkAndNotItsVectors) {
  PassiveSheetWithInk f;
  const auto ink = f.keep(std::nullopt);
  const QImage frame = f.paint();
  EXPECT_TRUE(isBlue(frame.pixel(200, 150))) << "the line is not painted again over its ink";
  EXPECT_TRUE(isBlue(frame.pixel(30, 40)));
  ASSERT_TRUE(ink->scalaDelloSchermo->value()) << "the sheet's screen recorded its scale";
  EXPECT_DOUBLE_EQ(*ink->scalaDelloSchermo->value(), 1.0);
  EXPECT_FALSE(f.state._passiveBakeQueued) << "the ink fits the view";
}

TEST(DesignScreenFogliPassivi, WindowInkShowsInsideItsWindowAndTheStrokesPastItOutside) {
  PassiveSheetWithInk f;
  // A second line that lies wholly inside the window: only the ink shows it.
  auto inside = std::make_shared<DrawStroke>();
  inside->color = 0xFFE02020u;
  inside->width = 6;
  inside->points.emplace_back(QPointF(150, 100), 1.0);
  inside->points.emplace_back(QPointF(250, 100), 1.0);
  f.layer->strokes.push_back(inside);
  f.keep(QRectF(100, 50, 200, 200));
  const QImage frame = f.paint();
  EXPECT_TRUE(isBlue(frame.pixel(200, 150))) << "inside the window the ink, not the line";
  EXPECT_TRUE(isBlue(frame.pixel(200, 100)));
  EXPECT_TRUE(isRed(frame.pixel(50, 150))) << "the line's part past the window, from its vectors";
  EXPECT_TRUE(isRed(frame.pixel(350, 150)));
  EXPECT_TRUE(isWhite(frame.pixel(50, 40))) << "the paper outside the window";
}

TEST(DesignScreenFogliPassivi, StaleOrMissingInkGivesTheVectorsAndAsksForABake) {
  struct Case {
    const char* what;
    bool withHost;
    bool keep;
    bool addStroke;
  };
  for (const Case& c :
       {Case{"the layers changed since the ink was kept", true, true, true},
        Case{"no ink was kept", true, false, false}, Case{"no engine host runs", false, true, false}}) {
    PassiveSheetWithInk f;
    if (c.keep) f.keep(std::nullopt);
    if (c.addStroke) f.layer->strokes.push_back(std::make_shared<DrawStroke>());
    if (!c.withHost) metal::MetalCanvasController::usaNativoInterno(nullptr);
    const QImage frame = f.paint();
    EXPECT_TRUE(isRed(frame.pixel(200, 150))) << c.what;
    EXPECT_TRUE(isWhite(frame.pixel(30, 40))) << c.what;
    EXPECT_EQ(f.state._passiveBakeQueued, c.withHost) << c.what;
  }
}

}  // namespace
}  // namespace orv::ui
