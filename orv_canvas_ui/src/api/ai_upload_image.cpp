#include "orv_canvas_ui/src/api/ai_upload_image.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <exception>

#include "orv_design_core/src/photo/foto_instagram_pipeline.h"
#include "platform/src/base/logger.h"

namespace orv::ui {
namespace {

void log(const QString& line) {
  Logger::instance().print(line);
}

const AiUploadCodecUi kCodec;

}  // namespace

AiUploadEsito AiUploadCodecUi::applica(const QByteArray& bytes, AiUploadFormato formato,
                                       const Piano& plan) const {
  const std::optional<QImage> image = decodeToImage(bytes);
  if (!image) return {};
  const AiUploadPlan piano = plan(image->width(), image->height());
  if (!piano.ridimensiona) return {.bytes = bytes};
  const QImage fitted = fitImage(*image, piano.lato);
  const bool ridotto = fitted.width() < image->width() || fitted.height() < image->height();
  // Encoded here, on the caller's thread: uploads are prepared where their payload is built.
  const auto jpeg = [&fitted, &piano]() -> std::optional<QByteArray> {
    QByteArray out = _encodeJpgJob(jpgJobOf(fitted, piano.q));
    if (out.isEmpty()) return std::nullopt;
    return out;
  };
  if (formato != AiUploadFormato::png) return {.bytes = jpeg(), .ridotto = ridotto};
  const std::optional<QByteArray> png = imageToPngBytes(fitted);
  if (png && png->size() > AiUploadImage::kTransportCeiling) {
    if (std::optional<QByteArray> smaller = jpeg()) {
      log(QStringLiteral(
              "ai_upload: PNG ridotto ancora sopra il tetto di trasporto (%1 B) — parte il JPEG (%2 B)")
              .arg(png->size())
              .arg(smaller->size()));
      return {.bytes = std::move(smaller), .ridotto = ridotto};
    }
  }
  return {.bytes = png, .ridotto = ridotto};
}

AiUploadFormato riconosciFormato(const QByteArray& bytes) {
  if (bytes.size() >= 8 && bytes.startsWith("\x89PNG")) return AiUploadFormato::png;
  if (bytes.size() >= 3 && bytes.startsWith("\xFF\xD8\xFF")) return AiUploadFormato::jpeg;
  return AiUploadFormato::sconosciuto;
}

QString mimeDiUpload(const QByteArray& bytes) {
  return riconosciFormato(bytes) == AiUploadFormato::png ? QStringLiteral("image/png")
                                                         : QStringLiteral("image/jpeg");
}

AiUploadPlan AiUploadPlan::per(int width, qsizetype byteCount, int height) {
  if (width < 1 || height < 1) return {};
  return {.ridimensiona = std::max(width, height) > kLato || byteCount > kSogliaByte};
}

QString AiUploadPlan::toString() const {
  return QStringLiteral("AiUploadPlan(ridimensiona: %1, lato: %2, q: %3)")
      .arg(ridimensiona ? QStringLiteral("true") : QStringLiteral("false"))
      .arg(lato)
      .arg(q);
}

QByteArray AiUploadImage::perInvio(const QByteArray& bytes, const QString& tag) {
  if (bytes.isEmpty()) return bytes;
  try {
    const AiUploadEsito esito = kCodec.applica(bytes, riconosciFormato(bytes), [&bytes](int w, int h) {
      return AiUploadPlan::per(w, bytes.size(), h);
    });
    return scegliInvio(bytes, esito.bytes.value_or(QByteArray()), esito.ridotto, tag);
  } catch (const std::exception& e) {
    log(QStringLiteral("ai_upload[%1]: ").arg(tag) + QString::fromUtf8(e.what()) +
        QStringLiteral(" — spedisco gli originali"));
    return bytes;
  }
}

QByteArray AiUploadImage::scegliInvio(const QByteArray& source, const QByteArray& fresh, bool reduced,
                                      const QString& tag) {
  const QString head = QStringLiteral("ai_upload[%1]: ").arg(tag);
  if (fresh.isEmpty()) {
    log(head + QStringLiteral("byte non decodificabili o ridimensionamento fallito, spedisco gli "
                              "originali (%1 B)")
                   .arg(source.size()));
    return source;
  }
  if (fresh == source || fresh.size() < source.size()) return fresh;
  if (reduced) {
    if (fresh.size() <= kTransportCeiling) {
      log(head + QStringLiteral("pixel scesi, byte cresciuti (%1 B → %2 B) ma sotto il tetto: parte "
                                "il ridimensionato")
                     .arg(source.size())
                     .arg(fresh.size()));
      return fresh;
    }
    log(head + QStringLiteral("ridotto a 2048 px ma ancora sopra il tetto di trasporto (%1 B), "
                              "spedisco gli originali (%2 B)")
                   .arg(fresh.size())
                   .arg(source.size()));
    return source;
  }
  log(head + QStringLiteral("ri-codifica senza riduzione di dimensioni (%1 B → %2 B), spedisco gli "
                            "originali")
                 .arg(source.size())
                 .arg(fresh.size()));
  return source;
}

QString AiUploadImage::base64PerInvio(const QByteArray& bytes, const QString& tag) {
  return QString::fromLatin1(perInvio(bytes, tag).toBase64());
}

QStringList AiUploadImage::tuttiBase64PerInvio(const QList<QByteArray>& items, const QString& tag) {
  QStringList out;
  out.reserve(items.size());
  for (const QByteArray& item : items) out.push_back(base64PerInvio(item, tag));
  return out;
}

QString AiUploadImage::dataUrlPerInvio(const QByteArray& bytes, const QString& tag) {
  const QByteArray prepared = perInvio(bytes, tag);
  return QStringLiteral("data:") + mimeDiUpload(prepared) + QStringLiteral(";base64,") +
         QString::fromLatin1(prepared.toBase64());
}

}  // namespace orv::ui
