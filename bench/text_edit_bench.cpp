// Typing on the canvas and texts turned into images. One keystroke into the caret field over
// a text of a sheet of 20 layers of 10 texts each, from the key to the canvas area painted
// again, beside a bare QTextEdit taking the same key and painting it; and one text of a 4096
// pixel image recorded and rendered as the document paints it, beside QPainter::drawText of
// the same string in the same font on an image of the same size. Run under a display
// (xvfb-run) or offscreen.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextEdit>
#include <chrono>
#include <memory>

#include "bench/bench_work_check.h"
#include "bench/editor_probes.h"
#include "bench/side_by_side.h"
#include "orv_canvas_ui/src/features/design/canvas/design_canvas_area.h"
#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_workspace_bridge.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_utils.h"
#include "orv_canvas_ui/src/features/design/screen/text_groups/design_screen_testo_in_immagine.h"
#include "orv_canvas_ui/src/features/design/text/editor_testo_in_canvas.h"
#include "orv_canvas_ui/src/features/design/workspace/canvas_text_editor_overlay.h"
#include "orv_canvas_ui/src/features/portfolio/stores/library_stores.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_design_core/src/text/text_paragraph.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/frame_scheduler.h"
#include "platform/src/frame_scheduler_provider.h"
#include "platform/src/preferences.h"
#include "platform/src/preferences_provider.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace orv;
using namespace orv::ui;

constexpr int kLayers = 20;
constexpr int kTextsPerLayer = 10;

double seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

void ensureApp() {
  static QApplication* app = [] {
    static int argc = 1;
    static char name[] = "text_edit_bench";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  (void)app;
}

// The editor on the CPU road with its canvas area, its sheet of texts, and the caret field
// open over the first text of the top layer.
struct TypingEditor {
  ManualTimerService timers{1'000'000'000};
  ManualFrameScheduler frames;
  QTemporaryDir dataRoot;
  ProviderContainer container{
      {frameSchedulerProvider.overrideWithValue(&frames),
       canvasHostConfigProvider.overrideWithValue(CanvasHostConfig{}),
       preferencesProvider.overrideWithValue(
           std::shared_ptr<Preferences>(std::make_shared<MemoryPreferences>())),
       libraryDataRootProvider.overrideWithValue(std::filesystem::path(dataRoot.path().toStdString()))}};
  std::unique_ptr<DesignScreenState> state;
  std::unique_ptr<DesignCanvasArea> area;
  std::unique_ptr<CanvasTextEditorOverlay> field;
  bench::PaintCount paintCount;
  TextElementPtr edited;

  TypingEditor() {
    DesignScreenServices services = designScreenServicesOf(container);
    services.timers = &timers;
    services.frames = &frames;
    state = std::make_unique<DesignScreenState>(services);
    DesignScreenWorkspaceBridge(*state)._registerWorkspaceBridge();
    CanvasStateAccessors a(*state);
    area = std::make_unique<DesignCanvasArea>(*state);
    area->resize(1100, 800);
    area->installEventFilter(&paintCount);
    area->show();
    settle();
    auto layers = std::make_shared<std::vector<DesignLayerPtr>>();
    for (int l = 0; l < kLayers; ++l) {
      auto layer = std::make_shared<DesignLayer>();
      for (int t = 0; t < kTextsPerLayer; ++t) {
        auto text = std::make_shared<TextElement>();
        text->text = QStringLiteral("Rosa %1.%2").arg(l).arg(t);
        text->position = QPointF(20 + 36 * t, 20 + 26 * l);
        text->fontSize = 18;
        layer->texts.push_back(text);
      }
      layers->push_back(layer);
    }
    a._layers(layers);
    for (const DesignLayerPtr& layer : *layers) DesignScreenRaster(*state)._invalidateLayerCache(layer->id);
    a._docActiveLayerIdx(kLayers - 1);
    a._tool(DrawTool::text);
    edited = layers->back()->texts.front();
    DesignScreenUtils(*state)._openTextEditorAtScene(edited->position, edited);
    const std::optional<EditorTestoAperto> open = container.read(editorTestoInCanvasProvider);
    if (open) {
      field = std::make_unique<CanvasTextEditorOverlay>(*open, container, frames);
      field->show();
      field->campo()->setFocus();
    }
    for (int i = 0; i < 200 && state->_layerCache.size() < kLayers; ++i) settle();
  }
  ~TypingEditor() {
    field.reset();
    area.reset();
    state.reset();
  }
  bool ready() const {
    return field && state->_testoInModifica == edited && state->_layerCache.size() >= kLayers;
  }
  void settle() {
    timers.advance(20'000);
    frames.pumpFrame();
    for (int turn = 0; turn < 20; ++turn) QCoreApplication::processEvents();
  }
};

// Counts the paints of a bare text field's viewport.
struct BareField {
  QTextEdit edit;
  bench::PaintCount paintCount;
  BareField() {
    edit.resize(400, 80);
    edit.viewport()->installEventFilter(&paintCount);
    edit.show();
    edit.setFocus();
    for (int turn = 0; turn < 20; ++turn) QCoreApplication::processEvents();
  }
};

// Sends the key and waits for the next paint of whatever `paints` counts; false when none came.
template <typename Paints>
bool keyToPaint(QWidget* target, char key, Paints paints, const std::function<void()>& frame) {
  const int before = paints();
  const auto code = static_cast<int>(Qt::Key_A) + (key - 'a');
  QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, QString(QChar(key)));
  QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, QString(QChar(key)));
  QApplication::sendEvent(target, &press);
  QApplication::sendEvent(target, &release);
  for (int turn = 0; turn < 2000; ++turn) {
    if (frame) frame();
    QCoreApplication::processEvents();
    if (paints() > before) return true;
  }
  return false;
}

void BM_KeystrokeToRepaintedCanvasVsBareTextEdit(benchmark::State& state) {
  ensureApp();
  TypingEditor editor;
  BareField bare;
  if (!bench::didWork(state, editor.ready(),
                      "the caret field did not open on the text, or layers were not baked"))
    return;
  bench::SideBySide sides;
  int typed = 0;
  for (auto _ : state) {
    const char key = char('a' + typed % 26);
    const qsizetype length = editor.edited->text.size();
    const auto start = Clock::now();
    const bool painted = keyToPaint(
        editor.field->campo(), key, [&] { return editor.paintCount.paints; },
        [&] { editor.frames.pumpFrame(); });
    const double ours = seconds(start);
    const qsizetype bareLength = bare.edit.toPlainText().size();
    const auto peerStart = Clock::now();
    const bool barePainted = keyToPaint(
        &bare.edit, key, [&] { return bare.paintCount.paints; }, nullptr);
    const double peer = seconds(peerStart);
    ++typed;
    if (!bench::didWork(state,
                        painted && barePainted && editor.edited->text.size() == length + 1 &&
                            bare.edit.toPlainText().size() == bareLength + 1,
                        "a key did not reach the text or no paint followed it"))
      break;
    sides.add(state, ours, peer);
  }
  sides.report(state, "key_to_canvas", "bare_text_edit");
}
BENCHMARK(BM_KeystrokeToRepaintedCanvasVsBareTextEdit)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_TextToA4096PixelImageVsDrawText(benchmark::State& state) {
  ensureApp();
  TextElement text;
  text.text = QStringLiteral("Amor vincit omnia");
  text.fontSize = 220;
  text.wrapWidth = 4000;
  const QSizeF paint(4000, 4000);
  const QRectF box = text.boundsOnCanvas(paint).adjusted(-2, -2, 2, 2);
  const double s = scalaTestoInImmagine(box);
  const QSize pixels(int(std::ceil(box.width() * s - 1e-6)), int(std::ceil(box.height() * s - 1e-6)));
  QFont font = text._textStyle().font();
  font.setPixelSize(int(std::round(text.fontSize * s)));
  bench::SideBySide sides;
  for (auto _ : state) {
    const auto start = Clock::now();
    const std::optional<ImageElementPtr> image =
        waitForTask(DesignScreenTestoInImmagine::_immagineDelTesto(text, paint));
    const double ours = seconds(start);
    const auto peerStart = Clock::now();
    QImage peer(pixels, QImage::Format_ARGB32_Premultiplied);
    peer.fill(Qt::transparent);
    {
      QPainter painter(&peer);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setRenderHint(QPainter::TextAntialiasing);
      painter.setFont(font);
      painter.setPen(QColor::fromRgba(text.color));
      painter.drawText(QRectF(QPointF(0, 0), QSizeF(pixels)), Qt::AlignLeft | Qt::AlignTop, text.text);
    }
    const double drawn = seconds(peerStart);
    const bool full =
        image && (*image)->image && std::max((*image)->image->width(), (*image)->image->height()) == 4096;
    if (!bench::didWork(state, full && !peer.isNull(), "the text's image was not 4096 pixels long")) break;
    sides.add(state, ours, drawn);
  }
  sides.report(state, "text_to_image", "draw_text");
}
BENCHMARK(BM_TextToA4096PixelImageVsDrawText)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
