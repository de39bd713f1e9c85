#include "orv_canvas_ui/src/features/design/text/bitmap_text_painter.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <filesystem>

#include "orv_canvas_ui/src/storage/cloud/cloud_settings_sync.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "orv_design_core/src/surface/canvas_picture.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"
#include "platform/src/preferences.h"
#include "platform/testing/test_support.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

namespace fs = std::filesystem;

// The bitmap family Brush with 100 x 50 glyphs for A and B, loaded as at start-up.
struct Brush : ::testing::Test {
  Brush() {
    PortfolioNamespace::install({QStringLiteral("dev:painter"), CanvasPrincipalKind::device});
    EXPECT_TRUE(TenantPrefs(*prefs)
                    .setStringList(QString::fromLatin1(CloudSettingsSync::kCustomFontsKey), {"bitmap:Brush"})
                    .ok());
    const fs::path chars =
        PortfolioNamespace::namespaceSubdir(root.path(), QString::fromLatin1(CustomFontStore::kFontsFolder)) /
        "Brush" / "chars";
    fs::create_directories(chars);
    QImage glyph(100, 50, QImage::Format_ARGB32);
    glyph.fill(Qt::black);
    for (const char* name : {"65.png", "66.png"})
      glyph.save(QString::fromStdString((chars / name).string()), "PNG");
    ::orv::testing::waitTask(store.init());
  }
  ~Brush() override { PortfolioNamespace::clear(); }
  TextElement text(TextElementMode mode, double spacing = 10) const {
    TextElement t;
    t.text = QStringLiteral("AB");
    t.fontFamily = QStringLiteral("Brush");
    t.fontSize = 40;
    t.letterSpacing = spacing;
    t.mode = mode;
    t.color = 0xFFF44336;
    return t;
  }
  // Where each glyph was drawn, in drawing order.
  std::vector<QRectF> targets(const TextElement& t) const {
    RecordingCanvas canvas;
    EXPECT_TRUE(BitmapTextPainter::paintWith(canvas, t, store));
    std::vector<QRectF> out;
    for (const CanvasOp& op : canvas.commands()) {
      if (op.kind != CanvasOp::Kind::drawImageRect) continue;
      EXPECT_TRUE(op.paint.colorFilter && op.paint.colorFilter->mode == CanvasBlendMode::srcIn &&
                  op.paint.colorFilter->color == t.color)
          << "tinted source-in";
      out.push_back(*op.rect);
    }
    return out;
  }
  ::orv::testing::TempDir root;
  std::shared_ptr<MemoryPreferences> prefs = std::make_shared<MemoryPreferences>();
  CustomFontStore store{{.preferences = prefs,
                         .dataRoot = [this] { return root.path(); },
                         .cloud = nullptr,
                         .picker = nullptr,
                         .dataRootPrecedente = {}}};
};

TEST_F(Brush, RowsColumnsAndMirrorsLayTheGlyphsAtTheirScaledSizes) {
  const struct {
    TextElementMode mode;
    double spacing;
    std::vector<QRectF> glyphs;
    QRectF bounds;
  } cases[] = {
      {TextElementMode::normal, 10, {{0, 0, 80, 40}, {90, 0, 80, 40}}, {0, 0, 170, 40}},
      {TextElementMode::mirrored, 10, {{90, 0, 80, 40}, {0, 0, 80, 40}}, {0, 0, 170, 40}},
      {TextElementMode::line, -5, {{0, 0, 80, 40}, {80, 0, 80, 40}}, {0, 0, 160, 40}},
      {TextElementMode::normal, 120, {{0, 0, 80, 40}, {160, 0, 80, 40}}, {0, 0, 240, 40}},
      {TextElementMode::vertical, 10, {{0, 0, 80, 40}, {0, 50, 80, 40}}, {0, 0, 80, 90}},
  };
  for (const auto& c : cases) {
    const TextElement t = text(c.mode, c.spacing);
    EXPECT_EQ(targets(t), c.glyphs) << int(c.mode) << " " << c.spacing;
    EXPECT_EQ(BitmapTextPainter::boundsWith(t, store), c.bounds) << int(c.mode) << " " << c.spacing;
  }
}

TEST_F(Brush, ACircleTakesAtLeastRadius24AndSweepsAtMostSevenEighthsOfATurn) {
  TextElement t = text(TextElementMode::circular);
  t.circularRadius = 10;
  EXPECT_EQ(BitmapTextPainter::boundsWith(t, store), QRectF(-56, -56, 160, 160));
  EXPECT_EQ(targets(t).size(), 2u);
  EXPECT_DOUBLE_EQ(BitmapTextPainter::_sweep(30), 5.497787143782138);
  EXPECT_DOUBLE_EQ(BitmapTextPainter::_sweep(2), 0.44);
}

TEST_F(Brush, TextsWithoutGlyphsAreLeftToTheTextEngine) {
  RecordingCanvas canvas;
  TextElement empty = text(TextElementMode::normal);
  empty.text.clear();
  TextElement vector = text(TextElementMode::normal);
  vector.fontFamily = QStringLiteral("Inter");
  for (const TextElement& t : {empty, vector}) {
    EXPECT_FALSE(BitmapTextPainter::paintWith(canvas, t, store));
    EXPECT_FALSE(BitmapTextPainter::boundsWith(t, store));
  }
  EXPECT_TRUE(canvas.commands().empty());
  // A character without a glyph keeps 0.6 of the font size.
  TextElement gap = text(TextElementMode::normal, 0);
  gap.text = QStringLiteral("AzB");
  EXPECT_EQ(BitmapTextPainter::boundsWith(gap, store), QRectF(0, 0, 184, 40));
}

// On pixels each glyph takes the text's colour over its alpha, whatever colour the same
// glyph was drawn in before.
TEST_F(Brush, OnPixelsTheGlyphsTakeEachTextsOwnColour) {
  for (const quint32 colour : {0xFFF44336u, 0xFF2196F3u, 0xFFF44336u}) {
    QImage pixels(200, 60, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(Qt::transparent);
    TextElement t = text(TextElementMode::normal);
    t.color = colour;
    {
      QPainterCanvas canvas(pixels);
      ASSERT_TRUE(BitmapTextPainter::paintWith(canvas, t, store));
    }
    EXPECT_EQ(pixels.pixel(40, 20), colour) << std::hex << colour;
    EXPECT_EQ(pixels.pixel(130, 20), colour) << "the second glyph" << std::hex << colour;
    EXPECT_EQ(qAlpha(pixels.pixel(85, 20)), 0) << "nothing in the gap";
  }
}

}  // namespace
}  // namespace orv::ui
