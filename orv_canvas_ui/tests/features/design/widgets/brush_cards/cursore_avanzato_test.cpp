#include "orv_canvas_ui/src/features/design/widgets/brush_cards/cursore_avanzato.h"

#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <vector>

#include "orv_canvas_ui/src/features/design/widgets/brush_cards/curva_mano_editor.h"

namespace orv::ui {
namespace {

TEST(CursoreAvanzatoTest, AValueOutsideTheRangeSitsAtItsEndAndReadsTheEndsPercentage) {
  CursoreAvanzato slider(QStringLiteral("Quanta"), 1, 0, 0.95, [](double) {});
  EXPECT_DOUBLE_EQ(slider.cursore()->posizione(), 1);
  EXPECT_EQ(slider.testoValore(), QStringLiteral("95%"));
  CursoreAvanzato none(
      QStringLiteral("x"), 0.5, 0, 1, [](double) {}, [](double) { return std::optional<QString>(); });
  EXPECT_EQ(none.testoValore(), QStringLiteral("50%")) << "a function that gives no text falls back";
  CursoreAvanzato degrees(
      QStringLiteral("x"), 0.5, 0, 1, [](double) {},
      [](double v) { return std::optional(QString::number(std::lround(v * 180)) + QStringLiteral("°")); },
      QStringLiteral("avanzate-rotazione"));
  EXPECT_EQ(degrees.testoValore(), QStringLiteral("90°"));
  EXPECT_EQ(degrees.objectName(), QStringLiteral("avanzate-rotazione"));
}

TEST(CursoreAvanzatoTest, APressAndEveryMoveReportTheValueUnderThePointerClampedToTheRange) {
  std::vector<double> moves;
  CursoreContinuo slider(
      0, 2, 0, [&](double v) { moves.push_back(v); }, {2, 6}, 28);
  slider.resize(216, 28);  // 200 of travel between the 8-pixel ends
  QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(108, 14));
  QTest::mouseMove(&slider, QPoint(400, 14));
  QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(400, 14));
  QTest::mouseMove(&slider, QPoint(8, 14));
  ASSERT_EQ(moves.size(), 2u) << "a move after the release reports nothing";
  EXPECT_DOUBLE_EQ(moves[0], 1);
  EXPECT_DOUBLE_EQ(moves[1], 2);
}

TEST(CursoreAvanzatoTest, ADragOnTheCurveInsideAScrollAreaMovesThePointNotTheScroll) {
  QScrollArea scroll;
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  int reports = 0;
  auto* editor = new CurvaManoEditor(
      CurvaMano{}, [&](const CurvaMano&) { ++reports; }, 150);
  column->addWidget(editor);
  column->addSpacing(800);
  scroll.setWidget(content);
  scroll.setWidgetResizable(true);
  scroll.resize(240, 300);
  scroll.show();
  QTest::mousePress(editor, Qt::LeftButton, {}, QPoint(40, 100));
  QTest::mouseMove(editor, QPoint(60, 20));
  QTest::mouseRelease(editor, Qt::LeftButton, {}, QPoint(60, 20));
  EXPECT_EQ(reports, 2);
  EXPECT_EQ(scroll.verticalScrollBar()->value(), 0);
}

}  // namespace
}  // namespace orv::ui
