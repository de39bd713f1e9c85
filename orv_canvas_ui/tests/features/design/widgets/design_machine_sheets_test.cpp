#include "orv_canvas_ui/src/features/design/widgets/brush_cards/design_machine_analysis_sheet.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <cmath>
#include <limits>

#include "orv_canvas_ui/src/features/design/widgets/brush_cards/design_session_summary_sheet.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/machine_sheet_kit.h"
#include "orv_design_core/src/surface/canvas_picture.h"

namespace orv::ui {
namespace {

QString sheetText(const QWidget* root, const char* name) {
  const auto* label = root->findChild<QLabel*>(QString::fromLatin1(name));
  return label ? label->text() : QStringLiteral("<none>");
}

QColor sheetColour(const QWidget* root, const char* name) {
  const auto* label = root->findChild<QLabel*>(QString::fromLatin1(name));
  return label ? label->palette().color(QPalette::WindowText) : QColor();
}

MachineStrokeAnalysis scored(double overall) {
  MachineStrokeAnalysis a;
  a.overallScore = overall;
  a.pointCount = 40;
  a.lengthPx = 123.6;
  return a;
}

TEST(MachineAnalysisSheet, GradesAtTheLimitsInTheirColours) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double overall;
    const char* grade;
    QRgb colour;
  } const cases[] = {{90, "S", 0xFFFFD700},    {89.99, "A", 0xFF64E89E}, {78, "A", 0xFF64E89E},
                     {64, "B", 0xFF56C8E8},    {50, "C", 0xFFFFB347},    {36, "D", 0xFFFF8A65},
                     {35.99, "F", 0xFFEF5350}, {nan, "F", 0xFFEF5350}};
  for (const Case& c : cases) {
    DesignMachineAnalysisSheet sheet(scored(c.overall), 0);
    EXPECT_EQ(sheet.grade(), QString::fromLatin1(c.grade)) << c.overall;
    EXPECT_EQ(sheetColour(&sheet, "machine-grade-letter"), QColor::fromRgba(c.colour)) << c.overall;
    EXPECT_EQ(DesignMachineAnalysisSheet::_gradeColor(QString::fromLatin1(c.grade)),
              QColor::fromRgba(c.colour));
  }
  EXPECT_EQ(DesignMachineAnalysisSheet::_gradeColor(QStringLiteral("s")), QColor::fromRgba(0xFFEF5350));
  EXPECT_EQ(DesignMachineAnalysisSheet::_gradeColor(QStringLiteral("SS")), QColor::fromRgba(0xFFEF5350));
}

TEST(MachineAnalysisSheet, FiguresScoresAndANotANumberScoreAsAnEmptyBar) {
  MachineStrokeAnalysis a = scored(std::numeric_limits<double>::quiet_NaN());
  a.pressureScore = std::numeric_limits<double>::quiet_NaN();
  a.fluidityScore = 120;
  a.tremorScore = 41.6;
  a.pressureSamples = {0.1, 0.5, 0.9, 0.4};
  a.curvatureSamples = {0.2, 0.2, 0.2};
  DesignMachineAnalysisSheet sheet(a, 0);
  EXPECT_EQ(sheetText(&sheet, "machine-analysis-figures"), QStringLiteral("40 punti · 124 px lunghezza"));
  EXPECT_EQ(sheetText(&sheet, "machine-analysis-total"), QStringLiteral("0/100"));
  EXPECT_EQ(sheet.grade(), QStringLiteral("F"));
  const auto* pressure = sheet.findChild<DesignMachineMetricRow*>(QStringLiteral("machine-metric-pressure"));
  const auto* fluidity = sheet.findChild<DesignMachineMetricRow*>(QStringLiteral("machine-metric-fluidity"));
  const auto* stability =
      sheet.findChild<DesignMachineMetricRow*>(QStringLiteral("machine-metric-stability"));
  ASSERT_TRUE(pressure && fluidity && stability);
  EXPECT_DOUBLE_EQ(pressure->fraction(), 0);
  EXPECT_EQ(pressure->scoreText(), QStringLiteral("0"));
  EXPECT_DOUBLE_EQ(fluidity->fraction(), 1);
  EXPECT_EQ(stability->scoreText(), QStringLiteral("42"));
  // A chart from four samples on.
  EXPECT_TRUE(pressure->hasChart());
  EXPECT_FALSE(fluidity->hasChart());
  EXPECT_FALSE(stability->hasChart());
  EXPECT_FALSE(sheet._tipLines().isEmpty());
}

TEST(MachineAnalysisSheet, AStrokeTooShortToAnalyseGradesSWithoutCharts) {
  MachineStrokeAnalysis a;
  a.pointCount = 1;
  DesignMachineAnalysisSheet sheet(a, 0);
  EXPECT_EQ(sheet.grade(), QStringLiteral("S"));
  for (const DesignMachineMetricRow* row : sheet.findChildren<DesignMachineMetricRow*>())
    EXPECT_FALSE(row->hasChart());
}

TEST(MachineAnalysisSheet, TheMiniChartIsOnePolylineFromTwoSamples) {
  const QColor blue = QColor::fromRgba(0xFF2196F3);
  RecordingCanvas none;
  DesignMachineMiniChartPainter(std::make_shared<const std::vector<double>>(std::vector<double>{0.5}), blue)
      .paint(none, QSizeF(90, 22));
  EXPECT_TRUE(none.commands().empty());
  RecordingCanvas four;
  DesignMachineMiniChartPainter(
      std::make_shared<const std::vector<double>>(std::vector<double>{0, 1, 1.5, -2}), blue)
      .paint(four, QSizeF(90, 22));
  ASSERT_EQ(four.commands().size(), 1u);
  const CanvasOp& line = four.commands()[0];
  EXPECT_EQ(line.kind, CanvasOp::Kind::drawPath);
  ASSERT_EQ(line.path.elementCount(), 4);
  EXPECT_TRUE(line.path.elementAt(0).isMoveTo());
  const QPointF expected[] = {{0, 22}, {30, 0}, {60, 0}, {90, 22}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(QPointF(line.path.elementAt(i)), expected[i]) << i;
  EXPECT_EQ(line.paint.strokeWidth, 1.5);
  EXPECT_EQ(line.paint.strokeCap, Qt::RoundCap);
  EXPECT_EQ(line.paint.strokeJoin, Qt::RoundJoin);
  EXPECT_EQ(line.paint.color >> 24, std::lround(0.65 * 255));
  // Only another list repaints.
  const auto list = std::make_shared<const std::vector<double>>(std::vector<double>{0, 1});
  const auto same = std::make_shared<const std::vector<double>>(std::vector<double>{0, 1});
  EXPECT_FALSE(
      DesignMachineMiniChartPainter(list, blue).shouldRepaint(DesignMachineMiniChartPainter(list, blue)));
  EXPECT_TRUE(
      DesignMachineMiniChartPainter(list, blue).shouldRepaint(DesignMachineMiniChartPainter(same, blue)));
}

TEST(SessionSummarySheet, DurationDistanceAndDiagnosticsRead) {
  EXPECT_EQ(DesignSessionSummarySheet::_fmt(59'900'000), QStringLiteral("59s"));
  EXPECT_EQ(DesignSessionSummarySheet::_fmt(61'000'000), QStringLiteral("1m 1s"));
  EXPECT_EQ(DesignSessionSummarySheet::_fmt(0), QStringLiteral("0s"));
  EXPECT_EQ(sessionDistanceText(378), QStringLiteral("≈ 10.0 cm"));
  EXPECT_EQ(sessionDiagnosticText(0, "%"), QStringLiteral("Nessuno"));
  EXPECT_EQ(sessionDiagnosticText(0.004, "%"), QStringLiteral("Nessuno"));
  EXPECT_EQ(sessionDiagnosticText(0.25, " % dei tratti"), QStringLiteral("25 % dei tratti"));
  struct Case {
    double ratio;
    int green, orange;
    QRgb colour;
  } const cases[] = {{0.10, 10, 20, 0xFF64E89E},
                     {0.11, 10, 20, 0xFFFFB347},
                     {0.21, 10, 20, 0xFFEF5350},
                     {0.30, 10, 30, 0xFFFFB347},
                     {0.31, 10, 30, 0xFFEF5350}};
  for (const Case& c : cases)
    EXPECT_EQ(sessionDiagnosticColor(c.ratio, c.green, c.orange), QColor::fromRgba(c.colour)) << c.ratio;
  EXPECT_EQ(sessionPressureColor(0.29), QColor::fromRgba(0xFFEF5350));
  EXPECT_EQ(sessionPressureColor(0.30), QColor::fromRgba(0xFF64E89E));
  EXPECT_EQ(sessionPressureColor(0.80), QColor::fromRgba(0xFF64E89E));
  EXPECT_EQ(sessionPressureColor(0.81), QColor::fromRgba(0xFFFFB347));
}

TEST(SessionSummarySheet, ASessionWithoutLossesOrBlowoutsReadsNessunoInGreen) {
  MachineStrokeAnalysis a = scored(80);
  a.lengthPx = 378;
  a.pressureSamples = {0.5, 0.5, 0.5, 0.5};
  const MachineSessionSummary summary({{a, 0}}, 61'000'000);
  DesignSessionSummarySheet sheet(summary);
  EXPECT_EQ(sheetText(&sheet, "session-strokes"), QStringLiteral("1"));
  EXPECT_EQ(sheetText(&sheet, "session-duration"), QStringLiteral("1m 1s"));
  EXPECT_EQ(sheetText(&sheet, "session-distance"), QStringLiteral("≈ 10.0 cm"));
  EXPECT_EQ(sheetText(&sheet, "session-blowout"), QStringLiteral("Nessuno"));
  EXPECT_EQ(sheetColour(&sheet, "session-blowout"), QColor::fromRgba(0xFF64E89E));
  // No sample under the light-hit limit: no lost hits.
  EXPECT_EQ(sheetText(&sheet, "session-lost"), QStringLiteral("Nessuno"));
  EXPECT_EQ(sheetColour(&sheet, "session-lost"), QColor::fromRgba(0xFF64E89E));
  EXPECT_EQ(sheetText(&sheet, "session-pressure"), QStringLiteral("50%"));
  EXPECT_EQ(sheetColour(&sheet, "session-pressure"), QColor::fromRgba(0xFF64E89E));
  EXPECT_EQ(sheetColour(&sheet, "machine-grade-letter"),
            DesignMachineAnalysisSheet::_gradeColor(summary.sessionGrade()));
}

}  // namespace
}  // namespace orv::ui
