// The pressure a pen's samples carry to the engine: the engine's pen drawn at that pressure,
// on its base radius, is as wide as the CPU pen at the point's own pressure and tilt.

#include "orv_canvas_ui/src/features/design/gpu/pressione_della_penna.h"

#include <gtest/gtest.h>

#include "orv_design_core/src/canvas/geometry/canvas_vector_stroke_width.h"

namespace orv::ui {
namespace {

TEST(PressioneDellaPenna, TheEnginePenIsAsWideAsTheCpuPenWhereverTheEngineCanReach) {
  struct Caso {
    bool pressureWidth;
    double pressure, tilt;
  } casi[] = {{false, 0.05, 0}, {false, 0.5, 0}, {false, 1, 0}, {false, 0.4, 0.5}, {false, 0.4, 0.8},
              {false, 1, 1},    {true, 0.6, 0},  {true, 1, 0},  {true, 0.8, 0.3},  {true, 1, 1}};
  for (const Caso& c : casi) {
    const double voluta = vectorSegmentStrokeWidth(c.pressureWidth, 1, c.pressure, 1, c.tilt, 1);
    EXPECT_NEAR(crescitaDellaPennaSulMotore(pressioneDellaPenna(c.pressureWidth, c.pressure, c.tilt)) *
                    baseDellaPennaSulMotore(),
                voluta, 1e-6)
        << c.pressureWidth << " " << c.pressure << " " << c.tilt;
  }
}

TEST(PressioneDellaPenna, AtTheEnginesEdgesTheSampleStaysThere) {
  // The lightest pressure-width pen is thinner than the engine's pen at the lightest sample.
  EXPECT_DOUBLE_EQ(pressioneDellaPenna(true, 0, 0), 0.2);
  // The CPU pen at its widest, held flat, is the engine's pen at full pressure.
  EXPECT_DOUBLE_EQ(pressioneDellaPenna(false, 1, 1), 1.0);
}

TEST(PressioneDellaPenna, OnlyStrokesTheEngineDrawsWithItsPenAreMapped) {
  DrawStroke pen;
  pen.brushId = QStringLiteral("vector.classic");
  EXPECT_TRUE(disegnaConLaPenna(pen));
  DrawStroke senzaId;
  EXPECT_TRUE(disegnaConLaPenna(senzaId));
  DrawStroke gomma = pen;
  gomma.isEraser = true;
  EXPECT_FALSE(disegnaConLaPenna(gomma));
  DrawStroke matita;
  matita.brushId = QStringLiteral("stamp.pencil6b#mio2");
  EXPECT_FALSE(disegnaConLaPenna(matita));
  DrawStroke ago;
  ago.brushId = QStringLiteral("pen.tip.rl7");
  EXPECT_FALSE(disegnaConLaPenna(ago));
  // An imported brush stamps its own tip on the engine.
  DrawStroke importato;
  importato.brushId = QStringLiteral("imported.matita_morbida");
  EXPECT_FALSE(disegnaConLaPenna(importato));
}

}  // namespace
}  // namespace orv::ui
