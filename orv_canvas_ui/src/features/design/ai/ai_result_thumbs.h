#pragma once

// The small rules for keeping finished AI results with the project: what to store, the
// thumbnail and its name, what to show for a saved result, and when a result's source is
// gone for good.

#include <QByteArray>
#include <QString>
#include <exception>
#include <optional>

#include "orv_canvas_ui/src/features/design/records/ai_result_record.h"

namespace orv::ui {

struct PianoPersistenzaAi {
  bool miniatura = true;
  bool blobPieno = false;
  QString toString() const;
  friend bool operator==(const PianoPersistenzaAi&, const PianoPersistenzaAi&) = default;
};

// What the editor shows for a saved result: a preview image and the full image.
struct VistaRisultatoAi {
  QString anteprima;
  QString url;
  bool anteprimaLocale() const { return anteprima.startsWith(QStringLiteral("file://")); }
  QString toString() const;
  friend bool operator==(const VistaRisultatoAi&, const VistaRisultatoAi&) = default;
};

// Makes the thumbnail of a picture: at most `side` px on its longer side, as PNG.
class MiniaturaCodec {
 public:
  virtual ~MiniaturaCodec() = default;
  virtual std::optional<QByteArray> riduci(const QByteArray& bytes, int side) const = 0;
};

// Fitted (never enlarged: a smaller picture is only re-encoded) and written as PNG; none
// for bytes that are no picture, none with a log line when the PNG cannot be written.
class MiniaturaCodecUi final : public MiniaturaCodec {
 public:
  std::optional<QByteArray> riduci(const QByteArray& bytes, int side) const override;
};

class AiResultThumbs {
 public:
  static constexpr int kLatoMiniatura = 320;

  // A thumbnail always; the full image only in bundle mode.
  static PianoPersistenzaAi pianoPer(bool bundleMode);
  // The picture reduced to 320 px on its long side as PNG, or the bytes themselves when
  // they are shorter; none for fewer than 2 bytes or when the reduction fails.
  static std::optional<QByteArray> miniaturaDi(const QByteArray& bytes);
  // "ai/" + the blob-safe job id + ".thumb.png".
  static QString refMiniatura(const QString& jobId);
  // Full image: the local one, else the record's remote URL; preview: the thumbnail, else the
  // full image. None when there is nothing to show.
  static std::optional<VistaRisultatoAi> vistaPer(const AiResultRecord& record,
                                                  const std::optional<QString>& fullUrl,
                                                  const std::optional<QString>& previewUrl);
  // An HTTP answer 403, 404 or 410, or a file that is not there.
  static bool sorgentePersa(const std::exception& error);
};

}  // namespace orv::ui
