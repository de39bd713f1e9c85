#include "orv_design_core/src/text/text_element.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <cmath>
#include <limits>
#include <numbers>

#include "orv_design_core/src/surface/canvas_picture.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace orv {
namespace {

const QSizeF kTela(1000, 1000);

TextElement testo(QString s, TextElementMode mode = TextElementMode::normal) {
  return TextElement{.position = {10, 20},
                     .text = std::move(s),
                     .color = 0xFF102030,
                     .fontSize = 24,
                     .fontFamily = "DejaVu Sans",
                     .letterSpacing = 0,
                     .mode = mode,
                     .circularRadius = 100,
                     .textAlign = TextAlign::left};
}

std::vector<const CanvasOp*> disegni(const RecordingCanvas& c) {
  std::vector<const CanvasOp*> out;
  for (const auto& cmd : c.commands())
    if (cmd.kind == CanvasOp::Kind::drawPath) out.push_back(&cmd);
  return out;
}

int conta(const RecordingCanvas& c, CanvasOp::Kind kind) {
  int n = 0;
  for (const auto& cmd : c.commands()) n += cmd.kind == kind;
  return n;
}

// The rotation angle of each character's placement: the rotating concat of each save.
std::vector<double> rotazioni(const RecordingCanvas& c) {
  std::vector<double> out;
  for (const auto& cmd : c.commands()) {
    if (cmd.kind != CanvasOp::Kind::concat) continue;
    const QTransform& m = cmd.matrix;
    if (m.m12() != 0 || m.m21() != 0) out.push_back(std::atan2(m.m12(), m.m11()));
  }
  return out;
}

class ResetHooks : public ::testing::Test {
 protected:
  void TearDown() override {
    TextElement::bitmapPaintHook = nullptr;
    TextElement::bitmapBoundsHook = nullptr;
  }
};

TEST(TextElement, WrapWidthFollowsTheCanvas) {
  TextElement t = testo("ciao");
  t.position = {100, 0};
  EXPECT_EQ(t.wrapWidthForCanvas({1000, 500}), 560);
  t.position = {950, 0};
  EXPECT_EQ(t.wrapWidthForCanvas({1000, 500}), 120);
  t.position = {500, 0};
  EXPECT_EQ(t.wrapWidthForCanvas({1000, 500}), 500);
  t.wrapWidth = 300;
  EXPECT_EQ(t.wrapWidthForCanvas({1000, 500}), 300);
  t.wrapWidth = -5;
  EXPECT_EQ(t.wrapWidthForCanvas({1000, 500}), 500);
}

TEST(TextElement, EmptyTextHasAPlaceholderBoxAndPaintsNothing) {
  TextElement t = testo("");
  t.fontSize = 4;
  EXPECT_EQ(t.scatolaNonRuotata(kTela), QRectF(QPointF(10, 20), QPointF(18, 28)));
  t.fontSize = 300;
  EXPECT_EQ(t.scatolaNonRuotata(kTela).height(), 200);
  RecordingCanvas c;
  t.outlineWidth = 3;
  t.paintOnCanvas(c, kTela);
  EXPECT_TRUE(c.commands().empty());
}

TEST(TextElement, ParagraphsWrapAndMeasure) {
  TextElement t = testo("una frase abbastanza lunga da andare a capo");
  t.wrapWidth = 150;
  const TextParagraph p = t.layoutForCanvas(kTela);
  EXPECT_GT(p.lineCount(), 1);
  EXPECT_LE(p.width(), 150);
  EXPECT_GT(p.width(), 50);
  EXPECT_NEAR(p.height(), p.lineCount() * 24 * 1.2, 1e-9);
  const QRectF box = t.scatolaNonRuotata(kTela);
  EXPECT_EQ(box.topLeft(), QPointF(10, 20));
  EXPECT_EQ(box.size(), QSizeF(p.width(), p.height()));
  t.lineHeight = 10;  // used clamped to 4
  EXPECT_NEAR(t.layoutForCanvas(kTela).height(), p.lineCount() * 24 * 4, 1e-9);
}

TEST(TextElement, OutlineInflatesTheBoxAndIsPaintedUnderTheFill) {
  TextElement t = testo("Ab");
  const QRectF senza = t.scatolaNonRuotata(kTela);
  t.outlineWidth = 3;
  t.outlineColor = 0xFFFF0000;
  EXPECT_EQ(t.scatolaNonRuotata(kTela), senza.adjusted(-3, -3, 3, 3));
  RecordingCanvas c;
  t.paintOnCanvas(c, kTela);
  const auto d = disegni(c);
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0]->paint.style, CanvasPaintStyle::stroke);
  EXPECT_EQ(d[0]->paint.strokeWidth, 6);
  EXPECT_EQ(d[0]->paint.strokeCap, Qt::RoundCap);
  EXPECT_EQ(d[0]->paint.strokeJoin, Qt::RoundJoin);
  EXPECT_EQ(d[0]->paint.color, 0xFFFF0000);
  EXPECT_EQ(d[1]->paint.style, CanvasPaintStyle::fill);
  EXPECT_EQ(d[1]->paint.color, 0xFF102030);
  EXPECT_FALSE(t._outlinePaint);
  EXPECT_EQ(conta(c, CanvasOp::Kind::concat), 0);
}

TEST(TextElement, AnyRotationTurnsAboutTheOutlinedBoxCentre) {
  TextElement t = testo("Ab");
  t.outlineWidth = 2;
  t.rotation = 1e-9;
  RecordingCanvas c;
  t.paintOnCanvas(c, kTela);
  EXPECT_GT(conta(c, CanvasOp::Kind::concat), 0);
  EXPECT_EQ(c.saveCount(), 1);
  t.rotation = std::numbers::pi / 2;
  RecordingCanvas r;
  t.paintOnCanvas(r, kTela);
  const QRectF box = t.scatolaNonRuotata(kTela);
  QTransform m;
  for (const auto& cmd : r.commands()) {
    if (cmd.kind == CanvasOp::Kind::concat) m = cmd.matrix * m;
    if (cmd.kind == CanvasOp::Kind::drawPath) break;
  }
  const QPointF centro = m.map(box.center());
  EXPECT_NEAR(centro.x(), box.center().x(), 1e-9);
  EXPECT_NEAR(centro.y(), box.center().y(), 1e-9);
  const QRectF b = t.boundsOnCanvas(kTela);
  EXPECT_NEAR(b.width(), box.height(), 1e-9);
  EXPECT_NEAR(b.height(), box.width(), 1e-9);
  t.rotation = 0;
  EXPECT_EQ(t.boundsOnCanvas(kTela), t.scatolaNonRuotata(kTela));
}

TEST(TextElement, CircularSweepAndRadius) {
  TextElement t = testo(QString(30, QLatin1Char('x')), TextElementMode::circular);
  RecordingCanvas c;
  t.paintOnCanvas(c, kTela);
  const auto a = rotazioni(c);
  ASSERT_EQ(a.size(), 30u);
  const double s = 1.75 * std::numbers::pi;
  // Each placement rotates by a + π/2: from −s/2 to s/2 (angles wrapped into ±π).
  EXPECT_NEAR(a.front(), std::remainder(-s / 2, 2 * std::numbers::pi), 1e-9);
  EXPECT_NEAR(a.back(), std::remainder(s / 2, 2 * std::numbers::pi), 1e-9);

  TextElement uno = testo("x", TextElementMode::circular);
  RecordingCanvas c1;
  uno.paintOnCanvas(c1, kTela);
  ASSERT_EQ(rotazioni(c1).size(), 1u);
  EXPECT_NEAR(rotazioni(c1)[0], -0.11, 1e-12);

  t.circularRadius = 5;
  const double d = 1.4 * 24;
  EXPECT_EQ(t.scatolaNonRuotata(kTela), QRectF(10 - d, 20 - d, 48 + 2 * d, 48 + 2 * d));
  t.circularRadius = 2000;
  EXPECT_EQ(t.scatolaNonRuotata(kTela).width(), 1600 + 2 * d);
}

TEST(TextElement, VerticalGapIsClamped) {
  TextElement t = testo("abc", TextElementMode::vertical);
  t.letterSpacing = -5;
  double somma = 0;
  double largo = 0;
  for (const char* c : {"a", "b", "c"}) {
    const TextParagraph p(c, t._textStyle(), TextAlign::left, std::nullopt);
    somma += p.height();
    largo = std::max(largo, p.width());
  }
  EXPECT_NEAR(t.scatolaNonRuotata(kTela).height(), somma, 1e-9);
  EXPECT_NEAR(t.scatolaNonRuotata(kTela).width(), largo, 1e-9);
  t.letterSpacing = 200;
  EXPECT_NEAR(t.scatolaNonRuotata(kTela).height(), somma + 2 * 80, 1e-9);
  RecordingCanvas c;
  t.paintOnCanvas(c, kTela);
  EXPECT_EQ(disegni(c).size(), 3u);
}

TEST(TextElement, CharactersOutsideTheBasicPlaneStayWhole) {
  const QString emoji = QString::fromUtf8("a\xF0\x9F\x98\x80");
  EXPECT_EQ(emoji.size(), 3);
  ASSERT_EQ(caratteriDelTesto(emoji).size(), 2u);
  EXPECT_EQ(caratteriDelTesto(emoji)[1].size(), 2);
  TextElement v = testo(emoji, TextElementMode::vertical);
  RecordingCanvas c;
  v.paintOnCanvas(c, kTela);
  EXPECT_LE(disegni(c).size(), 2u);
  TextElement l = testo(emoji, TextElementMode::line);
  l.linePoints = {{0, 0}, {500, 0}};
  EXPECT_EQ(l.glifiSullaLinea().size(), 2u);
}

TEST(TextElement, LineModeFallsBackOrPlacesNothing) {
  TextElement normale = testo("Ab");
  TextElement unPunto = testo("Ab", TextElementMode::line);
  unPunto.linePoints = {{5, 5}};
  RecordingCanvas a, b;
  normale.paintOnCanvas(a, kTela);
  unPunto.paintOnCanvas(b, kTela);
  EXPECT_EQ(a.log(), b.log());
  EXPECT_EQ(unPunto.scatolaNonRuotata(kTela), normale.scatolaNonRuotata(kTela));

  TextElement fermo = testo("Ab", TextElementMode::line);
  fermo.linePoints = {{5, 5}, {5, 5}};
  RecordingCanvas c;
  fermo.paintOnCanvas(c, kTela);
  EXPECT_TRUE(disegni(c).empty());
  const double m = 1.2 * 24;
  EXPECT_EQ(fermo.scatolaNonRuotata(kTela), QRectF(QPointF(15 - m, 25 - m), QPointF(15 + m, 25 + m)));
}

TEST(TextElement, GlyphsFollowTheLineAndPileAtItsEnd) {
  TextElement t = testo("ab\ncd", TextElementMode::line);
  t.position = {0, 0};
  t.linePoints = {{0, 0}, {100, 0}, {100, 100}};
  const auto g = t.glifiSullaLinea();
  ASSERT_EQ(g.size(), 4u);
  EXPECT_EQ(g[0].carattere, "a");
  EXPECT_EQ(g[2].carattere, "c");
  const double wa = TextParagraph("a", t._textStyle(), TextAlign::left, std::nullopt).width();
  EXPECT_NEAR(g[0].centro.x(), wa / 2, 1e-9);
  EXPECT_EQ(g[0].angolo, 0);

  TextElement lungo = testo(QString(40, QLatin1Char('m')), TextElementMode::line);
  lungo.position = {0, 0};
  lungo.linePoints = {{0, 0}, {30, 0}, {30, 30}};
  const auto p = lungo.glifiSullaLinea();
  ASSERT_EQ(p.size(), 40u);
  EXPECT_NEAR(p.back().centro.x(), 30, 1e-9);
  EXPECT_NEAR(p.back().centro.y(), 30, 1e-9);
  EXPECT_NEAR(p.back().angolo, std::numbers::pi / 2, 1e-12);
  EXPECT_NEAR(p[39].centro.y(), p[38].centro.y(), 1e-9);

  RecordingCanvas c;
  lungo.paintOnCanvas(c, kTela);
  EXPECT_EQ(disegni(c).size(), 40u);
  EXPECT_TRUE(testo("", TextElementMode::line).glifiSullaLinea().empty());
}

// With no family named, a paragraph is set in the application's font, not in whatever face
// an empty family name happens to find (a face of symbols draws digits as odd pieces).
TEST(TextElement, AParagraphWithNoFamilyIsSetInTheApplicationsFont) {
  TextStyle none;
  none.fontSize = 16;
  none.fontWeight = 600;
  TextStyle named = none;
  named.fontFamily = QFontInfo(QFont()).family();
  const QString label = QStringLiteral("11,7 \u00d7 7,7 cm");
  const TextParagraph plain(label, none, TextAlign::left, std::nullopt);
  const TextParagraph chosen(label, named, TextAlign::left, std::nullopt);
  EXPECT_EQ(QFontInfo(none.font()).family(), QFontInfo(QFont()).family());
  EXPECT_DOUBLE_EQ(plain.width(), chosen.width());
  EXPECT_EQ(plain.glyphs().boundingRect(), chosen.glyphs().boundingRect());
}

TEST(TextElement, CopiesAndAssignments) {
  auto t = std::make_shared<TextElement>(testo("ciao", TextElementMode::line));
  EXPECT_TRUE(t->id.startsWith("txt_"));
  t->linePoints = {{1, 1}, {2, 2}};
  const auto stesso = t->copia();
  EXPECT_EQ(stesso->id, t->id);
  EXPECT_NE(stesso, t);
  stesso->linePoints.push_back({3, 3});
  EXPECT_EQ(t->linePoints.size(), 2u);
  const auto nuovo = t->copia(TextElement::nuovoId(), QPointF(7, 8));
  EXPECT_NE(nuovo->id, t->id);
  EXPECT_EQ(nuovo->position, QPointF(7, 8));

  TextElement altro = testo("altro");
  altro.rotation = 0.5;
  altro.wrapWidth = 200;
  const QString proprio = t->id;
  t->assegnaDa(altro);
  EXPECT_EQ(t->id, proprio);
  EXPECT_EQ(t->text, "altro");
  EXPECT_TRUE(t->linePoints.empty());

  TextElement g = testo("x");
  g.assegnaGeometriaDa(altro);
  EXPECT_EQ(g.text, "x");
  EXPECT_TRUE(g.geometriaIdenticaA(altro));
  g.wrapWidth.reset();
  EXPECT_FALSE(g.geometriaIdenticaA(altro));
  g.wrapWidth = 200;
  g.rotation = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(g.geometriaIdenticaA(g));
}

TEST_F(ResetHooks, BitmapHooksTakeOverMeasuringAndPainting) {
  TextElement t = testo("Ab");
  t.outlineWidth = 4;
  int dipinti = 0;
  TextElement::bitmapPaintHook = [&](Canvas&, QSizeF, const TextElement&) {
    ++dipinti;
    return true;
  };
  TextElement::bitmapBoundsHook = [](const TextElement&, QSizeF) {
    return std::optional(QRectF(0, 0, 50, 10));
  };
  RecordingCanvas c;
  t.paintOnCanvas(c, kTela);
  EXPECT_EQ(dipinti, 1);
  EXPECT_TRUE(disegni(c).empty());
  EXPECT_EQ(t.scatolaNonRuotata(kTela), QRectF(-4, -4, 58, 18));

  TextElement::bitmapPaintHook = [](Canvas&, QSizeF, const TextElement&) { return false; };
  TextElement::bitmapBoundsHook = [](const TextElement&, QSizeF) { return std::optional<QRectF>(); };
  RecordingCanvas d;
  t.paintOnCanvas(d, kTela);
  EXPECT_EQ(disegni(d).size(), 2u);
}

TEST(TextElement, ThrowingCanvasStillClearsTheOutlinePaint) {
  class Guasta : public RecordingCanvas {
   public:
    void drawPath(const QPainterPath&, const CanvasPaint&) override { throw std::runtime_error("guasto"); }
  };
  TextElement t = testo("Ab");
  t.outlineWidth = 1;
  t.rotation = 0.3;
  Guasta g;
  EXPECT_THROW(t.paintOnCanvas(g, kTela), std::runtime_error);
  EXPECT_FALSE(t._outlinePaint);
  EXPECT_EQ(g.saveCount(), 1);
}

QRect inchiostro(const QImage& img) {
  QRect r;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qAlpha(img.pixel(x, y)) > 0) r |= QRect(x, y, 1, 1);
  return r;
}

TEST(TextElement, PaintsPixelsInsideItsBoxAndMirrors) {
  TextElement t = testo("L");
  t.fontSize = 60;
  t.color = 0xFF000000;
  QImage normale(200, 200, QImage::Format_ARGB32_Premultiplied);
  normale.fill(Qt::transparent);
  {
    QPainterCanvas c(normale);
    t.paintOnCanvas(c, {200, 200});
  }
  const QRect ink = inchiostro(normale);
  ASSERT_FALSE(ink.isEmpty());
  const QRectF box = t.scatolaNonRuotata({200, 200});
  EXPECT_TRUE(box.adjusted(-1, -1, 1, 1).contains(QRectF(ink)));

  t.mode = TextElementMode::mirrored;
  QImage specchio(200, 200, QImage::Format_ARGB32_Premultiplied);
  specchio.fill(Qt::transparent);
  {
    QPainterCanvas c(specchio);
    t.paintOnCanvas(c, {200, 200});
  }
  const QRect inkSpecchio = inchiostro(specchio);
  // The mirrored "L" is reflected about the box's vertical centre line.
  EXPECT_NEAR(inkSpecchio.left() - box.left(), box.right() - (ink.right() + 1), 1.5);
  EXPECT_EQ(inkSpecchio.top(), ink.top());
  // The foot of the L now points left: the bottom row's ink ends at the stem on the right.
  const int fondo = ink.bottom() - 1;
  int primo = -1;
  for (int x = 0; x < 200 && primo < 0; ++x)
    if (qAlpha(specchio.pixel(x, fondo)) > 128) primo = x;
  EXPECT_NEAR(primo, inkSpecchio.left(), 2);
}

}  // namespace
}  // namespace orv
