#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_uv_paint.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "orv_canvas_ui/tests/features/design/workspace/manichino/tocchi_di_prova.h"
#include "orv_metal_canvas/src/metal_canvas_controller.h"
#include "orv_metal_canvas/tests/recording_messenger.h"
#include "platform/src/json/json.h"
#include "platform/testing/log_capture.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

using orv::testing::waitTask;
using Controller = ManichinoUvPaintController;

// A controller on a recording engine host (no engine behind it, so nothing is clipped) and
// the two-island mapper.
struct UvPaintTest : ::testing::Test {
  std::shared_ptr<metal::testing::RecordingMessenger> host =
      std::make_shared<metal::testing::RecordingMessenger>();
  StencilUsdzController nativa;
  ManualFrameScheduler frames;
  std::shared_ptr<TocchiDueIsole> tocchi = std::make_shared<TocchiDueIsole>();
  int aperture = 0;
  std::unique_ptr<Controller> c = nuovo();

  std::unique_ptr<Controller> nuovo() {
    auto controller = std::make_unique<Controller>(nativa, frames, [this] {
      ++aperture;
      auto tela = std::make_shared<metal::MetalCanvasController>(host);
      tela->initialize(Controller::kLato, Controller::kLato);
      return Controller::TelaSulMotore{tela, nullptr};
    });
    controller->usaMotore = true;
    controller->tocchi = tocchi;
    return controller;
  }
  void inizia(QPointF p, double larghezza = 10, std::optional<QString> pennello = std::nullopt) {
    waitTask(c->beginViewStroke(pennello, 0xFF112233, false, p, larghezza, 400));
  }
  void campione(QPointF p, double pressione = 0.5) {
    c->addViewSample(p, pressione);
    frames.flushMicrotasks();
  }
  DrawStrokePtr fine() { return waitTask(c->endViewStroke()); }
  DrawStrokePtr tratto(std::initializer_list<QPointF> punti) {
    inizia(*punti.begin());
    for (const QPointF& p : punti) campione(p);
    return fine();
  }
  int conta(const std::string& metodo) const {
    const auto m = host->methods();
    return int(std::count(m.begin(), m.end(), metodo));
  }
};

TEST_F(UvPaintTest, ViewSamplesAreResampledEveryPixelAndAHalf) {
  inizia({50, 50});
  struct Passo {
    QPointF punto;
    std::size_t mappati;
  };
  // 3 px apart: one point midway; 0.5 px: none; 1000 px: 399 and the sample.
  for (const Passo& p :
       {Passo{{50, 50}, 1}, Passo{{53, 50}, 2}, Passo{{53.5, 50}, 1}, Passo{{1053.5, 50}, 400}}) {
    const std::size_t prima = tocchi->chiamate.size();
    campione(p.punto);
    ASSERT_GT(tocchi->chiamate.size(), prima);
    EXPECT_EQ(tocchi->chiamate[prima].size() / 2, p.mappati) << p.punto.x();
    if (p.mappati == 2) {
      EXPECT_FLOAT_EQ(tocchi->chiamate[prima][0], 51.5f);
    }
  }
  ASSERT_TRUE(fine());
}

TEST_F(UvPaintTest, StrokeWidthInTexels) {
  orv::testing::LogCapture log;
  // Opened off the body with nothing found before: the flat width 2048 × w / view width.
  inizia({50, -500});
  EXPECT_DOUBLE_EQ(c->resolveStrokeWidthUv({50, -500}, 10, 400), 51.2);
  EXPECT_TRUE(log.lines.contains(
      "manichino_uv_densita_ripiego_piatto pennello=10.0px vista=400px larghezza=51.2texel"))
      << log.lines.join("\n").toStdString();
  EXPECT_DOUBLE_EQ(c->resolveStrokeWidthUv({50, -500}, 200, 400), 716.8);
  EXPECT_DOUBLE_EQ(c->resolveStrokeWidthUv({50, -500}, 0.1, 400), 1.0);
  EXPECT_DOUBLE_EQ(c->resolveStrokeWidthUv({50, -500}, 5, 1), 5.0);
  // On the body: the density of the arms, 0.001 UV a pixel = 2.048 texels.
  EXPECT_NEAR(c->resolveStrokeWidthUv({50, 50}, 10, 400), 20.48, 1e-4);
  // Off the body again: the last density found.
  EXPECT_NEAR(c->resolveStrokeWidthUv({50, -500}, 10, 400), 20.48, 1e-4);
  EXPECT_TRUE(log.lines.contains("manichino_uv_densita_riuso_ultima densita=2.048"));
  // Arms of 2.048 and 4.096 texels a pixel: the upper middle.
  tocchi->scalaSinistraY = 2;
  EXPECT_NEAR(c->resolveStrokeWidthUv({50, 50}, 10, 400), 40.96, 1e-4);
  // Beside a seam the arm that lands on the far island is ignored; so is one off the body.
  tocchi->scalaSinistraY = 1;
  tocchi->confine = 10;
  EXPECT_NEAR(c->resolveStrokeWidthUv({5, 5}, 10, 400), 20.48, 1e-4);
  fine();
}

TEST_F(UvPaintTest, FillAndSmudgeBrushesGetNoEdges) {
  for (const char* pennello : {"stamp.secchiello", "stamp.sfumino", "vector.classic"}) {
    SCOPED_TRACE(pennello);
    inizia({50, 50}, 10, QString::fromLatin1(pennello));
    campione({50, 50});
    const std::size_t prima = tocchi->chiamate.size();
    campione({50, 60});
    const bool conLati = QString::fromLatin1(pennello) == "vector.classic";
    EXPECT_EQ(tocchi->chiamate.size() - prima, conLati ? 2u : 1u)
        << "the samples, and the probes of the edges";
    fine();
  }
}

TEST_F(UvPaintTest, AStrokeIsRecordedInTexelsAndPaintedOnce) {
  const DrawStrokePtr t = tratto({{50, 50}, {50, 52}, {50, 60}});
  ASSERT_TRUE(t);
  EXPECT_EQ(c->tratti(), std::vector<DrawStrokePtr>{t});
  EXPECT_EQ(aperture, 1);
  EXPECT_EQ(conta("beginStroke"), 1);
  EXPECT_EQ(conta("endStroke"), 1);
  EXPECT_NEAR(t->points.front().position().y(), tocchi->uvSinistra(50, 50).y() * 2048, 1e-3);
  EXPECT_NEAR(t->points.back().position().y(), tocchi->uvSinistra(50, 60).y() * 2048, 1e-3);
  EXPECT_NEAR(t->points.back().position().x(), tocchi->uvSinistra(50, 60).x() * 2048, 1e-3);
  EXPECT_NEAR(t->width, 20.48, 1e-4);
  EXPECT_EQ(quint32(t->color), 0xFF112233u);
  EXPECT_FALSE(t->penSpeedOpacity);
  EXPECT_DOUBLE_EQ(t->points.front().pressure(), 0.5);
  EXPECT_FALSE(std::any_of(t->points.begin(), t->points.end(), Controller::eMarcatore))
      << "one piece, no clipping: no marker";

  // Every sample off the body: nothing recorded.
  EXPECT_EQ(tratto({{50, -50}, {50, -60}}), nullptr);
  EXPECT_EQ(c->tratti().size(), 1u);
}

TEST_F(UvPaintTest, UndoRedoAndDiscardRebuildTheCanvasFromTheRecords) {
  const DrawStrokePtr primo = tratto({{50, 50}, {50, 60}});
  const DrawStrokePtr secondo = tratto({{60, 50}, {60, 60}});
  inizia({70, 50});
  EXPECT_FALSE(c->puoAnnullareTratto());
  EXPECT_FALSE(waitTask(c->annullaTratto())) << "refused with a stroke open";
  EXPECT_EQ(c->tratti().size(), 2u);
  campione({70, 50});
  campione({70, 60});
  host->calls.clear();
  waitTask(c->scartaTratto());
  EXPECT_EQ(c->tratti().size(), 2u);
  EXPECT_EQ(conta("clear"), 1) << "the discarded stroke's paint goes";
  EXPECT_EQ(conta("beginStroke"), 2) << "the two recorded strokes painted again";

  host->calls.clear();
  EXPECT_TRUE(waitTask(c->annullaTratto()));
  EXPECT_EQ(c->tratti(), std::vector<DrawStrokePtr>{primo});
  EXPECT_EQ(c->rifare(), std::vector<DrawStrokePtr>{secondo});
  EXPECT_EQ(conta("clear"), 1);
  EXPECT_EQ(conta("beginStroke"), 1);
  EXPECT_TRUE(waitTask(c->ripristinaTratto()));
  EXPECT_EQ(c->tratti().size(), 2u);
  EXPECT_TRUE(waitTask(c->annullaTratto()));
  tratto({{80, 50}, {80, 60}});
  EXPECT_FALSE(c->puoRipristinareTratto()) << "a new stroke after undo leaves no redo";

  // A discarded stroke that never reached the body repaints nothing.
  inizia({50, -50});
  campione({50, -60});
  host->calls.clear();
  waitTask(c->scartaTratto());
  EXPECT_EQ(conta("clear"), 0);
}

TEST_F(UvPaintTest, ReplaySplitsPiecesAtMarkersAndFarJumps) {
  auto t = std::make_shared<DrawStroke>();
  t->width = 20;
  t->points =
      std::vector<StrokePoint>{StrokePoint({100, 100}, 0.5), StrokePoint({120, 100}, 0.5),
                               // 200 texels on: a piece of its own.
                               StrokePoint({320, 100}, 0.5), Controller::staccoDelPezzo(2, std::nullopt, 0.5),
                               StrokePoint({330, 100}, 2.0)};
  c->seedTruth({t}, {});
  EXPECT_EQ(conta("beginStroke"), 0) << "seeding paints nothing";
  ASSERT_TRUE(waitTask(c->ensureSession()));
  EXPECT_EQ(conta("beginStroke"), 3);
  EXPECT_EQ(conta("present"), 2) << "once when the canvas is made, once after the replay";
  const Json& ultimi = host->last("appendPointerSamples").arguments;
  ASSERT_FALSE(ultimi.is_null());

  // dispose, then a new stroke: the canvas opens again with the recorded strokes first.
  c->dispose();
  EXPECT_EQ(conta("disposeCanvas"), 1);
  host->calls.clear();
  tratto({{50, 50}, {50, 60}});
  EXPECT_EQ(aperture, 2);
  EXPECT_EQ(conta("beginStroke"), 4);
}

TEST_F(UvPaintTest, StrokeRecordsKeepMarkersAndPosesOfTheRecordedStrokesOnly) {
  auto a = std::make_shared<DrawStroke>();
  a->seed = 11;
  a->width = 20;
  a->points = std::vector<StrokePoint>{Controller::staccoDelPezzo(3, std::pair(0.35, -0.15), 0.5),
                                       StrokePoint({10, 10}, 0.5)};
  auto b = std::make_shared<DrawStroke>();
  b->seed = 12;
  b->points =
      std::vector<StrokePoint>{StrokePoint({20, 20}, 0.5), Controller::staccoDelPezzo(4, std::nullopt, 1)};
  PosaCorpo posa = PosaCorpo::fromJson(
      Json{{"l_elbow", std::vector<double>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.1, 0, 0, 1}}});
  ASSERT_FALSE(posa.identita());
  c->seedTruth({a, b}, {}, {{11, posa}, {99, posa}});
  const Json record = c->encodeStrokes();
  ASSERT_EQ(record.size(), 1u);
  EXPECT_EQ(record[0]["name"], "uv");
  EXPECT_EQ(c->encodeStrokes(), record) << "the same strokes write the same record, at every snapshot";
  EXPECT_EQ(record[0]["strokes"][0]["points"][0],
            (Json{-1000000.0, -1000000.0, 0.05, 0.5, 3.0, 0.35, -0.15}));
  EXPECT_EQ(record[0]["strokes"][1]["points"][1], (Json{-1000000.0, -1000000.0, 0.05, 1.0, 4.0}));
  // Only the poses of recorded strokes.
  EXPECT_EQ(record[0]["posePerTratto"], (Json{{"11", posa.toJson()}}));

  const auto tratti = Controller::decodeStrokes(record);
  ASSERT_EQ(tratti.size(), 2u);
  EXPECT_EQ(tratti[0]->points.vec(), a->points.vec());
  EXPECT_EQ(std::int64_t(tratti[0]->seed), 11);
  const auto pose = Controller::decodePose(record);
  ASSERT_EQ(pose.size(), 1u);
  EXPECT_EQ(pose.at(11).toJson(), posa.toJson());

  // No pose: no key; unreadable poses and records give nothing.
  c->seedTruth({b}, {}, {{11, posa}});
  EXPECT_FALSE(c->encodeStrokes()[0].contains("posePerTratto"));
  Json male = record;
  male[0]["posePerTratto"] = Json{{"x", posa.toJson()}, {"12", Json::object()}, {"13", posa.toJson()}};
  EXPECT_EQ(Controller::decodePose(male).size(), 1u) << "a key that is not a number and a rest pose dropped";
  EXPECT_TRUE(Controller::decodeStrokes(Json::array()).empty());
  EXPECT_TRUE(Controller::decodeStrokes(Json::array({Json{{"strokes", "no"}}})).empty());
}

TEST(ManichinoUvImage, JsonKeysAndReadingFallbacks) {
  const ManichinoUvImage i(QByteArray("png"), {1, 2, 3}, 0.5, std::nullopt, QStringLiteral("l1"), false,
                           0.25);
  const Json j = i.toJson();
  std::vector<std::string> chiavi;
  for (const auto& [k, v] : j.items()) chiavi.push_back(k);
  EXPECT_EQ(chiavi, (std::vector<std::string>{"bytes", "projector", "opacity", "layerId", "visible",
                                              "layerOpacity"}));
  EXPECT_EQ(j["bytes"], "cG5n");
  const auto letta = ManichinoUvImage::fromJson(j);
  ASSERT_TRUE(letta);
  EXPECT_EQ(letta->bytes, QByteArray("png"));
  EXPECT_EQ(letta->toJson(), j);

  const auto minima = ManichinoUvImage::fromJson(Json{{"bytes", "cG5n"}, {"projector", Json::array()}});
  ASSERT_TRUE(minima);
  EXPECT_TRUE(minima->visible);
  EXPECT_EQ(minima->opacity, 1);
  EXPECT_EQ(minima->layerOpacity, 1);
  for (const Json& cattiva :
       {Json{{"bytes", "cG5n"}, {"projector", 3}}, Json{{"bytes", 3}, {"projector", Json::array()}},
        Json{{"bytes", "cG5n"}, {"projector", Json::array()}, {"opacity", "x"}},
        Json{{"bytes", "***"}, {"projector", Json::array()}}}) {
    EXPECT_FALSE(ManichinoUvImage::fromJson(cattiva)) << cattiva.dump();
  }
  const auto lista = Controller::decodeImages(Json::array({j, Json{{"bytes", 1}}}));
  EXPECT_EQ(lista.size(), 1u) << "a bad entry is skipped";
}

}  // namespace
}  // namespace orv::ui
