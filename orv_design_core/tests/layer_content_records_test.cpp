#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>
#include <limits>
#include <set>
#include <thread>
#include <vector>

#include "orv_design_core/src/id_unico.h"
#include "orv_design_core/src/model/arto_cono_cm.h"
#include "orv_design_core/src/model/design_layer_kind.h"
#include "orv_design_core/src/model/draw_stroke.h"
#include "orv_design_core/src/model/image_element.h"
#include "orv_design_core/src/model/machine_stroke.h"
#include "orv_design_core/src/model/maschera_livello.h"
#include "orv_design_core/src/photo/foto_pila.h"
#include "orv_design_core/src/pixel_su_disco.h"

namespace orv {
namespace {

std::int64_t numero(const QString& id) {
  return numeroDiIdUnico(id).value();
}

TEST(IdUnico, CountsUpAcrossPrefixesWithinOneMillisecond) {
  const QString a = idUnicoAlle("layer", 1000);
  const QString b = idUnicoAlle("layer", 1000);
  const QString c = idUnicoAlle("img", 1000);
  EXPECT_TRUE(a.startsWith("layer_"));
  EXPECT_TRUE(c.startsWith("img_"));
  EXPECT_EQ(numero(b), numero(a) + 1);
  EXPECT_EQ(numero(c), numero(b) + 1);
  // A clock that went back still counts up.
  EXPECT_EQ(numero(idUnicoAlle("sheet", 5)), numero(c) + 1);
}

TEST(IdUnico, FollowsTheClockWhenItIsAhead) {
  const QString a = idUnico("txt");
  const std::int64_t oltre = numero(a) + 1000000;
  EXPECT_EQ(idUnicoAlle("txt", oltre), "txt_" + QString::number(oltre));
}

TEST(IdUnico, LoadedIdsRaiseTheCounter) {
  const std::int64_t prossimo = numero(idUnico("layer")) + 5000000;
  idUnicoDopo("layer_" + QString::number(prossimo));
  EXPECT_GT(numero(idUnico("img")), prossimo);
  const std::int64_t dopo = numero(idUnico("img"));
  // Ids without a plain number, or with a number no clock gives, change nothing.
  for (const char* id :
       {"layer_", "layer", "img_12a", "img_-5", "txt_99999999999999999999", "sheet_9000000000000000000"})
    idUnicoDopo(id);
  EXPECT_EQ(numero(idUnicoAlle("txt", 0)), dopo + 1);
  EXPECT_FALSE(numeroDiIdUnico("a_b"));
  EXPECT_EQ(numeroDiIdUnico("x_y_42"), 42);
}

// A project decodes on a worker, raising the counter past its ids, while the editor makes
// ids of its own: no two threads ever get the same number.
TEST(IdUnico, ThreadsNeverShareANumber) {
  constexpr int kPerThread = 20000;
  std::vector<std::vector<std::int64_t>> made(4);
  std::vector<std::thread> threads;
  const std::int64_t base = numero(idUnico("layer"));
  for (size_t t = 0; t < made.size(); ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        made[t].push_back(numero(idUnicoAlle("layer", base)));
        if (t == 0 && i % 100 == 0) idUnicoDopo("img_" + QString::number(base + i));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::set<std::int64_t> all;
  for (const auto& numbers : made) all.insert(numbers.begin(), numbers.end());
  EXPECT_EQ(all.size(), made.size() * kPerThread);
}

TEST(StrokePoint, ReplayPairComesTogetherAndMovesKeepIt) {
  const StrokePoint semplice({1, 2}, 0.5, 0.2, 0.3);
  EXPECT_FALSE(semplice.replayPressure());
  EXPECT_FALSE(semplice.replayTilt());
  const StrokePoint ago({1, 2}, 0.5, 0.2, 0.3, 0.7, 0.8);
  EXPECT_EQ(ago.replayPressure(), 0.7);
  EXPECT_EQ(ago.replayTilt(), 0.8);
  const StrokePoint spostato = ago.spostato({5, 6});
  EXPECT_EQ(spostato.position(), QPointF(5, 6));
  EXPECT_EQ(spostato.azimuth(), 0.3);
  EXPECT_EQ(spostato.replayTilt(), 0.8);
  EXPECT_EQ(ago.spostato({5, 6}, 1.5).azimuth(), 1.5);
  EXPECT_EQ(StrokePoint({0, 0}).pressure(), 1);
}

TEST(DrawStroke, DefaultsAndSeed) {
  const DrawStroke s{.points = {StrokePoint({0, 0})}, .color = 0xFF112233, .width = 4};
  EXPECT_GE(s.seed, 0);
  EXPECT_LE(s.seed, 2147483647);
  EXPECT_TRUE(s.penSpeedOpacity);
  EXPECT_EQ(s.smoothness, 0.5);
  EXPECT_FALSE(s.brushId);
  EXPECT_EQ(semeDelTratto(0x1234FFFFFFFFLL), 0x7FFFFFFF);
  EXPECT_EQ(semeDelTratto(-1), 0x7FFFFFFF);
}

TEST(DrawStroke, CopyWithSharesSamplesAndKeepsSeedAndLiveSamples) {
  auto s = std::make_shared<DrawStroke>(
      DrawStroke{.points = {StrokePoint({0, 0}), StrokePoint({1, 1}, 0.4)},
                 .color = 1,
                 .width = 3,
                 .seed = 77,
                 .zona = ZonaScelta({{FormaZona::rettangolo, {{0, 0}, {5, 5}}, false}}),
                 .regolazioni = RegolazioniTratto{.flow = 0.5}});
  s->vivo = std::make_shared<CampioniDalVivo>();
  s->escapesSheet = true;
  s->liftedBySelection = true;

  const auto c = s->copyWith({.width = 9});
  EXPECT_NE(c, s);
  EXPECT_EQ(c->width, 9);
  EXPECT_EQ(c->seed, 77);
  EXPECT_EQ(c->vivo, s->vivo);
  EXPECT_EQ(c->points, s->points);
  EXPECT_NE(c->points.data(), s->points.data());
  EXPECT_EQ(c->zona->listaPezzi(), s->zona->listaPezzi());
  EXPECT_EQ(c->regolazioni, s->regolazioni);
  EXPECT_FALSE(c->escapesSheet);
  EXPECT_FALSE(c->liftedBySelection);

  c->points.push_back(StrokePoint({9, 9}));
  EXPECT_EQ(s->points.size(), 2u);

  const auto d = s->copyWith(
      {.points = std::vector<StrokePoint>{StrokePoint({3, 3})}, .agoPx = 1.4, .dentroLaLinea = true});
  EXPECT_EQ(d->points.size(), 1u);
  EXPECT_EQ(d->agoPx, 1.4);
  EXPECT_TRUE(d->dentroLaLinea);
  EXPECT_EQ(d->width, 3);
}

TEST(ImageElement, CopiesShareThePixelsAndGetNewIds) {
  QImage px(4, 4, QImage::Format_ARGB32_Premultiplied);
  px.fill(Qt::red);
  auto img =
      std::make_shared<ImageElement>(ImageElement{.position = {10, 10}, .size = {40, 30}, .image = px});
  EXPECT_TRUE(img->id.startsWith("img_"));
  img->fotoBase = px;
  img->regolazioni->push_back({});
  img->pixelSuDisco = std::make_shared<PixelSuDisco>("images/a.png", 4, 4, true);
  img->corpo3d = std::make_shared<Corpo3d>();
  img->artoCono = ArtoConoCm{20, 18, 10};
  img->liveOnCpu = img->offGpu = img->mostlyOffSheet = true;

  const auto dup = img->duplicate();
  EXPECT_EQ(dup->position, QPointF(30, 30));
  EXPECT_NE(dup->id, img->id);
  EXPECT_EQ(dup->image->cacheKey(), img->image->cacheKey());
  EXPECT_EQ(dup->regolazioni, img->regolazioni);
  EXPECT_EQ(dup->pixelSuDisco, img->pixelSuDisco);
  EXPECT_EQ(dup->corpo3d, img->corpo3d);
  EXPECT_EQ(dup->artoCono, img->artoCono);
  EXPECT_FALSE(dup->liveOnCpu || dup->offGpu || dup->mostlyOffSheet);

  const auto stesso = img->copia();
  EXPECT_EQ(stesso->position, img->position);
  EXPECT_NE(stesso->id, img->id);
  EXPECT_EQ(img->copia(QPointF(1, 2))->position, QPointF(1, 2));
  EXPECT_EQ(img->rect(), QRectF(10, 10, 40, 30));
}

TEST(ImageElement, AdjustmentsAreLiveOnlyWhileThePixelsAreTheStacksOutput) {
  QImage base(2, 2, QImage::Format_ARGB32_Premultiplied);
  base.fill(Qt::white);
  QImage resa(2, 2, QImage::Format_ARGB32_Premultiplied);
  resa.fill(Qt::gray);
  ImageElement e{.position = {}, .size = {2, 2}, .image = resa};
  e.regolazioni->push_back({});
  EXPECT_FALSE(e.haRegolazioni());  // no base photo
  e.fotoBase = base;
  EXPECT_TRUE(e.haRegolazioni());
  EXPECT_FALSE(e.regolazioniVive());
  FotoPila::segnaRisultato(resa);
  EXPECT_TRUE(e.regolazioniVive());
  {
    QPainter p(&*e.image);
    p.fillRect(0, 0, 1, 1, Qt::black);
  }
  EXPECT_FALSE(e.regolazioniVive());
  EXPECT_TRUE(FotoPila::eRisultato(resa));
  EXPECT_FALSE(FotoPila::eRisultato(std::nullopt));
  e.regolazioni->clear();
  EXPECT_FALSE(e.haRegolazioni());
}

TEST(ArtoConoCm, ValidityAndEquality) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_TRUE((ArtoConoCm{30, 25, 12}).valido());
  for (const ArtoConoCm& c :
       {ArtoConoCm{30, 25, 0}, ArtoConoCm{nan, 25, 12}, ArtoConoCm{30, inf, 12}, ArtoConoCm{30, 25, -1}})
    EXPECT_FALSE(c.valido());
  EXPECT_EQ((ArtoConoCm{1, 2, 3}), (ArtoConoCm{1, 2, 3}));
  EXPECT_NE((ArtoConoCm{nan, 2, 3}), (ArtoConoCm{nan, 2, 3}));
  EXPECT_FALSE(ArtoConoCm::_positivo(nan));
  EXPECT_TRUE(ArtoConoCm::_positivo(0.001));
}

TEST(PixelSuDisco, TableCountsLiveReferencesPerPath) {
  const QString path = "images/pixel-test-blob.png";
  EXPECT_EQ(PixelSuDisco::riferimentiVivi(path), 0);
  auto a = std::make_shared<PixelSuDisco>(path, 10, 20, true);
  EXPECT_EQ(PixelSuDisco::riferimentiVivi(path), 1);
  auto b = a->nonRicaricabile();
  EXPECT_FALSE(b->ricaricabile());
  EXPECT_EQ(b->larghezza(), 10);
  EXPECT_EQ(b->altezza(), 20);
  EXPECT_EQ(PixelSuDisco::riferimentiVivi(path), 2);
  a.reset();
  EXPECT_TRUE(PixelSuDisco::percorsiVivi().contains(path));
  b.reset();
  EXPECT_FALSE(PixelSuDisco::percorsiVivi().contains(path));
  EXPECT_EQ(PixelSuDisco::riferimentiVivi(path), 0);
}

TEST(MascheraLivello, CopyHasNewStrokesAndKeepsFlags) {
  MascheraLivello m;
  m.accesa = false;
  m.invertita = true;
  m.tratti.push_back(
      std::make_shared<DrawStroke>(DrawStroke{.points = {StrokePoint({1, 1})}, .color = 0, .width = 2}));
  const auto c = m.copia();
  EXPECT_FALSE(c->accesa);
  EXPECT_TRUE(c->invertita);
  ASSERT_EQ(c->tratti.size(), 1u);
  EXPECT_NE(c->tratti[0], m.tratti[0]);
  EXPECT_EQ(c->tratti[0]->points, m.tratti[0]->points);
  c->tratti.push_back(c->tratti[0]);
  EXPECT_EQ(m.tratti.size(), 1u);
  EXPECT_TRUE(MascheraLivello().accesa);
}

TEST(DesignLayerKind, NamesReadBackAndUnknownIsDraft) {
  EXPECT_EQ(DesignLayerKindCodec::fromName(QString("corpo3d")), DesignLayerKind::corpo3d);
  EXPECT_EQ(DesignLayerKindCodec::fromName(QString("clientPhoto")), DesignLayerKind::clientPhoto);
  EXPECT_EQ(DesignLayerKindCodec::fromName(QString("")), DesignLayerKind::draft);
  EXPECT_EQ(DesignLayerKindCodec::fromName(QString("Draft")), DesignLayerKind::draft);
  EXPECT_EQ(DesignLayerKindCodec::fromName(std::nullopt), DesignLayerKind::draft);
  for (int i = 0; i <= static_cast<int>(DesignLayerKind::corpo3d); ++i) {
    const auto k = static_cast<DesignLayerKind>(i);
    EXPECT_EQ(DesignLayerKindCodec::fromName(designLayerKindName(k)), k);
  }
  EXPECT_EQ(imageElementRoleFromName("reference"), ImageElementRole::reference);
  EXPECT_EQ(imageElementRoleFromName("x"), ImageElementRole::content);
}

TEST(MachineStroke, BuiltFromHitsAndInk) {
  const MachineStroke m({MachineDot{.position = {1, 2}}, MachineDot{.r = 3, .b = true}}, 0xFF000000);
  EXPECT_EQ(m.dots.size(), 2u);
  EXPECT_EQ(m.dots[0].r, 2);
  EXPECT_EQ(m.dots[0].o, 0.9);
  EXPECT_EQ(m.dots[0].ts, 1);
  EXPECT_FALSE(m.escapesSheet);
  EXPECT_FALSE(m.liftedBySelection);
}

}  // namespace
}  // namespace orv
