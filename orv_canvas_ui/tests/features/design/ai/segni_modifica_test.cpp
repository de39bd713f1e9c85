#include "orv_canvas_ui/src/features/design/ai/segni_modifica.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

namespace orv::ui {
namespace {

TEST(SegniModifica, MarksAreDrawnRedAtAWidthFollowingTheShorterSide) {
  EXPECT_DOUBLE_EQ(spessoreSegno(500), 6);
  EXPECT_DOUBLE_EQ(spessoreSegno(100), 3);
  EXPECT_DOUBLE_EQ(spessoreSegno(4000), 40);
  EXPECT_FALSE(pngDeiSegni({{}, {}}, 100, 100)) << "only empty marks";
  EXPECT_FALSE(pngDeiSegni({{QPointF(0.5, 0.5)}}, 0, 100));

  // 1000 x 500: 6 pixels wide. A horizontal line at mid height covers rows 247..252.
  const auto line = pngDeiSegni({{QPointF(0.1, 0.5), QPointF(0.9, 0.5)}}, 1000, 500);
  ASSERT_TRUE(line);
  const QImage drawn = QImage::fromData(*line);
  ASSERT_EQ(drawn.size(), QSize(1000, 500));
  EXPECT_EQ(drawn.pixel(500, 249), 0xFFE5251B);
  EXPECT_EQ(qAlpha(drawn.pixel(500, 254)), 0);
  EXPECT_EQ(qAlpha(drawn.pixel(500, 244)), 0);

  // One point: a dot of that diameter, not a zero-length stroke.
  const QImage dot = QImage::fromData(*pngDeiSegni({{QPointF(0.5, 0.5)}}, 1000, 500));
  EXPECT_EQ(dot.pixel(500, 250), 0xFFE5251B);
  EXPECT_EQ(qAlpha(dot.pixel(505, 250)), 0);
}

TEST(SegniModifica, AZoneStrokeKeepsItsRadiusWithinBoundsAndItsPointsOnTheImage) {
  struct Case {
    double diametro, larghezza, raggio;
  };
  for (const Case& c : {Case{30, 0, 0.04}, Case{30, -3, 0.04}, Case{120, 100, 0.5}, Case{5, 10000, 0.001},
                        Case{30, 300, 0.05}}) {
    const ZonaTratto t = trattoZona(QPointF(0.2, 0.3), c.diametro, c.larghezza);
    EXPECT_DOUBLE_EQ(t.raggio, c.raggio) << c.diametro << " on " << c.larghezza;
    EXPECT_EQ(t.tipo, ZonaTipo::pennello);
    EXPECT_EQ(t.punti, std::vector<QPointF>{QPointF(0.2, 0.3)});
    EXPECT_FALSE(t.pressioni);
  }
  struct Punto {
    QPointF in;
    QSizeF size;
    QPointF out;
  };
  for (const Punto& p : {Punto{{50, 25}, {100, 50}, {0.5, 0.5}}, Punto{{-20, 80}, {100, 50}, {0, 1}},
                         Punto{{130, -1}, {100, 50}, {1, 0}}, Punto{{10, 10}, {0, 50}, {0, 0.2}},
                         Punto{{10, 10}, {100, -5}, {0.1, 0}}}) {
    const QPointF n = _norma(p.in, p.size);
    EXPECT_TRUE(std::isfinite(n.x()) && std::isfinite(n.y()));
    EXPECT_EQ(n, p.out) << p.in.x() << "," << p.in.y();
  }
}

}  // namespace
}  // namespace orv::ui
