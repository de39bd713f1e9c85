#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_stencil_layers.h"

#include <algorithm>

#include "orv_canvas_ui/src/features/design/records/workshop_inline_image.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_network_image.h"
#include "orv_design_core/src/surface/image_blend_mode.h"

namespace orv::ui {
namespace {

// Floor division: a time before 1970 rounds down too.
qint64 floorMs(std::int64_t us) {
  return us >= 0 ? us / 1000 : -((-us + 999) / 1000);
}

QString knownBlendModeOr(const QString& name) {
  for (const ImageBlendMode mode : allImageBlendModes()) {
    if (imageBlendModeName(mode) == name) return name;
  }
  return imageBlendModeName(ImageBlendMode::multiply);
}

}  // namespace

qint64 readyAtMsOr(const std::optional<qint64>& readyAtMs, std::int64_t nowUs) {
  return readyAtMs ? *readyAtMs : floorMs(nowUs);
}

std::optional<StencilWorkshopRecord> DesignScreenStencilLayers::_encodeStencilWorkshopRecord(
    std::vector<ImageLeftOut>* leftOut) const {
  if (!s_._stencilWorkshop || s_._stencilWorkshop->placements.empty()) return std::nullopt;
  StencilWorkshopRecord r = *s_._stencilWorkshop;
  for (StencilPlacementRecord& p : r.placements) {
    const bool written = p.pngBase64 && !p.pngBase64->isEmpty() && !isOverWorkshopInlineLimit(*p.pngBase64);
    if (!written) {
      // Pixels the text cannot hold. One with an address comes back from it; only one
      // without is lost, and the user hears of it.
      const bool hadPixels = !p.image.isNull() || (p.pngBase64 && !p.pngBase64->isEmpty());
      if (leftOut && hadPixels && (!p.imageUrl || p.imageUrl->isEmpty())) {
        const QString pixelsKey =
            p.pngBase64 ? QString::number(qHash(*p.pngBase64)) : QString::number(p.image.cacheKey());
        leftOut->push_back({QStringLiteral("stencil:%1:%2").arg(p.id, pixelsKey), p.name});
      }
      p.pngBase64.reset();
    }
    p.image = QImage();
  }
  return r;
}

std::vector<StencilReadyItemRecord> DesignScreenStencilLayers::_encodeStencilReadyItems() const {
  return s_._stencilReadyItems;
}

StencilPrintFormat DesignScreenStencilLayers::_stencilFormatFromName(const QString& name) {
  return stencilPrintFormatFromName(name).value_or(StencilPrintFormat::a4);
}

void DesignScreenStencilLayers::_ensureStencilPrintFormatValid() {
  if (!s_._stencilWorkshop) return;
  StencilWorkshopRecord& w = *s_._stencilWorkshop;
  const std::vector<StencilPrintFormat> offered = stencilFormatsForSize(w.totalWidthCm, w.totalHeightCm);
  const StencilPrintFormat format = _stencilFormatFromName(w.printFormat);
  const bool ok = std::find(offered.begin(), offered.end(), format) != offered.end();
  w.printFormat = stencilPrintFormatName(ok ? format : StencilPrintFormat::a4);
}

QCoro::Task<void> DesignScreenStencilLayers::_restoreStencilWorkshop(
    std::optional<StencilWorkshopRecord> record) {
  DesignScreenState& state = s_;
  if (!record || record->placements.empty()) {
    // The other settings stay as they are.
    if (state._stencilWorkshop) {
      state._stencilWorkshop->placements.clear();
      state._stencilWorkshop->selectedPlacement = 0;
    }
    co_return;
  }
  const AliveToken alive = state._aliveToken();
  state._stencilWorkshop = record;
  std::vector<StencilPlacementRecord> placements;
  for (StencilPlacementRecord p : record->placements) {
    std::optional<QImage> decoded = p.pngBase64 ? decodeWorkshopInlineImage(*p.pngBase64) : std::nullopt;
    if (!decoded || decoded->isNull()) {
      p.pngBase64.reset();
      if (!p.imageUrl || p.imageUrl->isEmpty()) continue;
      decoded = co_await _loadNetworkImage(state, *p.imageUrl);
      if (!alive.isAlive()) co_return;
      if (!decoded || decoded->isNull()) continue;
      // Kept inline when it fits; otherwise the next load fetches it again.
      p.pngBase64 = encodeWorkshopInlineImage(*decoded).base64;
    }
    p.image = *decoded;
    p.blendMode = knownBlendModeOr(p.blendMode);
    placements.push_back(std::move(p));
  }
  StencilWorkshopRecord restored = *record;
  restored.printFormat = stencilPrintFormatName(_stencilFormatFromName(record->printFormat));
  restored.placements = std::move(placements);
  const qint64 last = std::max<qint64>(0, static_cast<qint64>(restored.placements.size()) - 1);
  restored.selectedPlacement = std::clamp<qint64>(restored.selectedPlacement, 0, last);
  state._stencilWorkshop = std::move(restored);
  DesignScreenStencilLayers(state)._ensureStencilPrintFormatValid();
}

void DesignScreenStencilLayers::_restoreStencilReadyItems(
    const std::vector<StencilReadyItemRecord>& records) {
  const std::int64_t now = s_._timers().nowMicros();
  s_._stencilReadyItems = records;
  for (StencilReadyItemRecord& r : s_._stencilReadyItems) r.readyAtMs = readyAtMsOr(r.readyAtMs, now);
}

}  // namespace orv::ui
