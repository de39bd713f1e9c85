// Stroke arrays of a large project: the first (cold) encode, an autosave of an unchanged
// document (fingerprints and cached texts only), one changed stroke, and the decode; then
// the same for the whole document through encodeDocument and decodeDocument (MB/s).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <string>

#include "bench/bench_work_check.h"
#include "bench/side_by_side.h"
#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "orv_canvas_ui/src/features/design/codec/segnaposti_dei_tratti.h"
#include "orv_canvas_ui/src/features/design/codec/tratti_letti_dal_testo.h"
#include "platform/src/json/json.h"

namespace {

using orv::DrawStroke;
using orv::DrawStrokePtr;

using Layers = std::vector<std::vector<DrawStrokePtr>>;

Layers makeLayers(int layers, int strokes, int points) {
  Layers out(static_cast<size_t>(layers));
  for (int l = 0; l < layers; ++l) {
    for (int s = 0; s < strokes; ++s) {
      auto stroke = std::make_shared<DrawStroke>();
      stroke->brushId = QStringLiteral("stamp.inker");
      stroke->seed = l * 100000 + s;
      for (int p = 0; p < points; ++p) {
        stroke->points.emplace_back(QPointF(s * 0.5 + p * 1.25, l + p * 0.75), 0.3 + p % 7 * 0.1, 0.1, 0.2);
      }
      out[size_t(l)].push_back(std::move(stroke));
    }
  }
  return out;
}

// The document text as the project encode builds it: placeholders, serialise, splice,
// each layer's array named so the next save finds it.
QByteArray encode(const Layers& layers) {
  orv::ui::SegnapostiDeiTratti set;
  orv::Json doc = orv::Json::object();
  orv::Json list = orv::Json::array();
  for (size_t l = 0; l < layers.size(); ++l)
    list.push_back(orv::Json{{"strokes", set.metti(layers[l], "layer" + std::to_string(l))}});
  doc["layers"] = std::move(list);
  return set.incollaDocumento(orv::dumpJson(doc));
}

const Layers& bigDocument() {
  static const Layers layers = makeLayers(50, 2000, 200);
  return layers;
}

double secondsOf(const auto& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Stroke texts written straight, side by side with the same strokes built as JSON trees
// and dumped (the road the straight writer replaced); both must give the same bytes. The
// ratio (above 1: the straight writer is faster) prints last.
void BM_StrokeTextAgainstTree(benchmark::State& state) {
  const Layers layers = makeLayers(50, int(state.range(0)), 200);
  double straight = 0, tree = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    size_t ours = 0, theirs = 0;
    straight += secondsOf([&] {
      for (const auto& strokes : layers) {
        for (const DrawStrokePtr& s : strokes)
          ours += orv::ui::OrvCanvasProjectCodec::_encodeStrokeText(*s).size();
      }
    });
    tree += secondsOf([&] {
      for (const auto& strokes : layers) {
        for (const DrawStrokePtr& s : strokes)
          theirs += orv::dumpJson(orv::ui::OrvCanvasProjectCodec::_encodeStroke(*s)).size();
      }
    });
    state.SetIterationTime(straight);
    bytes = ours;
    if (!orv::bench::didWork(state, ours == theirs && ours > 50u * 200 * 200 * 10,
                             "the texts differ or are missing"))
      break;
  }
  const double runs = double(state.iterations());
  state.counters["straight_MB_per_s"] = straight > 0 ? double(bytes) * runs / straight / 1048576.0 : 0;
  state.counters["tree_MB_per_s"] = tree > 0 ? double(bytes) * runs / tree / 1048576.0 : 0;
  state.SetLabel("straight_over_tree=" + std::to_string(straight > 0 ? tree / straight : 0));
}
BENCHMARK(BM_StrokeTextAgainstTree)->Arg(200)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_EncodeCold(benchmark::State& state) {
  const Layers layers = makeLayers(50, int(state.range(0)), 200);
  size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const Layers fresh = makeLayers(50, int(state.range(0)), 200);  // new strokes: nothing cached
    state.ResumeTiming();
    bytes = encode(fresh).size();
    if (!orv::bench::didWork(state, bytes > 50u * 200 * 200 * 10, "the strokes were not encoded")) break;
  }
  state.SetBytesProcessed(qint64(state.iterations() * bytes));
}
BENCHMARK(BM_EncodeCold)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EncodeUnchanged(benchmark::State& state) {
  const Layers& layers = bigDocument();
  size_t bytes = encode(layers).size();
  const int before = orv::ui::OrvCanvasProjectCodec::counters().strokeEncodes;
  for (auto _ : state) {
    bytes = encode(layers).size();
    if (!orv::bench::didWork(state, bytes > 50u * 2000 * 200 * 10, "the strokes were not written")) break;
  }
  state.SetBytesProcessed(qint64(state.iterations() * bytes));
  state.counters["strokes_encoded"] = orv::ui::OrvCanvasProjectCodec::counters().strokeEncodes - before;
}
BENCHMARK(BM_EncodeUnchanged)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_EncodeOneStrokeChanged(benchmark::State& state) {
  const Layers& layers = bigDocument();
  encode(layers);
  int round = 0;
  for (auto _ : state) {
    auto& stroke = *layers[7][size_t(round++ % 2000)];
    stroke.points.set(0, stroke.points[0].spostato(QPointF(round, round)));
    if (!orv::bench::didWork(state, encode(layers).size() > 50u * 2000 * 200 * 10,
                             "the strokes were not written"))
      break;
  }
}
BENCHMARK(BM_EncodeOneStrokeChanged)->Unit(benchmark::kMillisecond)->Iterations(1);

// The stroke arrays read as opening a project reads them (straight from the text, the
// arrays of the layers side by side), beside the same text parsed into a JSON tree and
// each stroke decoded from it, the road taken when the straight reader refuses a text.
// Both must give the same samples; the bytes a second are the straight reader's.
void BM_DecodeStrokes(benchmark::State& state) {
  const Layers layers = makeLayers(50, int(state.range(0)), 200);
  const QByteArray text = encode(layers);
  const std::string_view view(text.constData(), size_t(text.size()));
  orv::bench::SideBySide times;
  for (auto _ : state) {
    std::optional<orv::ui::TrattiLettiDalTesto> straight;
    const double ours = secondsOf([&] { straight = orv::ui::TrattiLettiDalTesto::leggi(view); });
    std::vector<orv::DrawStrokePtr> fromTree;
    const double tree = secondsOf([&] {
      const orv::Json doc = *orv::parseJson(view);
      for (const orv::Json& layer : doc["layers"]) {
        for (const orv::Json& stroke : layer["strokes"])
          fromTree.push_back(orv::ui::OrvCanvasProjectCodec::_decodeStroke(stroke));
      }
    });
    times.add(state, ours, tree);
    bool same = straight && fromTree.size() == 50u * size_t(state.range(0));
    if (same) {
      const std::optional<orv::Json> rest = orv::parseJson(straight->resto());
      size_t at = 0;
      for (const orv::Json& layer : (*rest)["layers"]) {
        const std::vector<DrawStrokePtr>* read = straight->arrayOf(layer["strokes"]);
        if (!read) same = false;
        for (size_t i = 0; same && read && i < read->size(); ++i, ++at)
          same = at < fromTree.size() && (*read)[i]->points.size() == 200 &&
                 (*read)[i]->points == fromTree[at]->points;
      }
      same = same && at == fromTree.size();
    }
    if (!orv::bench::didWork(state, same, "the strokes were not decoded alike")) break;
  }
  state.SetBytesProcessed(qint64(state.iterations() * text.size()));
  times.report(state, "straight", "json_tree");
}
BENCHMARK(BM_DecodeStrokes)->Arg(200)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

// The whole document through encodeDocument and decodeDocument: 50 layers on one sheet,
// each with the given number of strokes of 200 points (2,000 is the full-size project).
namespace {

orv::ui::OrvCanvasProjectLoad makeDocument(int strokesPerLayer) {
  Layers strokes = makeLayers(50, strokesPerLayer, 200);
  std::vector<orv::DesignLayerPtr> layers;
  for (auto& list : strokes) {
    auto layer = std::make_shared<orv::DesignLayer>();
    layer->strokes = std::move(list);
    layers.push_back(std::move(layer));
  }
  auto sheet = std::make_shared<orv::DesignCanvasSheet>();
  sheet->layers = orv::DesignLayerList::plain(std::move(layers));
  orv::ui::OrvCanvasProjectLoad document;
  document.sheets = {sheet};
  return document;
}

double megabytes(size_t bytes) {
  return double(bytes) / (1024.0 * 1024.0);
}

void BM_DocumentEncodeCold(benchmark::State& state) {
  size_t bytes = 0;
  std::optional<orv::ui::OrvCanvasProjectLoad> document;  // made and freed outside the timing
  for (auto _ : state) {
    state.PauseTiming();
    document.reset();
    document = makeDocument(int(state.range(0)));  // new strokes: nothing cached
    state.ResumeTiming();
    bytes = size_t(orv::ui::OrvCanvasProjectCodec::encodeDocument(*document).json.size());
    if (!orv::bench::didWork(state, bytes > 50u * size_t(state.range(0)) * 200 * 10,
                             "the document was not encoded"))
      break;
  }
  state.SetBytesProcessed(qint64(state.iterations() * bytes));
  state.counters["MB"] = megabytes(bytes);
}
BENCHMARK(BM_DocumentEncodeCold)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Saves after a first save, each after `edit`; counts the strokes encoded again, and those
// read to see whether they changed.
template <typename Edit>
void timeSaves(benchmark::State& state, const orv::ui::OrvCanvasProjectLoad& document, const Edit& edit) {
  size_t bytes = size_t(orv::ui::OrvCanvasProjectCodec::encodeDocument(document).json.size());
  const int before = orv::ui::OrvCanvasProjectCodec::counters().strokeEncodes;
  const int checkedBefore = orv::ui::OrvCanvasProjectCodec::counters().strokeChecks;
  int round = 0;
  for (auto _ : state) {
    edit(++round);
    bytes = size_t(orv::ui::OrvCanvasProjectCodec::encodeDocument(document).json.size());
    if (!orv::bench::didWork(state, bytes > 50u * size_t(state.range(0)) * 200 * 10,
                             "the document was not written"))
      break;
  }
  state.SetBytesProcessed(qint64(state.iterations() * bytes));
  state.counters["MB"] = megabytes(bytes);
  state.counters["strokes_encoded"] = orv::ui::OrvCanvasProjectCodec::counters().strokeEncodes - before;
  state.counters["strokes_checked"] = orv::ui::OrvCanvasProjectCodec::counters().strokeChecks - checkedBefore;
}

// The autosave of a document that did not change since the previous save.
void BM_DocumentEncodeUnchanged(benchmark::State& state) {
  timeSaves(state, makeDocument(int(state.range(0))), [](int) {});
}
BENCHMARK(BM_DocumentEncodeUnchanged)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(10);

// The autosave after one sample of one layer moved: that stroke alone is encoded again.
void BM_DocumentEncodeOneStrokeChanged(benchmark::State& state) {
  const orv::ui::OrvCanvasProjectLoad document = makeDocument(int(state.range(0)));
  timeSaves(state, document, [&](int round) {
    orv::DrawStroke& stroke = *document.sheets[0]->layers->items()[7]->strokes[size_t(round % 200)];
    stroke.points.set(0, stroke.points[0].spostato(QPointF(round, round)));
  });
}
BENCHMARK(BM_DocumentEncodeOneStrokeChanged)
    ->Arg(200)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Kilobytes of one line of /proc/self/status ("VmRSS", "VmHWM"), or 0 where there is none.
double statusKb(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(key) + ":";
  while (std::getline(status, line)) {
    if (line.rfind(prefix, 0) == 0) return std::strtod(line.c_str() + prefix.size(), nullptr);
  }
  return 0;
}

// Starts the peak resident size afresh at the current size (Linux), after handing freed
// memory back so that a decode reusing it is counted; false where it cannot.
bool resetPeakMemory() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return bool(clear);
}

void BM_DocumentDecode(benchmark::State& state) {
  const QByteArray text =
      orv::ui::OrvCanvasProjectCodec::encodeDocument(makeDocument(int(state.range(0)))).json;
  std::optional<orv::ui::OrvCanvasProjectLoad> read;  // freed outside the timing
  double peakKb = 0;
  bool peakKnown = true;
  for (auto _ : state) {
    state.PauseTiming();
    read.reset();
    peakKnown = peakKnown && resetPeakMemory();
    const double before = statusKb("VmRSS");
    state.ResumeTiming();
    read = orv::ui::OrvCanvasProjectCodec::decodeDocument(
        std::string_view(text.constData(), size_t(text.size())));
    state.PauseTiming();
    peakKb = std::max(peakKb, statusKb("VmHWM") - before);
    state.ResumeTiming();
    if (!orv::bench::didWork(
            state, read && read->sheets[0]->layers->items()[0]->strokes.size() == size_t(state.range(0)),
            "the document was not decoded"))
      break;
  }
  const size_t strokes = read ? read->sheets[0]->layers->items()[0]->strokes.size() : 0;
  state.SetBytesProcessed(qint64(state.iterations() * size_t(text.size())));
  state.counters["MB"] = megabytes(size_t(text.size()));
  state.counters["strokes_per_layer"] = double(strokes);
  // Memory the decode took at its peak, the decoded document included, over the text's size.
  if (peakKnown) state.counters["peak_over_text"] = peakKb * 1024 / double(text.size());
}
// Timed by the clock on the wall: the layers' arrays are read on several threads.
BENCHMARK(BM_DocumentDecode)
    ->Arg(200)
    ->Arg(2000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
