// A stroke's samples take a new revision on every change and keep it while only read.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "orv_design_core/src/model/draw_stroke.h"
#include "orv_design_core/src/model/stroke_points.h"

namespace orv {
namespace {

StrokePoints three() {
  return StrokePoints{StrokePoint(QPointF(1, 1)), StrokePoint(QPointF(2, 2)), StrokePoint(QPointF(3, 3))};
}

TEST(StrokePoints, EveryChangeTakesARevisionNeverSeenBefore) {
  struct Case {
    const char* name;
    std::function<void(StrokePoints&)> change;
  };
  const StrokePoint p(QPointF(9, 9), 0.5);
  const std::vector<Case> cases = {
      {"push_back", [&](StrokePoints& s) { s.push_back(p); }},
      {"emplace_back", [](StrokePoints& s) { s.emplace_back(QPointF(4, 4), 0.25); }},
      {"pop_back", [](StrokePoints& s) { s.pop_back(); }},
      {"clear", [](StrokePoints& s) { s.clear(); }},
      {"resize", [&](StrokePoints& s) { s.resize(5, p); }},
      {"set", [&](StrokePoints& s) { s.set(1, p); }},
      {"insert", [&](StrokePoints& s) { s.insert(s.begin() + 1, p); }},
      {"erase one", [](StrokePoints& s) { s.erase(s.begin()); }},
      {"erase a run", [](StrokePoints& s) { s.erase(s.begin(), s.begin() + 2); }},
      {"assign a list", [&](StrokePoints& s) { s = std::vector<StrokePoint>{p}; }},
      {"assign braces",
       [&](StrokePoints& s) {
         s = {p, p};
       }},
      {"modifica", [&](StrokePoints& s) { s.modifica()[0] = p; }},
      {"moved from", [](StrokePoints& s) { StrokePoints taken = std::move(s); }},
      {"move assigned into", [](StrokePoints& s) { s = three(); }},
  };
  std::set<std::uint64_t> seen;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StrokePoints s = three();
    const std::uint64_t before = s.revisione();
    seen.insert(before);
    c.change(s);
    EXPECT_NE(s.revisione(), before);
    EXPECT_TRUE(seen.insert(s.revisione()).second);
  }
}

TEST(StrokePoints, ReadingAndCopyingKeepTheRevision) {
  DrawStroke stroke;
  stroke.points = three();
  const std::uint64_t revisione = stroke.points.revisione();
  double sum = 0;
  for (const StrokePoint& p : stroke.points) sum += p.position().x();
  const std::vector<StrokePoint>& list = stroke.points;
  sum += stroke.points[1].position().y() + stroke.points.back().pressure() + double(list.size());
  stroke.points.reserve(100);
  EXPECT_EQ(sum, 6 + 2 + 1 + 3);
  EXPECT_EQ(stroke.points.revisione(), revisione);
  // A copy holds the same samples under the same revision until one of the two changes.
  const auto copy = stroke.copyWith();
  EXPECT_EQ(copy->points.revisione(), revisione);
  copy->points.pop_back();
  EXPECT_NE(copy->points.revisione(), revisione);
  EXPECT_EQ(stroke.points.revisione(), revisione);
  EXPECT_EQ(stroke.points.size(), 3u);
  // copyWith with new samples gives them a revision of their own.
  EXPECT_NE(stroke.copyWith({.points = std::vector<StrokePoint>(list)})->points.revisione(), revisione);
}

}  // namespace
}  // namespace orv
