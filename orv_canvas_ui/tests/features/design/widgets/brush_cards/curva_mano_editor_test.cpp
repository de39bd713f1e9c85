#include "orv_canvas_ui/src/features/design/widgets/brush_cards/curva_mano_editor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <optional>

namespace orv::ui {
namespace {

// A 200 x 100 plot that keeps each reported curve, as its callers do.
struct Plot {
  std::optional<CurvaMano> reported;
  CurvaManoEditor editor;
  explicit Plot(CurvaMano start)
      : editor(
            start,
            [this](const CurvaMano& c) {
              reported = c;
              editor.setCurva(c);
            },
            100) {
    editor.resize(200, 100);
  }
  // A curve point as a position in the plot.
  static QPointF at(double x, double y) { return {x * 200, (1 - y) * 100}; }
};

TEST(CurvaManoEditor, TheNearerPointIsGrabbedATieTakesTheFirstAndItJumpsToThePointer) {
  Plot tie(CurvaMano{0.25, 0.25, 0.75, 0.75});
  tie.editor._inizia(Plot::at(0.5, 0.5));
  EXPECT_EQ(tie.editor.presa(), 1);
  ASSERT_TRUE(tie.reported) << "the start already moves the point";
  EXPECT_DOUBLE_EQ(tie.reported->x1, 0.5);
  EXPECT_DOUBLE_EQ(tie.reported->y1, 0.5);
  tie.editor._lascia();
  EXPECT_FALSE(tie.editor.presa());
  tie.reported.reset();
  tie.editor._muovi(Plot::at(0.1, 0.1));
  EXPECT_FALSE(tie.reported) << "nothing is grabbed after the release";

  Plot second(CurvaMano{0.25, 0.25, 0.75, 0.75});
  second.editor._inizia(Plot::at(0.65, 0.8));
  EXPECT_EQ(second.editor.presa(), 2);
}

TEST(CurvaManoEditor, EachPointStaysInsideTheRoomTheOtherLeavesIt) {
  struct Case {
    CurvaMano start;
    QPointF grab;  // in curve space, close to the point to take
    QPointF to;    // where the pointer goes, in curve space (may leave the plot)
    CurvaMano expected;
  } const cases[] = {
      // Point 1 cannot pass 0.05 left of point 2, nor above it.
      {{0.3, 0.2, 0.6, 0.5}, {0.3, 0.2}, {1.5, 1.5}, {0.55, 0.5, 0.6, 0.5}},
      // With point 1 at 0.9, point 2 can only sit at 0.95 across.
      {{0.9, 0.2, 0.95, 0.6}, {0.95, 0.6}, {0.2, 0.7}, {0.9, 0.2, 0.95, 0.7}},
      // Point 2 dragged below point 1 stays level with it.
      {{0.3, 0.4, 0.7, 0.8}, {0.7, 0.8}, {0.8, 0.1}, {0.3, 0.4, 0.8, 0.4}},
      // A pointer off the plot is taken at its edge.
      {{0.3, 0.4, 0.7, 0.8}, {0.3, 0.4}, {-2, -2}, {0.05, 0, 0.7, 0.8}},
  };
  for (const Case& c : cases) {
    Plot plot(c.start);
    plot.editor._inizia(Plot::at(c.grab.x(), c.grab.y()));
    plot.editor._muovi(Plot::at(c.to.x(), c.to.y()));
    ASSERT_TRUE(plot.reported);
    EXPECT_NEAR(plot.reported->x1, c.expected.x1, 1e-12) << c.to.x();
    EXPECT_NEAR(plot.reported->y1, c.expected.y1, 1e-12) << c.to.x();
    EXPECT_NEAR(plot.reported->x2, c.expected.x2, 1e-12) << c.to.x();
    EXPECT_NEAR(plot.reported->y2, c.expected.y2, 1e-12) << c.to.x();
  }
}

TEST(CurvaManoEditor, AMouseDragReportsOnStartAndMoveButNotOnRelease) {
  int reports = 0;
  CurvaManoEditor editor(
      CurvaMano{}, [&reports](const CurvaMano&) { ++reports; }, 100);
  editor.resize(200, 100);
  editor.show();
  QTest::mousePress(&editor, Qt::LeftButton, {}, QPoint(60, 60));
  EXPECT_EQ(reports, 1);
  QMouseEvent move(QEvent::MouseMove, QPointF(80, 40), editor.mapToGlobal(QPointF(80, 40)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&editor, &move);
  EXPECT_EQ(reports, 2);
  QTest::mouseRelease(&editor, Qt::LeftButton, {}, QPoint(80, 40));
  EXPECT_EQ(reports, 2);
  EXPECT_FALSE(editor.presa());
}

}  // namespace
}  // namespace orv::ui
