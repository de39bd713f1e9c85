// The mannequin section's session costs, each beside a peer:
// - a first snapshot of two zones (300 strokes of 200 points each across them) and three
//   1600 × 900 photos, beside the project codec's layer encoding of the same zones plus
//   Qt's PNG encode and Base64 of the same photos (the ratio should stay within 1.1);
// - the first snapshot again with its encoding on a worker, as the section takes it (its
//   CPU time is the user-interface thread's share);
// - a second snapshot with nothing changed, beside the first (the photos' PNGs are reused
//   and the layers' maps come from the session's layer caches: it should cost at most 10 %
//   of the first);
// - one pointer move of a stroke on a zone holding 200 strokes (the move and the zone's
//   repaint with the live stroke), beside the editor's live-stroke paint of the same layer
//   (within 1.5).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <memory>

#include "bench/bench_work_check.h"
#include "bench/qt_bench_main.h"
#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_zone_drawing.h"
#include "orv_canvas_ui/src/features/mannequin/manichino_session_snapshot.h"
#include "orv_canvas_ui/src/features/mannequin/manichino_session_state.h"
#include "orv_design_core/src/canvas/canvas_render_engine.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"
#include "platform/src/json/json.h"
#include "platform/testing/wait_task.h"

namespace orv::bench {
namespace {

using namespace orv::ui;

DrawStrokePtr strokeOf(int index, int points) {
  auto stroke = std::make_shared<DrawStroke>();
  std::vector<StrokePoint> list;
  list.reserve(points);
  for (int i = 0; i < points; ++i)
    list.emplace_back(QPointF(20 + i * 3.7, 30 + index * 3 + 12 * std::sin(i * 0.1)),
                      0.5 + 0.4 * std::sin(i * 0.3));
  stroke->points = std::move(list);
  stroke->width = 6;
  stroke->color = 0xFF1A1A1A;
  return stroke;
}

std::vector<DesignLayerPtr> layersWith(int strokes, int points, int offset) {
  auto layer = std::make_shared<DesignLayer>();
  layer->name = QStringLiteral("Layer 1");
  for (int i = 0; i < strokes; ++i) layer->strokes.push_back(strokeOf(offset + i, points));
  return {layer};
}

std::shared_ptr<const QImage> photo(int seed) {
  QImage image(1600, 900, QImage::Format_ARGB32);
  QPainter painter(&image);
  for (int y = 0; y < 900; y += 30) {
    for (int x = 0; x < 1600; x += 40)
      painter.fillRect(x, y, 40, 30, QColor::fromHsv((x / 40 * 7 + y / 30 * 13 + seed * 50) % 360, 120, 200));
  }
  painter.end();
  return std::make_shared<const QImage>(std::move(image));
}

struct Zones {
  ManichinoWorkspaceSnapshot snapshot;
  Zones() {
    snapshot.rigLayers = layersWith(150, 200, 0);
    snapshot.meshLayers = layersWith(150, 200, 150);
    snapshot.rigTattoo = photo(1);
    snapshot.meshPhoto = photo(2);
    snapshot.meshOverlay = photo(3);
  }
};

void BM_FirstSnapshotOfTwoZones(benchmark::State& state) {
  const Zones zones;
  for (auto _ : state) {
    ManichinoSessionController session;
    manichinoSnapshotFromWorkspace(session, zones.snapshot);
    if (!didWork(state, session.state().rigLayerMaps.size() == 1 && session.state().meshPhotoBase64,
                 "the snapshot wrote no zone"))
      break;
  }
}
BENCHMARK(BM_FirstSnapshotOfTwoZones)->Unit(benchmark::kMillisecond);

// The same snapshot as the section takes it, its encoding on a worker: the wall time to the
// written session, and as CPU time what the user-interface thread spent (reading the zones,
// copying the strokes to encode, writing the session; it sleeps while the worker encodes).
void BM_FirstSnapshotOnAWorker(benchmark::State& state) {
  const Zones zones;
  for (auto _ : state) {
    auto session = std::make_shared<ManichinoSessionController>();
    orv::testing::waitTask(manichinoSnapshotOnWorker(session, zones.snapshot));
    if (!didWork(state, session->state().rigLayerMaps.size() == 1 && session->state().meshPhotoBase64,
                 "the snapshot wrote no zone"))
      break;
  }
}
BENCHMARK(BM_FirstSnapshotOnAWorker)->Unit(benchmark::kMillisecond);

void BM_PeerLayerCodecAndPngOfTheSame(benchmark::State& state) {
  const Zones zones;
  for (auto _ : state) {
    const Json rig = OrvCanvasProjectCodec::encodeLayers(zones.snapshot.rigLayers);
    const Json mesh = OrvCanvasProjectCodec::encodeLayers(zones.snapshot.meshLayers);
    qsizetype bytes = 0;
    for (const auto& image :
         {zones.snapshot.rigTattoo, zones.snapshot.meshPhoto, zones.snapshot.meshOverlay}) {
      QByteArray png;
      QBuffer buffer(&png);
      buffer.open(QIODevice::WriteOnly);
      image->save(&buffer, "PNG");
      bytes += png.toBase64().size();
    }
    if (!didWork(state, rig.size() == 1 && mesh.size() == 1 && bytes > 0, "nothing encoded")) break;
  }
}
BENCHMARK(BM_PeerLayerCodecAndPngOfTheSame)->Unit(benchmark::kMillisecond);

void BM_SecondSnapshotWithNothingChanged(benchmark::State& state) {
  const Zones zones;
  ManichinoSessionController session;
  manichinoSnapshotFromWorkspace(session, zones.snapshot);
  const int before = session.meshPhotoSlot().encodings();
  for (auto _ : state) {
    manichinoSnapshotFromWorkspace(session, zones.snapshot);
    if (!didWork(state,
                 session.meshPhotoSlot().encodings() == before &&
                     session.rigLayerCache().livelliCodificati() == 0 &&
                     session.meshLayerCache().livelliCodificati() == 0 &&
                     session.state().rigLayerMaps.size() == 1,
                 "an unchanged photo or layer was encoded again"))
      break;
  }
}
BENCHMARK(BM_SecondSnapshotWithNothingChanged)->Unit(benchmark::kMillisecond);

constexpr QSize kZone(820, 1080);

void BM_ZoneMoveOverTwoHundredStrokes(benchmark::State& state) {
  ManichinoZoneSheets sheets;
  for (int i = 0; i < 200; ++i) sheets.activeLayer()->strokes.push_back(strokeOf(i, 60));
  ManichinoZoneDrawing drawing;
  drawing.resize(kZone);
  drawing.setInputs({.drawTool = DrawTool::pen, .sheets = &sheets});
  PointerEvent e;
  e.kind = PointerDeviceKind::mouse;
  e.pointer = 1;
  e.position = QPointF(100, 100);
  drawing.onDrawDown(e);
  int step = 0;
  for (auto _ : state) {
    ++step;
    e.position = QPointF(100 + step % 600, 100 + 40 * std::sin(step * 0.05));
    drawing.onDrawMove(e);
    const QImage frame = drawing.paintedLayers(kZone);
    if (!didWork(state, !frame.isNull() && drawing.liveStroke(), "no live stroke painted")) break;
  }
}
BENCHMARK(BM_ZoneMoveOverTwoHundredStrokes)->Unit(benchmark::kMillisecond);

void BM_PeerEditorLiveStrokePaint(benchmark::State& state) {
  const std::vector<DesignLayerPtr> layers = [] {
    auto layer = std::make_shared<DesignLayer>();
    for (int i = 0; i < 200; ++i) layer->strokes.push_back(strokeOf(i, 60));
    return std::vector<DesignLayerPtr>{layer};
  }();
  auto live = strokeOf(0, 1);
  int step = 0;
  for (auto _ : state) {
    ++step;
    live->points.push_back(StrokePoint(QPointF(100 + step % 600, 100 + 40 * std::sin(step * 0.05)), 0.5));
    DesignCanvasPainterInputs in;
    in.activeStroke = live;
    in.isLightBackground = true;
    in.skipBackgroundFill = true;
    const DesignCanvasPainter painter(0, 0x00000000u, layers, 37.8, std::move(in));
    QImage frame(kZone, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::transparent);
    {
      QPainterCanvas canvas(frame);
      painter.paint(canvas, QSizeF(kZone));
    }
    if (!didWork(state, !frame.isNull(), "nothing painted")) break;
  }
}
BENCHMARK(BM_PeerEditorLiveStrokePaint)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv::bench

int main(int argc, char** argv) {
  return runBenchmarksIn<QApplication>(argc, argv);
}
