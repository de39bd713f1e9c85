#include "orv_canvas_ui/src/features/design/technique/design_tattoo_technique.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

using Opt = std::optional<double>;
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
constexpr double kEps = 1e-9;

Opt bound(double x) {
  return std::isnan(x) ? Opt{} : Opt{x};
}

// The coached targets, written out again from the artists' table.
struct Row {
  TattooTechnique technique;
  double speedMin, speedMax, maxCv, pressureMin, pressureMax, swingMin, swingMax, voltMin, voltMax, dotMin,
      dotMax, minMean;
};
const Row kRows[] = {
    {TattooTechnique::linea, 120, 700, 0.38, 0.32, 0.70, kNone, 0.28, 7.5, 9.0, kNone, 1.1, 0.22},
    {TattooTechnique::grattato, 380, kNone, kNone, 0.10, 0.45, kNone, kNone, 4.0, 5.0, 1.15, kNone, 0.06},
    {TattooTechnique::wipeShading, 250, kNone, kNone, 0.20, 0.62, 0.20, kNone, 6.0, 8.0, kNone, kNone, 0.14},
    {TattooTechnique::sfumato, 120, 520, 0.32, 0.30, 0.60, kNone, 0.22, 6.0, 8.0, kNone, kNone, 0.20},
    {TattooTechnique::riempimento, 120, 620, 0.40, 0.40, 0.72, kNone, kNone, 7.0, 9.0, kNone, kNone, 0.28},
};

enum Line { kSpeed, kCv, kPressure, kSwing, kSpacing, kVoltage, kDuration };

// A value well inside a range (its middle, or past its one bound).
double inside(double lo, double hi) {
  if (!std::isnan(lo) && !std::isnan(hi)) return (lo + hi) / 2;
  if (!std::isnan(lo)) return lo + 0.5;
  if (!std::isnan(hi)) return hi / 2;
  return 0.1;
}

TechniqueMeasures insideOf(const Row& r) {
  TechniqueMeasures m;
  m.durationMs = 420;
  m.hasSamples = true;
  m.meanSpeed = inside(r.speedMin, r.speedMax);
  m.maxSpeed = m.meanSpeed + 10;
  m.speedCv = std::isnan(r.maxCv) ? 5.0 : r.maxCv / 2;
  m.meanPressure = inside(r.pressureMin, r.pressureMax);
  m.minPressure = 0.3;
  m.maxPressure = 0.3 + std::min(0.7, inside(r.swingMin, r.swingMax));
  m.spacingPerDot = inside(r.dotMin, r.dotMax);
  m.meanSpacingPx = 3;
  m.voltage = inside(r.voltMin, r.voltMax);
  m.hz = 100;
  return m;
}

struct Probe {
  Line line;
  double value;
  TechStatus status;
};

// The one measured quantity a line reads, set to value.
TechniqueMeasures with(TechniqueMeasures m, Line line, double value) {
  switch (line) {
    case kSpeed:
      m.meanSpeed = value;
      break;
    case kCv:
      m.speedCv = value;
      break;
    case kPressure:
      m.meanPressure = value;
      break;
    case kSwing:
      m.minPressure = 0.1;
      m.maxPressure = 0.1 + value;
      break;
    case kSpacing:
      m.spacingPerDot = value;
      break;
    case kVoltage:
      m.voltage = value;
      break;
    case kDuration:
      break;
  }
  return m;
}

std::vector<Probe> probesOf(const Row& r) {
  std::vector<Probe> out;
  const auto add = [&out](Line line, double lo, double hi) {
    if (!std::isnan(lo)) {
      out.push_back({line, lo, TechStatus::inside});
      out.push_back({line, lo - 0.001, TechStatus::low});
    }
    if (!std::isnan(hi)) {
      out.push_back({line, hi, TechStatus::inside});
      out.push_back({line, hi + 0.001, TechStatus::high});
    }
  };
  add(kSpeed, r.speedMin, r.speedMax);
  add(kCv, kNone, r.maxCv);
  add(kPressure, r.pressureMin, r.pressureMax);
  add(kSwing, r.swingMin, r.swingMax);
  add(kSpacing, r.dotMin, r.dotMax);
  add(kVoltage, r.voltMin, r.voltMax);
  return out;
}

TEST(TechniqueEvaluation, EveryEnvelopeBoundIsInclusiveAndOnlyVoltageNeverCounts) {
  for (const Row& r : kRows) {
    const QString name = techniqueName(r.technique);
    const TechniqueEval base = evaluateTechnique(r.technique, insideOf(r));
    ASSERT_EQ(base.metrics.size(), 7u);
    EXPECT_TRUE(base.inEnvelope) << name.toStdString();
    EXPECT_FALSE(base.tooLight);
    for (const Probe& p : probesOf(r)) {
      const TechniqueEval e = evaluateTechnique(r.technique, with(insideOf(r), p.line, p.value));
      const TechMetric& m = e.metrics[p.line];
      EXPECT_EQ(m.status, p.status) << name.toStdString() << " " << m.label.toStdString() << " " << p.value;
      EXPECT_EQ(m.counts, p.line != kVoltage);
      EXPECT_EQ(e.inEnvelope, p.status == TechStatus::inside || p.line == kVoltage)
          << name.toStdString() << " " << m.label.toStdString() << " " << p.value;
    }
    // Lines of a technique without that bound take no part.
    const std::pair<Line, bool> optional[] = {{kCv, !std::isnan(r.maxCv)},
                                              {kSwing, !std::isnan(r.swingMin) || !std::isnan(r.swingMax)},
                                              {kSpacing, !std::isnan(r.dotMin) || !std::isnan(r.dotMax)}};
    for (auto [line, bounded] : optional) {
      EXPECT_EQ(base.metrics[line].counts, bounded) << name.toStdString() << " line " << line;
      EXPECT_EQ(base.metrics[line].status == TechStatus::na, !bounded);
      if (!bounded) {
        EXPECT_EQ(base.metrics[line].target, QStringLiteral("—"));
      }
    }
    EXPECT_EQ(base.metrics[kDuration].status, TechStatus::na);
    EXPECT_FALSE(base.metrics[kDuration].counts);
    // Too light is a strict bound on the mean pressure.
    EXPECT_FALSE(evaluateTechnique(r.technique, with(insideOf(r), kPressure, r.minMean)).tooLight);
    EXPECT_TRUE(evaluateTechnique(r.technique, with(insideOf(r), kPressure, r.minMean - kEps)).tooLight);
    const TechniqueEnvelope& env = techniqueEnvelope(r.technique);
    EXPECT_EQ(env.speed.min, bound(r.speedMin));
    EXPECT_EQ(env.speed.max, bound(r.speedMax));
    EXPECT_DOUBLE_EQ(env.minMeanPressure, r.minMean);
  }
}

TEST(TechniqueEvaluation, LineaTextsAsTheHudShowsThem) {
  TechniqueMeasures m;
  m.durationMs = 812;
  m.hasSamples = true;
  m.meanSpeed = 300.4;
  m.maxSpeed = 512.5;
  m.speedCv = 0.125;
  m.meanPressure = 0.456;
  m.minPressure = 0.2;
  m.maxPressure = 0.61;
  m.spacingPerDot = 1.1;
  m.meanSpacingPx = 2.26;
  m.voltage = 8;
  m.hz = 99.5;
  const TechniqueEval e = evaluateTechnique(TattooTechnique::linea, m);
  const std::vector<std::array<const char*, 3>> expected = {
      {"Velocità med/max", "300 / 513 px/s", "120–700 px/s"},
      {"Costanza velocità", "CV 13%", "≤38%"},
      {"Pressione media", "46% (20–61)", "32–70%"},
      {"Escursione press.", "41%", "≤28%"},
      {"Spaziatura/dot", "1.10× (2.3px)", "≤1.10×"},
      {"Voltaggio · Hz", "8.0V · 100Hz", "7.50–9V"},
      {"Durata tratto", "812 ms", "—"},
  };
  ASSERT_EQ(e.metrics.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(e.metrics[i].label, QString::fromUtf8(expected[i][0]));
    EXPECT_EQ(e.metrics[i].value, QString::fromUtf8(expected[i][1])) << i;
    EXPECT_EQ(e.metrics[i].target, QString::fromUtf8(expected[i][2])) << i;
  }
  EXPECT_EQ(e.metrics[kSwing].status, TechStatus::high);
  EXPECT_EQ(e.metrics[kSpacing].status, TechStatus::inside);
  EXPECT_FALSE(e.inEnvelope);
  // Wipe shading's swing has a minimum; its target says so.
  EXPECT_EQ(evaluateTechnique(TattooTechnique::wipeShading, m).metrics[kSwing].target,
            QStringLiteral("≥20%"));
  EXPECT_EQ(evaluateTechnique(TattooTechnique::grattato, m).metrics[kSpeed].target,
            QStringLiteral("≥380 px/s"));
}

TEST(TechniqueEvaluation, WithoutSamplesNoVerdictAndANotANumberIsNeverInside) {
  TechniqueMeasures none;
  const TechniqueEval empty = evaluateTechnique(TattooTechnique::linea, none);
  EXPECT_FALSE(empty.hasSamples);
  EXPECT_FALSE(empty.inEnvelope);
  EXPECT_FALSE(empty.tooLight);
  EXPECT_EQ(empty.metrics[kPressure].value, QStringLiteral("0% (0–0)"));

  TechniqueMeasures m = insideOf(kRows[0]);
  m.speedCv = std::nan("");
  EXPECT_EQ(evaluateTechnique(TattooTechnique::linea, m).metrics[kCv].status, TechStatus::high);
  EXPECT_EQ(evaluateTechnique(TattooTechnique::linea, m).metrics[kCv].value, QStringLiteral("CV 0%"));
  m = insideOf(kRows[0]);
  m.meanSpeed = std::nan("");
  EXPECT_FALSE(evaluateTechnique(TattooTechnique::linea, m).inEnvelope);
}

TEST(TechniqueEvaluation, BoundTexts) {
  EXPECT_EQ(TechRange::_f(9), QStringLiteral("9"));
  EXPECT_EQ(TechRange::_f(7.5), QStringLiteral("7.50"));
  EXPECT_EQ(TechRange{}.label(QStringLiteral("V")), QStringLiteral("—"));
  EXPECT_EQ(_pct(0.125), 13);
  EXPECT_EQ(_pct(-0.125), -13);
  EXPECT_EQ(_pct(std::nan("")), 0);
  EXPECT_EQ(techniqueLabel(TattooTechnique::wipeShading), QStringLiteral("Wipe shading"));
  EXPECT_EQ(techniqueName(TattooTechnique::wipeShading), QStringLiteral("wipeShading"));
}

TEST(TechniqueRecorder, FirstSampleCountsPressureOnlyAndRecordedStrokesNeedTwoSamples) {
  TechniqueRecorder r;
  r.sample(1'000'000, 1, 2, 0.4, 3, 500, 0.1);
  EXPECT_EQ(r.pressureCount, 1);
  EXPECT_EQ(r.speedCount, 0);
  EXPECT_EQ(r.spacingCount, 0);
  EXPECT_DOUBLE_EQ(r.speedMax, 0);
  EXPECT_TRUE(r.samples.empty());  // not recording
  r.finishStroke(std::nullopt);
  EXPECT_FALSE(r.startedAt);
  EXPECT_DOUBLE_EQ(r.pressureMin, 1);

  r.recording = true;
  r.sample(2'000'000, 1, 2, 0.4, 3, 500, 0.1);
  r.finishStroke(std::nullopt);
  EXPECT_TRUE(r.strokes.empty());
  r.sample(3'000'000, 10.04, std::nullopt, 0.41234, 3, 120, 0.5);
  r.sample(3'012'999, std::nullopt, 5.26, 0.3, 2.346, 333.333, 0.12345);
  EXPECT_EQ(r.durationMs(), 12);
  TechniqueEval eval;
  eval.inEnvelope = true;
  r.finishStroke(eval);
  ASSERT_EQ(r.strokes.size(), 1u);
  EXPECT_EQ(r.strokes[0].dump(),
            R"({"durationMs":12,"inEnvelope":true,"tooLight":false,"samples":[)"
            R"({"t":0,"speed":120.0,"pressure":0.412,"spacing":3.0,"x":10.0,"tilt":0.5},)"
            R"({"t":12,"speed":333.3,"pressure":0.3,"spacing":2.35,"y":5.3,"tilt":0.123}]})");
  r.sample(4'000'000, 0, 0, 0.5, 1, 1, 0);
  r.sample(4'001'000, 0, 0, 0.5, 1, 1, 0);
  r.finishStroke(std::nullopt);
  EXPECT_TRUE(r.strokes[1]["inEnvelope"].is_null());
  r.resetAll();
  EXPECT_FALSE(r.recording);
  EXPECT_TRUE(r.strokes.empty());
}

}  // namespace
}  // namespace orv::ui
