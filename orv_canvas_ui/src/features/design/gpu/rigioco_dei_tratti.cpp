#include "orv_canvas_ui/src/features/design/gpu/rigioco_dei_tratti.h"

#include <QColor>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/metal_canvas_brush_bridge.h"
#include "orv_design_core/src/canvas/stamp_rules.h"

namespace orv::ui {
namespace {

constexpr std::size_t kPezzo = 512;

int byteOf(double unit) {
  return static_cast<int>(std::round(std::clamp(unit, 0.0, 1.0) * 255));
}

}  // namespace

QPointF logicoDellaTela(const metal::MetalCanvasGeometry& geometria, QPointF sheetPoint) {
  return geometria.limitaLogico(sheetPoint);
}

std::vector<std::vector<metal::MetalPointerSample>> aPezziDa512(
    const std::vector<metal::MetalPointerSample>& samples) {
  std::vector<std::vector<metal::MetalPointerSample>> out;
  for (std::size_t i = 0; i < samples.size(); i += kPezzo)
    out.emplace_back(samples.begin() + i, samples.begin() + std::min(samples.size(), i + kPezzo));
  return out;
}

QString RigiocoDeiTratti::pennelloDi(const DrawStroke& stroke) {
  return stroke.brushId && !stroke.brushId->isEmpty() ? *stroke.brushId : QStringLiteral("vector.classic");
}

bool RigiocoDeiTratti::_ago(const QString& brushId) {
  return brushId.startsWith(QLatin1String("pen.tip.")) || brushId.startsWith(QLatin1String("machine.tip."));
}

bool RigiocoDeiTratti::isNeedle(const DrawStroke& stroke) {
  return !stroke.isEraser && _ago(pennelloDi(stroke));
}

std::optional<metal::MetalReplayBrushConfig> RigiocoDeiTratti::configDelLotto(
    const DrawStroke& stroke) const {
  const double s = geometria->nativeScale();
  if (stroke.isEraser) {
    MetalReplayBrushInputs in;
    in.eraser = true;
    in.eraserSoft = stroke.softEraser;
    in.eraserStrength = eraserStrength(stroke);
    in.eraserShapeBrushId = stroke.brushId;
    return MetalCanvasBrushBridge::replayConfigFor(QStringLiteral("vector.classic"), 0xFFFFFFFF,
                                                   eraserRadius(stroke), s, in);
  }
  const QString id = pennelloDi(stroke);
  MetalReplayBrushInputs in;
  in.machineSimulation = _ago(id) || id.startsWith(QLatin1String("machine."));
  in.pelle = stroke.pelle.value_or(0);
  in.regolazioni = stroke.regolazioni;
  in.penNeedleCount = stroke.aghi;
  in.agoPx = stroke.agoPx;
  return MetalCanvasBrushBridge::replayConfigFor(id, stroke.color, stroke.width * stroke.widthScale, s, in);
}

std::vector<metal::MetalPointerSample> RigiocoDeiTratti::campioni(const DrawStroke& stroke,
                                                                  bool needle) const {
  std::vector<metal::MetalPointerSample> out;
  out.reserve(stroke.points.size());
  for (const StrokePoint& p : stroke.points) {
    const QPointF logical = logicoDellaTela(*geometria, p.position());
    const bool replay = needle && p.replayPressure() && p.replayTilt();
    double pressure = replay ? *p.replayPressure() : p.pressure();
    if (!replay && stroke.isEraser && !stroke.pressureWidth) pressure = 1;
    double tilt = replay ? *p.replayTilt() : (needle ? std::clamp(p.pressure(), 0.05, 1.0) : p.tilt());
    out.push_back(geometria->sampleFromLogicalScalars(logical, pressure, tilt, p.azimuth()));
  }
  return out;
}

metal::MetalReplayStroke RigiocoDeiTratti::lottoDelTratto(const DrawStroke& stroke,
                                                          const metal::MetalReplayBrushConfig& config, bool,
                                                          bool needle) const {
  metal::MetalReplayStroke out;
  out.config = config;
  out.samples = campioni(stroke, needle);
  out.wetMix = stroke.wetMix;
  out.insideLine = stroke.dentroLaLinea;
  return out;
}

double RigiocoDeiTratti::raggioMacchina(const MachineStroke& stroke) {
  double best = 0;
  for (const MachineDot& d : stroke.dots) best = std::max(best, d.r);
  if (best > 0) return best;
  return stroke.dots.empty() ? 0 : stroke.dots.front().r;
}

std::vector<metal::MetalPointerSample> RigiocoDeiTratti::campioniMacchina(const MachineStroke& stroke,
                                                                          double raggio) const {
  std::vector<metal::MetalPointerSample> out;
  out.reserve(stroke.dots.size());
  for (const MachineDot& d : stroke.dots) {
    const double pressure = raggio > 1e-6 ? std::clamp(d.r / raggio, 0.05, 1.0) : 0.85;
    out.push_back(geometria->sampleFromLogicalScalars(logicoDellaTela(*geometria, d.position), pressure,
                                                      std::clamp(d.o, 0.0, 1.0), d.da));
  }
  return out;
}

metal::MetalReplayStroke RigiocoDeiTratti::lottoMacchina(const MachineStroke& stroke) const {
  const double raggio = raggioMacchina(stroke);
  const QColor c = QColor::fromRgba(stroke.ink);
  metal::MetalReplayStroke out;
  out.config.kind = metal::MetalBrushKind::roundLiner;
  out.config.baseRadius = geometria->nativeScale() * raggio;
  out.config.r = byteOf(c.redF());
  out.config.g = byteOf(c.greenF());
  out.config.b = byteOf(c.blueF());
  out.config.a = byteOf(c.alphaF());
  out.config.machineSimulation = true;
  out.samples = campioniMacchina(stroke, raggio);
  return out;
}

bool RigiocoDeiTratti::applicaPennello(metal::MetalCanvasController& controller,
                                       const DrawStroke& stroke) const {
  const double s = geometria->nativeScale();
  if (stroke.isEraser) {
    MetalCanvasBrushBridge::applyEraser(controller, stroke.brushId, stroke.softEraser, eraserRadius(stroke),
                                        s, eraserStrength(stroke));
    return false;
  }
  const QString id = pennelloDi(stroke);
  MetalBrushInputs in;
  in.machineSimulation = _ago(id) || id.startsWith(QLatin1String("machine."));
  in.pelle = stroke.pelle.value_or(0);
  in.anni = anni;
  in.opacityScale = stroke.opacityScale;
  in.wetMix = stroke.wetMix;
  in.penSpeedOpacity = stroke.penSpeedOpacity;
  in.seed = stroke.seed;
  in.regolazioni = stroke.regolazioni;
  in.penNeedleCount = stroke.aghi;
  in.agoPx = stroke.agoPx;
  MetalCanvasBrushBridge::applyForBrushId(id, controller, stroke.color, stroke.width * stroke.widthScale, s,
                                          in);
  return isNeedle(stroke);
}

void RigiocoDeiTratti::applicaPennelloMacchina(metal::MetalCanvasController& controller,
                                               const MachineStroke& stroke) const {
  metal::MetalBrushSettings settings;
  settings.machineSimulation = true;
  controller.setBrushConfig(QColor::fromRgba(stroke.ink), metal::MetalBrushKind::roundLiner,
                            raggioMacchina(stroke) * geometria->nativeScale(), settings);
}

void RigiocoDeiTratti::iniziaTratto(metal::MetalCanvasController& controller, const DrawStroke&) const {
  controller.beginStroke();
}

}  // namespace orv::ui
