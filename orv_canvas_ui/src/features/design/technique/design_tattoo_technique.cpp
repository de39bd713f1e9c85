#include "orv_canvas_ui/src/features/design/technique/design_tattoo_technique.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

const QString kEnDash = QStringLiteral("\u2013");
const QString kAbsent = QStringLiteral("\u2014");

// Fixed decimals read back as a number, so stored samples carry exactly what the text
// shows; a non-finite value is stored as 0, since a lesson must stay valid JSON.
double rounded(double x, int decimals) {
  if (!std::isfinite(x)) return 0;
  return QString::number(x, 'f', decimals).toDouble();
}

QString fixed(double x, int decimals) {
  return QString::number(std::isfinite(x) ? x : 0.0, 'f', decimals);
}

QString whole(double x) {
  return fixed(std::round(x) + 0.0, 0);
}

QString pct(double x) {
  return QString::number(_pct(x));
}

const std::array<TechniqueEnvelope, kTattooTechniqueCount>& envelopes() {
  static const std::array<TechniqueEnvelope, kTattooTechniqueCount> table{{
      {{120, 700},
       0.38,
       {0.32, 0.70},
       TechRange{std::nullopt, 0.28},
       {7.5, 9.0},
       TechRange{std::nullopt, 1.1},
       0.22},
      {{380, std::nullopt},
       std::nullopt,
       {0.10, 0.45},
       std::nullopt,
       {4.0, 5.0},
       TechRange{1.15, std::nullopt},
       0.06},
      {{250, std::nullopt},
       std::nullopt,
       {0.20, 0.62},
       TechRange{0.20, std::nullopt},
       {6.0, 8.0},
       std::nullopt,
       0.14},
      {{120, 520}, 0.32, {0.30, 0.60}, TechRange{std::nullopt, 0.22}, {6.0, 8.0}, std::nullopt, 0.20},
      {{120, 620}, 0.40, {0.40, 0.72}, std::nullopt, {7.0, 9.0}, std::nullopt, 0.28},
  }};
  return table;
}

TechMetric speedCvMetric(const TechniqueEnvelope& e, double cv) {
  TechMetric m{QStringLiteral("Costanza velocità"), QStringLiteral("CV ") + pct(cv) + '%', kAbsent};
  if (!e.maxSpeedCv) return m;
  m.target = QStringLiteral("≤") + pct(*e.maxSpeedCv) + '%';
  m.status = (std::isnan(cv) || cv > *e.maxSpeedCv) ? TechStatus::high : TechStatus::inside;
  m.counts = true;
  return m;
}

TechMetric swingMetric(const TechniqueEnvelope& e, double minPressure, double maxPressure) {
  const double swing = std::clamp(maxPressure - minPressure, 0.0, 1.0);
  TechMetric m{QStringLiteral("Escursione press."), pct(swing) + '%', kAbsent};
  if (!e.pressureSwing) return m;
  const TechRange& r = *e.pressureSwing;
  m.target =
      r.min ? QStringLiteral("≥") + pct(*r.min) + '%' : QStringLiteral("≤") + pct(r.max.value_or(0)) + '%';
  m.status = r.status(swing);
  m.counts = true;
  return m;
}

TechMetric spacingMetric(const TechniqueEnvelope& e, double perDot, double meanSpacingPx) {
  TechMetric m{QStringLiteral("Spaziatura/dot"),
               fixed(perDot, 2) + QStringLiteral("× (") + fixed(meanSpacingPx, 1) + QStringLiteral("px)"),
               kAbsent};
  if (!e.spacingPerDot) return m;
  m.target = e.spacingPerDot->label(QStringLiteral("×"));
  m.status = e.spacingPerDot->status(perDot);
  m.counts = true;
  return m;
}

}  // namespace

QString techniqueName(TattooTechnique technique) {
  static const char* names[] = {"linea", "grattato", "wipeShading", "sfumato", "riempimento"};
  return QLatin1String(names[static_cast<int>(technique)]);
}

QString techniqueLabel(TattooTechnique technique) {
  static const char* labels[] = {"Linea", "Grattato", "Wipe shading", "Sfumato", "Riempimento"};
  return QLatin1String(labels[static_cast<int>(technique)]);
}

QString TechRange::_f(double x) {
  return x == std::floor(x) ? fixed(x, 0) : fixed(x, 2);
}

QString TechRange::label(const QString& unit) const {
  if (min && max) return _f(*min) + kEnDash + _f(*max) + unit;
  if (min) return QStringLiteral("≥") + _f(*min) + unit;
  if (max) return QStringLiteral("≤") + _f(*max) + unit;
  return kAbsent;
}

TechStatus TechRange::status(double value) const {
  // A value that is not a number is never taken for one inside the target.
  if (std::isnan(value)) return TechStatus::high;
  if (min && value < *min) return TechStatus::low;
  if (max && value > *max) return TechStatus::high;
  return TechStatus::inside;
}

std::int64_t _pct(double x) {
  const double p = std::round(x * 100);
  if (!std::isfinite(p)) return 0;
  constexpr double kLimit = 1e15;
  return static_cast<std::int64_t>(std::clamp(p, -kLimit, kLimit));
}

const TechniqueEnvelope& techniqueEnvelope(TattooTechnique technique) {
  return envelopes()[static_cast<size_t>(technique)];
}

TechniqueEval evaluateTechnique(TattooTechnique technique, const TechniqueMeasures& m) {
  const TechniqueEnvelope& e = techniqueEnvelope(technique);
  TechniqueEval out;
  out.hasSamples = m.hasSamples;
  out.metrics.push_back(
      {QStringLiteral("Velocità med/max"),
       whole(m.meanSpeed) + QStringLiteral(" / ") + whole(m.maxSpeed) + QStringLiteral(" px/s"),
       e.speed.label(QStringLiteral(" px/s")), e.speed.status(m.meanSpeed), true});
  out.metrics.push_back(speedCvMetric(e, m.speedCv));
  out.metrics.push_back(
      {QStringLiteral("Pressione media"),
       pct(m.meanPressure) + QStringLiteral("% (") + pct(m.minPressure) + kEnDash + pct(m.maxPressure) + ')',
       pct(e.pressure.min.value_or(0)) + kEnDash + pct(e.pressure.max.value_or(1)) + '%',
       e.pressure.status(m.meanPressure), true});
  out.metrics.push_back(swingMetric(e, m.minPressure, m.maxPressure));
  out.metrics.push_back(spacingMetric(e, m.spacingPerDot, m.meanSpacingPx));
  out.metrics.push_back({QStringLiteral("Voltaggio · Hz"),
                         fixed(m.voltage, 1) + QStringLiteral("V · ") + whole(m.hz) + QStringLiteral("Hz"),
                         e.voltage.label(QStringLiteral("V")), e.voltage.status(m.voltage), false});
  out.metrics.push_back({QStringLiteral("Durata tratto"),
                         QString::number(m.durationMs) + QStringLiteral(" ms"), kAbsent, TechStatus::na,
                         false});
  bool anyCounted = false;
  bool allInside = true;
  for (const TechMetric& metric : out.metrics) {
    if (!metric.counts || metric.status == TechStatus::na) continue;
    anyCounted = true;
    allInside = allInside && metric.status == TechStatus::inside;
  }
  out.inEnvelope = m.hasSamples && anyCounted && allInside;
  out.tooLight = m.hasSamples && m.meanPressure < e.minMeanPressure;
  return out;
}

TechniqueRecorder::TechniqueRecorder() = default;
TechniqueRecorder::~TechniqueRecorder() = default;

void TechniqueRecorder::sample(std::int64_t nowUs, std::optional<double> x, std::optional<double> y,
                               double pressure, double spacing, double speed, double tilt) {
  const bool first = !startedAt.has_value();
  if (first) startedAt = nowUs;
  lastAt = nowUs;
  pressureSum += pressure;
  pressureCount += 1;
  pressureMin = std::min(pressureMin, pressure);
  pressureMax = std::max(pressureMax, pressure);
  if (!first) {
    speedSum += speed;
    speedSqSum += speed * speed;
    speedCount += 1;
    speedMax = std::max(speedMax, speed);
    spacingSum += spacing;
    spacingCount += 1;
  }
  if (!recording) return;
  Json entry = Json::object();
  entry["t"] = first ? std::int64_t{0} : (nowUs - *startedAt) / 1000;
  entry["speed"] = rounded(speed, 1);
  entry["pressure"] = rounded(pressure, 3);
  entry["spacing"] = rounded(spacing, 2);
  if (x) entry["x"] = rounded(*x, 1);
  if (y) entry["y"] = rounded(*y, 1);
  entry["tilt"] = rounded(tilt, 3);
  samples.push_back(std::move(entry));
}

void TechniqueRecorder::finishStroke(const std::optional<TechniqueEval>& eval) {
  if (recording && samples.size() >= 2) {
    Json entry = Json::object();
    entry["durationMs"] = durationMs();
    entry["inEnvelope"] = eval ? Json(eval->inEnvelope) : Json(nullptr);
    entry["tooLight"] = eval ? Json(eval->tooLight) : Json(nullptr);
    entry["samples"] = Json(samples);
    strokes.push_back(std::move(entry));
  }
  _resetStroke();
}

void TechniqueRecorder::resetAll() {
  recording = false;
  strokes.clear();
  _resetStroke();
}

void TechniqueRecorder::_resetStroke() {
  samples.clear();
  startedAt.reset();
  lastAt.reset();
  speedSum = speedSqSum = speedMax = 0;
  pressureSum = pressureMax = 0;
  pressureMin = 1;
  spacingSum = 0;
  speedCount = pressureCount = spacingCount = 0;
}

std::int64_t TechniqueRecorder::durationMs() const {
  if (!startedAt || !lastAt) return 0;
  return (*lastAt - *startedAt) / 1000;
}

int TechniqueRecorder::strokeCount() const {
  return static_cast<int>(strokes.size());
}

}  // namespace orv::ui
