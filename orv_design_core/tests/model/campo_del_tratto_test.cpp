// Every change of a stroke, to its samples or to a stored field, is counted; reading it,
// making a stroke and copying one are not.
#include <gtest/gtest.h>

#include <functional>

#include "orv_design_core/src/model/draw_stroke.h"
#include "orv_design_core/src/pen_input/campioni_dal_vivo.h"

namespace orv {
namespace {

DrawStrokePtr sample() {
  auto s = std::make_shared<DrawStroke>();
  s->points = {StrokePoint(QPointF(1, 1)), StrokePoint(QPointF(2, 2))};
  s->brushId = QStringLiteral("stamp.inker");
  s->zona = ZonaScelta({PezzoZona{.punti = {QPointF(0, 0), QPointF(5, 5)}}});
  s->regolazioni = RegolazioniTratto{.flow = 0.5};
  s->aghi = 3;
  return s;
}

TEST(CampoDelTratto, EveryChangeOfAStrokeIsCounted) {
  struct Case {
    const char* name;
    std::function<void(DrawStroke&)> change;
  };
  const StrokePoint p(QPointF(9, 9), 0.5);
  const std::vector<Case> cases = {
      {"sample added", [&](DrawStroke& s) { s.points.push_back(p); }},
      {"samples changed in place", [&](DrawStroke& s) { s.points.modifica()[0] = p; }},
      {"samples copied in", [](DrawStroke& s) { s.points = sample()->points; }},
      {"samples moved out", [](DrawStroke& s) { StrokePoints taken = std::move(s.points); }},
      {"color", [](DrawStroke& s) { s.color = 0xff112233u; }},
      {"width", [](DrawStroke& s) { s.width = 4; }},
      {"width scaled", [](DrawStroke& s) { s.widthScale *= 2; }},
      {"seed stepped", [](DrawStroke& s) { s.seed += 1; }},
      {"eraser", [](DrawStroke& s) { s.isEraser = true; }},
      {"brush", [](DrawStroke& s) { s.brushId = QStringLiteral("vector.classic"); }},
      {"brush dropped", [](DrawStroke& s) { s.brushId.reset(); }},
      {"brush text changed in place", [](DrawStroke& s) { s.brushId->append(QStringLiteral("x")); }},
      {"brush text changed through *", [](DrawStroke& s) { *s.brushId = QStringLiteral("b"); }},
      {"measure label made", [](DrawStroke& s) { s.etichettaMisura.emplace(QStringLiteral("2 cm")); }},
      {"adjustments changed in place", [](DrawStroke& s) { s.regolazioni->flow = 0.75; }},
      {"adjustments changed through value()", [](DrawStroke& s) { s.regolazioni.value().flow = 0.25; }},
      {"zone changed through modifica()", [](DrawStroke& s) { s.zona.modifica().reset(); }},
      {"needles", [](DrawStroke& s) { s.aghi = 5; }},
      {"skin", [](DrawStroke& s) { s.pelle = 0.5; }},
      {"live samples",
       [](DrawStroke& s) {
         s.vivo = std::make_shared<const CampioniDalVivo>(CampioniDalVivo{{1, 2, 3, 4, 5, 6}});
       }},
      {"whole stroke assigned", [](DrawStroke& s) { s = *sample(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DrawStrokePtr s = sample();
    const std::uint64_t before = cambiamentiDeiTratti();
    c.change(*s);
    EXPECT_GT(cambiamentiDeiTratti(), before);
  }
}

TEST(CampoDelTratto, ReadingMakingAndCopyingCountNothing) {
  const DrawStrokePtr s = sample();
  const std::uint64_t before = cambiamentiDeiTratti();
  const DrawStroke& read = *s;
  double sum = read.width + read.widthScale * 2 + double(read.color & 0xff);
  if (read.brushId && !read.brushId->isEmpty()) sum += double(read.brushId->size());
  if (read.zona) sum += double(read.zona->pezzi().size());
  sum += read.regolazioni.value().flow + read.aghi.value_or(0) + read.pelle.value_or(0);
  const std::optional<QString>& brush = read.brushId;
  EXPECT_EQ(brush, std::optional<QString>(QStringLiteral("stamp.inker")));
  EXPECT_EQ(read.brushId, s->brushId);
  EXPECT_GT(sum, 0);
  // New strokes and copies change no stroke a save has seen.
  const DrawStrokePtr copy = std::make_shared<DrawStroke>(*s);
  const DrawStrokePtr made = std::make_shared<DrawStroke>();
  const DrawStroke local{.points = {StrokePoint(QPointF(1, 1))}, .color = 0xff000000u, .width = 2};
  const DrawStrokePtr copied = s->copyWith();
  // Render hints are not stored.
  s->escapesSheet = true;
  s->liftedBySelection = true;
  EXPECT_EQ(cambiamentiDeiTratti(), before);
  EXPECT_EQ(copy->zona, s->zona);
}

// A field compares as its value, also with an optional of its type on either side.
TEST(CampoDelTratto, ComparesAsItsValue) {
  DrawStroke a;
  DrawStroke b;
  EXPECT_EQ(a.brushId, b.brushId);
  EXPECT_TRUE(std::optional<QString>() == a.brushId);
  EXPECT_TRUE(a.brushId == std::optional<QString>());
  b.brushId = QStringLiteral("x");
  EXPECT_NE(a.brushId, b.brushId);
  EXPECT_FALSE(std::optional<QString>() == b.brushId);
  EXPECT_TRUE(std::optional<QString>(QStringLiteral("x")) == b.brushId);
  EXPECT_TRUE(b.brushId.valore() == QStringLiteral("x"));
  EXPECT_FALSE(a.vivo);
  a.width = 2;
  EXPECT_TRUE(a.width == 2.0 && 2.0 == a.width && a.width != b.width);
}

}  // namespace
}  // namespace orv
