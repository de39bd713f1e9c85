#include "orv_canvas_ui/src/features/design/gpu/metal_canvas_brush_bridge.h"

#include <QColor>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "orv_canvas_ui/src/features/design/brushes/pennelli_di_fabbrica.h"
#include "orv_canvas_ui/src/features/design/gpu/metal_catalog_brush_gpu.h"
#include "orv_canvas_ui/src/features/design/gpu/metal_textured_brush_loader.h"
#include "orv_canvas_ui/src/features/design/gpu/pressione_della_penna.h"
#include "orv_canvas_ui/src/features/design/gpu/regolazioni_sul_motore.h"
#include "orv_design_core/src/brushes/brush_registry.h"
#include "orv_design_core/src/brushes/needle_footprint.h"
#include "orv_metal_canvas/src/metal_canvas_geometry.h"
#include "orv_metal_canvas/src/zr_metal_canvas_flag.h"

namespace orv::ui {
namespace {

using metal::MetalBrushKind;
using P = DesignBrushPreset;
using MK = MetalBrushKind;

struct StyleRow {
  const char* id;
  DesignBrushPreset preset;
  MetalBrushKind kind;
};

constexpr std::array<StyleRow, 12> kStyleTable{{
    {"stamp.lavaggio", P::lavaggio, MK::lavaggio},
    {"stamp.pennarello", P::pennarello, MK::pennarello},
    {"stamp.pennarello_pelle", P::pennarelloPelle, MK::pennarelloPelle},
    {"stamp.pennino", P::pennino, MK::pennino},
    {"stamp.puntini", P::puntini, MK::puntini},
    {"stamp.frusta", P::frusta, MK::frusta},
    {"stamp.schizzi", P::schizzi, MK::schizzi},
    {"stamp.graffio", P::graffio, MK::graffio},
    {"stamp.sumi", P::sumi, MK::sumi},
    {"stamp.motivo", P::motivo, MK::motivo},
    {"stamp.secchiello", P::secchiello, MK::riempimento},
    {"stamp.sfumino", P::sfumino, MK::sfumino},
}};

constexpr std::array<std::pair<const char*, MetalBrushKind>, 5> kProceduralTable{{
    {"stamp.watercolor", MK::acquerello},
    {"stamp.charcoal", MK::carboncino},
    {"stamp.dryink", MK::inchiostroSecco},
    {"stamp.inker", MK::inchiostratore},
    {"stamp.wetbrush", MK::bagnato},
}};

// By DesignBrushPreset in its declared order.
constexpr std::array<const char*, kDesignBrushPresetCount> kPresetIds{
    "vector.classic",   "stamp.airbrush",   "vector.classic",         "vector.classic", "stamp.inker",
    "stamp.dryink",     "stamp.pencil6b",   "stamp.wetbrush",         "stamp.charcoal", "stamp.watercolor",
    "stamp.lavaggio",   "stamp.pennarello", "stamp.pennarello_pelle", "stamp.pennino",  "stamp.puntini",
    "stamp.frusta",     "stamp.schizzi",    "stamp.graffio",          "stamp.sumi",     "stamp.motivo",
    "stamp.secchiello", "stamp.sfumino"};

const StyleRow* styleRow(const QString& id) {
  for (const StyleRow& row : kStyleTable)
    if (id == QLatin1String(row.id)) return &row;
  return nullptr;
}

double kindFlow(MetalBrushKind kind) {
  switch (kind) {
    case MK::pencil:
      return 0.85;
    case MK::airbrush:
      return 1.0;
    case MK::acquerello:
      return 0.7;
    case MK::carboncino:
      return 0.92;
    case MK::inchiostroSecco:
      return 0.9;
    case MK::inchiostratore:
    case MK::bagnato:
      return 1.0;
    default:
      return 0.0;
  }
}

int byteOf(double unit) {
  return static_cast<int>(std::round(std::clamp(unit, 0.0, 1.0) * 255));
}

void setColourBytes(metal::MetalReplayBrushConfig& config, quint32 colour) {
  const QColor c = QColor::fromRgba(colour);
  config.r = byteOf(c.redF());
  config.g = byteOf(c.greenF());
  config.b = byteOf(c.blueF());
  config.a = byteOf(c.alphaF());
}

metal::MetalStampParams plainStamp(double flow, double spacingFrac = 0.15) {
  metal::MetalStampParams stamp;
  stamp.flow = flow;
  stamp.spacingFrac = spacingFrac;
  return stamp;
}

// The needle footprint of a round-liner id with a known preset.
std::optional<ImprontaAgo> footprintFor(MetalBrushKind kind, const QString& id, double radius,
                                        std::optional<int> penNeedleCount, std::optional<double> agoPx) {
  if (kind != MK::roundLiner) return std::nullopt;
  const std::optional<TattooNeedlePreset> preset = MetalCanvasBrushBridge::_needlePresetFromBrushId(id);
  if (!preset) return std::nullopt;
  return improntaAgo(preset, radius, penNeedleCount, agoPx);
}

// Into engine settings or a replay record, which name the needle values alike.
template <typename Target>
void copyFootprint(const ImprontaAgo& f, Target& t) {
  t.footprint = f.footprint;
  t.needleCount = f.needleCount;
  t.clusterSpread = f.clusterSpread;
  t.dotMicro = f.dotMicro;
  t.centerNeedle = f.centerNeedle;
  t.edgeFade = f.edgeFade;
}

bool texturedOnly(const QString& id) {
  return !MetalCanvasBrushBridge::proceduraleSulMotoreUnico(id) &&
         MetalTexturedBrushLoader::isTexturedBrushId(id);
}

}  // namespace

metal::MetalBrushSettings MetalBrushInputs::settingsWith(const metal::MetalStampParams& stamp) const {
  metal::MetalBrushSettings s;
  s.stamp = stamp;
  s.opacityScale = opacityScale;
  s.wetMix = wetMix;
  s.penSpeedOpacity = penSpeedOpacity;
  s.seed = seed;
  return s;
}

bool MetalCanvasBrushBridge::motoreUnicoInFunzione() {
  return metal::MetalCanvasController::nativoInterno() != nullptr;
}

bool MetalCanvasBrushBridge::isStyleBrushId(const QString& brushId) {
  return styleRow(brushId) != nullptr;
}

bool MetalCanvasBrushBridge::_isNeedleTipBrushId(const QString& brushId) {
  return brushId.startsWith(QLatin1String("pen.tip.")) || brushId.startsWith(QLatin1String("machine.tip."));
}

std::optional<MetalBrushKind> MetalCanvasBrushBridge::proceduraleSulMotoreUnico(const QString& brushId) {
  if (!motoreUnicoInFunzione()) return std::nullopt;
  for (const auto& [id, kind] : kProceduralTable)
    if (brushId == QLatin1String(id)) return kind;
  return std::nullopt;
}

std::optional<TattooNeedlePreset> MetalCanvasBrushBridge::_needlePresetFromBrushId(const QString& brushId) {
  if (!_isNeedleTipBrushId(brushId)) return std::nullopt;
  return needlePresetFromName(brushId.mid(brushId.lastIndexOf(QLatin1Char('.')) + 1));
}

DesignBrushPreset MetalCanvasBrushBridge::presetForBrushId(const QString& brushId) {
  if (brushId == QLatin1String("stamp.pencil6b")) return P::pencil6B;
  if (brushId == QLatin1String("stamp.airbrush")) return P::airbrush;
  if (const StyleRow* row = styleRow(brushId)) return row->preset;
  return P::technicalLine;
}

QString MetalCanvasBrushBridge::brushIdForPreset(DesignBrushPreset preset) {
  return QLatin1String(kPresetIds[static_cast<std::size_t>(preset)]);
}

MetalBrushKind MetalCanvasBrushBridge::kindForBrushId(const QString& brushId, bool eraser,
                                                      std::optional<bool> suMetal) {
  if (eraser) return MK::eraser;
  if (_isNeedleTipBrushId(brushId)) return MK::roundLiner;
  if (const StyleRow* row = styleRow(brushId)) {
    const bool motoreUnico = suMetal ? !*suMetal : motoreUnicoInFunzione();
    return motoreUnico ? row->kind : MK::technicalPen;
  }
  if (const std::optional<MetalBrushKind> kind = proceduraleSulMotoreUnico(brushId)) return *kind;
  switch (presetForBrushId(brushId)) {
    case P::pencil6B:
      return MK::pencil;
    case P::airbrush:
      return MK::airbrush;
    default:
      return MK::technicalPen;
  }
}

bool MetalCanvasBrushBridge::hasTunedGpuPreset(const QString& brushId) {
  return brushId == QLatin1String("stamp.pencil6b") || brushId == QLatin1String("stamp.airbrush") ||
         isStyleBrushId(brushId) || _isNeedleTipBrushId(brushId) ||
         brushId.startsWith(QLatin1String("machine.")) ||
         MetalTexturedBrushLoader::isTexturedBrushId(brushId) ||
         proceduraleSulMotoreUnico(brushId).has_value();
}

bool MetalCanvasBrushBridge::isEraserShapeBrushId(const std::optional<QString>& brushId) {
  return brushId && !brushId->isEmpty() && *brushId != QLatin1String("vector.classic");
}

bool MetalCanvasBrushBridge::saltaIlRidisegno(const std::optional<QString>& brushId) {
  if (!brushId || motoreUnicoInFunzione()) return false;
  return *brushId == QLatin1String("stamp.secchiello") || *brushId == QLatin1String("stamp.sfumino");
}

bool MetalCanvasBrushBridge::nonSullaGpu(const DrawStroke& stroke) {
  return stroke.isMeasureQuote || stroke.points.empty() || saltaIlRidisegno(stroke.brushId);
}

metal::MetalStampParams MetalCanvasBrushBridge::stampParamsFromConfig(const BrushEngineConfig& config) {
  metal::MetalStampParams stamp;
  stamp.flow = std::clamp(config.flow, 0.0, 1.0);
  stamp.spacingFrac = std::clamp(config.spacing, 0.01, 1.0);
  stamp.angleJitter = std::abs(config.angleJitter);
  stamp.sizeJitter = std::clamp(config.sizeJitter, 0.0, 1.0);
  stamp.scatter = std::clamp(config.scatter, 0.0, 1.0);
  stamp.followDirection = config.followDirection;
  return stamp;
}

metal::MetalStampParams MetalCanvasBrushBridge::_stampParamsFor(
    MetalBrushKind kind, const QString& brushId, const std::optional<BrushEngineConfig>& config) {
  if (config && !hasTunedGpuPreset(brushId)) return stampParamsFromConfig(*config);
  return plainStamp(kindFlow(kind));
}

double MetalCanvasBrushBridge::eraserFlowFor(bool shapeMask, double nativeRadius, double strength,
                                             double spacingFrac) {
  const double s = std::clamp(std::isfinite(strength) ? strength : 1.0, 0.0, 1.0);
  if (s >= 0.999) return 1.0;
  if (s <= 0) return 0.004;
  const double d = 2 * nativeRadius;
  const double step = shapeMask ? std::max(d * spacingFrac, 1.0) : std::max(0.08 * nativeRadius, 0.35);
  const double n = std::max(d / step, 1.0);
  return std::clamp(1 - std::pow(1 - s, 1 / n), 0.004, 1.0);
}

void MetalCanvasBrushBridge::applyForBrushId(const QString& brushId, metal::MetalCanvasController& controller,
                                             quint32 colour, double radius, double scale,
                                             const MetalBrushInputs& in) {
  if (!metal::zrMetalCanvasSupported() || !controller.handle()) return;
  const QString id = pennelloDiOrigine(brushId);
  const double factor = metal::scalaDelRaggio(scale);
  const QColor c = QColor::fromRgba(colour);
  const double brushRadius = raggioDelPennello(radius);
  if (texturedOnly(id) && MetalTexturedBrushLoader::applyToMetal(controller, id, c, in, brushRadius, factor))
    return;
  if (!proceduraleSulMotoreUnico(id) && MetalCatalogBrushGpu::handles(id) &&
      MetalCatalogBrushGpu::applyToMetal(controller, id, c, in, brushRadius, factor))
    return;
  const MetalBrushKind kind = kindForBrushId(id, false, controller.disegnaConMetal());
  metal::MetalBrushSettings s =
      in.settingsWith(conRegolazioni(_stampParamsFor(kind, id, in.projectBrush), in.regolazioni));
  s.machineSimulation = in.machineSimulation;
  if (std::isfinite(scale) && scale > 0) s.speedUnit = scale;
  if (const std::optional<ImprontaAgo> f = footprintFor(kind, id, radius, in.penNeedleCount, in.agoPx)) {
    copyFootprint(*f, s);
    s.stamp = {};
    s.pelle = in.pelle;
    s.anni = in.anni;
    controller.setBrushConfig(c, kind, f->radius * factor, s);
    return;
  }
  controller.setBrushConfig(
      c, kind, brushRadius * factor * (kind == MK::technicalPen ? baseDellaPennaSulMotore() : 1), s);
}

void MetalCanvasBrushBridge::applyPreset(metal::MetalCanvasController& controller, quint32 colour,
                                         DesignBrushPreset preset, double radius, double scale) {
  applyForBrushId(brushIdForPreset(preset), controller, colour, radius, scale);
}

void MetalCanvasBrushBridge::applyEraser(metal::MetalCanvasController& controller,
                                         const std::optional<QString>& shapeBrushId, bool soft, double radius,
                                         double scale, double strength) {
  if (!controller.handle()) return;
  const double nativeRadius = radius * metal::scalaDelRaggio(scale);
  std::optional<double> spacing;
  if (isEraserShapeBrushId(shapeBrushId)) {
    const StampBrushPtr brush = BrushRegistry::instance().byId(*shapeBrushId);
    spacing = MetalTexturedBrushLoader::applyEraserShape(
        controller, *shapeBrushId, brush ? brush->tipImage : std::nullopt, brush ? brush->spacing : 0.22);
  }
  const double spacingFrac = spacing.value_or(0.15);
  metal::MetalBrushSettings s;
  s.edgeFade = soft ? 1.0 : 0.0;
  s.shapeMask = spacing.has_value();
  s.stamp = plainStamp(eraserFlowFor(s.shapeMask, nativeRadius, strength, spacingFrac), spacingFrac);
  controller.setBrushConfig(Qt::white, MK::eraser, nativeRadius, s);
}

std::optional<metal::MetalReplayBrushConfig> MetalCanvasBrushBridge::replayConfigFor(
    const QString& brushId, quint32 colour, double radius, double scale, const MetalReplayBrushInputs& in) {
  const QString id = pennelloDiOrigine(brushId);
  const double factor = metal::scalaDelRaggio(scale);
  metal::MetalReplayBrushConfig config;
  config.baseRadius = radius * factor;
  if (in.eraser) {
    if (isEraserShapeBrushId(in.eraserShapeBrushId)) return std::nullopt;
    config.kind = MK::eraser;
    config.r = config.g = config.b = config.a = 255;
    config.edgeFade = in.eraserSoft ? 1.0 : 0.0;
    config.stamp = plainStamp(eraserFlowFor(false, config.baseRadius, in.eraserStrength));
    return config;
  }
  if (!proceduraleSulMotoreUnico(id) &&
      (MetalTexturedBrushLoader::isTexturedBrushId(id) || MetalCatalogBrushGpu::usaLaTexture(id)))
    return std::nullopt;
  config.kind = kindForBrushId(id);
  setColourBytes(config, colour);
  config.machineSimulation = in.machineSimulation;
  if (const std::optional<ImprontaAgo> f =
          footprintFor(config.kind, id, radius, in.penNeedleCount, in.agoPx)) {
    copyFootprint(*f, config);
    config.baseRadius = f->radius * factor;
    config.pelle = in.pelle;
    config.stamp = plainStamp(0);
    return config;
  }
  config.baseRadius =
      raggioDelPennello(radius) * factor * (config.kind == MK::technicalPen ? baseDellaPennaSulMotore() : 1);
  config.stamp = conRegolazioni(_stampParamsFor(config.kind, id, in.projectBrush), in.regolazioni);
  return config;
}

std::optional<BrushEngineConfig> MetalCanvasBrushBridge::resolveReplayBrushConfig(
    const QString& brushId, const QHash<QString, BrushEngineConfig>& projectConfigs) {
  if (brushId.isEmpty() || hasTunedGpuPreset(brushId)) return std::nullopt;
  if (const auto it = projectConfigs.constFind(brushId); it != projectConfigs.constEnd()) return *it;
  if (const StampBrushPtr brush = BrushRegistry::instance().byId(brushId))
    return BrushEngineConfig::fromStampBrush(*brush);
  return std::nullopt;
}

QString MetalCanvasBrushBridge::replayBrushIdFor(const std::optional<QString>& brushId) {
  return brushId && !brushId->isEmpty() ? *brushId : QStringLiteral("vector.classic");
}

}  // namespace orv::ui
