#include "orv_canvas_ui/src/features/design/gpu/vista_motore_unico.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>
#include <cmath>
#include <functional>
#include <vector>

#include "orv_canvas_ui/src/features/design/gpu/accensione_motore_unico.h"
#include "orv_canvas_ui/src/features/design/gpu/nativo_motore_unico.h"
#include "orv_design_core/src/gpu/motore/composito_gpu.h"
#include "orv_design_core/src/gpu/motore/contesto_gpu.h"
#include "orv_metal_canvas/src/metal_canvas_controller.h"
#include "orv_metal_canvas/src/metal_canvas_view.h"
#include "platform/src/asset_store.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

// The widget's framebuffer has no alpha channel: what shows is the premultiplied colour
// over black, so colours are compared and alpha is not.
int maxDifference(const QImage& a, const QImage& b) {
  const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (x.size() != y.size()) return 256;
  int worst = 0;
  for (int j = 0; j < x.height(); ++j)
    for (int i = 0; i < x.width(); ++i) {
      const QRgb p = x.pixel(i, j);
      const QRgb q = y.pixel(i, j);
      worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                        std::abs(qBlue(p) - qBlue(q))});
    }
  return worst;
}

class VistaMotoreUnicoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
    if (!ContestoGpu::instance()) GTEST_SKIP() << "no OpenGL 3.3";
    motore->ensureCapabilities();
    motore->resize(200, 100);
    ConfigPennello c;
    c.baseRadius = 10;
    c.rgba = {200 / 255.0, 30 / 255.0, 30 / 255.0, 1};
    motore->impostaPennello(c);
    motore->beginStroke({}, std::nullopt);
    motore->appendPointerSamples({{20, 20, 1, 0, 0, 0}, {100, 60, 1, 0, 0, 0.01}, {180, 30, 1, 0, 0, 0.02}});
    motore->endStroke();
    timers.advance(MotoreGpu::kPosaQuandoFermoMicros);
  }

  ManualTimerService timers;
  std::shared_ptr<MotoreGpu> motore = std::make_shared<MotoreGpu>(&timers);
};

TEST_F(VistaMotoreUnicoTest, ShowsTheComposedDocumentAtTheWidgetsScale) {
  ASSERT_TRUE(motore);
  VistaMotoreUnico view(motore);
  view.resize(100, 50);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  const QImage shown = view.grabFramebuffer();
  ASSERT_EQ(shown.size(), QSize(100, 50));
  const GpuImage expected = immagineDa(100, 50, [&](TelaGpu& t) {
    t.scale(0.5, 0.5);
    motore->disegna(t, 0.5);
  });
  const QImage want = comeQImage(expected);
  EXPECT_LE(maxDifference(shown, want), 2);
  // Something was drawn: the stroke is red where it passes.
  EXPECT_GT(qRed(want.pixel(50, 30)), 100);
}

// The engine composed at `scala` screen pixels per engine pixel, laid at a whole-pixel place
// over black in a frame of the widget's size, as the screen should show it.
QImage engineAt(MotoreGpu& motore, double scala, QPointF at, QSize frame, const QImage& sotto = {},
                const QImage& sopra = {}) {
  const int w = int(std::round(motore.larghezza * scala));
  const int h = int(std::round(motore.altezza * scala));
  const GpuImage composed = immagineDa(w, h, [&](TelaGpu& t) {
    t.scale(scala, scala);
    motore.disegna(t, scala);
  });
  QImage out(frame, QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::black);
  QPainter p(&out);
  if (!sotto.isNull()) p.drawImage(QPointF(), sotto);
  p.drawImage(at, comeQImage(composed));
  if (!sopra.isNull()) p.drawImage(QPointF(), sopra);
  return out;
}

std::array<double, 16> zoomPan(double zoom, double tx, double ty) {
  return {zoom, 0, 0, 0, 0, zoom, 0, 0, 0, 0, 1, 0, tx, ty, 0, 1};
}

TEST_F(VistaMotoreUnicoTest, ShowsTheEngineWhereTheBoxLiesUnderTheViewsPanAndZoom) {
  // The engine holds 200 x 100 pixels for a box of 100 x 50: the picture follows the box's
  // zoom and pan inside a larger widget, cut where the box leaves it.
  struct Case {
    double zoom, tx, ty;
  };
  for (const Case c : {Case{1, 30, 40}, Case{2, -20, 10}, Case{0.5, 100, 90}}) {
    SCOPED_TRACE(::testing::Message() << "zoom " << c.zoom << " at " << c.tx << "," << c.ty);
    VistaMotoreUnico view(motore);
    view.resize(160, 120);
    view.impostaRiquadro(QSizeF(100, 50), zoomPan(c.zoom, c.tx, c.ty));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QImage shown = view.grabFramebuffer();
    ASSERT_EQ(shown.size(), QSize(160, 120));
    const QImage want = engineAt(*motore, c.zoom / 2, QPointF(c.tx, c.ty), QSize(160, 120));
    EXPECT_LE(maxDifference(shown, want), 2);
    EXPECT_DOUBLE_EQ(view.tela().scalaSulloSchermo(), c.zoom / 2);
  }
}

TEST_F(VistaMotoreUnicoTest, OneFrameShowsTheCpuPictureUnderTheEngineAndTheOneOverIt) {
  QImage sotto(160, 120, QImage::Format_ARGB32_Premultiplied);
  sotto.fill(QColor(20, 40, 200));
  QImage sopra(160, 120, QImage::Format_ARGB32_Premultiplied);
  sopra.fill(Qt::transparent);
  {
    // A half-covering green over part of the stroke, and a pixel of chrome beside it.
    QPainter p(&sopra);
    p.fillRect(QRect(40, 40, 50, 30), QColor(0, 255, 0, 128));
    p.fillRect(QRect(150, 5, 4, 4), Qt::white);
  }
  VistaMotoreUnico view(motore);
  view.resize(160, 120);
  view.impostaRiquadro(QSizeF(100, 50), zoomPan(1, 30, 40));
  view.impostaStrati(sotto, sopra);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  const QImage shown = view.grabFramebuffer();
  const QImage want = engineAt(*motore, 0.5, QPointF(30, 40), QSize(160, 120), sotto, sopra);
  EXPECT_LE(maxDifference(shown, want), 2);
  // Blue paper where the engine has no ink, the chrome on top.
  EXPECT_GT(qBlue(shown.pixel(5, 110)), 190);
  EXPECT_GT(qRed(shown.pixel(151, 6)), 250);
  // An engine without a size paints nothing; the CPU pictures still show.
  const QPoint ink(100, 62);
  EXPECT_GT(qRed(shown.pixel(ink)), 150);
  view.setMotore(std::make_shared<MotoreGpu>(&timers));
  EXPECT_TRUE(QTest::qWaitFor([&] { return qBlue(view.grabFramebuffer().pixel(ink)) > 190; }));
}

TEST_F(VistaMotoreUnicoTest, ThePictureUnderIsLetGoOnceUploadedAndEveryLaterFrameStillShowsIt) {
  QImage sotto(160, 120, QImage::Format_ARGB32_Premultiplied);
  sotto.fill(QColor(20, 40, 200));
  QImage sopra(160, 120, QImage::Format_ARGB32_Premultiplied);
  sopra.fill(Qt::transparent);
  VistaMotoreUnico view(motore);
  view.resize(160, 120);
  view.impostaRiquadro(QSizeF(100, 50), zoomPan(1, 30, 40));
  view.impostaStrati(sotto, sopra);
  EXPECT_FALSE(sotto.isDetached()) << "held until the frame uploads it";
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  EXPECT_LE(maxDifference(view.grabFramebuffer(), engineAt(*motore, 0.5, {30, 40}, {160, 120}, sotto, sopra)),
            2);
  EXPECT_TRUE(sotto.isDetached()) << "the view let its copy go once the engine's context held the upload";
  EXPECT_EQ(view.chiaveDelSotto(), sotto.cacheKey());

  // Frames made after that: a new picture over, the engine drawing more, the same picture
  // under handed over again, a new picture under, and none.
  QImage chrome = sopra.copy();
  {
    QPainter p(&chrome);
    p.fillRect(QRect(40, 40, 50, 30), QColor(0, 255, 0, 128));
  }
  QImage paper(160, 120, QImage::Format_ARGB32_Premultiplied);
  paper.fill(QColor(235, 230, 220));
  const auto stroke = [&] {
    motore->beginStroke({}, std::nullopt);
    motore->appendPointerSamples({{30, 80, 1, 0, 0, 0}, {120, 85, 1, 0, 0, 0.01}});
    motore->endStroke();
    motore->present();
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    QImage under;
    // The engine's own change comes on its next frame.
    bool byTheEngine = false;
  };
  const std::vector<Step> steps = {
      {"a new picture over", [&] { view.impostaSopra(chrome); }, sotto},
      {"the engine drew", stroke, sotto, true},
      {"the same picture under again", [&] { view.impostaStrati(sotto, chrome); }, sotto},
      {"a new picture under", [&] { view.impostaStrati(paper, chrome); }, paper},
      {"no picture under", [&] { view.impostaStrati(QImage(), chrome); }, QImage()},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const int composed = view.composti();
    step.change();
    if (step.byTheEngine) {
      ASSERT_TRUE(QTest::qWaitFor([&] { return view.composti() > composed; }));
    }
    EXPECT_LE(maxDifference(view.grabFramebuffer(),
                            engineAt(*motore, 0.5, {30, 40}, {160, 120}, step.under, chrome)),
              2);
    EXPECT_EQ(view.chiaveDelSotto(), step.under.cacheKey());
  }
}

TEST_F(VistaMotoreUnicoTest, PaintsLaidOnlyWhereThingsChangedShowWhatAWholePaintShows) {
  QImage sotto(160, 120, QImage::Format_ARGB32_Premultiplied);
  sotto.fill(QColor(230, 230, 235));
  QImage sopra(160, 120, QImage::Format_ARGB32_Premultiplied);
  sopra.fill(Qt::transparent);
  QImage ring(9, 9, QImage::Format_ARGB32_Premultiplied);
  ring.fill(Qt::transparent);
  {
    QPainter p(&ring);
    p.setPen(QColor(20, 20, 20));
    p.drawEllipse(QRect(0, 0, 8, 8));
  }
  VistaMotoreUnico view(motore);
  view.resize(160, 120);
  view.impostaRiquadro(QSizeF(100, 50), zoomPan(1, 30, 40));
  view.impostaStrati(sotto, sopra);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  view.grabFramebuffer();

  // The ring passes over the stroke, the chrome over the engine changes in a corner, and the
  // engine draws more ink: each paint lays again only what it changed.
  for (const QPoint at : {QPoint(60, 50), QPoint(90, 62), QPoint(120, 70)}) {
    view.impostaAnello(ring, at);
    view.grabFramebuffer();
    EXPECT_LE(view.ultimoRidisegno().boundingRect().width(), 9 + std::abs(at.x() - 60) + 30);
  }
  QImage chrome = sopra.copy();
  {
    QPainter p(&chrome);
    p.fillRect(QRect(140, 4, 12, 6), QColor(0, 0, 200, 160));
  }
  view.impostaStrati(sotto, chrome);
  view.grabFramebuffer();
  EXPECT_EQ(view.ultimoRidisegno().boundingRect(), QRect(140, 4, 12, 6));
  // A picture of the same pixels changes nothing on screen.
  view.impostaStrati(sotto, chrome.copy());
  view.grabFramebuffer();
  EXPECT_TRUE(view.ultimoRidisegno().isEmpty());
  motore->beginStroke({}, std::nullopt);
  motore->appendPointerSamples({{30, 80, 1, 0, 0, 0}, {60, 85, 1, 0, 0, 0.01}});
  motore->endStroke();
  motore->present();
  ASSERT_TRUE(QTest::qWaitFor([&] { return view.composti() > 1; }));
  const auto paintedWhole = [&] {
    VistaMotoreUnico whole(motore);
    whole.resize(160, 120);
    whole.impostaRiquadro(QSizeF(100, 50), zoomPan(1, 30, 40));
    whole.impostaStrati(sotto, chrome);
    whole.impostaAnello(ring, QPoint(120, 70));
    whole.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&whole));
    return whole.grabFramebuffer();
  };
  const QImage inParts = view.grabFramebuffer();
  EXPECT_GT(qRed(inParts.pixel(52, 81)), 150) << "the new ink shows";
  // Until the engine lays the stroke's tiles down, the layer drawn whole through its tiles
  // shows a rounding step apart away from them; the frame, drawn again only around the
  // stroke, keeps the pixels the layer has once its tiles are laid down.
  EXPECT_LE(maxDifference(inParts, paintedWhole()), 1);
  const int composed = view.composti();
  timers.advance(MotoreGpu::kPosaQuandoFermoMicros);
  ASSERT_TRUE(QTest::qWaitFor([&] { return view.composti() > composed; }));
  EXPECT_EQ(maxDifference(view.grabFramebuffer(), paintedWhole()), 0) << "after the lay-down";
}

TEST_F(VistaMotoreUnicoTest, RepaintsWhenTheEngineChanges) {
  VistaMotoreUnico view(motore);
  view.resize(100, 50);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  EXPECT_TRUE(QTest::qWaitFor([&] { return view.dipinti() >= 1; }));
  const int before = view.dipinti();
  const int composed = view.composti();
  motore->clear();
  motore->present();
  EXPECT_TRUE(QTest::qWaitFor([&] { return view.dipinti() > before; }));
  EXPECT_GT(view.composti(), composed) << "the engine's picture is composed again";

  // A new picture over the engine, or the ring, is laid over the kept engine picture.
  const int paints = view.dipinti();
  const int kept = view.composti();
  QImage sopra(100, 50, QImage::Format_ARGB32_Premultiplied);
  sopra.fill(QColor(0, 200, 0, 255));
  view.impostaStrati(QImage(), sopra);
  EXPECT_TRUE(QTest::qWaitFor([&] { return view.dipinti() > paints; }));
  QImage ring(8, 8, QImage::Format_ARGB32_Premultiplied);
  ring.fill(Qt::red);
  view.impostaAnello(ring, QPoint(10, 10));
  const QImage shown = view.grabFramebuffer();
  EXPECT_EQ(view.composti(), kept);
  EXPECT_EQ(shown.pixel(12, 12), QColor(Qt::red).rgba());
  EXPECT_EQ(shown.pixel(40, 30), QColor(0, 200, 0).rgba());
  view.hide();
  const int hidden = view.dipinti();
  motore->notifyListeners();
  QTest::qWait(50);
  EXPECT_EQ(view.dipinti(), hidden);
}

TEST_F(VistaMotoreUnicoTest, TheCanvasViewShowsTheInProcessEngineOnceTheStartUpRan) {
  accendiMotoreUnico();
  ManualFrameScheduler frames;
  auto controller = std::make_shared<metal::MetalCanvasController>();
  metal::MetalCanvasView view({controller,
                               std::make_shared<const metal::MetalCanvasGeometry>(150, 100, 1),
                               {},
                               {},
                               QStringLiteral("superficie")},
                              frames);
  frames.pumpFrame();
  ASSERT_TRUE(view.surface());
  EXPECT_TRUE(dynamic_cast<VistaMotoreUnico*>(view.surface()));
  EXPECT_EQ(view.surface()->size(), QSize(150, 100));
  EXPECT_EQ(motoreUnicoAcceso()->motore(*controller->handle())->larghezza, 300);
  controller->dispose();
  metal::MetalCanvasController::usaNativoInterno(nullptr);
}

}  // namespace
}  // namespace orv::ui
