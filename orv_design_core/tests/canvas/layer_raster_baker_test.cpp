#include "orv_design_core/src/canvas/layer_raster_baker.h"

#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>
#include <functional>
#include <map>
#include <thread>

#include "orv_design_core/src/brushes/design_brush_factory.h"
#include "orv_design_core/src/canvas/canvas_render_engine.h"
#include "orv_design_core/src/gpu/motore/sfumino_gemello_cpu.h"
#include "orv_design_core/src/painter_rules/layer_raster_bake_guard.h"
#include "orv_design_core/src/painter_rules/sfumino_come_gpu.h"
#include "orv_design_core/src/painter_rules/sfumino_per_il_painter.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"
#include "orv_design_core/tests/canvas/canvas_test_support.h"

namespace orv {
namespace {

DrawStrokePtr brushStroke(const QString& brushId = {}, bool insideTheLine = false) {
  auto s = std::make_shared<DrawStroke>();
  s->points = {StrokePoint({2, 2}), StrokePoint({20, 20})};
  if (!brushId.isEmpty()) s->brushId = brushId;
  s->dentroLaLinea = insideTheLine;
  return s;
}

DrawStrokePtr eraser() {
  DrawStrokePtr s = brushStroke();
  s->isEraser = true;
  return s;
}

// A bitmap holding the layer's first stroke is topped up only by strokes that need nothing
// of the pixels beneath them.
TEST(LayerRasterBaker, OnlyStrokesThatNeedNoInkBeneathThemTopUpABitmap) {
  const QSizeF canvas(40, 40);
  LayerRasterCacheEntry entry;
  entry.bitmap = QImage(40, 40, QImage::Format_ARGB32_Premultiplied);
  entry.cursor = {0, 1, 0};
  entry.scale = 1;
  const struct {
    const char* nome;
    DrawStrokePtr nuovo;
    bool incrementale;
  } casi[] = {
      {"a plain stroke", brushStroke(), true},
      {"a needle stroke", brushStroke(QStringLiteral("pen.tip.rl7")), true},
      {"a bucket fill", brushStroke(QStringLiteral("stamp.secchiello")), false},
      {"a smudge", brushStroke(QStringLiteral("stamp.sfumino")), false},
      {"a stroke inside the line", brushStroke({}, true), false},
      {"an eraser", eraser(), false},
  };
  for (const auto& c : casi) {
    DesignLayer layer;
    layer.strokes = {brushStroke(), c.nuovo};
    EXPECT_EQ(bakeIsIncremental(layer, entry, {0, 2, 0}, 1, QRectF(QPointF(), canvas), canvas, 0),
              c.incrementale)
        << c.nome;
  }
}

// A line baked, then an eraser across it: the next bake, taken as the editor takes it,
// leaves the crossing empty and the rest of the line as it was.
TEST(LayerRasterBaker, TheBakeAfterAnEraserTakesTheErasedInkAway) {
  const QSizeF canvas(40, 40);
  auto layer = std::make_shared<DesignLayer>();
  auto line = std::make_shared<DrawStroke>();
  line->color = 0xFF000000u;
  line->width = 4;
  line->points = {StrokePoint({4, 20}), StrokePoint({36, 20})};
  layer->strokes = {line};
  LayerRasterBakeRequest request;
  request.layer = layer;
  request.canvasSize = canvas;
  request.rect = QRectF(QPointF(), canvas);
  request.counts = {0, 1, 0};
  LayerRasterCacheEntry entry;
  entry.bitmap = bakeLayerRaster(request);
  entry.cursor = request.counts;
  entry.scale = 1;
  ASSERT_GT(qAlpha(entry.bitmap.pixel(20, 20)), 100);

  DrawStrokePtr across = eraser();
  across->width = 6;
  across->points = {StrokePoint({20, 4}), StrokePoint({20, 36})};
  layer->strokes.push_back(across);
  request.counts = {0, 2, 0};
  if (bakeIsIncremental(*layer, entry, request.counts, 1, request.rect, canvas, 0)) request.base = entry;
  const QImage next = bakeLayerRaster(request);
  EXPECT_EQ(qAlpha(next.pixel(20, 20)), 0);
  EXPECT_GT(qAlpha(next.pixel(8, 20)), 100);
}

// A layer faded, blended or in a faded group, with an eraser among its strokes (so it is
// drawn in a layer of its own): its bitmap is the plain layer's, and drawn from it the layer
// shows what its strokes show.
TEST(LayerRasterBaker, ABitmapHoldsTheInkAtFullStrengthWhateverTheLayersOpacityBlendOrGroup) {
  struct Case {
    const char* name;
    std::function<void(DesignLayer&)> set;
  };
  const Case cases[] = {
      {"half opacity", [](DesignLayer& l) { l.opacity = 0.5; }},
      {"multiply", [](DesignLayer& l) { l.blendMode = ImageBlendMode::multiply; }},
      {"in a group at 0.6",
       [](DesignLayer& l) {
         l.groupId = QStringLiteral("g");
         l.opacitaGruppo = 0.6;
       }},
  };
  const QSizeF sheet(60, 60);
  for (const Case& c : cases) {
    auto layer = std::make_shared<DesignLayer>();
    for (int i = 0; i < 4; ++i) {
      DrawStrokePtr s = brushStroke();
      s->color = 0xFF2040C0u;
      s->width = 8;
      s->points = {StrokePoint({8.0 + i * 12, 6}), StrokePoint({14.0 + i * 10, 54})};
      layer->strokes.push_back(s);
    }
    DrawStrokePtr across = eraser();
    across->width = 6;
    across->points = {StrokePoint({4, 30}), StrokePoint({56, 34})};
    layer->strokes.push_back(across);
    const QImage plain = bakeLayerRaster({layer, sheet, QRectF(QPointF(), sheet), 1, 40, {0, 5, 0}});
    c.set(*layer);
    const QImage bitmap = bakeLayerRaster({layer, sheet, QRectF(QPointF(), sheet), 1, 40, {0, 5, 0}});
    const auto paint = [&](bool cached) {
      DesignCanvasPainterInputs in;
      if (cached) withBakedBitmap(in, *layer, bitmap, 5);
      QImage out(sheet.toSize(), QImage::Format_ARGB32_Premultiplied);
      QPainterCanvas canvas(out);
      DesignCanvasPainter(-1, 0xFFFFFFFF, {layer}, 40, in).paint(canvas, sheet);
      canvas.flush();
      return out;
    };
    const QImage fromStrokes = paint(false), fromBitmap = paint(true);
    int differing = 0;
    for (int y = 0; y < fromBitmap.height(); ++y)
      for (int x = 0; x < fromBitmap.width(); ++x)
        differing += fromBitmap.pixel(x, y) != fromStrokes.pixel(x, y);
    EXPECT_EQ(differing, 0) << c.name;
    EXPECT_EQ(bitmap, plain) << c.name;
  }
}

// Layers of every kind of ink the studio bakes, each a request as the editor makes it: a
// sheet with a line of each brush and, on some, an eraser, a soft eraser, a smudge, a text
// and machine dots across it (some blown out, drawn with blurred halos).
struct BakeKinds {
  static constexpr QSizeF kCanvas{120, 90};
  std::vector<std::pair<QString, LayerRasterBakeRequest>> requests;

  BakeKinds() {
    QCoro::waitFor(DesignBrushFactory::ensureDefaultsLoaded());
    QCoro::waitFor(DesignBrushFactory::ensurePenTipBrush(TattooNeedlePreset::rl7));
    impostaSfuminoPerIlPainter(std::make_shared<SfuminoGemelloCpu>());
    const char* brushes[] = {"vector.classic", "stamp.inker",      "stamp.airbrush", "stamp.pencil6b",
                             "stamp.charcoal", "stamp.watercolor", "pen.tip.rl7",    "machine.liner"};
    int row = 0;
    for (const char* brush : brushes) {
      auto layer = std::make_shared<DesignLayer>();
      for (int i = 0; i < 3; ++i) layer->strokes.push_back(line(brush, 10 + row * 11 + i * 3, 0xFF203080u));
      if (row % 3 == 1) {
        DrawStrokePtr cut = across(20);
        cut->isEraser = true;
        layer->strokes.push_back(cut);
      }
      if (row % 3 == 2) {
        DrawStrokePtr soft = across(50);
        soft->isEraser = true;
        soft->softEraser = true;
        layer->strokes.push_back(soft);
      }
      if (row == 4) layer->strokes.push_back(across(70, QString::fromLatin1(kSfuminoBrushId)));
      if (row == 5) {
        auto text = std::make_shared<TextElement>();
        text->text = QStringLiteral("Rosa");
        text->position = QPointF(30, 40);
        layer->texts.push_back(text);
      }
      if (row == 6) {
        std::vector<MachineDot> dots;
        // Every other hit blown out, drawn with blurred halos.
        for (int d = 0; d < 12; ++d)
          dots.push_back(MachineDot{QPointF(10 + d * 8, 80), 2.5, 0.8, d % 2 == 0});
        layer->machineStrokes.push_back(std::make_shared<MachineStroke>(std::move(dots), 0xFF101010u));
      }
      const LayerRasterBakeCursor counts{int(layer->machineStrokes.size()), int(layer->strokes.size()),
                                         int(layer->texts.size())};
      requests.emplace_back(
          QString::fromLatin1(brush),
          LayerRasterBakeRequest{layer, kCanvas, QRectF(QPointF(), kCanvas), 1.75, 40, counts});
      ++row;
    }
  }
  ~BakeKinds() { impostaSfuminoPerIlPainter(nullptr); }

  static DrawStrokePtr line(const char* brush, double y, quint32 colour) {
    auto s = std::make_shared<DrawStroke>();
    s->brushId = QString::fromLatin1(brush);
    s->color = colour;
    s->width = 7;
    std::vector<StrokePoint> points;
    for (int i = 0; i <= 24; ++i)
      points.emplace_back(QPointF(8 + i * 4.4, y + (i % 4) * 2.0), 0.4 + i % 5 * 0.1);
    s->points = std::move(points);
    return s;
  }
  static DrawStrokePtr across(double x, std::optional<QString> brush = std::nullopt) {
    auto s = std::make_shared<DrawStroke>();
    s->brushId = std::move(brush);
    s->width = 9;
    s->points = {StrokePoint({x, 4}), StrokePoint({x + 12, 86})};
    return s;
  }
};

// Bakes of the handed-over requests, all at once on threads of their own, each layer several
// times, while this thread does `meanwhile`. Plain threads rather than the pool: a thread
// sanitizer sees their start and join, where the pool's hand-over runs through Qt's own
// locks, which it cannot see.
std::vector<QImage> bakedSideBySide(
    const std::vector<LayerRasterBakeRequest>& requests, int times, const LayerRasterBakeShared& shared,
    const std::function<void()>& meanwhile = [] {}) {
  std::vector<QImage> out(requests.size() * static_cast<size_t>(times));
  std::vector<std::thread> running;
  for (size_t i = 0; i < out.size(); ++i) {
    running.emplace_back([&out, &shared, i, request = requests[i % requests.size()]] {
      out[i] = bakeLayerRasterOffThread(request, shared);
    });
  }
  meanwhile();
  for (std::thread& t : running) t.join();
  return out;
}

// The workers go first, so that they find the painter's caches empty and fill them at once.
TEST(LayerRasterBakerOffThread, LayersBakedSideBySideOnWorkersHoldTheSamePixelsAsOneAfterTheOther) {
  BakeKinds kinds;
  std::vector<LayerRasterBakeRequest> handed;
  for (const auto& [name, request] : kinds.requests)
    handed.push_back(layerRasterBakeRequestToHandOver(request));
  constexpr int kTimes = 4;
  const std::vector<QImage> side = bakedSideBySide(handed, kTimes, layerRasterBakeSharedNow());
  std::vector<QImage> alone;
  for (const auto& [name, request] : kinds.requests) {
    alone.push_back(bakeLayerRaster(request));
    ASSERT_TRUE(LayerRasterBakeGuard::_imageHasVisibleInk(alone.back())) << name.toStdString();
  }
  for (int t = 0; t < kTimes; ++t) {
    for (size_t i = 0; i < alone.size(); ++i)
      EXPECT_EQ(side[t * alone.size() + i], alone[i]) << kinds.requests[i].first.toStdString() << " #" << t;
  }
}

// What the editor does while handed-over bakes run (a stroke's colour changed, a text
// removed, a brush changed in place and another put in its place, the smudge program gone,
// every layer painted here meanwhile) reaches none of them: they draw the layer and brushes
// as they were when handed over.
TEST(LayerRasterBakerOffThread, AHandedOverBakeDrawsTheLayerAndBrushesAsTheyWereThen) {
  BakeKinds kinds;
  std::vector<QImage> before;
  std::vector<LayerRasterBakeRequest> handed;
  for (const auto& [name, request] : kinds.requests) {
    before.push_back(bakeLayerRaster(request));
    handed.push_back(layerRasterBakeRequestToHandOver(request));
  }
  std::vector<QImage> changed;
  const std::vector<QImage> after = bakedSideBySide(handed, 2, layerRasterBakeSharedNow(), [&] {
    const StampBrushPtr inker = BrushRegistry::instance().byId(QStringLiteral("stamp.inker"));
    for (const auto& [name, request] : kinds.requests) {
      for (const DrawStrokePtr& s : request.layer->strokes) s->color = 0xFFE01010u;
      request.layer->texts.clear();
    }
    inker->flow = 0.05;
    auto sparse = std::make_shared<StampBrush>(*inker);
    sparse->spacing = 0.9;
    BrushRegistry::instance().registerBrush(sparse);
    impostaSfuminoPerIlPainter(nullptr);
    for (const auto& [name, request] : kinds.requests) changed.push_back(bakeLayerRaster(request));
  });
  for (size_t i = 0; i < after.size(); ++i)
    EXPECT_EQ(after[i], before[i % before.size()]) << kinds.requests[i % before.size()].first.toStdString();
  for (size_t i = 0; i < before.size(); ++i)
    EXPECT_NE(changed[i], before[i]) << kinds.requests[i].first.toStdString();
  // The editor's own brush again, for the tests after this one.
  QCoro::waitFor(DesignBrushFactory::reloadBuiltInDefaults());
}

}  // namespace
}  // namespace orv
