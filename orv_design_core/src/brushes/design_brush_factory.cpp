#include "orv_design_core/src/brushes/design_brush_factory.h"

#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "orv_design_core/src/brushes/brush_registry.h"
#include "orv_design_core/src/brushes/needle_tip_raster.h"
#include "orv_design_core/src/brushes/pennello_sfumino.h"
#include "orv_design_core/src/brushes/stamp_brush_grain.h"
#include "orv_design_core/src/deterministic_random.h"

namespace orv {
namespace {

QColor white(double alpha) {
  return QColor::fromRgbF(1, 1, 1, static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
}

QImage blankTip(int side) {
  QImage img(side, side, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  return img;
}

// Fills a square of the given side centred on c with a radial gradient of white.
void radialSquare(QPainter& p, QPointF c, double side, double radius,
                  std::initializer_list<std::pair<double, double>> stops) {
  QRadialGradient g(c, radius);
  for (auto [stop, alpha] : stops) g.setColorAt(stop, white(alpha));
  p.fillRect(QRectF(c.x() - side / 2, c.y() - side / 2, side, side), g);
}

struct ClassicBrush {
  const char* id;
  const char* name;
  double spacing, scatter, sizeJitter, angleJitter, flow, taperIn, taperOut, pressureToSize,
      pressureToOpacity, tiltToAngle;
  bool grainEnabled;
  double grainScale, grainDepth, grainBrightness, grainContrast;
};

constexpr std::array<ClassicBrush, 8> kClassic = {{
    {"vector.classic", "Vector", 0.02, 0, 0, 0, 1, 0, 0, 1, 0, 0, false, 1, 0.35, 0.5, 0.5},
    {"stamp.inker", "Inker", 0.06, 0, 0, 0, 1, 0.08, 0.12, 0.9, 0.15, 0, true, 1.2, 0.12, 0.52, 0.45},
    {"stamp.airbrush", "Airbrush", 0.04, 0, 0.08, 0, 0.22, 0, 0, 0.6, 0.7, 0, false, 1, 0.35, 0.5, 0.5},
    {"stamp.dryink", "Dry Ink", 0.08, 0.12, 0.22, 0.35, 0.75, 0, 0, 0.85, 0.5, 0, true, 1.05, 0.42, 0.48,
     0.62},
    {"stamp.pencil6b", "Pencil 6B", 0.05, 0.06, 0.1, 0.9, 0.6, 0, 0, 0.8, 0.7, 0.8, true, 0.9, 0.38, 0.52,
     0.55},
    {"stamp.wetbrush", "Wet Brush", 0.09, 0, 0.06, 0, 0.5, 0, 0, 1.05, 0.35, 0.4, false, 1, 0.35, 0.5, 0.5},
    {"stamp.charcoal", "Charcoal", 0.058, 0.12, 0.18, 0.62, 0.64, 0, 0, 0.88, 0.62, 0.5, true, 0.86, 0.68,
     0.4, 0.82},
    {"stamp.watercolor", "Watercolor", 0.095, 0.055, 0.08, 0, 0.16, 0, 0, 0.92, 0.5, 0.35, true, 0.78, 0.46,
     0.48, 0.6},
}};

QImage classicTip(int index) {
  switch (index) {
    case 0:
      return {};
    case 1:
      return DesignBrushFactory::_makeSolidCircleTip();
    case 2:
      return DesignBrushFactory::_makeSoftCircleTip(96, 0.2);
    case 3:
      return DesignBrushFactory::_makeGrainTip(64, 0.55);
    case 4:
      return DesignBrushFactory::_makeGrainTip(56, 0.75);
    case 5:
      return DesignBrushFactory::_makeSoftCircleTip(112, 0.5);
    case 6:
      return DesignBrushFactory::_makeCharcoalTip();
    default:
      return DesignBrushFactory::_makeSoftCircleTip(108, 0.36);
  }
}

// The settings every factory brush shares unless its table says otherwise.
StampBrushPtr baseBrush(const QString& id, const QString& name, std::optional<QImage> tip) {
  auto b = std::make_shared<StampBrush>();
  b->id = id;
  b->name = name;
  b->tipImage = std::move(tip);
  b->hardness = 0.8;
  b->streamline = 0.35;
  b->correzioneModo = 0;
  b->completaLinea = true;
  b->lisciaSpessore = false;
  b->blendMode = CanvasBlendMode::srcOver;
  b->grainRotationRad = 0;
  b->grainAssetId = std::nullopt;
  return b;
}

// Machine brushes: no tilt, no pressure on size, no tapers, no grain.
StampBrushPtr machineBrush(const QString& id, const QString& name, const QImage& tip,
                           const _MachineStampVisual& v) {
  StampBrushPtr out = baseBrush(id, name, tip);
  StampBrush& b = *out;
  b.spacing = v.spacing;
  b.scatter = v.scatter;
  b.sizeJitter = v.sizeJitter;
  b.flow = v.flow;
  b.pressureToOpacity = v.pressureToOpacity;
  b.angleJitter = 0;
  b.taperIn = b.taperOut = 0;
  b.pressureToSize = 0;
  b.tiltToAngle = 0;
  b.followDirection = false;
  b.grainEnabled = false;
  b.grainScale = 1;
  b.grainDepth = 0.35;
  b.grainBrightness = 0.5;
  b.grainContrast = 0.5;
  return out;
}

struct FixedMachineBrush {
  const char* id;
  const char* name;
  TattooNeedlePreset needle;
  _MachineStampVisual stamp;
};

constexpr std::array<FixedMachineBrush, 3> kMachineBrushes = {{
    {"machine.liner", "Machine Liner", TattooNeedlePreset::rl7, {0.9, 0.38, 0.09, 0.06, 0.065, 96}},
    {"machine.shader", "Machine Shader", TattooNeedlePreset::rs11, {0.6, 0.44, 0.26, 0.12, 0.11, 104}},
    {"machine.magnum", "Machine Magnum", TattooNeedlePreset::fm11, {0.72, 0.4, 0.16, 0.09, 0.095, 112}},
}};

bool tipBrushIsCurrent(const QString& id) {
  if (DesignBrushFactory::_tipRasterVersions().value(id, -1) != DesignBrushFactory::kTipRasterVersion)
    return false;
  const StampBrushPtr b = BrushRegistry::instance().byId(id);
  return b && b->tipImage && !b->tipImage->isNull();
}

}  // namespace

int& DesignBrushFactory::loadedDefaultsVersion() {
  static int version = 0;
  return version;
}

QHash<QString, int>& DesignBrushFactory::_tipRasterVersions() {
  static QHash<QString, int> versions;
  return versions;
}

QImage DesignBrushFactory::_makeSolidCircleTip() {
  QImage img = blankTip(64);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  radialSquare(p, {32, 32}, 62, 31, {{0, 1}, {0.92, 0.92}, {1, 0}});
  return img;
}

QImage DesignBrushFactory::_makeSoftCircleTip(int s, double h) {
  QImage img = blankTip(s);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  radialSquare(p, {s / 2.0, s / 2.0}, s, s / 2.0,
               {{0, 1}, {std::clamp(h, 0.1, 0.6), std::clamp(h, 0.0, 0.8) * 0.75}, {1, 0}});
  return img;
}

QImage DesignBrushFactory::_makeGrainTip(int s, double d) {
  QImage img = blankTip(s);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  const double c = s / 2.0, r = c - 1;
  radialSquare(p, {c, c}, 2 * r, r, {{0, 0.85}, {0.55, 0.25}, {1, 0}});
  DeterministicRandom rng(42);
  const long n = std::lround(double(s) * s * d * 0.056);
  for (long i = 0; i < n; ++i) {
    const double angle = rng.nextDouble() * 2 * std::numbers::pi;
    const double t = rng.nextDouble() * r;
    const double alpha = std::clamp((rng.nextDouble() * 0.85 + 0.15) * std::pow(1 - t / r, 2), 0.0, 1.0);
    const double radius = rng.nextDouble() * 1.4 + 0.6;
    p.setBrush(white(alpha));
    p.drawEllipse(QPointF(c + std::cos(angle) * t, c + std::sin(angle) * t), radius, radius);
  }
  return img;
}

QImage DesignBrushFactory::_makeCharcoalTip() {
  QImage img = blankTip(82);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF c(41, 41);
  const double R = 40;
  radialSquare(p, c, 80, R, {{0, 0.92}, {0.48, 0.38}, {1, 0}});
  DeterministicRandom rng(17);
  for (int i = 0; i < 36; ++i) {
    const double a = rng.nextDouble() * 2 * std::numbers::pi;
    const double t = rng.nextDouble() * R * 0.35;
    const double L = (rng.nextDouble() * 0.62 + 0.18) * R;
    const double width = rng.nextDouble() * 1.85 + 0.45;
    const double alpha = std::clamp((rng.nextDouble() * 0.55 + 0.12) * std::pow(1 - t / R, 2), 0.0, 1.0);
    const QPointF dir(std::cos(a), std::sin(a));
    const QPointF mid = c + dir * t;
    p.setPen(QPen(white(alpha), width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(mid - dir * (L / 2), mid + dir * (L / 2));
  }
  p.setPen(Qt::NoPen);
  const long specks = std::lround(82.0 * 82 * 0.068);
  for (long i = 0; i < specks; ++i) {
    const double angle = rng.nextDouble() * 2 * std::numbers::pi;
    const double t = rng.nextDouble() * R;
    const double alpha = (rng.nextDouble() * 0.55 + 0.12) * std::pow(1 - t / R, 2);
    const double radius = rng.nextDouble() * 1.1 + 0.35;
    p.setBrush(white(alpha));
    p.drawEllipse(c + QPointF(std::cos(angle), std::sin(angle)) * t, radius, radius);
  }
  return img;
}

_PenStampVisual DesignBrushFactory::_penStampVisualParams(TattooNeedlePreset preset) {
  if (tipFootprint(preset) == NeedleTipFootprint::flatSingle && !usesRlEngineParity(preset))
    return {144, 0.042, 0.93, 0.02, 0.02, 0, 0.48, 0.73, true, 0.06, 0.2, true, 0.14};
  return {132, 0.038, 0.95, 0, 0, 0, 0.38, 0.82, false, 0.08, 0.22, false, 0};
}

_MachineStampVisual DesignBrushFactory::_machineStampVisualParams(TattooNeedlePreset preset) {
  const NeedleFamily f = family(preset);
  if ((f == NeedleFamily::mg || f == NeedleFamily::fl) && !usesRlEngineParity(preset))
    return {0.78, 0.41, 0.11, 0.07, 0.082, 152};
  return {0.9, 0.82, 0.09, 0.06, 0.065, 120};
}

QCoro::Task<void> DesignBrushFactory::_registerClassicBrushes() {
  for (int i = 0; i < static_cast<int>(kClassic.size()); ++i) {
    const ClassicBrush& c = kClassic[static_cast<size_t>(i)];
    const QImage tip = classicTip(i);
    StampBrushPtr b = baseBrush(QLatin1String(c.id), QLatin1String(c.name),
                                tip.isNull() ? std::nullopt : std::optional<QImage>(tip));
    b->spacing = c.spacing;
    b->scatter = c.scatter;
    b->sizeJitter = c.sizeJitter;
    b->angleJitter = c.angleJitter;
    b->flow = c.flow;
    b->taperIn = c.taperIn;
    b->taperOut = c.taperOut;
    b->pressureToSize = c.pressureToSize;
    b->pressureToOpacity = c.pressureToOpacity;
    b->tiltToAngle = c.tiltToAngle;
    b->followDirection = true;
    b->grainEnabled = c.grainEnabled;
    b->grainScale = c.grainScale;
    b->grainDepth = c.grainDepth;
    b->grainBrightness = c.grainBrightness;
    b->grainContrast = c.grainContrast;
    BrushRegistry::instance().registerBrush(b);
    if (b->grainEnabled) co_await ensureGrainResourcesForBrush(b);
  }
}

QCoro::Task<void> DesignBrushFactory::_registerMachineBrushes() {
  for (const FixedMachineBrush& m : kMachineBrushes) {
    QImage tip = co_await makeNeedleClusterTipImage(m.stamp.tipSizePx, m.needle);
    BrushRegistry::instance().registerBrush(
        machineBrush(QLatin1String(m.id), QLatin1String(m.name), tip, m.stamp));
  }
}

QCoro::Task<void> DesignBrushFactory::ensureDefaultsLoaded() {
  co_await caricaSfuminoPerIlPainter();
  if (loadedDefaultsVersion() >= kDefaultsVersion) co_return;
  co_await _registerClassicBrushes();
  co_await _registerMachineBrushes();
  using P = TattooNeedlePreset;
  co_await ensureMachineTipBrush(P::rl7);
  // Named arrays: a braced list in a range-for does not survive a suspension with every compiler.
  static constexpr std::array kPenTips = {P::rl7, P::rs7, P::rm9, P::mg9, P::fl7};
  static constexpr std::array kMachineTips = {P::rs7, P::rm9, P::mg9};
  for (P p : kPenTips) co_await ensurePenTipBrush(p);
  for (P p : kMachineTips) co_await ensureMachineTipBrush(p);
  loadedDefaultsVersion() = kDefaultsVersion;
}

QCoro::Task<void> DesignBrushFactory::reloadBuiltInDefaults() {
  loadedDefaultsVersion() = 0;
  co_await ensureDefaultsLoaded();
}

QCoro::Task<void> DesignBrushFactory::ensurePenTipBrush(TattooNeedlePreset preset) {
  const QString id = penBrushId(preset);
  if (tipBrushIsCurrent(id)) co_return;
  const _PenStampVisual v = _penStampVisualParams(preset);
  QImage tip = co_await makeNeedleGpuFootprintTipImage(v.tipSizePx, preset);
  StampBrushPtr b = baseBrush(id, QStringLiteral("Pen ") + label(preset), tip);
  b->spacing = v.spacing;
  b->scatter = v.scatter;
  b->sizeJitter = v.sizeJitter;
  b->angleJitter = v.angleJitter;
  b->flow = v.flow;
  b->pressureToSize = v.pressureToSize;
  b->pressureToOpacity = v.pressureToOpacity;
  b->followDirection = v.followDirection;
  b->taperIn = v.taperIn;
  b->taperOut = v.taperOut;
  b->grainEnabled = v.grainEnabled;
  b->grainDepth = v.grainDepth;
  b->tiltToAngle = 0;
  b->grainScale = 1;
  b->grainBrightness = 0.5;
  b->grainContrast = 0.5;
  BrushRegistry::instance().registerBrush(b);
  if (b->grainEnabled) co_await ensureGrainResourcesForBrush(b);
  _tipRasterVersions().insert(id, kTipRasterVersion);
}

QCoro::Task<void> DesignBrushFactory::ensureMachineTipBrush(TattooNeedlePreset preset) {
  const QString id = machineBrushId(preset);
  if (tipBrushIsCurrent(id)) co_return;
  const _MachineStampVisual v = _machineStampVisualParams(preset);
  QImage tip = co_await makeNeedleGpuFootprintTipImage(v.tipSizePx, preset);
  BrushRegistry::instance().registerBrush(
      machineBrush(id, QStringLiteral("Machine ") + label(preset), tip, v));
  _tipRasterVersions().insert(id, kTipRasterVersion);
}

QCoro::Task<void> DesignBrushFactory::ensureTipBrushesNamed(std::vector<QString> brushIds) {
  const QString pen = QStringLiteral("pen.tip.");
  const QString machine = QStringLiteral("machine.tip.");
  for (const QString& id : brushIds) {
    const bool isPen = id.startsWith(pen);
    if (!isPen && !id.startsWith(machine)) continue;
    const std::optional<TattooNeedlePreset> preset =
        needlePresetFromName(id.mid(isPen ? pen.size() : machine.size()));
    if (!preset) continue;
    if (isPen) {
      co_await ensurePenTipBrush(*preset);
    } else {
      co_await ensureMachineTipBrush(*preset);
    }
  }
}

void applyBrushPresetToPenState(const PenValuesCallback& penValues, const WetMixCallback& wetMix,
                                DesignBrushPreset preset) {
  struct PenPreset {
    double stabilisation, minDistance;
    bool speedOpacity;
    double width;
    bool pressureWidth;
    double wetMix;
  };
  static constexpr std::array<PenPreset, kDesignBrushPresetCount> kPresets = {{
      {0.32, 1.6, true, 2.5, false, 0},   {0.55, 0.55, true, 3.2, false, 0},
      {0.72, 1.2, false, 1.8, false, 0},  {0.25, 1.0, true, 3.0, true, 0},
      {0.4, 1.0, false, 3.0, true, 0},    {0.3, 0.7, true, 4.0, true, 0},
      {0.28, 0.7, true, 3.6, true, 0},    {0.35, 0.9, true, 6.0, true, 0},
      {0.26, 0.62, true, 5.4, true, 0.2}, {0.34, 0.85, true, 7.2, true, 0.4},
      {0.3, 0.8, false, 18.0, false, 0},  {0.35, 0.8, false, 9.0, false, 0},
      {0.4, 1.0, false, 2.2, false, 0},   {0.3, 0.6, false, 6.0, false, 0},
      {0.3, 1.0, false, 7.0, false, 0},   {0.3, 1.0, false, 7.0, false, 0},
      {0.2, 1.5, false, 14.0, false, 0},  {0.2, 0.8, false, 5.0, false, 0},
      {0.3, 0.8, false, 12.0, false, 0},  {0.3, 1.0, false, 10.0, false, 0},
      {0, 0, false, 1.0, false, 0},       {0.3, 1.0, false, 16.0, false, 0},
  }};
  const PenPreset& p = kPresets[static_cast<size_t>(preset)];
  if (penValues) penValues(p.stabilisation, p.minDistance, p.speedOpacity, p.width, p.pressureWidth);
  if (wetMix) wetMix(p.wetMix);
}

}  // namespace orv
