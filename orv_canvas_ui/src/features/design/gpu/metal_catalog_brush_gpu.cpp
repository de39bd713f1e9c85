#include "orv_canvas_ui/src/features/design/gpu/metal_catalog_brush_gpu.h"

#include <QHash>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <unordered_map>

#include "orv_canvas_ui/src/features/design/brushes/pennelli_importati_salvati.h"
#include "orv_canvas_ui/src/features/design/gpu/metal_textured_brush_loader.h"
#include "orv_design_core/src/brushes/brush_registry.h"

namespace orv::ui {
namespace {

std::string shortest(double v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

bool builtInCatalogId(const QString& id) {
  return id == QLatin1String("stamp.inker") || id == QLatin1String("stamp.wetbrush") ||
         id == QLatin1String("stamp.charcoal");
}

std::unordered_map<std::string, Upload>& uploadCache() {
  static std::unordered_map<std::string, Upload> cache;
  return cache;
}

bool grainOn(const BrushEngineConfig& c) {
  return c.grainEnabled && c.grainDepth > 1e-4;
}

}  // namespace

std::uint64_t MetalCatalogBrushGpu::serialeDelGrano(const GrainLuma& grain) {
  // A weak pointer keeps its control block allocated, so an expired entry can never be
  // mistaken for a later tile at the same address.
  static std::map<std::weak_ptr<const std::vector<std::uint8_t>>, std::uint64_t, std::owner_less<>> serials;
  static std::uint64_t next = 0;
  if (!grain) return 0;
  std::erase_if(serials, [](const auto& entry) { return entry.first.expired(); });
  auto [it, added] = serials.try_emplace(grain, 0);
  if (added) it->second = ++next;
  return it->second;
}

bool MetalCatalogBrushGpu::handles(const QString& brushId) {
  return builtInCatalogId(brushId) || ePennelloImportato(brushId);
}

bool MetalCatalogBrushGpu::usaLaTexture(const QString& brushId) {
  if (builtInCatalogId(brushId)) return true;
  if (!ePennelloImportato(brushId)) return false;
  const StampBrushPtr brush = BrushRegistry::instance().byId(brushId);
  return brush && brush->tipImage.has_value();
}

metal::MetalStampParams MetalCatalogBrushGpu::stampParamsFor(const BrushEngineConfig& c, int grainSide,
                                                             double radiusFactor) {
  const bool on = grainOn(c);
  metal::MetalStampParams p;
  p.flow = std::clamp(c.flow, 0.01, 1.0);
  p.spacingFrac = std::clamp(c.spacing, 0.01, 1.0);
  p.grainDepth = on ? std::clamp(c.grainDepth, 0.0, 1.0) : 0.0;
  p.grainScale = on ? grainSide * std::clamp(c.grainScale, 0.12, 9.0) * 4.15 * radiusFactor : 256.0;
  p.grainAnchored = true;
  p.angleJitter = std::abs(c.angleJitter);
  p.sizeJitter = std::clamp(c.sizeJitter, 0.0, 1.0);
  p.scatter = std::clamp(c.scatter, 0.0, 1.0);
  p.followDirection = c.followDirection;
  return p;
}

std::vector<std::uint8_t> MetalCatalogBrushGpu::grainRgbaFromLuma(const std::uint8_t* luma, std::size_t count,
                                                                  double brightness, double contrast) {
  std::vector<std::uint8_t> out(count * 4);
  for (std::size_t i = 0; i < count; ++i) {
    const double g = std::clamp((luma[i] / 255.0 - 0.5) * 2 * contrast + brightness, 0.0, 1.0);
    const double v = std::clamp(std::round((g * 0.72 + 0.28) * 255), 0.0, 255.0);
    std::fill_n(out.begin() + i * 4, 4, static_cast<std::uint8_t>(v));
  }
  return out;
}

bool MetalCatalogBrushGpu::usaIlGrano(const BrushEngineConfig& c, const StampBrush& brush) {
  const auto side = static_cast<std::size_t>(std::max(brush.grainLumaSize, 0));
  return grainOn(c) && brush.grainLuma && side > 0 && brush.grainLuma->size() >= side * side;
}

std::string MetalCatalogBrushGpu::chiave(const QString& brushId, const StampBrush& brush, bool grain,
                                         double brightness, double contrast) {
  const qint64 tip = brush.tipImage ? brush.tipImage->cacheKey() : 0;
  const std::uint64_t grainSerial = grain ? serialeDelGrano(brush.grainLuma) : 0;
  return "catalog:" + brushId.toStdString() + ":" + std::to_string(tip) + ":" + std::to_string(grainSerial) +
         ":" + shortest(brightness) + ":" + shortest(contrast);
}

Upload MetalCatalogBrushGpu::_prepare(const StampBrush& brush, bool grain, double brightness,
                                      double contrast) {
  Upload u;
  u.shape = MetalTexturedBrushLoader::maskRgbaFromImage(*brush.tipImage);
  u.width = brush.tipImage->width();
  u.height = brush.tipImage->height();
  if (grain) {
    u.grainSide = brush.grainLumaSize;
    const auto n = static_cast<std::size_t>(u.grainSide) * u.grainSide;
    u.grain = grainRgbaFromLuma(brush.grainLuma->data(), n, brightness, contrast);
  }
  return u;
}

bool MetalCatalogBrushGpu::applyToMetal(metal::MetalCanvasController& controller, const QString& brushId,
                                        const QColor& colour, const MetalBrushInputs& in, double radius,
                                        double radiusFactor) {
  if (!handles(brushId)) return false;
  const StampBrushPtr brush = BrushRegistry::instance().byId(brushId);
  if (!brush || !brush->tipImage) return false;
  const BrushEngineConfig c = in.projectBrush.value_or(BrushEngineConfig::fromStampBrush(*brush));
  const bool grain = usaIlGrano(c, *brush);
  const std::string key = chiave(brushId, *brush, grain, c.grainBrightness, c.grainContrast);
  auto it = uploadCache().find(key);
  if (it == uploadCache().end())
    it = uploadCache().emplace(key, _prepare(*brush, grain, c.grainBrightness, c.grainContrast)).first;
  const Upload& u = it->second;
  if (MetalTexturedBrushLoader::residentOn(controller) != key) {
    controller.setBrushTexture("shape", u.shape, u.width, u.height, 1);
    if (u.grain) controller.setBrushTexture("grain", *u.grain, u.grainSide, u.grainSide, 1);
    MetalTexturedBrushLoader::markResident(controller, key);
  }
  metal::MetalStampParams stamp = stampParamsFor(c, grain ? u.grainSide : 256, radiusFactor);
  if (!grain) {
    stamp.grainDepth = 0;
    stamp.grainScale = 256;
  }
  controller.setBrushConfig(colour, metal::MetalBrushKind::texturedStamp, radius * radiusFactor,
                            in.settingsWith(stamp));
  return true;
}

}  // namespace orv::ui
