#include "orv_canvas_ui/src/features/design/text/testo_identico.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orv::ui {
namespace {

TextElement sample() {
  TextElement t;
  t.position = QPointF(100, 50);
  t.text = QStringLiteral("Rosa");
  t.fontSize = 40;
  t.fontFamily = QStringLiteral("Serif");
  t.wrapWidth = 200;
  t.rotation = 0.3;
  t.linePoints = {QPointF(0, 0), QPointF(10, 2)};
  return t;
}

TEST(TestoIdentico, IgnoresTheIdAndComparesEverythingElseExactly) {
  const TextElement a = sample();
  TextElement b = sample();
  b.id = QStringLiteral("txt_other");
  EXPECT_TRUE(testoIdentico(a, b));
  EXPECT_TRUE(trasformazioneNulla(a, b));

  // Far below QPointF's fuzzy tolerance, still a change.
  b.position = QPointF(100 + 1e-9, 50);
  EXPECT_FALSE(testoIdentico(a, b));
  b = sample();
  b.linePoints.back() = QPointF(10, 2.0001);
  EXPECT_FALSE(testoIdentico(a, b));
  b = sample();
  b.wrapWidth.reset();
  EXPECT_FALSE(testoIdentico(a, b));
  b = sample();
  b.rotation = std::nan("");
  TextElement c = b;
  EXPECT_FALSE(testoIdentico(b, c));
}

TEST(TrasformazioneNulla, Thresholds) {
  struct Case {
    const char* name;
    void (*change)(TextElement&);
    bool nulla;
  };
  const Case cases[] = {
      {"moved 0.42", [](TextElement& t) { t.position += QPointF(0.3, 0.3); }, true},
      {"moved 0.57", [](TextElement& t) { t.position += QPointF(0.4, 0.4); }, false},
      {"moved exactly 0.5", [](TextElement& t) { t.position += QPointF(0.5, 0); }, false},
      {"turned 0.0009", [](TextElement& t) { t.rotation += 0.0009; }, true},
      {"turned 0.0011", [](TextElement& t) { t.rotation += 0.0011; }, false},
      {"font 40.07", [](TextElement& t) { t.fontSize = 40.07; }, true},
      {"font 40.1", [](TextElement& t) { t.fontSize = 40.1; }, false},
      {"wrap 200.4", [](TextElement& t) { t.wrapWidth = 200.4; }, true},
      {"wrap 200.5", [](TextElement& t) { t.wrapWidth = 200.5; }, false},
      {"wrap none", [](TextElement& t) { t.wrapWidth.reset(); }, false},
      {"text changed", [](TextElement& t) { t.text = QStringLiteral("Rose"); }, false},
      {"outline colour", [](TextElement& t) { t.outlineColor = 0xFFFF0000; }, false},
      {"alignment", [](TextElement& t) { t.textAlign = TextAlign::center; }, false},
  };
  for (const Case& c : cases) {
    TextElement b = sample();
    c.change(b);
    EXPECT_EQ(trasformazioneNulla(sample(), b), c.nulla) << c.name;
  }
}

TEST(TrasformazioneNulla, AZeroFontSizeMustStayExactlyZero) {
  TextElement a = sample();
  a.fontSize = 0;
  TextElement b = a;
  EXPECT_TRUE(trasformazioneNulla(a, b));
  b.fontSize = 1e-12;
  EXPECT_FALSE(trasformazioneNulla(a, b));
  EXPECT_TRUE(_wrapNullo(std::nullopt, std::nullopt));
  EXPECT_FALSE(_wrapNullo(200, std::nullopt));
}

TEST(ComponiSuBaseContenuto, TakesOnlyGeometryFromTheSource) {
  TextElement moved = sample();
  moved.position = QPointF(7, 8);
  moved.rotation = 1.2;
  moved.fontSize = 60;
  moved.wrapWidth = 320;
  moved.text = QStringLiteral("live text");
  const auto alone = componiSuBaseContenuto(nullptr, moved);
  EXPECT_EQ(alone->id, moved.id);
  EXPECT_TRUE(testoIdentico(*alone, moved));

  TextElement base = sample();
  base.id = moved.id;
  base.color = 0xFF00FF00;
  const auto composed = componiSuBaseContenuto(&base, moved);
  EXPECT_EQ(composed->id, base.id);
  EXPECT_EQ(composed->text, base.text);
  EXPECT_EQ(composed->color, base.color);
  EXPECT_EQ(composed->fontFamily, base.fontFamily);
  EXPECT_EQ(composed->position, moved.position);
  EXPECT_EQ(composed->rotation, 1.2);
  EXPECT_EQ(composed->fontSize, 60);
  EXPECT_EQ(composed->wrapWidth, 320);
  EXPECT_EQ(base.fontSize, 40);  // arguments are left as they were
}

}  // namespace
}  // namespace orv::ui
