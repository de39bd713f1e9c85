#pragma once

// The summary of a recorded practice session with the simulated machine: grade, counts,
// duration, distance, average pressure and scores, missed hits and blowouts, and the
// techniques recognised.

#include <QColor>
#include <QString>
#include <QWidget>
#include <cstdint>

#include "orv_design_core/src/model/machine_stroke_analysis.h"

namespace orv::ui {

class DesignSessionSummarySheet final : public QWidget {
  Q_OBJECT

 public:
  explicit DesignSessionSummarySheet(MachineSessionSummary summary, QWidget* parent = nullptr);

  // "59s", or "1m 1s" from a minute on.
  static QString _fmt(std::int64_t durationUs);

 private:
  QWidget* _card(const QString& title, QWidget* content);
  QWidget* _row(const QString& label, const QString& value,
                const QColor& valueColor = QColor(0xCC, 0xCC, 0xDD), const QString& key = {});
  QWidget* _scoreRow(const QString& label, double score, const QColor& color);
  MachineSessionSummary summary_;
};

// Texts of the summary's rows, as they read.
QString sessionDistanceText(double totalLengthPx);
// A percentage of a 0..1 ratio: "Nessuno" at 0, else the rounded percent and the suffix.
QString sessionDiagnosticText(double ratio, const QString& suffix);
// Green, orange or red for a rounded percentage by the two limits given.
QColor sessionDiagnosticColor(double ratio, int greenUpTo, int orangeUpTo);
QColor sessionPressureColor(double averagePressure01);

}  // namespace orv::ui
