#include "orv_canvas_ui/src/api/ai_upload_image.h"

#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/src/logger.h"

namespace orv::ui {
namespace {

QByteArray encoded(const QImage& image, const char* format, int quality) {
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, format, quality)) return {};
  return out;
}

struct Esito {
  QByteArray bytes;
  bool ridotto = false;
};

// Decodes, asks the plan and re-encodes; bytes the plan leaves alone come back as they are.
Esito applica(const QByteArray& bytes, AiUploadFormato formato) {
  QImage image;
  if (!image.loadFromData(bytes)) return {};
  const AiUploadPlan plan = AiUploadPlan::per(image.width(), bytes.size(), image.height());
  if (!plan.ridimensiona) return {.bytes = bytes};
  const int longer = std::max(image.width(), image.height());
  bool ridotto = false;
  if (longer > plan.lato) {
    const double f = double(plan.lato) / longer;
    image = image.scaled(std::max(1, int(std::lround(image.width() * f))),
                         std::max(1, int(std::lround(image.height() * f))), Qt::IgnoreAspectRatio,
                         Qt::SmoothTransformation);
    ridotto = true;
  }
  const bool png = formato == AiUploadFormato::png;
  QByteArray out = png ? encoded(image, "PNG", -1) : encoded(image, "JPEG", plan.q);
  if (png && out.size() > AiUploadImage::kTransportCeiling) {
    if (QByteArray jpeg = encoded(image, "JPEG", plan.q); !jpeg.isEmpty()) out = std::move(jpeg);
  }
  return {.bytes = std::move(out), .ridotto = ridotto};
}

void log(const QString& line) {
  Logger::instance().print(line);
}

}  // namespace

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
    const Esito esito = applica(bytes, riconosciFormato(bytes));
    return scegliInvio(bytes, esito.bytes, esito.ridotto, tag);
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
