#include <gtest/gtest.h>
#include <QImage>

#include "orv_canvas_ui/src/features/design/state/lavori_png.h"
#include "orv_canvas_ui/src/features/design/state/stato_riferimento.h"
#include "orv_canvas_ui/src/features/design/state/stato_secchiello.h"
#include "orv_canvas_ui/src/features/design/state/stato_sfumature.h"

namespace orv::ui {
namespace {

TEST(StatoSfumature, ReadyOnlyWhenPointsAreMoreThanOneApart) {
  StatoSfumature s;
  EXPECT_FALSE(s.pronta());
  s.inizio = QPointF(5, 5);
  s.fine = QPointF(5, 5);
  EXPECT_FALSE(s.pronta());
  s.fine = QPointF(6, 5);
  EXPECT_FALSE(s.pronta());
  s.fine = QPointF(6.01, 5);
  EXPECT_TRUE(s.pronta());
}

TEST(StatoSfumature, CloseKeepsChoicesAndAnnounces) {
  StatoSfumature s;
  EXPECT_EQ(s.cambia(), 0);
  EXPECT_EQ(s.valore(), 1);
  s.aperta = true;
  s.coloreFine = 0xFF00FF00;
  s.radiale = true;
  s.inizio = QPointF(1, 1);
  s.capoTenuto = 1;
  s.chiudi();
  EXPECT_FALSE(s.aperta);
  EXPECT_FALSE(s.inizio.has_value());
  EXPECT_FALSE(s.capoTenuto.has_value());
  EXPECT_EQ(s.coloreFine, 0xFF00FF00u);
  EXPECT_TRUE(s.radiale);
  EXPECT_EQ(s.valore(), 2);
}

TEST(StatoSfumature, PictureCoversTheSheetAtOutputSize) {
  const CanvasPicture picture = disegnoSfumatura(QPointF(0, 0), QPointF(100, 0), 0xFF000000, 0xFFFFFFFF,
                                                 QSizeF(100, 50), 200, 100, false, std::nullopt);
  const QImage image = picture.toImage(QSize(200, 100));
  ASSERT_EQ(image.size(), QSize(200, 100));
  const QColor left = image.pixelColor(1, 50), right = image.pixelColor(198, 50);
  EXPECT_LT(left.red(), 10);
  EXPECT_GT(right.red(), 245);
  EXPECT_NEAR(image.pixelColor(100, 10).red(), 128, 6);
}

TEST(StatoSecchiello, FinishKeepsChoices) {
  StatoSecchiello s;
  EXPECT_EQ(s.tolleranza(), 32);
  s.allargamento = 40;
  s.chiudiBuchi = true;
  s.inizioGesto = QPointF(1, 2);
  s.pixelLinee = metal::GpuLayerPixels{4, 3, std::vector<std::uint8_t>(48)};
  s.impostaSeme(10, -2);
  EXPECT_EQ(s.semeColonna, 3);
  EXPECT_EQ(s.semeRiga, 0);
  s.allargamentoMostrato.setValue(40.0);
  s.finisci();
  EXPECT_FALSE(s.inizioGesto.has_value());
  EXPECT_FALSE(s.pixelLinee.has_value());
  EXPECT_FALSE(s.allargamentoMostrato.value().has_value());
  EXPECT_DOUBLE_EQ(s.allargamento, 40);
  EXPECT_TRUE(s.chiudiBuchi);
  EXPECT_EQ(s.chiusura(), 6);
}

TEST(ColourSampling, BottomRightTransparentAndShortBuffers) {
  // 2 × 2: red, green / blue, transparent.
  const std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 0};
  EXPECT_EQ(coloreDaRgba(rgba, 2, 2, QPointF(0, 0)), 0xFFFF0000u);
  EXPECT_EQ(coloreDaRgba(rgba, 2, 2, QPointF(0.99, 0)), 0xFF00FF00u);
  EXPECT_EQ(coloreDaRgba(rgba, 2, 2, QPointF(0, 1)), 0xFF0000FFu);
  EXPECT_FALSE(coloreDaRgba(rgba, 2, 2, QPointF(1, 1)).has_value());  // the last pixel, transparent
  EXPECT_FALSE(coloreDaRgba(std::vector<std::uint8_t>(15), 2, 2, QPointF(0, 0)).has_value());
  EXPECT_FALSE(coloreDaRgba(rgba, 0, 2, QPointF(0, 0)).has_value());
}

TEST(ColourSampling, PremultipliedPixelsAreUnpremultiplied) {
  // Half-transparent red stored premultiplied reads back as full red, not dark red.
  const std::vector<std::uint8_t> rgba = {128, 0, 0, 128};
  EXPECT_EQ(coloreDaRgba(rgba, 1, 1, QPointF(0.5, 0.5), true), 0xFFFF0000u);
  EXPECT_EQ(coloreDaRgba(rgba, 1, 1, QPointF(0.5, 0.5), false), 0xFF800000u);

  StatoRiferimento stato;
  QImage image(4, 4, QImage::Format_ARGB32);
  image.fill(QColor(0, 0, 255, 100));
  const auto colour = stato.coloreIn(image, QPointF(0.5, 0.5));
  ASSERT_TRUE(colour.has_value());
  EXPECT_EQ(*colour & 0xFFu, 255u);
  stato.coloreIn(image, QPointF(0.1, 0.1));
  EXPECT_EQ(stato.letturePixel(), 1);
  QImage other(2, 2, QImage::Format_ARGB32);
  other.fill(Qt::red);
  EXPECT_EQ(stato.coloreIn(other, QPointF(0, 0)), 0xFFFF0000u);
  EXPECT_EQ(stato.letturePixel(), 2);
}

TEST(ColourSampling, FractionInLetterboxedImage) {
  // A 200 × 100 image in a 100 × 100 box is shown 100 × 50, with 25 px margins top and bottom.
  EXPECT_FALSE(frazioneNellImmagine(QPointF(50, 10), QSizeF(100, 100), 200, 100).has_value());
  EXPECT_EQ(frazioneNellImmagine(QPointF(50, 50), QSizeF(100, 100), 200, 100), QPointF(0.5, 0.5));
  EXPECT_EQ(frazioneNellImmagine(QPointF(100, 75), QSizeF(100, 100), 200, 100), QPointF(1, 1));
  EXPECT_FALSE(frazioneNellImmagine(QPointF(0, 0), QSizeF(0, 100), 200, 100).has_value());
}

TEST(References, ContentOnlyWithAManualReference) {
  EXPECT_FALSE(riferimentiSonoContenuto({}, {}));
  EXPECT_FALSE(riferimentiSonoContenuto({"a", "b"}, {"a", "b"}));
  EXPECT_TRUE(riferimentiSonoContenuto({"a", "c"}, {"a"}));
}

TEST(PngJobs, EncodeFourChannelsAndRefuseWrongLengths) {
  LavoroGrigi grigi{{0xFF000000, 0xFFFF0000}, 1, {255, 255, 255, 255, 0, 0, 0, 0}, 2};
  const auto png = grigiInPng(grigi);
  ASSERT_TRUE(png.has_value());
  const QImage image = QImage::fromData(*png, "PNG");
  EXPECT_EQ(image.size(), QSize(2, 1));
  EXPECT_TRUE(image.hasAlphaChannel());
  EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 0, 0, 255));
  EXPECT_EQ(image.pixelColor(1, 0).alpha(), 0);
  grigi.w = 3;
  EXPECT_FALSE(grigiInPng(grigi).has_value());
  LavoroFiltro filtro{2, std::vector<std::uint8_t>(2 * 2 * 4, 200),
                      SceltaFiltro{FiltroLivello::sfoca, 1, 0, 0}, 2};
  EXPECT_TRUE(filtraInPng(filtro).has_value());
}

}  // namespace
}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/history/stato_cronologia.h"
#include "orv_canvas_ui/src/features/design/screen/dopo_il_prossimo_fotogramma.h"
#include "orv_canvas_ui/src/features/design/state/stato_filtri.h"

namespace orv::ui {
namespace {

TEST(StatoFiltri, ChoiceScalesMillimetresToImagePixels) {
  StatoFiltri s;
  EXPECT_NEAR(s.scelta(1000).dimensione, 10.476, 0.001);
  EXPECT_NEAR(s.scelta(4200).dimensione, 44.0, 1e-9);
  EXPECT_EQ(s.scelta(1000).filtro, FiltroLivello::puntini);
  EXPECT_DOUBLE_EQ(s.scelta(1000).angolo, 45);
}

TEST(StatoFiltri, CloseCancelsPreviewAndKeepsChoice) {
  ManualTimerService timers;
  StatoFiltri s;
  s.livelloId = QStringLiteral("layer_1");
  s.filtro = FiltroLivello::mosso;
  s.confronta = true;
  s.sorgente = std::vector<std::uint8_t>(4);
  bool fired = false;
  s.timerAnteprima = timers.oneShot(100000, [&] { fired = true; });
  s.chiudi();
  timers.advance(200000);
  EXPECT_FALSE(fired);
  EXPECT_FALSE(s.livelloId.has_value());
  EXPECT_FALSE(s.sorgente.has_value());
  EXPECT_FALSE(s.confronta);
  EXPECT_EQ(s.filtro, FiltroLivello::mosso);
  EXPECT_EQ(s.valore(), 1);
}

TEST(StatoCronologia, StopFastCancelsTheTimerOnly) {
  ManualTimerService timers;
  StatoCronologia s;
  int steps = 0;
  s.timerVeloce = timers.periodic(140000, [&] { ++steps; });
  s.veloceInCorso = true;
  timers.advance(300000);
  EXPECT_EQ(steps, 2);
  s.fermaVeloce();
  timers.advance(300000);
  EXPECT_EQ(steps, 2);
  EXPECT_TRUE(s.veloceInCorso);
}

TEST(NextFrame, CallbackRunsAfterARequestedFrame) {
  ManualFrameScheduler frames;
  int runs = 0;
  dopoIlProssimoFotogramma(frames, [&] { ++runs; });
  EXPECT_TRUE(frames.hasScheduledFrame());
  frames.pumpFrame();
  frames.pumpFrame();
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/screen/layers/layer_thumb_signature.h"

namespace orv::ui {
namespace {

TEST(LayerThumbSignature, FollowsVisibleChangesOnly) {
  DesignLayer layer;
  auto stroke = std::make_shared<DrawStroke>();
  stroke->points.push_back(StrokePoint(QPointF(1, 2)));
  layer.strokes.push_back(stroke);
  auto text = std::make_shared<TextElement>();
  text->text = QStringLiteral("ago");
  layer.texts.push_back(text);
  auto image = std::make_shared<ImageElement>();
  QImage pixels(4, 4, QImage::Format_ARGB32_Premultiplied);
  pixels.fill(Qt::red);
  image->image = pixels;
  layer.images.push_back(image);
  const auto base = layerThumbContentSignature(layer);

  stroke->points.push_back(StrokePoint(QPointF(1, 2)));
  EXPECT_EQ(layerThumbContentSignature(layer), base);  // strokes count only by number

  text->color = 0xFFFF0000;
  const auto recoloured = layerThumbContentSignature(layer);
  EXPECT_NE(recoloured, base);

  QImage other(4, 4, QImage::Format_ARGB32_Premultiplied);
  other.fill(Qt::red);  // same content, another image object
  image->image = other;
  EXPECT_NE(layerThumbContentSignature(layer), recoloured);

  const auto beforeStroke = layerThumbContentSignature(layer);
  layer.strokes.push_back(std::make_shared<DrawStroke>());
  EXPECT_NE(layerThumbContentSignature(layer), beforeStroke);
  layer.visible = false;
  EXPECT_NE(layerThumbContentSignature(layer), beforeStroke);
}

}  // namespace
}  // namespace orv::ui
