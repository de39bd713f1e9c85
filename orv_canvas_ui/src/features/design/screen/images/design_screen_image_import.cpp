#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_import.h"

#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_network_image.h"
#include "orv_canvas_ui/src/features/design/screen/images/document_images.h"
#include "orv_canvas_ui/src/features/design/screen/images/immagine_da_importare.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_typed.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_memory_budget.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_misura_foglio.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/telemetry/registro_tempi_disegno.h"
#include "orv_canvas_ui/src/widgets/scegli_foto.h"
#include "orv_design_core/src/canvas_metrics.h"
#include "orv_design_core/src/device_export_tier.h"
#include "orv_metal_canvas/src/metal_canvas_geometry.h"
#include "platform/src/async.h"

namespace orv::ui {
namespace {

QByteArray photoBytes(const PickedFile& photo) {
  if (photo.bytes) return *photo.bytes;
  if (!photo.path) throw std::runtime_error("photo_without_data");
  QFile file(QString::fromStdU16String(photo.path->u16string()));
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error(file.errorString().toStdString());
  return file.readAll();
}

// The id of the layer that is active after a placement, its index held within the list.
std::optional<QString> activeLayerId(DesignScreenState& s) {
  const CanvasStateAccessors a(s);
  const DesignLayerListPtr layers = a._docLayers();
  if (!layers || layers->length() == 0) return std::nullopt;
  const int last = static_cast<int>(layers->length()) - 1;
  const int index = std::clamp(a._docActiveLayerIdx(), 0, last);
  return (*layers)[static_cast<std::size_t>(index)]->id;
}

}  // namespace

QCoro::Task<void> DesignScreenImageImport::_addImagesFromGallery() {
  // Members are reached through `s` only: this group object may be gone once the picker
  // answers.
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  ProviderContainer* container = s._container();
  if (!container) co_return;
  auto pick = scegliPiuFoto(*container);
  const std::vector<PickedFile> picked = co_await std::move(pick);
  if (!alive.isAlive() || picked.empty()) co_return;
  std::vector<QString> placed;
  for (const PickedFile& photo : picked) {
    if (!DesignScreenLayersMgmt(s)._ensureRoomForOneMoreLayer()) break;
    DesignScreenMisuraFoglio(s)._concediSecondoLOspite();
    try {
      const DeviceExportTier tier = s._exportTierOrDefault();
      QElapsedTimer reading;
      reading.start();
      QByteArray bytes = photoBytes(photo);
      RegistroTempiFoglio::immagineInizia(bytes.size(), reading.nsecsElapsed() / 1000);
      auto decode = [bytes = std::move(bytes), tier] {
        QElapsedTimer decoding;
        decoding.start();
        QImage image = decodificaPerImportare(bytes, tier);
        return std::make_pair(std::move(image), decoding.nsecsElapsed() / 1000);
      };
      auto [decoded, decodeMicros] = co_await runOnWorker(std::move(decode));
      RegistroTempiFoglio::immagineDecodificata(decodeMicros, decoded.height(), decoded.width());
      if (!alive.isAlive() ||
          !DesignScreenImageImport(s)._ensureRoomForOneMoreImage(decoded.width(), decoded.height())) {
        RegistroTempiFoglio::immagineLascia();
        break;
      }
      QElapsedTimer placing;
      placing.start();
      DesignScreenLayersTyped(s)._addDraftLayerWithImage(
          decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied));
      RegistroTempiFoglio::immagineFinisce(true, placing.nsecsElapsed() / 1000);
      if (const std::optional<QString> id = activeLayerId(s);
          id && std::find(placed.begin(), placed.end(), *id) == placed.end())
        placed.push_back(*id);
    } catch (const std::exception& error) {
      RegistroTempiFoglio::immagineLascia();
      if (alive.isAlive()) DesignScreenLayout(s)._snackApiError(error);
    }
  }
  if (!alive.isAlive()) co_return;
  for (const QString& id : placed) DesignScreenRaster(s)._invalidateImageOnlyLayer(id);
}

QCoro::Task<void> DesignScreenImageImport::_importaImmagine(QByteArray bytes, ImagePlacement placement) {
  // Only `s` is used past the wait: this group object may be gone by then.
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  if (!DesignScreenLayersMgmt(s)._ensureRoomForOneMoreLayer()) co_return;
  try {
    auto decode = [bytes = std::move(bytes), tier = s._exportTierOrDefault()] {
      return decodificaPerImportare(bytes, tier);
    };
    const QImage decoded = co_await runOnWorker(std::move(decode));
    if (!alive.isAlive() ||
        !DesignScreenImageImport(s)._ensureRoomForOneMoreImage(decoded.width(), decoded.height()))
      co_return;
    DesignScreenLayersTyped(s)._addDraftLayerWithImage(
        decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied), std::move(placement));
    if (const std::optional<QString> id = activeLayerId(s))
      DesignScreenRaster(s)._invalidateImageOnlyLayer(*id);
  } catch (const std::exception& error) {
    if (alive.isAlive()) DesignScreenLayout(s)._snackApiError(error);
  }
}

bool DesignScreenImageImport::_ensureRoomForOneMoreImage(int width, int height) {
  DesignScreenMemoryBudget budget(s_);
  budget._memBudgetKickRefresh();
  const LiveImageFootprint footprint = _liveImageFootprint();
  const QSize upload = _memBudgetGpuUploadSize(width, height);
  if (DeviceImageBudgetPolicy::fitsUnifiedBudget(footprint.count, upload, width, height,
                                                 s_._exportTierOrDefault(), footprint.gpuMegabytes,
                                                 footprint.liveMegabytes))
    return true;
  DesignScreenLayout(s_)._snack(S::current()->t(QStringLiteral("design.image_budget_reached")));
  startUnawaited(u"ZR Design: ", budget._memBudgetRunLadder(QStringLiteral("import_refused")));
  return false;
}

QSize DesignScreenImageImport::_memBudgetGpuUploadSize(int width, int height) const {
  const metal::MetalCanvasGeometry& geometry = *s_._metalGeometry;
  const double nativeLong = std::max(geometry.nativeWidth(), geometry.nativeHeight());
  const double cap = std::clamp(std::round(nativeLong * 1.5), 1024.0, 4096.0);
  const double longer = std::max(width, height);
  if (!(longer > cap)) return {width, height};
  const double k = cap / longer;
  const auto side = [&](int v) { return static_cast<int>(std::clamp(std::round(v * k), 1.0, cap)); };
  return {side(width), side(height)};
}

LiveImageFootprint DesignScreenImageImport::_liveImageFootprint() {
  const DecodedImagesHeld held = decodedImagesHeld(s_);
  return {.count = held.count,
          .gpuMegabytes = DesignScreenMemoryBudget(s_)._memBudgetGpuMegabytes(),
          .liveMegabytes = held.megabytes};
}

DecodedImagesHeld decodedImagesHeld(DesignScreenState& s) {
  std::set<const void*> seen;
  double bytes = 0;
  forEachDocumentImage(s, [&](const ImageElementPtr& image) {
    if (!image->image || image->image->isNull()) return;
    if (!seen.insert(image->image->constBits()).second) return;
    bytes += double(image->image->width()) * image->image->height() * 4;
  });
  return {.count = static_cast<int>(seen.size()), .megabytes = bytes / (1024.0 * 1024.0)};
}

QCoro::Task<void> DesignScreenImageImport::_loadImageFromUrl(QString url) {
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  try {
    auto download = _downloadNetworkBytes(s, url);
    const QByteArray bytes = co_await std::move(download);
    if (!alive.isAlive()) co_return;
    const QImage decoded = decodeImageForTier(bytes, s._exportTierOrDefault());
    DesignScreenLayersTyped(s)._addDraftLayerWithImage(
        decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied), ImagePlacement{.url = url});
  } catch (const std::exception& error) {
    if (alive.isAlive()) DesignScreenLayout(s)._snackApiError(error);
  }
}

int DesignScreenImageImport::_disposeAllDocumentImages() {
  std::set<const void*> seen;
  forEachDocumentImage(s_, [&](const ImageElementPtr& image) {
    if (!image->image) return;
    if (!image->image->isNull()) seen.insert(image->image->constBits());
    image->image.reset();
  });
  return static_cast<int>(seen.size());
}

}  // namespace orv::ui
