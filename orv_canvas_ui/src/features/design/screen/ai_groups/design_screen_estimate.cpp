#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_estimate.h"

#include <QDir>
#include <QFile>
#include <exception>
#include <utility>

#include "orv_canvas_ui/src/api/ai_upload_image.h"
#include "orv_canvas_ui/src/api/canvas_api.h"
#include "orv_canvas_ui/src/api/canvas_api_exception.h"
#include "orv_canvas_ui/src/features/design/ai/attesa_immagine.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_ai_tools.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_componi.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/panels/editor_side_record.h"
#include "orv_canvas_ui/src/features/design/workspace/ai_panels/unified_estimate_side_panel.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/scegli_foto.h"
#include "platform/src/async.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

// Follows the record for as long as the panel lives.
class EstimatePanelWatch final : public QObject {
 public:
  EstimatePanelWatch(std::shared_ptr<EstimateRecord> record, UnifiedEstimateSidePanel* panel)
      : QObject(panel), record_(std::move(record)), sub_(record_->revision, [panel] { panel->refresh(); }) {}

  ProviderSubscription waits;

 private:
  std::shared_ptr<EstimateRecord> record_;
  ListenerSubscription sub_;
};

QString pickedPathText(const PickedFile& picked) {
  return picked.path ? QString::fromStdU16String(picked.path->u16string()) : picked.name;
}

void disarmaAttesa(const DesignScreenState& s) {
  ProviderContainer* container = s._container();
  if (!container || container->isDisposed()) return;
  const auto attesa = container->notifier(attesaImmagineProvider);
  if (attesa->state().destinatario != DestinatarioImmagine::nessuno) attesa->setState(AttesaImmagine{});
}

}  // namespace

std::shared_ptr<EstimateRecord> EstimateRecord::of(const DesignScreenState& state) {
  return editorSideRecord<EstimateRecord>(state);
}

void DesignScreenEstimate::_changed() {
  const std::shared_ptr<EstimateRecord> record = EstimateRecord::of(s_);
  record->revision.setValue(record->revision.value() + 1);
}

void DesignScreenEstimate::_setPhoto(std::optional<QString> path, QByteArray bytes) {
  // A photo got some other way ends any wait for a tap on a sheet image.
  if (path) disarmaAttesa(s_);
  const std::shared_ptr<EstimateRecord> record = EstimateRecord::of(s_);
  record->photoPath = std::move(path);
  record->photoBytes = std::move(bytes);
  record->result.reset();
  _changed();
}

void DesignScreenEstimate::_clearEstimatePhoto() {
  _setPhoto(std::nullopt, {});
}

QCoro::Task<> DesignScreenEstimate::_pickEstimatePhoto() {
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  ProviderContainer* container = s._container();
  if (!container || container->isDisposed()) co_return;
  try {
    OpzioniFoto options;
    options.imageQuality = 85;
    options.maxWidth = 1024;
    const std::optional<PickedFile> picked = co_await scegliFoto(*container, SorgenteFoto::galleria, options);
    if (!picked || !alive.isAlive()) co_return;
    DesignScreenEstimate(s)._setPhoto(pickedPathText(*picked), byteDellaFoto(*picked));
    auto run = DesignScreenEstimate(s)._runEstimate();
    co_await std::move(run);
  } catch (const std::exception& error) {
    if (alive.isAlive()) DesignScreenLayout(s)._snackApiError(error);
  }
}

QCoro::Task<> DesignScreenEstimate::_consumeEstimateCanvasImage(ImageElementPtr element) {
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  auto png = DesignScreenAiTools(s)._pngDellImmagineSulFoglio(std::move(element));
  const std::optional<QByteArray> bytes = co_await std::move(png);
  if (bytes && alive.isAlive()) DesignScreenEstimate(s)._setEstimatePhotoBytes(*bytes);
}

void DesignScreenEstimate::_setEstimatePhotoBytes(const QByteArray& bytes) {
  if (!s_._mounted() || bytes.isEmpty()) return;
  const QString path = QDir::tempPath() + QStringLiteral("/estimate_") +
                       QString::number(s_._timers().nowMicros() / 1000) + QStringLiteral(".jpg");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
    DesignScreenLayout(s_)._snackApiError(CanvasApiException(QStringLiteral("file_write_failed")));
    return;
  }
  file.close();
  _setPhoto(path, bytes);
  startUnawaited(u"ZR Design: ", _runEstimate());
}

QCoro::Task<> DesignScreenEstimate::_runEstimate() {
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  const std::shared_ptr<EstimateRecord> record = EstimateRecord::of(s);
  const std::uint64_t request = ++record->latestRequest;
  record->running = true;
  record->result.reset();
  _changed();
  const std::optional<QString> path = record->photoPath;
  const QByteArray bytes = record->photoBytes;
  const auto latest = [record, request] { return record->latestRequest == request; };
  try {
    ProviderContainer* container = s._container();
    const std::shared_ptr<CanvasApi> api =
        container && !container->isDisposed() ? container->read(canvasApiProvider) : nullptr;
    if (!api) throw CanvasApiException(QStringLiteral("no_api"));
    Json body = Json::object();
    body["description"] = "tattoo design";
    body["style"] = container->notifier(designSelectedStyleProvider)->state().toStdString();
    if (path) {
      QByteArray photo = bytes;
      if (photo.isEmpty()) {
        QFile file(*path);
        if (!file.open(QIODevice::ReadOnly)) throw CanvasApiException(QStringLiteral("image_unreadable"));
        photo = file.readAll();
      }
      body["reference_image_base64"] =
          AiUploadImage::base64PerInvio(photo, QStringLiteral("estimate")).toStdString();
    }
    const Json reply = co_await api->post(QStringLiteral("/tools/estimate"), std::move(body));
    if (alive.isAlive() && latest()) {
      record->result = JsonBox(reply.is_object() ? reply : Json::object());
      DesignScreenEstimate(s)._changed();
    }
  } catch (const std::exception& error) {
    if (alive.isAlive() && latest()) {
      record->running = false;
      DesignScreenEstimate(s)._changed();
      DesignScreenLayout(s)._snackApiError(error);
    }
  }
  if (alive.isAlive() && latest() && record->running) {
    record->running = false;
    DesignScreenEstimate(s)._changed();
  }
}

QWidget* DesignScreenEstimate::_buildUnifiedEstimateChromePanel(QWidget* parent) {
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  const std::shared_ptr<EstimateRecord> record = EstimateRecord::of(s_);
  auto read = [state, alive, record] {
    EstimatePanelInputs in;
    in.photoPath = record->photoPath;
    in.photoBytes = record->photoBytes;
    in.running = record->running;
    if (ProviderContainer* container = state->_container();
        alive.isAlive() && container && !container->isDisposed())
      in.waitingForCanvas =
          container->notifier(attesaImmagineProvider)->state().destinatario == DestinatarioImmagine::stima;
    if (record->result) in.result = estimateRowsOf(**record->result);
    in.onPickFromGallery = [state, alive] {
      if (alive.isAlive()) startUnawaited(u"ZR Design: ", DesignScreenEstimate(*state)._pickEstimatePhoto());
    };
    in.onArmCanvasPick = [state, alive] {
      if (alive.isAlive()) DesignScreenComponi(*state)._armaAttesaImmagine(DestinatarioImmagine::stima);
    };
    in.onDroppedBytes = [state, alive](const QByteArray& bytes) {
      if (alive.isAlive()) DesignScreenEstimate(*state)._setEstimatePhotoBytes(bytes);
    };
    in.onClearPhoto = [state, alive] {
      if (alive.isAlive()) DesignScreenEstimate(*state)._clearEstimatePhoto();
    };
    in.onRunEstimate = [state, alive] {
      if (alive.isAlive()) startUnawaited(u"ZR Design: ", DesignScreenEstimate(*state)._runEstimate());
    };
    return in;
  };
  auto* panel = new UnifiedEstimateSidePanel(std::move(read), parent);
  auto* watch = new EstimatePanelWatch(record, panel);
  if (ProviderContainer* container = s_._container(); container && !container->isDisposed())
    watch->waits =
        container->watch(attesaImmagineProvider, [panel](const AttesaImmagine&) { panel->refresh(); });
  return panel;
}

void DesignScreenEstimate::_registerEstimateChrome(DesignScreenBridge& bridge) {
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  bridge.buildEstimateChromePanel = [state, alive](QWidget* parent) -> QWidget* {
    return alive.isAlive() ? DesignScreenEstimate(*state)._buildUnifiedEstimateChromePanel(parent) : nullptr;
  };
}

}  // namespace orv::ui
