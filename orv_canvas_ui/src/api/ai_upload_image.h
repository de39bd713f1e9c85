#pragma once

// Pictures prepared for an AI upload. The plan shrinks a picture whose long side passes
// 2048 px or whose bytes pass 1.5 MiB: fitted to 2048 px and re-encoded (PNG stays PNG
// unless that passes the transport ceiling, else JPEG quality 90). The new bytes go when
// they are fewer, or when pixels went down and they stay within the ceiling; in every other
// case, undecodable bytes included, the bytes go unchanged. Never fails.

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace orv::ui {

enum class AiUploadFormato { jpeg, png, sconosciuto };

// The format by its leading bytes.
AiUploadFormato riconosciFormato(const QByteArray& bytes);
// "image/png" for PNG bytes, "image/jpeg" for any other.
QString mimeDiUpload(const QByteArray& bytes);

struct AiUploadPlan {
  static constexpr int kLato = 2048;
  static constexpr int kQualita = 90;
  static constexpr qsizetype kSogliaByte = 1'572'864;

  bool ridimensiona = false;
  int lato = kLato;
  int q = kQualita;

  // Resize when the picture is known and its long side or its bytes pass the thresholds.
  static AiUploadPlan per(int width, qsizetype byteCount, int height);
  QString toString() const;
};

// What the codec answers: the bytes to send (none when the picture could not be read) and
// whether the sent picture has fewer pixels than the decoded one.
struct AiUploadEsito {
  std::optional<QByteArray> bytes;
  bool ridotto = false;
};

// Prepares a picture for an upload by the plan asked of its decoded size.
class AiUploadCodec {
 public:
  using Piano = std::function<AiUploadPlan(int width, int height)>;
  virtual ~AiUploadCodec() = default;
  virtual AiUploadEsito applica(const QByteArray& bytes, AiUploadFormato formato,
                                const Piano& plan) const = 0;
};

// Fitted to the plan's side and re-encoded: JPEG at the plan's quality, PNG kept as PNG
// unless it passes the transport ceiling, then JPEG (logged). Bytes the plan leaves alone
// come back unchanged; bytes that are no picture give none.
class AiUploadCodecUi final : public AiUploadCodec {
 public:
  AiUploadEsito applica(const QByteArray& bytes, AiUploadFormato formato, const Piano& plan) const override;
};

class AiUploadImage {
 public:
  static constexpr int kLongSide = AiUploadPlan::kLato;
  static constexpr qsizetype kTransportCeiling = 4'194'304;

  AiUploadImage() = delete;

  // `tag` only names the upload in log lines.
  static QByteArray perInvio(const QByteArray& bytes, const QString& tag);
  // What goes, given the source bytes and those the codec made (empty when it could not):
  // the very same bytes, or fewer; more only when the pixels went down and they stay within
  // the transport ceiling; else the source. Each choice but the first two is logged.
  static QByteArray scegliInvio(const QByteArray& source, const QByteArray& fresh, bool reduced,
                                const QString& tag);
  // perInvio in standard Base64, with no data-URL head.
  static QString base64PerInvio(const QByteArray& bytes, const QString& tag);
  // base64PerInvio of each item, in order.
  static QStringList tuttiBase64PerInvio(const QList<QByteArray>& items, const QString& tag);
  // "data:" + the type of the prepared bytes + ";base64," + their Base64.
  static QString dataUrlPerInvio(const QByteArray& bytes, const QString& tag);
};

}  // namespace orv::ui
