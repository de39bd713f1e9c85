#include "orv_design_core/src/colore/anteprima_sfumatura_painter.h"

#include <gtest/gtest.h>

#include "orv_design_core/src/surface/canvas_picture.h"

namespace orv {
namespace {

using Kind = CanvasOp::Kind;

std::vector<CanvasOp> disegna(const AnteprimaSfumaturaPainter& p) {
  RecordingCanvas c;
  p.paint(c, QSizeF(300, 200));
  EXPECT_EQ(c.saveCount(), 1);
  return c.commands();
}

int conta(const std::vector<CanvasOp>& cmds, Kind kind) {
  return static_cast<int>(
      std::count_if(cmds.begin(), cmds.end(), [&](const auto& c) { return c.kind == kind; }));
}

TEST(AnteprimaSfumaturaPainter, DrawsGradientDashesAndHandlesOnScreen) {
  const auto doppio = [](QPointF p) { return p * 2; };
  const AnteprimaSfumaturaPainter p({10, 10}, {30, 10}, 0x80FF0000, 0xFF0000FF, false, doppio,
                                    QPainterPath(QPointF(0, 0)));
  const auto cmds = disegna(p);
  EXPECT_EQ(cmds[0].kind, Kind::save);
  EXPECT_EQ(cmds[1].kind, Kind::clipPath);
  ASSERT_EQ(cmds[2].kind, Kind::drawRect);
  EXPECT_EQ(*cmds[2].rect, QRectF(0, 0, 300, 200));
  ASSERT_TRUE(cmds[2].paint.gradient);
  EXPECT_EQ(cmds[2].paint.gradient->kind, CanvasGradient::Kind::linear);
  EXPECT_EQ(cmds[2].paint.gradient->p0, QPointF(20, 20));
  EXPECT_EQ(cmds[2].paint.gradient->p1, QPointF(60, 20));
  // 40 px between the ends: dashes start at 0, 16 and 32, the last cut at the end.
  ASSERT_EQ(conta(cmds, Kind::drawLine), 3);
  const auto ultimo =
      std::find_if(cmds.rbegin(), cmds.rend(), [](const auto& c) { return c.kind == Kind::drawLine; });
  EXPECT_EQ(ultimo->p0, QPointF(52, 20));
  EXPECT_EQ(ultimo->p1, QPointF(60, 20));
  EXPECT_EQ(ultimo->paint.color, 0xFF2563EBu);
  ASSERT_EQ(conta(cmds, Kind::drawCircle), 6);
  const auto& disco = cmds[cmds.size() - 5];
  EXPECT_EQ(disco.radius, 8);
  EXPECT_EQ(disco.paint.color, 0xFFFF0000u);  // the end's colour made opaque
}

TEST(AnteprimaSfumaturaPainter, EndsOnOnePointDrawNoDashesAndARadiusOfOne) {
  const AnteprimaSfumaturaPainter p({5, 5}, {5, 5}, 0xFF000000, 0xFFFFFFFF, true, nullptr);
  const auto cmds = disegna(p);
  EXPECT_EQ(conta(cmds, Kind::clipPath), 0);
  EXPECT_EQ(conta(cmds, Kind::drawLine), 0);
  const auto rect =
      std::find_if(cmds.begin(), cmds.end(), [](const auto& c) { return c.kind == Kind::drawRect; });
  ASSERT_NE(rect, cmds.end());
  EXPECT_EQ(rect->paint.gradient->kind, CanvasGradient::Kind::radial);
  EXPECT_EQ(rect->paint.gradient->radius, 1);
  EXPECT_TRUE(p.shouldRepaint(p));
}

}  // namespace
}  // namespace orv
