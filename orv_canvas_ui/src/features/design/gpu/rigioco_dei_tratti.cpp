#include "orv_canvas_ui/src/features/design/gpu/rigioco_dei_tratti.h"

#include <QColor>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/gpu/finestra_gpu.h"
#include "orv_canvas_ui/src/features/design/gpu/metal_canvas_brush_bridge.h"
#include "orv_canvas_ui/src/features/design/gpu/pressione_della_penna.h"
#include "orv_design_core/src/canvas/geometry/secchiello_tratto.h"
#include "orv_design_core/src/painter_rules/barra_del_polso.h"
#include "orv_design_core/src/painter_rules/ridisegno_come_dal_vivo.h"
#include "orv_design_core/src/painter_rules/stamp_rules.h"

namespace orv::ui {
namespace {

constexpr std::size_t kPezzo = 512;

int replayByteOf(double unit) {
  return static_cast<int>(std::round(std::clamp(unit, 0.0, 1.0) * 255));
}

const FinestraGpu* finestraGpuDi(const metal::MetalCanvasGeometry& g) {
  return dynamic_cast<const FinestraGpu*>(&g);
}

// Logical sides as the native factors use them: a window's as they are, else within 1..8192.
double latoPerIlFattore(const metal::MetalCanvasGeometry& g, double side) {
  return finestraGpuDi(g) ? side : std::clamp(side, 1.0, double(metal::MetalCanvasGeometry::kMaxNativeSide));
}

std::optional<double> agoPxDi(const DrawStroke& stroke) {
  if (!stroke.agoPx) return std::nullopt;
  return *stroke.agoPx * stroke.widthScale;
}

// The pen fields the live brush and the replay blob's brush both take from a stroke.
template <typename Inputs>
void penInputsOf(const RigiocoDeiTratti& replay, const DrawStroke& stroke, const QString& id, Inputs& in) {
  in.machineSimulation = RigiocoDeiTratti::_ago(id) || id.startsWith(QLatin1String("machine."));
  in.penNeedleCount = stroke.aghi;
  in.agoPx = agoPxDi(stroke);
  in.pelle = stroke.pelle.value_or(0);
  in.projectBrush = replay.pennelloDelProgetto(id);
  in.regolazioni = stroke.regolazioni;
}

}  // namespace

QPointF logicoDellaTela(const metal::MetalCanvasGeometry& geometria, QPointF sheetPoint) {
  if (const FinestraGpu* f = finestraGpuDi(geometria)) return f->daFoglio(sheetPoint);
  return geometria.limitaLogico(sheetPoint);
}

QPointF nativoDellaTela(const metal::MetalCanvasGeometry& geometria, QPointF sheetPoint) {
  const metal::MetalPointerSample s =
      geometria.sampleFromLogicalScalars(logicoDellaTela(geometria, sheetPoint));
  return {s.x, s.y};
}

std::optional<ZonaScelta> zonaNativa(const metal::MetalCanvasGeometry& g,
                                     const std::optional<ZonaScelta>& zona) {
  if (!zona) return std::nullopt;
  const QPointF origine = finestraGpuDi(g) ? finestraGpuDi(g)->origine() : QPointF();
  const double fx = g.nativeWidth() / latoPerIlFattore(g, g.logicalWidth());
  const double fy = g.nativeHeight() / latoPerIlFattore(g, g.logicalHeight());
  return zona->mappata(
      [&](const QPointF& p) {
        const QPointF q = p - origine;
        return QPointF(q.x() * fx, q.y() * fy);
      },
      g.nativeScale(), true);
}

std::vector<std::vector<metal::MetalPointerSample>> aPezziDa512(
    const std::vector<metal::MetalPointerSample>& samples) {
  std::vector<std::vector<metal::MetalPointerSample>> out;
  for (std::size_t i = 0; i < samples.size(); i += kPezzo)
    out.emplace_back(samples.begin() + i, samples.begin() + std::min(samples.size(), i + kPezzo));
  return out;
}

QString RigiocoDeiTratti::pennelloDi(const DrawStroke& stroke) {
  return MetalCanvasBrushBridge::replayBrushIdFor(stroke.brushId);
}

bool RigiocoDeiTratti::_ago(const QString& brushId) {
  return brushId.startsWith(QLatin1String("pen.tip.")) || brushId.startsWith(QLatin1String("machine.tip."));
}

bool RigiocoDeiTratti::isNeedle(const DrawStroke& stroke) {
  return !stroke.isEraser && _ago(pennelloDi(stroke));
}

std::optional<BrushEngineConfig> RigiocoDeiTratti::pennelloDelProgetto(const QString& brushId) const {
  return MetalCanvasBrushBridge::resolveReplayBrushConfig(brushId, pennelliDelProgetto);
}

std::optional<metal::MetalReplayBrushConfig> RigiocoDeiTratti::configDelLotto(
    const DrawStroke& stroke) const {
  const double s = geometria->nativeScale();
  MetalReplayBrushInputs in;
  if (stroke.isEraser) {
    in.eraser = true;
    in.eraserSoft = stroke.softEraser;
    in.eraserStrength = eraserStrength(stroke);
    in.eraserShapeBrushId = stroke.brushId;
    return MetalCanvasBrushBridge::replayConfigFor(QStringLiteral("vector.classic"), 0xFFFFFFFF,
                                                   eraserRadius(stroke), s, in);
  }
  const QString id = pennelloDi(stroke);
  penInputsOf(*this, stroke, id, in);
  return MetalCanvasBrushBridge::replayConfigFor(id, stroke.color, stroke.width * stroke.widthScale, s, in);
}

std::optional<std::vector<QPointF>> RigiocoDeiTratti::_riferimentoDiAdesso(const DrawStroke& stroke) const {
  std::vector<QPointF> punti;
  punti.reserve(stroke.points.size());
  for (const StrokePoint& p : stroke.points) punti.push_back(p.position());
  const std::optional<std::vector<QPointF>> r = puntiDiRiferimento(punti);
  if (!r) return std::nullopt;
  std::vector<QPointF> out;
  for (const QPointF& p : *r) out.push_back(nativoDellaTela(*geometria, p));
  return out;
}

std::optional<QSizeF> RigiocoDeiTratti::_foglioDeiColpi() const {
  if (finestraGpuDi(*geometria)) return std::nullopt;
  const auto lato = [&](double logical, int native) {
    return logical * native / latoPerIlFattore(*geometria, logical);
  };
  return QSizeF(lato(geometria->logicalWidth(), geometria->nativeWidth()),
                lato(geometria->logicalHeight(), geometria->nativeHeight()));
}

std::vector<metal::MetalPointerSample> RigiocoDeiTratti::_colpi(const std::vector<double>& n) {
  std::vector<metal::MetalPointerSample> out;
  out.reserve(n.size() / 6);
  for (std::size_t i = 0; i + 5 < n.size(); i += 6)
    out.push_back({n[i], n[i + 1], n[i + 2], n[i + 3], n[i + 4], n[i + 5]});
  return out;
}

std::optional<std::vector<metal::MetalPointerSample>> RigiocoDeiTratti::colpiDalVivo(
    const DrawStroke& stroke) const {
  const std::optional<std::vector<double>> n =
      colpiPerIlRidisegno(stroke, _riferimentoDiAdesso(stroke), _foglioDeiColpi());
  if (!n) return std::nullopt;
  return _colpi(*n);
}

std::vector<metal::MetalPointerSample> RigiocoDeiTratti::colpiDelSecchiello(const DrawStroke& stroke) const {
  std::vector<metal::MetalPointerSample> out;
  out.reserve(stroke.points.size());
  for (std::size_t i = 0; i < stroke.points.size(); ++i) {
    const StrokePoint& p = stroke.points[i];
    const QPointF n = nativoDellaTela(*geometria, p.position());
    out.push_back({n.x(), n.y(), p.pressure() < 0 ? p.pressure() : 1.0, 0, 0, double(i)});
  }
  return out;
}

double RigiocoDeiTratti::pressioneDellAgo(const StrokePoint& p) {
  return p.replayPressure() && p.replayTilt() ? *p.replayPressure() : p.pressure();
}

metal::MetalPointerSample RigiocoDeiTratti::conPressioneDellAgo(metal::MetalPointerSample sample,
                                                                double pressure) {
  sample.pressure = std::isnan(pressure) ? 0.05 : std::clamp(pressure, 0.05, 1.0);
  return sample;
}

double RigiocoDeiTratti::opacitaDellAgo(const StrokePoint& p) {
  return p.replayPressure() && p.replayTilt() ? std::clamp(*p.replayTilt(), 0.02, 1.0)
                                              : std::clamp(p.pressure(), 0.05, 1.0);
}

std::vector<metal::MetalPointerSample> RigiocoDeiTratti::campioni(const DrawStroke& stroke,
                                                                  bool needle) const {
  if (std::optional<std::vector<metal::MetalPointerSample>> vivo = colpiDalVivo(stroke))
    return std::move(*vivo);
  if (isSecchielloStroke(stroke)) return colpiDelSecchiello(stroke);
  const std::optional<std::vector<double>> barra =
      needle ? angoliBarraDelTratto(stroke.points) : std::optional<std::vector<double>>{};
  const bool penna = disegnaConLaPenna(stroke);
  std::vector<metal::MetalPointerSample> out;
  out.reserve(stroke.points.size());
  for (std::size_t i = 0; i < stroke.points.size(); ++i) {
    const StrokePoint& p = stroke.points[i];
    const QPointF logical = logicoDellaTela(*geometria, p.position());
    double pressure = needle ? pressioneDellAgo(p) : p.pressure();
    if (!needle && stroke.isEraser && !stroke.pressureWidth) pressure = 1;
    if (penna) pressure = pressioneDellaPenna(stroke.pressureWidth, pressure, p.tilt());
    const double tilt = needle ? opacitaDellAgo(p) : p.tilt();
    const double azimuth = barra && i < barra->size() ? (*barra)[i] : p.azimuth();
    const metal::MetalPointerSample sample =
        geometria->sampleFromLogicalScalars(logical, pressure, tilt, azimuth);
    out.push_back(needle ? conPressioneDellAgo(sample, pressure) : sample);
  }
  return out;
}

std::optional<std::vector<float>> RigiocoDeiTratti::zonaDelTratto(const DrawStroke& stroke) const {
  const std::optional<ZonaScelta> zona = zonaNativa(*geometria, stroke.zona);
  if (!zona) return std::nullopt;
  return zona->aNumeri();
}

metal::MetalReplayStroke RigiocoDeiTratti::lottoDelTratto(const DrawStroke& stroke,
                                                          const metal::MetalReplayBrushConfig& config,
                                                          bool inProcess, bool needle) const {
  metal::MetalReplayStroke out;
  out.config = config;
  out.seedOrigin = primoColpoDelVivo(stroke);
  const std::optional<std::vector<QPointF>> presenti =
      inProcess && stroke.vivo ? _riferimentoDiAdesso(stroke) : std::nullopt;
  const std::optional<QPointF> spostamento = presenti ? stroke.vivo->soloSpostatoDi(*presenti) : std::nullopt;
  if (spostamento && colpiPerIlRidisegno(stroke, presenti, _foglioDeiColpi())) {
    out.samples = _colpi(stroke.vivo->campioni);
    out.liveSamples = out.samples;
    out.liveOffset = spostamento;
  } else {
    out.samples = campioni(stroke, needle);
  }
  out.wetMix = stroke.wetMix;
  out.insideLine = stroke.dentroLaLinea;
  unitaDellaPenna(stroke, out);
  out.zoneNumbers = zonaDelTratto(stroke);
  return out;
}

void RigiocoDeiTratti::unitaDellaPenna(const DrawStroke& stroke, metal::MetalReplayStroke& out) const {
  // Only the pen's speed lightens it, as on the CPU painter, whose stamp brushes ignore it;
  // its grain cells are sheet units.
  if (out.config.kind != metal::MetalBrushKind::technicalPen) return;
  out.grainUnit = geometria->nativeScale();
  if (stroke.penSpeedOpacity) out.speedUnit = geometria->nativeScale();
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
  out.config.r = replayByteOf(c.redF());
  out.config.g = replayByteOf(c.greenF());
  out.config.b = replayByteOf(c.blueF());
  out.config.a = replayByteOf(c.alphaF());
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
  penInputsOf(*this, stroke, id, in);
  in.anni = anni;
  in.opacityScale = stroke.opacityScale;
  in.wetMix = stroke.wetMix;
  in.penSpeedOpacity = stroke.penSpeedOpacity;
  in.seed = stroke.seed;
  MetalCanvasBrushBridge::applyForBrushId(id, controller, stroke.color, stroke.width * stroke.widthScale, s,
                                          in);
  return _ago(id);
}

void RigiocoDeiTratti::applicaPennelloMacchina(metal::MetalCanvasController& controller,
                                               const MachineStroke& stroke) const {
  metal::MetalBrushSettings settings;
  settings.machineSimulation = true;
  controller.setBrushConfig(QColor::fromRgba(stroke.ink), metal::MetalBrushKind::roundLiner,
                            raggioMacchina(stroke) * geometria->nativeScale(), settings);
}

void RigiocoDeiTratti::iniziaTratto(metal::MetalCanvasController& controller,
                                    const DrawStroke& stroke) const {
  controller.beginStroke(zonaDelTratto(stroke));
}

QHash<QString, BrushEngineConfig> pennelliDelProgettoDa(const std::map<QString, BrushEngineConfig>& tabella) {
  QHash<QString, BrushEngineConfig> out;
  for (const auto& [id, config] : tabella) out.insert(id, config);
  return out;
}

}  // namespace orv::ui
