#include "orv_design_core/src/photo/foto_pila.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "orv_design_core/src/photo/photo_zona.h"
#include "orv_design_core/tests/photo/photo_pixels.h"
#include "platform/src/json/json.h"
#include "platform/testing/wait_task.h"

namespace orv {
namespace {

using testing::grey;
using testing::rgba;

Json stackJson(const char* text) {
  return *parseJson(text);
}

std::optional<ZonaTratto> stroke(const char* text) {
  return ZonaTratto::fromJson(stackJson(text));
}

// A project's photos are marked on the worker that decodes it while the editor marks and
// asks about its own.
TEST(FotoPilaMarks, ThreadsMarkAndAskSideBySide) {
  constexpr int kPerThread = 3000;
  std::vector<std::vector<QImage>> images(3);
  for (auto& list : images) {
    for (int i = 0; i < kPerThread; ++i) list.emplace_back(1, 1, QImage::Format_ARGB32_Premultiplied);
  }
  std::vector<std::thread> threads;
  for (auto& list : images) {
    threads.emplace_back([&list] {
      for (const QImage& image : list) {
        FotoPila::segnaRisultato(image);
        (void)FotoPila::eRisultato(image);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  int marked = 0;
  for (const auto& list : images) {
    for (const QImage& image : list) marked += FotoPila::eRisultato(image) ? 1 : 0;
  }
  EXPECT_EQ(marked, int(images.size()) * kPerThread);
}

TEST(FotoPilaJson, WritesStepsInOrderWithOptionalKeys) {
  FotoRegolazione plain;
  plain.adjustments.params.exposure = 0.5;
  FotoRegolazione zoned;
  zoned.zona = ZonaMaschera{};
  zoned.attiva = false;
  const std::string ident = R"("cm":[[0.0,0.0],[255.0,255.0]],"cr":[[0.0,0.0],[255.0,255.0]],)"
                            R"("cg":[[0.0,0.0],[255.0,255.0]],"cb":[[0.0,0.0],[255.0,255.0]],)"
                            R"("lv":{"ib":0.0,"iw":255.0,"g":1.0,"ob":0.0,"ow":255.0})";
  EXPECT_EQ(dumpJson(FotoPila::toJson({plain, zoned})), R"([{"a":{"p":{"ex":0.5},)" + ident +
                                                            R"(}},{"a":{"p":{},)" + ident +
                                                            R"(},"z":{"tr":[],"mb":0.02},"off":true}])");
  EXPECT_EQ(dumpJson(FotoPila::toJson({})), "[]");
}

TEST(FotoPilaJson, ReadingDropsWhatIsNotAStep) {
  EXPECT_TRUE(FotoPila::fromJson(stackJson(R"({"a":{}})")).empty());
  EXPECT_TRUE(FotoPila::fromJson(Json()).empty());
  const std::vector<FotoRegolazione> read = FotoPila::fromJson(stackJson(
      R"([{"a":{"p":{"br":0.5}}},{"a":[]},3,{},{"a":{},"z":[1],"off":1},{"a":{},"z":{"tr":[]},"off":true},)"
      R"({"a":{},"off":"true"}])"));
  ASSERT_EQ(read.size(), 4u);
  EXPECT_EQ(read[0].adjustments.params.brightness, 0.5);
  EXPECT_TRUE(read[0].attiva);
  EXPECT_FALSE(read[1].zona);
  EXPECT_TRUE(read[1].attiva);  // only the boolean true switches a step off
  EXPECT_EQ(read[2].zona, ZonaMaschera{});
  EXPECT_FALSE(read[2].attiva);
  EXPECT_TRUE(read[3].attiva);
  EXPECT_EQ(FotoPila::fromJson(FotoPila::toJson(read)), read);
}

TEST(FotoPilaJson, StacksStoredEarlierReadAsTheirTypedSteps) {
  // As a project saved before the steps were typed holds them: the stored objects are the
  // adjustment and zone forms, with extra keys and shortened curves.
  const Json stored = stackJson(
      R"([{"a":{"p":{"co":0.3,"wa":-0.2},"cm":[[0,0],[128,150],[255,255]],"lv":{"ib":10,"iw":240,"g":1.2,"ob":0,"ow":255},)"
      R"("bn":{"r":0.5,"g":0.4,"b":0.1},"fx":{"us":[1,2,0],"po":3},"extra":1},)"
      R"("z":{"tr":[{"t":0,"r":0.05,"p":[0.25,0.5,0.75,0.5]},{"t":1,"p":[0.5,0.5],"q":[0.4]}],"inv":true,"mb":0.1}},)"
      R"({"a":{"p":{"sa":-1}},"off":true}])");
  const std::vector<FotoRegolazione> read = FotoPila::fromJson(stored);
  ASSERT_EQ(read.size(), 2u);
  const PhotoAdjustments& a = read[0].adjustments;
  EXPECT_EQ(a.params.contrast, 0.3);
  EXPECT_EQ(a.params.warmth, -0.2);
  EXPECT_EQ(a.master, (ToneKnots{QPointF(0, 0), QPointF(128, 150), QPointF(255, 255)}));
  EXPECT_EQ(a.levels, (ToneLevels{10, 240, 1.2, 0, 255}));
  EXPECT_EQ(a.mono, (MonoMix{0.5, 0.4, 0.1}));
  EXPECT_EQ(a.filters.nitidezza, 1);
  EXPECT_EQ(a.filters.posterizza, 3);
  ASSERT_TRUE(read[0].zona);
  EXPECT_TRUE(read[0].zona->invertita);
  EXPECT_EQ(read[0].zona->morbidezza, 0.1);
  ASSERT_EQ(read[0].zona->tratti.size(), 2u);
  EXPECT_EQ(read[0].zona->tratti[0].punti, (std::vector<QPointF>{QPointF(0.25, 0.5), QPointF(0.75, 0.5)}));
  EXPECT_EQ(read[0].zona->tratti[1].pressioni, std::vector<double>{0.4});
  EXPECT_FALSE(read[1].attiva);
  EXPECT_EQ(read[1].adjustments.params.saturation, -1);
  // Written back and read again, the same steps.
  EXPECT_EQ(FotoPila::fromJson(FotoPila::toJson(read)), read);
  EXPECT_EQ(hashOf(FotoPila::fromJson(FotoPila::toJson(read))[0]), hashOf(read[0]));
}

TEST(ZonaMascheraJson, StrokesReadTolerantlyAndWriteRounded) {
  EXPECT_FALSE(stroke(R"({"t":3,"p":[0.5,0.5]})"));
  EXPECT_FALSE(stroke(R"({"t":1.5,"p":[0.5,0.5]})"));
  EXPECT_FALSE(stroke(R"({"t":0,"p":["a",0.5]})"));
  EXPECT_EQ(stroke(R"({"t":0,"p":[0.1,0.2,0.3]})")->punti, std::vector<QPointF>{QPointF(0.1, 0.2)});
  EXPECT_EQ(stroke(R"({"t":0,"p":[0.1,0.2,"x",1,0.5,0.6]})")->punti,
            (std::vector<QPointF>{QPointF(0.1, 0.2), QPointF(0.5, 0.6)}));
  EXPECT_FALSE(stroke(R"({"t":0,"p":[0.1,0.2,0.3,0.4],"q":[1]})")->pressioni);
  EXPECT_FALSE(stroke(R"({"t":0,"p":[0.1,0.2],"q":["1"]})")->pressioni);
  EXPECT_EQ(stroke(R"({"t":0,"p":[0.1,0.2],"q":[3]})")->pressioni, std::vector<double>{1.0});
  EXPECT_EQ(stroke(R"({"t":2,"p":[0.1,0.2],"r":2})")->raggio, 0.5);
  EXPECT_EQ(stroke(R"({"t":2,"p":[0.1,0.2],"r":"big"})")->raggio, 0.04);

  const ZonaMaschera zone =
      ZonaMaschera::fromJson(stackJson(R"({"tr":[3,{"t":0,"p":[]}],"inv":"true","mb":0.5})"));
  EXPECT_TRUE(zone.tratti.empty());
  EXPECT_FALSE(zone.invertita);
  EXPECT_EQ(zone.morbidezza, 0.2);

  ZonaTratto s;
  s.punti = {QPointF(0.123456, 0.5)};
  s.pressioni = std::vector<double>{0.456};
  s.raggio = 0.0333333;
  EXPECT_EQ(dumpJson(s.toJson()), R"({"t":0,"r":0.0333333,"p":[0.1235,0.5],"q":[0.46]})");
}

TEST(ZonaMaschera, EditsKeepTheOtherFields) {
  ZonaTratto plain;
  EXPECT_FALSE(plain.conPunto(QPointF(1, 1), 0.3).pressioni);
  ZonaTratto pen;
  pen.pressioni = std::vector<double>{};
  EXPECT_EQ(pen.conPunto(QPointF(1, 1)).pressioni, std::vector<double>{1.0});

  ZonaMaschera zone;
  zone.morbidezza = 0.1;
  EXPECT_TRUE(zone.nulla());
  ZonaTratto eraser;
  eraser.tipo = ZonaTipo::gomma;
  EXPECT_TRUE(zone.conTratto(eraser).nulla());
  const ZonaMaschera grown = zone.conTratto(plain).conUltimo(plain.conPunto(QPointF(0.5, 0.5)));
  ASSERT_EQ(grown.tratti.size(), 1u);
  EXPECT_EQ(grown.tratti[0].punti.size(), 1u);
  EXPECT_FALSE(grown.nulla());
  EXPECT_EQ(grown.copyWith({}).morbidezza, 0.1);
  zone.invertita = true;
  EXPECT_FALSE(zone.nulla());
}

// Coverage of the mask at a pixel, 0..255.
int coverage(const QImage& mask, int x, int y) {
  return rgba(mask, x, y)[3];
}

TEST(ZonaMaschera, RasterisesStrokesThatAddAndClear) {
  ZonaTratto brush;
  brush.punti = {QPointF(0.5, 0.5)};
  brush.raggio = 0.2;
  ZonaTratto eraser = brush;
  eraser.tipo = ZonaTipo::gomma;
  ZonaMaschera zone;
  zone.morbidezza = 0;

  const QImage dot = zone.conTratto(brush).rasterizza(20, 20);
  EXPECT_EQ(coverage(dot, 10, 10), 255);
  EXPECT_EQ(rgba(dot, 10, 10)[0], 255);
  EXPECT_EQ(coverage(dot, 1, 1), 0);
  EXPECT_EQ(coverage(zone.conTratto(brush).conTratto(eraser).rasterizza(20, 20), 10, 10), 0);

  ZonaMaschera inverted = zone;
  inverted.invertita = true;
  EXPECT_EQ(coverage(inverted.rasterizza(20, 20), 3, 3), 255);
  EXPECT_EQ(coverage(inverted.conTratto(brush).rasterizza(20, 20), 10, 10), 0);
  EXPECT_EQ(coverage(inverted.conTratto(brush).conTratto(eraser).rasterizza(20, 20), 10, 10), 255);

  ZonaTratto contour;
  contour.tipo = ZonaTipo::contorno;
  contour.punti = {QPointF(0, 0), QPointF(1, 1)};
  EXPECT_EQ(coverage(zone.conTratto(contour).rasterizza(20, 20), 10, 10), 0);
  contour.punti.push_back(QPointF(0, 1));
  EXPECT_EQ(coverage(zone.conTratto(contour).rasterizza(20, 20), 3, 15), 255);

  ZonaTratto faint = brush;
  faint.pressioni = std::vector<double>{0.05};
  EXPECT_NEAR(coverage(zone.conTratto(faint).rasterizza(20, 20), 10, 10), 38, 1);  // alpha 0.15

  ZonaTratto tiny = brush;
  tiny.raggio = 0.001;
  EXPECT_GT(coverage(zone.conTratto(tiny).rasterizza(20, 20), 10, 10), 0);  // half a pixel at least
}

TEST(ZonaMaschera, SoftnessBlursFromAThirdOfAPixel) {
  ZonaTratto brush;
  brush.punti = {QPointF(0.5, 0.5)};
  brush.raggio = 0.1;
  ZonaMaschera zone = ZonaMaschera{}.conTratto(brush);
  EXPECT_DOUBLE_EQ(zone.sigmaMorbidezza(100), 1);
  const QImage sharp = zone.rasterizza(20, 20);  // sigma 0.2: no blur
  EXPECT_EQ(coverage(sharp, 10, 10), 255);
  EXPECT_EQ(coverage(sharp, 10, 14), 0);
  zone.morbidezza = 0.2;
  const QImage soft = zone.rasterizza(20, 20);
  EXPECT_GT(coverage(soft, 10, 10), 0);
  EXPECT_LT(coverage(soft, 10, 10), 255);
  EXPECT_GT(coverage(soft, 10, 14), 0);
}

TEST(PhotoZona, ComposesThroughTheMaskWithAStrength) {
  const QImage base = grey(4, 4, 0);
  const QImage edited = grey(4, 4, 200);
  QImage mask(4, 4, QImage::Format_ARGB32_Premultiplied);
  mask.fill(Qt::white);
  EXPECT_EQ(rgba(PhotoZona::componi(base, edited, mask, 0.5), 1, 1)[0], 100);
  EXPECT_EQ(rgba(PhotoZona::componi(base, edited, mask, 3), 1, 1)[0], 200);
  mask.fill(Qt::transparent);
  EXPECT_EQ(rgba(PhotoZona::componi(base, edited, mask), 1, 1)[0], 0);

  const QPointF p =
      PhotoZona::scenaInImmagine(QRectF(100, 100, 200, 100), M_PI / 2, false, false, QPointF(225, 150));
  EXPECT_NEAR(p.x(), 0.5, 1e-9);
  EXPECT_NEAR(p.y(), 0.25, 1e-9);
  const QPointF m = PhotoZona::scenaInImmagine(QRectF(0, 0, 10, 10), 0, true, true, QPointF(2, 3));
  EXPECT_NEAR(m.x(), 0.8, 1e-9);
  EXPECT_NEAR(m.y(), 0.7, 1e-9);
}

TEST(FotoPila, RendersStepsOnTheCpuWithoutShaders) {
  const QImage photo = grey(8, 8, 128);
  FotoRegolazione brighter;
  brighter.adjustments.params.brightness = 0.5;  // 128 -> 151
  FotoRegolazione off = brighter;
  off.attiva = false;
  FotoRegolazione halfZone = brighter;
  ZonaTratto left;
  left.tipo = ZonaTipo::contorno;
  left.punti = {QPointF(0, 0), QPointF(0.5, 0), QPointF(0.5, 1), QPointF(0, 1)};
  halfZone.zona = ZonaMaschera{}.conTratto(left);
  halfZone.zona->morbidezza = 0;

  const std::optional<QImage> none = testing::waitTask(FotoPila::rendi(photo, {off, FotoRegolazione{}}));
  ASSERT_TRUE(none);
  EXPECT_NE(none->cacheKey(), photo.cacheKey());
  EXPECT_EQ(rgba(*none, 3, 3), (std::array<int, 4>{128, 128, 128, 255}));

  const std::optional<QImage> zoned = testing::waitTask(FotoPila::rendi(photo, {halfZone, brighter}));
  ASSERT_TRUE(zoned);
  EXPECT_EQ(rgba(*zoned, 1, 4)[0], 174);  // both steps
  EXPECT_EQ(rgba(*zoned, 6, 4)[0], 151);
  EXPECT_FALSE(FotoPila::rendiGpu(photo, {brighter}, 1));
}

}  // namespace
}  // namespace orv
