#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_foto_finale.h"

#include <QPainter>
#include <QSet>
#include <cmath>
#include <memory>

#include "orv_canvas_ui/src/features/design/ai/ai_image_prompts.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_ai_jobs.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_ai_tools.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_settings_ai_capture.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_stencil_export.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_export.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/src/async.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

QString testoFinale(const char* key) {
  return S::current()->t(QString::fromLatin1(key));
}

void aggiungiCampi(Json& payload, const Json& fields) {
  for (const auto& [key, value] : fields.items()) payload[key] = value;
}

// The part of the render under the body view, at its own size; none below 8 x 8 px.
std::optional<QImage> ritaglioDelCorpo(const QImage& render, const QRectF& vista) {
  const QRectF inside = vista.intersected(QRectF(0, 0, render.width(), render.height()));
  if (inside.width() < 8 || inside.height() < 8) return std::nullopt;
  QImage out(int(std::lround(inside.width())), int(std::lround(inside.height())),
             QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  QPainter painter(&out);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRectF(0, 0, out.width(), out.height()), render, inside);
  painter.end();
  return out;
}

}  // namespace

std::optional<CorpoDelFoglio> DesignScreenFotoFinale::_corpoColTatuaggio() const {
  const auto sheets = s_._doc().sheets();
  const int count = sheets ? int(sheets->length()) : 0;
  const int active = s_._doc().activeSheetIndex();
  std::vector<int> order;
  if (active >= 0 && active < count) order.push_back(active);
  for (int i = 0; i < count; ++i)
    if (i != active) order.push_back(i);
  for (const int sheet : order) {
    const DesignLayerListPtr layers = DesignScreenExport(s_)._layersForSheetIndex(sheet);
    if (!layers) continue;
    const std::vector<DesignLayerPtr> list(layers->begin(), layers->end());
    if (std::optional<CorpoColTatuaggio> found = corpoColTatuaggio(list))
      return CorpoDelFoglio{*found, sheet};
  }
  return std::nullopt;
}

QCoro::Task<> DesignScreenFotoFinale::_fotoFinaleDalCorpo(ImageGenTier tier, std::optional<QString> notes) {
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  const QString missing = testoFinale("porta_ai.sul_corpo_manca");
  const std::optional<CorpoDelFoglio> body = _corpoColTatuaggio();
  if (!body) {
    DesignScreenLayout(s)._snack(missing);
    co_return;
  }
  QSet<QString> ids;
  for (const DesignLayerPtr& layer : body->corpo.livelli) ids.insert(layer->id);
  const QRectF vista = body->corpo.vista->rect();
  auto render = DesignScreenStencilExport(s)._rasterizeSheetLayersImage(body->sheetIndex, ids);
  std::optional<QImage> picture = co_await std::move(render);
  if (!alive.isAlive()) co_return;
  std::optional<QString> reference;
  if (picture) {
    if (const std::optional<QImage> crop = ritaglioDelCorpo(*picture, vista))
      reference = DesignScreenSettingsAiCapture::_uiImageToBase64(*crop, QStringLiteral("foto_finale"));
    picture.reset();
  }
  if (!reference) {
    DesignScreenLayout(s)._snack(missing);
    co_return;
  }
  const QString label = testoFinale("porta_ai.foto_finale_nome");
  Json payload = Json::object();
  payload["prompt"] = AiImagePrompts::fotoFinaleSulCorpo(notes).toStdString();
  payload["mode"] = "mockup";
  payload["reference_image_base64"] = reference->toStdString();
  aggiungiCampi(payload, DesignScreenAiTools(s)._imageGenFieldsForTier(tier));
  DesignScreenState* state = &s;
  AiImageJobSubmit submit;
  submit.tier = tier;
  submit.tag = QStringLiteral("personal:foto_finale");
  submit.onDone = [state, alive, label](const QString& url, const QString& jobId) {
    if (!alive.isAlive()) return;
    DesignScreenAiTools(*state)._soloNellaStriscia(url, label, QStringLiteral("foto_finale"), jobId);
    DesignScreenBridgeSelectionSync(*state)._syncUnifiedSelectionBridge();
  };
  auto job = DesignScreenAiJobs(s)._submitImageJob(label, std::move(payload), std::move(submit));
  co_await std::move(job);
}

void DesignScreenFotoFinale::_registerFotoFinale(DesignScreenBridge& bridge) {
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  bridge.hasBodyWithTattoo = [state, alive] {
    return alive.isAlive() && DesignScreenFotoFinale(*state)._corpoColTatuaggio().has_value();
  };
  bridge.finalPhotoFromBody = [state, alive](ImageGenTier tier, const QString& prompt) {
    if (!alive.isAlive()) return;
    startUnawaited(u"ZR Design: ",
                   DesignScreenFotoFinale(*state)._fotoFinaleDalCorpo(
                       tier, prompt.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(prompt)));
  };
  bridge.splitIntoThreeLayers = [state, alive] {
    if (alive.isAlive()) startUnawaited(u"ZR Design: ", DesignScreenScomponi(*state)._scomponiInTreLivelli());
  };
}

QString nomeScomposizione(const QString& mode) {
  if (mode == QStringLiteral("decompose_grays")) return testoFinale("scomponi_tre.grigi");
  if (mode == QStringLiteral("decompose_blacks")) return testoFinale("scomponi_tre.neri");
  return testoFinale("scomponi_tre.linee");
}

QCoro::Task<> DesignScreenScomponi::_scomponiInTreLivelli() {
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  auto capture = DesignScreenSettingsAiCapture(s)._selectionReferenceBase64(true);
  const std::optional<QString> reference = co_await std::move(capture);
  if (!alive.isAlive()) co_return;
  if (!reference) {
    DesignScreenSettingsAiCapture(s)._snackSelectContentFirst();
    co_return;
  }
  for (const char* mode : {"decompose_lines", "decompose_grays", "decompose_blacks"}) {
    if (!alive.isAlive()) co_return;
    // A job that fails later may mark it after the loop ended: the flag outlives it.
    auto failed = std::make_shared<bool>(false);
    auto one = DesignScreenScomponi(s)._scomponiUnLivello(QString::fromLatin1(mode), *reference,
                                                          [failed] { *failed = true; });
    co_await std::move(one);
    if (*failed) co_return;
  }
}

QCoro::Task<> DesignScreenScomponi::_scomponiUnLivello(QString mode, QString reference,
                                                       std::function<void()> onFailure) {
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  const QString name = nomeScomposizione(mode);
  Json payload = Json::object();
  payload["mode"] = mode.toStdString();
  payload["reference_image_base64"] = reference.toStdString();
  aggiungiCampi(payload, DesignScreenAiTools(s)._imageGenFieldsForTier(ImageGenTier::finalDrawing));
  DesignScreenState* state = &s;
  AiImageJobSubmit submit;
  submit.tier = ImageGenTier::finalDrawing;
  submit.tag = QStringLiteral("personal:scomponi");
  submit.onDone = [state, alive, name](const QString& url, const QString& jobId) {
    if (alive.isAlive())
      startUnawaited(u"ZR Design: ", DesignScreenAiTools(*state)._risultatoNellaStrisciaEInUnLivello(
                                         url, name, QStringLiteral("scomponi"), jobId));
  };
  submit.onErrore = [onFailure](const AiJobErrore&) {
    if (onFailure) onFailure();
  };
  auto job = DesignScreenAiJobs(s)._submitImageJob(name, std::move(payload), std::move(submit));
  co_await std::move(job);
}

}  // namespace orv::ui
