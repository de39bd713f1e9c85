#pragma once

// Scores a finished practice stroke like a teacher judges a line on skin (steady pressure,
// fluid line, steady hand), gives coaching tips, and sums up a recorded session.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "orv_design_core/src/model/draw_stroke.h"

namespace orv {

struct MachineStrokeAnalysis {
  double pressureScore = 100;
  double fluidityScore = 100;
  double tremorScore = 100;
  double overallScore = 100;
  std::vector<double> pressureSamples;
  std::vector<double> curvatureSamples;
  std::vector<double> deviationSamples;
  double lengthPx = 0;
  int pointCount = 0;

  bool operator==(const MachineStrokeAnalysis&) const = default;
};

struct MachineSessionRecord {
  MachineStrokeAnalysis analysis;
  // Share of the stroke's needle hits that blew out, 0..1.
  double blowoutRatio = 0;
};

// One stroke of the tuning panel's debug list.
struct MachineDebugEntry {
  MachineStrokeAnalysis analysis;
};

MachineStrokeAnalysis analyzeStroke(const DrawStroke& stroke);
// With a bonus on the overall score when the pressure matches the earlier strokes'.
MachineStrokeAnalysis analyzeStrokeWithDebugBaseline(const DrawStroke& stroke,
                                                     const std::vector<MachineStrokeAnalysis>& earlier);

double meanPressure01(const MachineStrokeAnalysis& analysis);
bool pressureMeanInTeachingBand(const MachineStrokeAnalysis& analysis);
double blowoutRatioFromDots(const std::vector<bool>& blowoutFlags);
// String-table keys of the tips for a stroke; at least one.
QStringList machineCoachingTipKeys(const MachineStrokeAnalysis& analysis, double blowoutRatio);
// "S", "A", "B", "C", "D" or "F".
QString gradeForScore(double score);

class MachineSessionSummary {
 public:
  MachineSessionSummary(std::vector<MachineSessionRecord> records, std::int64_t durationUs)
      : records_(std::move(records)), durationUs_(durationUs) {}

  const std::vector<MachineSessionRecord>& records() const { return records_; }
  std::int64_t durationUs() const { return durationUs_; }

  bool isEmpty() const { return records_.empty(); }
  double avgPressureScore() const;
  double avgFluidityScore() const;
  double avgTremorScore() const;
  double avgOverallScore() const;
  double totalLengthPx() const;
  double avgPressure01() const;
  double blowoutFrequency() const;
  double lostImpactsRatio() const;
  QStringList detectedTechniques() const;
  QString sessionGrade() const;

 private:
  static double _avg(const std::vector<double>& values);
  double averageOf(double MachineStrokeAnalysis::*field) const;
  std::vector<MachineSessionRecord> records_;
  std::int64_t durationUs_;
};

}  // namespace orv
