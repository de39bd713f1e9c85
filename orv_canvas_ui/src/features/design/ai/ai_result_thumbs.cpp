#include "orv_canvas_ui/src/features/design/ai/ai_result_thumbs.h"

#include <QImage>
#include <algorithm>

#include "orv_canvas_ui/src/features/design/bundle/blob_safe_id.h"
#include "orv_design_core/src/photo/foto_instagram_pipeline.h"
#include "platform/src/base/logger.h"
#include "platform/src/http_session.h"

namespace orv::ui {
namespace {

QString boolText(bool value) {
  return value ? QStringLiteral("true") : QStringLiteral("false");
}

std::optional<QString> nonEmpty(const std::optional<QString>& text) {
  if (text && !text->isEmpty()) return text;
  return std::nullopt;
}

const MiniaturaCodecUi kCodec;

}  // namespace

std::optional<QByteArray> MiniaturaCodecUi::riduci(const QByteArray& bytes, int side) const {
  const std::optional<QImage> image = decodeToImage(bytes);
  if (!image) return std::nullopt;
  std::optional<QByteArray> png = imageToPngBytes(fitImage(*image, side));
  if (!png) Logger::instance().print(QStringLiteral("ai_thumbs: riduzione fallita (PNG non scritto)"));
  return png;
}

QString PianoPersistenzaAi::toString() const {
  return QStringLiteral("PianoPersistenzaAi(miniatura: ") + boolText(miniatura) +
         QStringLiteral(", blobPieno: ") + boolText(blobPieno) + QStringLiteral(")");
}

QString VistaRisultatoAi::toString() const {
  return QStringLiteral("VistaRisultatoAi(") + anteprima + QStringLiteral(" ← ") + url + QStringLiteral(")");
}

PianoPersistenzaAi AiResultThumbs::pianoPer(bool bundleMode) {
  return {.miniatura = true, .blobPieno = bundleMode};
}

std::optional<QByteArray> AiResultThumbs::miniaturaDi(const QByteArray& bytes) {
  if (bytes.size() < 2) return std::nullopt;
  const std::optional<QByteArray> reduced = kCodec.riduci(bytes, kLatoMiniatura);
  if (!reduced || reduced->isEmpty()) {
    Logger::instance().print(QStringLiteral("ai_thumbs: miniatura non prodotta"));
    return std::nullopt;
  }
  return reduced->size() < bytes.size() ? *reduced : bytes;
}

QString AiResultThumbs::refMiniatura(const QString& jobId) {
  return QStringLiteral("ai/") + _blobSafeId(jobId) + QStringLiteral(".thumb.png");
}

std::optional<VistaRisultatoAi> AiResultThumbs::vistaPer(const AiResultRecord& record,
                                                         const std::optional<QString>& fullUrl,
                                                         const std::optional<QString>& previewUrl) {
  const std::optional<QString> full = nonEmpty(fullUrl) ? nonEmpty(fullUrl) : nonEmpty(record.remoteUrl);
  const std::optional<QString> preview = nonEmpty(previewUrl) ? nonEmpty(previewUrl) : full;
  if (!preview) return std::nullopt;
  return VistaRisultatoAi{.anteprima = *preview, .url = full.value_or(*preview)};
}

bool AiResultThumbs::sorgentePersa(const std::exception& error) {
  if (const auto* http = dynamic_cast<const HttpFailure*>(&error)) {
    const int status = http->reply() ? http->reply()->statusCode : 0;
    return status == 403 || status == 404 || status == 410;
  }
  const QString text = QString::fromUtf8(error.what());
  return text.contains(QStringLiteral("PathNotFoundException")) ||
         text.contains(QStringLiteral("No such file or directory"));
}

}  // namespace orv::ui
