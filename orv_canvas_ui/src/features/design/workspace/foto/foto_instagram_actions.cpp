// The social photo workspace's actions on its state: import and camera, previews and
// preset thumbnails, the export square, sharing, the booking's finals and the add to the
// open project.

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <exception>

#include "orv_canvas_ui/src/features/design/stencil/stencil_bokeh.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_state_providers.h"
#include "orv_canvas_ui/src/features/design/workspace/foto/foto_instagram_chrome.h"
#include "orv_canvas_ui/src/features/design/workspace/foto/foto_instagram_workspace.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_canvas_ui/src/widgets/condividi_o_apri.h"
#include "orv_canvas_ui/src/widgets/scegli_foto.h"
#include "orv_design_core/src/photo/foto_instagram_pipeline.h"
#include "orv_design_core/src/photo/photo_edit_processor.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"
#include "platform/src/share_sheet.h"

namespace orv::ui {
namespace {

constexpr double kSogliaSfocatura = 0.01;

// The processor's picture, else a copy: an adjustment that gives nothing leaves the photo.
QCoro::Task<QImage> adjusted(QImage base, PhotoEditParams params) {
  if (params.isZero()) co_return copyImage(base);
  std::optional<QImage> out = co_await PhotoEditProcessor::apply(base, params);
  co_return out ? std::move(*out) : copyImage(base);
}

// Attaches a final photo to the client linked with the open design. The back end has no
// route for it yet, so a linked client gets nothing and every attach counts as failed.
QCoro::Task<bool> allegaFinaleAlCliente(ProviderContainer& container, const QByteArray& png) {
  const std::optional<QString> client = container.read(linkedDesignClientIdProvider);
  if (!client || client->trimmed().isEmpty() || png.isEmpty()) co_return false;
  co_return false;
}

}  // namespace

QCoro::Task<void> FotoInstagramWorkspace::_import() {
  const AliveToken alive = alive_.token();
  auto pick = scegliPiuFoto(container_);
  const std::vector<PickedFile> picked = co_await std::move(pick);
  if (!alive.isAlive() || picked.empty()) co_return;
  _busyOn();
  std::vector<QByteArray> photos;
  for (const PickedFile& file : picked) {
    QByteArray bytes = byteDellaFoto(file);
    if (!bytes.isEmpty()) photos.push_back(std::move(bytes));
  }
  gallery_->addShots(photos);
  _busyOff();
}

void FotoInstagramWorkspace::_openCamera() {
  if (onClose_) onClose_();
  // The camera opened from here takes the shot that comes back here.
  container_.notifier(preferredStencilCameraModeProvider)->setState(QStringLiteral("instagramShot"));
  container_.notifier(stencilLiveCameraProvider)->setState(true);
}

QCoro::Task<std::shared_ptr<StencilBokehSession>> FotoInstagramWorkspace::_prepareSession(QImage image,
                                                                                          int quality) {
  std::optional<QByteArray> jpeg = co_await encodeJpegBytes(image, quality);
  if (!jpeg) co_return std::shared_ptr<StencilBokehSession>();
  co_return co_await StencilBokehSession::prepare(std::move(*jpeg));
}

QCoro::Task<std::optional<QImage>> FotoInstagramWorkspace::_bokehPreview(
    std::shared_ptr<_FotoEditState> edit) {
  const AliveToken alive = alive_.token();
  if (!edit->previewBokeh) {
    std::shared_ptr<StencilBokehSession> session = co_await _prepareSession(edit->previewBase, 86);
    if (!alive.isAlive() || edit->released) co_return std::nullopt;
    edit->previewBokeh = std::move(session);
  }
  if (!edit->previewBokeh) co_return std::nullopt;
  std::shared_ptr<StencilBokehSession> session = edit->previewBokeh;
  const QByteArray bytes = co_await session->render(edit->bokeh, 82, true);
  co_return decodeToImage(bytes);
}

QCoro::Task<void> FotoInstagramWorkspace::_recomputePreview(QString id) {
  const AliveToken alive = alive_.token();
  std::shared_ptr<_FotoEditState> edit = editOf(id);
  if (!edit) co_return;
  std::optional<QImage> blurred;
  if (edit->bokeh > kSogliaSfocatura) {
    blurred = co_await _bokehPreview(edit);
    if (!alive.isAlive() || edit->released) co_return;
  }
  QImage next = co_await adjusted(blurred ? *blurred : edit->previewBase, edit->params);
  // Every recompute completes; the one that finishes last is shown.
  if (!alive.isAlive() || edit->released || !shown()) co_return;
  edit->currentPreview = std::move(next);
  _refresh();
}

QCoro::Task<void> FotoInstagramWorkspace::_ensurePresetThumbs(std::shared_ptr<_FotoEditState> edit) {
  const AliveToken alive = alive_.token();
  bool made = false;
  for (const _FilterPreset& preset : fotoPresets()) {
    const QString key = QString::fromLatin1(preset.key);
    if (edit->presetThumbs.contains(key)) continue;
    QImage thumb = co_await adjusted(edit->thumbBase, preset.params);
    if (!alive.isAlive() || edit->released) co_return;
    edit->presetThumbs[key] = std::move(thumb);
    made = true;
  }
  if (made && shown()) _refresh();
}

QCoro::Task<std::optional<QByteArray>> FotoInstagramWorkspace::_renderExportPng(InstagramFotoItem item) {
  const AliveToken alive = alive_.token();
  std::shared_ptr<_FotoEditState> edit = co_await _ensureEdit(item);
  if (!alive.isAlive() || !edit || edit->released) co_return std::nullopt;
  QImage image = edit->full;
  if (edit->bokeh > kSogliaSfocatura) {
    if (!edit->exportBokeh) {
      std::shared_ptr<StencilBokehSession> session = co_await _prepareSession(edit->full, 95);
      if (!alive.isAlive() || edit->released) co_return std::nullopt;
      edit->exportBokeh = std::move(session);
    }
    if (std::shared_ptr<StencilBokehSession> session = edit->exportBokeh) {
      const QByteArray bytes = co_await session->render(edit->bokeh, 95, false);
      if (!alive.isAlive() || edit->released) co_return std::nullopt;
      if (std::optional<QImage> blurred = decodeToImage(bytes)) image = std::move(*blurred);
    }
  }
  std::optional<QImage> out = co_await PhotoEditProcessor::apply(image, edit->params);
  if (!alive.isAlive()) co_return std::nullopt;
  co_return renderSquarePng(out ? *out : image);
}

QCoro::Task<QByteArray> FotoInstagramWorkspace::_exportBytes(InstagramFotoItem item) {
  const QByteArray own = item.bytes;
  std::optional<QByteArray> png = co_await _renderExportPng(std::move(item));
  co_return png ? *png : own;
}

QCoro::Task<void> FotoInstagramWorkspace::_shareSelected() {
  const AliveToken alive = alive_.token();
  std::vector<InstagramFotoItem> marked;
  for (const InstagramFotoItem& item : items())
    if (item.share) marked.push_back(item);
  if (marked.empty()) {
    _snack(testoFoto("workspace.foto_select_for_share"));
    co_return;
  }
  _busyOn();
  bool failed = false;
  try {
    const QString folder = shareFolder_.isEmpty() ? QDir::tempPath() : shareFolder_;
    std::vector<SharedFile> files;
    for (std::size_t i = 0; i < marked.size(); ++i) {
      const QByteArray bytes = co_await _exportBytes(marked[i]);
      if (!alive.isAlive()) co_return;
      const QString path = folder + QStringLiteral("/ig_share_") +
                           QString::number(QDateTime::currentMSecsSinceEpoch()) + QLatin1Char('_') +
                           QString::number(i) + QStringLiteral(".png");
      QFile file(path);
      if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        failed = true;
        break;
      }
      files.push_back({.path = path, .mimeType = QStringLiteral("image/png")});
    }
    // Without a share sheet (the desktop) a single square opens and the notice names the files.
    if (!failed)
      condividiOApri(files, testoFoto("workspace.zone_foto_instagram"), QRectF(mapToGlobal(QPoint()), size()),
                     shown() ? this : nullptr);
  } catch (const std::exception&) {
    failed = true;
  }
  if (!alive.isAlive()) co_return;
  if (failed && shown()) _snack(testoFoto("design.instagram_share_error"));
  _busyOff();
}

QCoro::Task<void> FotoInstagramWorkspace::_uploadBookingFinals() {
  const AliveToken alive = alive_.token();
  std::vector<InstagramFotoItem> finals;
  for (const InstagramFotoItem& item : items())
    if (item.bookingFinal) finals.push_back(item);
  if (finals.empty()) {
    _snack(testoFoto("workspace.foto_mark_final_hint"));
    co_return;
  }
  _busyOn();
  int sent = 0;
  try {
    for (const InstagramFotoItem& item : finals) {
      const QByteArray png = co_await _exportBytes(item);
      if (!alive.isAlive()) co_return;
      if (co_await allegaFinaleAlCliente(container_, png)) ++sent;
      if (!alive.isAlive()) co_return;
    }
  } catch (const std::exception&) {
    logCaught(u"ZR Design: ", QStringLiteral("final photos not all sent to the client"));
  }
  if (!alive.isAlive()) co_return;
  if (shown())
    _snack(sent < 1 ? testoFoto("workspace.foto_booking_upload_none")
                    : testoFoto("workspace.foto_booking_uploaded", sent));
  _busyOff();
}

QCoro::Task<void> FotoInstagramWorkspace::_addToProject(InstagramFotoItem item) {
  if (busy_) co_return;
  const AliveToken alive = alive_.token();
  _busyOn();
  bool added = false;
  try {
    std::optional<QByteArray> png = co_await _renderExportPng(item);
    if (!alive.isAlive()) co_return;
    const std::shared_ptr<DesignScreenBridge> bridge = container_.read(designScreenBridgeProvider);
    // Only an editor that took the square says so: with no project open nothing is added.
    if (png && shown() && bridge && bridge->addDraftLayerFromPngBytes) {
      QFuture<void> adding =
          bridge->addDraftLayerFromPngBytes(*png, testoFoto("workspace.zone_foto_instagram"), std::nullopt);
      co_await adding;
      added = true;
    }
  } catch (const std::exception&) {
    added = false;
  }
  if (!alive.isAlive()) co_return;
  if (added && shown()) _snack(testoFoto("workspace.foto_added_to_project"));
  _busyOff();
}

}  // namespace orv::ui
