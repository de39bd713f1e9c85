#include "orv_canvas_ui/src/features/design/gpu/regolazioni_sul_motore.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "orv_canvas_ui/src/features/design/brushes/pennelli_di_fabbrica.h"
#include "orv_canvas_ui/src/features/design/gpu/metal_canvas_brush_bridge.h"
#include "orv_canvas_ui/src/features/design/gpu/metal_textured_brush_loader.h"
#include "orv_design_core/src/brushes/brush_registry.h"

namespace orv::ui {

metal::MetalStampParams conRegolazioni(const metal::MetalStampParams& stamp,
                                       const std::optional<RegolazioniTratto>& regolazioni) {
  if (!regolazioni || regolazioni->neutre()) return stamp;
  const RegolazioniTratto& r = *regolazioni;
  metal::MetalStampParams out = stamp;
  if (std::abs(r.flow - 1) >= RegolazioniTratto::kTolerance) {
    const double base = stamp.flow > 0 ? stamp.flow : 1.0;
    out.flow = std::clamp(base * r.flow, 0.02, 1.0);
  }
  out.spacingFrac = std::clamp(stamp.spacingFrac * r.spacing, 0.01, 1.0);
  out.angleJitter = std::clamp(stamp.angleJitter + r.rotation, 0.0, std::numbers::pi);
  out.sizeJitter = std::clamp(stamp.sizeJitter + r.sizeJitter, 0.0, 1.0);
  out.scatter = std::clamp(stamp.scatter + r.scatter, 0.0, 1.0);
  out.grainAnchored = true;
  return out;
}

bool regolazioniColTratto(const QString& brushId) {
  const QString id = pennelloDiOrigine(brushId);
  if (id.isEmpty()) return false;
  return MetalCanvasBrushBridge::hasTunedGpuPreset(id) && !id.startsWith(QLatin1String("machine.")) &&
         !id.startsWith(QLatin1String("pen.tip."));
}

std::optional<RegolazioniTratto> regolazioniDelPennello(const QString& brushId) {
  if (!regolazioniColTratto(brushId)) return std::nullopt;
  const StampBrushPtr current = BrushRegistry::instance().byId(brushId);
  const StampBrushPtr factory = PennelliDiFabbrica::di(brushId);
  if (!current || !factory) return std::nullopt;
  return RegolazioniTratto::tra(*factory, *current);
}

bool spaziaturaAgisce(const QString& brushId) {
  const QString id = pennelloDiOrigine(brushId);
  if (!MetalCanvasBrushBridge::hasTunedGpuPreset(id)) return true;
  return MetalTexturedBrushLoader::isTexturedBrushId(id) &&
         !MetalCanvasBrushBridge::proceduraleSulMotoreUnico(id);
}

}  // namespace orv::ui
