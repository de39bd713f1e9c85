// Texts in a bitmap font of the text tool. A text of 100 glyphs painted as a frame paints it,
// each glyph tinted in the text's colour, beside QPainter::drawText of the same string in
// DejaVu Sans at the same size on a picture of the same size; and the start of a store that
// holds a stored font of 90 glyphs, beside QImage::fromData of the same PNG files. Run
// offscreen (QT_QPA_PLATFORM=offscreen) or under a display.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFontDatabase>
#include <QPainter>
#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <memory>

#include "bench/bench_work_check.h"
#include "bench/side_by_side.h"
#include "orv_canvas_ui/src/features/design/text/bitmap_text_painter.h"
#include "orv_canvas_ui/src/features/design/text/custom_font_store.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_settings_sync.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"
#include "platform/src/async.h"
#include "platform/src/preferences.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace orv;
using namespace orv::ui;
namespace fs = std::filesystem;

constexpr int kGlyphs = 90;
constexpr int kTextLength = 100;
constexpr double kFontSize = 40;
const QSize kPicture(2600, 120);

void ensureApp() {
  static QApplication* app = [] {
    static int argc = 1;
    static char name[] = "bitmap_text_bench";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  (void)app;
}

// The glyph of a character as a brush font's image: the letter in black on transparency.
QByteArray glyphPng(QChar c) {
  QImage image(48, 64, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(52);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(image.rect(), Qt::AlignCenter, QString(c));
  }
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return png;
}

// A store over a temporary data root holding one bitmap font "Brush" of 90 glyphs (the
// characters from '!' on), written as the store writes it.
struct StoredBrushFont {
  QTemporaryDir root;
  std::shared_ptr<MemoryPreferences> prefs = std::make_shared<MemoryPreferences>();
  std::vector<QByteArray> pngs;

  StoredBrushFont() {
    PortfolioNamespace::install({QStringLiteral("dev:bench"), CanvasPrincipalKind::device});
    (void)TenantPrefs(*prefs).setStringList(QString::fromLatin1(CloudSettingsSync::kCustomFontsKey),
                                            {QStringLiteral("bitmap:Brush")});
    const fs::path chars =
        PortfolioNamespace::namespaceSubdir(fs::path(root.path().toStdString()),
                                            QString::fromLatin1(CustomFontStore::kFontsFolder)) /
        "Brush" / "chars";
    fs::create_directories(chars);
    for (int i = 0; i < kGlyphs; ++i) {
      const QChar c(char16_t(33 + i));
      pngs.push_back(glyphPng(c));
      QFile out(QString::fromStdString((chars / (std::to_string(33 + i) + ".png")).string()));
      if (out.open(QIODevice::WriteOnly)) out.write(pngs.back());
    }
  }
  ~StoredBrushFont() { PortfolioNamespace::clear(); }
  std::unique_ptr<CustomFontStore> store() {
    return std::make_unique<CustomFontStore>(CustomFontStore::Servizi{
        .preferences = prefs, .dataRoot = [this] { return fs::path(root.path().toStdString()); }});
  }
};

QString testoDiCento() {
  QString text;
  for (int i = 0; i < kTextLength; ++i) text += QChar(char16_t(65 + i % 26));
  return text;
}

void BM_BitmapTextFrameVsDrawText(benchmark::State& state) {
  ensureApp();
  StoredBrushFont font;
  std::unique_ptr<CustomFontStore> store = font.store();
  waitForTask(store->init());
  TextElement text;
  text.text = testoDiCento();
  text.fontFamily = QStringLiteral("Brush");
  text.fontSize = kFontSize;
  text.color = 0xFFC02040;
  text.position = QPointF(10, 20);
  QFont dejavu(QStringLiteral("DejaVu Sans"));
  dejavu.setPixelSize(int(kFontSize));
  QImage ours(kPicture, QImage::Format_ARGB32_Premultiplied);
  QImage peer(kPicture, QImage::Format_ARGB32_Premultiplied);
  bench::SideBySide sides;
  for (auto _ : state) {
    const auto start = Clock::now();
    ours.fill(Qt::transparent);
    bool painted = false;
    {
      QPainterCanvas canvas(ours);
      painted = BitmapTextPainter::paintWith(canvas, text, *store);
    }
    const double mine = bench::secondsSince(start);
    const auto peerStart = Clock::now();
    peer.fill(Qt::transparent);
    {
      QPainter p(&peer);
      p.setRenderHint(QPainter::Antialiasing);
      p.setFont(dejavu);
      p.setPen(QColor::fromRgba(text.color));
      p.drawText(QPointF(10, 20 + kFontSize), text.text);
    }
    const double drawn = bench::secondsSince(peerStart);
    if (!bench::didWork(state, painted && qAlpha(ours.pixel(30, 40)) + qAlpha(ours.pixel(2000, 40)) > 0,
                        "the bitmap text painted nothing"))
      break;
    sides.add(state, mine, drawn);
  }
  sides.report(state, "bitmap_text", "draw_text");
}
BENCHMARK(BM_BitmapTextFrameVsDrawText)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_InitOfA90GlyphFontVsDecodingItsPngs(benchmark::State& state) {
  ensureApp();
  StoredBrushFont font;
  bench::SideBySide sides;
  for (auto _ : state) {
    std::unique_ptr<CustomFontStore> store = font.store();
    const auto start = Clock::now();
    waitForTask(store->init());
    const double mine = bench::secondsSince(start);
    const auto peerStart = Clock::now();
    int decoded = 0;
    for (const QByteArray& png : font.pngs) decoded += !QImage::fromData(png).isNull();
    const double peer = bench::secondsSince(peerStart);
    const BitmapGlyphs* glyphs = store->glyphsFor(QStringLiteral("Brush"));
    if (!bench::didWork(state, glyphs && int(glyphs->size()) == kGlyphs && decoded == kGlyphs,
                        "the store did not load the 90 glyphs"))
      break;
    sides.add(state, mine, peer);
  }
  sides.report(state, "init", "from_data");
}
BENCHMARK(BM_InitOfA90GlyphFontVsDecodingItsPngs)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
