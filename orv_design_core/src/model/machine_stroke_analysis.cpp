#include "orv_design_core/src/model/machine_stroke_analysis.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace orv {
namespace {

// Score of a badness 0 (best) .. 1 (worst): whole numbers from 100 down to 0.
double score(double badness) {
  if (std::isnan(badness)) return 0;
  return std::round((1 - std::clamp(badness, 0.0, 1.0)) * 100);
}

double mean(const std::vector<double>& v) {
  if (v.empty()) return 0;
  double s = 0;
  for (double x : v) s += x;
  return s / v.size();
}

std::vector<double> relativeToLargest(const std::vector<double>& v) {
  const double largest = std::max(v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()), 1e-9);
  std::vector<double> out;
  out.reserve(v.size());
  for (double x : v) out.push_back(std::clamp(x / largest, 0.0, 1.0));
  return out;
}

double distance(QPointF a, QPointF b) {
  return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// Needle hits scatter about the hand's path by fractions of a pixel, and hits fractions of a
// pixel apart would turn that scatter into sharp turns. Turns are measured along the path
// through points at least `step` apart (the stroke's width, never under 4 px); the last point
// always ends it.
constexpr double kShortestTurnArmPx = 4;

std::vector<QPointF> pathThrough(const std::vector<StrokePoint>& points, double step) {
  std::vector<QPointF> path{points.front().position()};
  for (const StrokePoint& p : points)
    if (distance(p.position(), path.back()) >= step) path.push_back(p.position());
  const QPointF last = points.back().position();
  if (path.back() == last) return path;
  if (path.size() > 1)
    path.back() = last;
  else
    path.push_back(last);
  return path;
}

}  // namespace

MachineStrokeAnalysis analyzeStroke(const DrawStroke& stroke) {
  const auto& P = stroke.points;
  const size_t n = P.size();
  MachineStrokeAnalysis a;
  a.pointCount = static_cast<int>(n);
  if (n < 2) {
    if (n == 1) a.pressureSamples = {P[0].pressure()};
    return a;
  }
  std::vector<double> q;
  q.reserve(n);
  for (const StrokePoint& p : P)
    q.push_back(std::isnan(p.pressure()) ? 0.0 : std::clamp(p.pressure(), 0.0, 1.0));
  const double m = mean(q);
  double variance = 0;
  for (double x : q) variance += (x - m) * (x - m);
  variance /= n;
  const double cv = m > 1e-6 ? std::sqrt(variance) / m : 0.0;
  a.pressureScore = score(2.5 * cv);

  for (size_t i = 1; i < n; ++i) a.lengthPx += distance(P[i].position(), P[i - 1].position());
  const double w = std::max(stroke.width * stroke.widthScale, 1.0);
  const std::vector<QPointF> path = pathThrough(P, std::max(w, kShortestTurnArmPx));
  const size_t count = path.size();
  std::vector<double> len(count), dir(count);
  for (size_t i = 1; i < count; ++i) {
    const QPointF d = path[i] - path[i - 1];
    len[i] = std::hypot(d.x(), d.y());
    dir[i] = std::atan2(d.y(), d.x());
  }
  std::vector<double> k;
  for (size_t j = 1; j + 1 < count; ++j) {
    double turn = std::abs(dir[j + 1] - dir[j]);
    if (turn > std::numbers::pi) turn = 2 * std::numbers::pi - turn;
    k.push_back(turn / std::max(len[j] + len[j + 1], 0.5));
  }
  double sumSq = 0;
  for (double x : k) sumSq += x * x;
  const double rms = k.empty() ? 0.0 : std::sqrt(sumSq / k.size());
  a.fluidityScore = score((rms - 0.005) / 0.075);

  std::vector<double> dev(n);
  for (size_t i = 0; i < n; ++i) {
    const size_t lo = i >= 2 ? i - 2 : 0, hi = std::min(n - 1, i + 2);
    QPointF sum(0, 0);
    for (size_t j = lo; j <= hi; ++j) sum += P[j].position();
    const QPointF d = P[i].position() - sum / double(hi - lo + 1);
    dev[i] = std::hypot(d.x(), d.y());
  }
  a.tremorScore = score(mean(dev) / w * 2.4);
  a.overallScore = std::clamp(
      std::round(0.35 * a.pressureScore + 0.35 * a.fluidityScore + 0.3 * a.tremorScore), 0.0, 100.0);
  a.curvatureSamples = relativeToLargest(k);
  a.deviationSamples = relativeToLargest(dev);
  a.pressureSamples = std::move(q);
  return a;
}

MachineStrokeAnalysis analyzeStrokeWithDebugBaseline(const DrawStroke& stroke,
                                                     const std::vector<MachineStrokeAnalysis>& earlier) {
  MachineStrokeAnalysis a = analyzeStroke(stroke);
  if (earlier.empty()) return a;
  std::vector<double> means;
  for (const auto& e : earlier) means.push_back(meanPressure01(e));
  std::sort(means.begin(), means.end());
  const double median = means[means.size() / 2];
  if (std::abs(meanPressure01(a) - median) > 0.085 || a.pressureScore < 56 || a.fluidityScore < 50) return a;
  const double boosted = std::clamp(a.overallScore + 13, 0.0, 94.0);
  if (boosted > a.overallScore + 0.5) a.overallScore = boosted;
  return a;
}

double meanPressure01(const MachineStrokeAnalysis& a) {
  return a.pressureSamples.empty() ? 0.5 : mean(a.pressureSamples);
}

bool pressureMeanInTeachingBand(const MachineStrokeAnalysis& a) {
  const double m = meanPressure01(a);
  return m >= 0.42 && m <= 0.62;
}

double blowoutRatioFromDots(const std::vector<bool>& flags) {
  if (flags.empty()) return 0;
  return double(std::count(flags.begin(), flags.end(), true)) / flags.size();
}

QStringList machineCoachingTipKeys(const MachineStrokeAnalysis& a, double ratio) {
  QStringList keys;
  if (ratio > 0.35) keys << QStringLiteral("design.machine_tip_blowout");
  if (a.pressureScore < 52) keys << QStringLiteral("design.machine_tip_pressure");
  if (a.fluidityScore < 52) keys << QStringLiteral("design.machine_tip_fluidity");
  if (a.tremorScore < 52) keys << QStringLiteral("design.machine_tip_tremor");
  if (!pressureMeanInTeachingBand(a) && a.pressureScore >= 45)
    keys << QStringLiteral("design.machine_tip_depth_band");
  if (a.overallScore >= 82 && keys.size() <= 1) keys << QStringLiteral("design.machine_tip_excellent");
  if (keys.isEmpty()) keys << QStringLiteral("design.machine_tip_default");
  return keys;
}

QString gradeForScore(double s) {
  // A score that is not a number or is infinite counts as 0.
  if (!std::isfinite(s)) s = 0;
  if (s >= 90) return QStringLiteral("S");
  if (s >= 78) return QStringLiteral("A");
  if (s >= 64) return QStringLiteral("B");
  if (s >= 50) return QStringLiteral("C");
  if (s >= 36) return QStringLiteral("D");
  return QStringLiteral("F");
}

double MachineSessionSummary::_avg(const std::vector<double>& values) {
  return mean(values);
}

double MachineSessionSummary::averageOf(double MachineStrokeAnalysis::*field) const {
  std::vector<double> v;
  for (const auto& r : records_) v.push_back(r.analysis.*field);
  return _avg(v);
}

double MachineSessionSummary::avgPressureScore() const {
  return averageOf(&MachineStrokeAnalysis::pressureScore);
}
double MachineSessionSummary::avgFluidityScore() const {
  return averageOf(&MachineStrokeAnalysis::fluidityScore);
}
double MachineSessionSummary::avgTremorScore() const {
  return averageOf(&MachineStrokeAnalysis::tremorScore);
}
double MachineSessionSummary::avgOverallScore() const {
  return averageOf(&MachineStrokeAnalysis::overallScore);
}

double MachineSessionSummary::totalLengthPx() const {
  double total = 0;
  for (const auto& r : records_) total += r.analysis.lengthPx;
  return total;
}

double MachineSessionSummary::avgPressure01() const {
  std::vector<double> all;
  for (const auto& r : records_)
    all.insert(all.end(), r.analysis.pressureSamples.begin(), r.analysis.pressureSamples.end());
  return _avg(all);
}

double MachineSessionSummary::blowoutFrequency() const {
  if (records_.empty()) return 0;
  return double(std::count_if(records_.begin(), records_.end(),
                              [](const auto& r) { return r.blowoutRatio > 0.1; })) /
         records_.size();
}

double MachineSessionSummary::lostImpactsRatio() const {
  size_t total = 0, light = 0;
  for (const auto& r : records_)
    for (double p : r.analysis.pressureSamples) {
      ++total;
      light += p < 0.15;
    }
  return total == 0 ? 0.0 : double(light) / total;
}

QStringList MachineSessionSummary::detectedTechniques() const {
  if (records_.empty()) return {};
  const double n = records_.size();
  const double meanLength = totalLengthPx() / n;
  QStringList out;
  if (meanLength > 130 && avgFluidityScore() >= 60) out << QStringLiteral("Linea");
  if (n >= 3 && meanLength < 220 && avgPressureScore() < 72) out << QStringLiteral("Sfumatura wipe");
  if (n >= 5 && avgPressureScore() >= 58) out << QStringLiteral("Campitura");
  if (out.isEmpty()) out << QStringLiteral("Libero");
  return out;
}

QString MachineSessionSummary::sessionGrade() const {
  return gradeForScore(avgOverallScore());
}

}  // namespace orv
