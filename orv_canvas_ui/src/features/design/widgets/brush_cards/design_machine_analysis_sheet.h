#pragma once

// The two sheets that report how the artist handled the simulated machine: one stroke's
// grade, scores with their course along the stroke and coaching tips; and the summary of a
// recorded practice session. They lay out what the stroke analysis computed.

#include <QColor>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

#include "orv_design_core/src/model/machine_stroke_analysis.h"

namespace orv {
class Canvas;
}

namespace orv::ui {

// A score as a bar's fraction, 0..1; a score that is not a number is an empty bar.
double simScoreFraction(double score);
// A score as its rounded text, 0..100; one that is not a number reads 0.
QString sheetScoreText(double score);

// The course of one score along the stroke: a polyline over the width, 0 at the bottom.
class DesignMachineMiniChartPainter {
 public:
  DesignMachineMiniChartPainter(std::shared_ptr<const std::vector<double>> samples, QColor color)
      : samples_(std::move(samples)), color_(std::move(color)) {}
  void paint(Canvas& canvas, QSizeF size) const;
  // Only another list of samples repaints.
  bool shouldRepaint(const DesignMachineMiniChartPainter& previous) const {
    return previous.samples_ != samples_;
  }

 private:
  std::shared_ptr<const std::vector<double>> samples_;
  QColor color_;
};

// One score: icon, label, bar (with the chart under it from 4 samples on) and the score.
class DesignMachineMetricRow final : public QWidget {
  Q_OBJECT

 public:
  DesignMachineMetricRow(const QString& label, const QString& icon, double score, const QColor& color,
                         std::vector<double> samples, QWidget* parent = nullptr);
  double fraction() const { return fraction_; }
  bool hasChart() const { return chart_ != nullptr; }
  QString scoreText() const;

 private:
  double fraction_;
  QWidget* chart_ = nullptr;
};

class DesignMachineAnalysisSheet final : public QWidget {
  Q_OBJECT

 public:
  DesignMachineAnalysisSheet(MachineStrokeAnalysis analysis, double blowoutRatio, QWidget* parent = nullptr);

  // The colour of a grade letter; any other text is red.
  static QColor _gradeColor(const QString& grade);
  // The stroke's coaching texts from the string table.
  QStringList _tipLines() const;
  QString grade() const { return grade_; }

 private:
  MachineStrokeAnalysis analysis_;
  double blowoutRatio_;
  QString grade_;
};

}  // namespace orv::ui
