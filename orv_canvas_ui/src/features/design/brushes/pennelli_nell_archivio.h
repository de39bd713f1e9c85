#pragma once

// Brushes made in other painting programs, brought in as brush archives: a ".brush" zip
// holds one brush (a tip "shape.png", maybe a "grain.png" and a settings file), a
// ".brushset" zip holds several ".brush" files. Each brush found becomes a registered
// stamp brush under a new "brush.import." id and is kept on disk for the next start.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/brushes/pennello_nell_archivio.h"
#include "platform/src/files/zip_archive.h"
#include "platform/src/json/json_fwd.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

// The working settings of one imported brush, first chosen from words in its name.
struct _BrushArchiveImportDynamics {
  double spacing = 0.1;
  double flow = 0.9;
  double sizeJitter = 0;
  double scatter = 0;
  double angleJitter = 0;
  double pressureToSize = 0.9;
  double pressureToOpacity = 0.2;
  double tiltToAngle = 0.2;
  double grainScale = 1;
  bool grainEnabled = false;

  static _BrushArchiveImportDynamics forName(const QString& name);
  // Applies the known keys of the object, then of its "properties" and "drawing" objects;
  // numbers are clamped, "grainEnabled" is taken only as a boolean.
  void mergeJson(const Json& settings);
};

// The lower-cased name ends with ".brush" or ".brushset".
bool eUnFileDiPennelli(const QString& fileName);
// The brushes of one archive, in order; none when the bytes are not a readable zip.
// What one brush import may inflate. A brush's parts are its tip and grain images and a
// small settings file: a 4096 x 4096 RGBA picture stored without any compression takes
// 64 MiB, more than a real part needs, so a larger entry is no brush part. Every part found
// is held until its brush is registered, and the entries of a set are inflated one by one:
// 256 MiB for either holds hundreds of ordinary brushes and stays below the smallest
// device's memory budget (320 MiB).
inline constexpr ZipLimits kPennelliNellArchivioLimiti{std::int64_t(64) << 20, std::int64_t(256) << 20};

// An archive that would pass a limit gives no brush at all, like an unreadable one.
std::vector<PennelloNellArchivio> pennelliNellArchivio(const QByteArray& bytes, const QString& fileName,
                                                       ZipLimits limits = kPennelliNellArchivioLimiti);
// The settings held in a binary property list keyed archive; none when there are none.
std::optional<Json> impostazioniDaBrushArchive(const QByteArray& bytes);
// The settings held as a JSON object; none for anything else.
std::optional<Json> _tryDecodeJsonBrushPlist(const QByteArray& bytes);

// The pictures of one brush, decoded: its tip (null when unreadable) and its grain (null
// when it has none or cannot be read). Reads only the brush it is given, so it may run on a
// worker.
struct FigureDelPennello {
  QImage forma;
  QImage grana;
};
FigureDelPennello decodificaFigure(const PennelloNellArchivio& brush);
// As `_registerBrushArchive`, with the brush's pictures already decoded.
QCoro::Task<std::optional<QString>> _registerDecodedBrushArchive(PennelloNellArchivio brush,
                                                                 FigureDelPennello figure,
                                                                 std::optional<QString> id);
// Builds and registers one brush; none when its tip cannot be decoded. Without an id a new
// "brush.import." id is made from the time (the next free one).
QCoro::Task<std::optional<QString>> _registerBrushArchive(PennelloNellArchivio brush,
                                                          std::optional<QString> id = std::nullopt);

// The whole user action: picks any file, registers and keeps each brush of a brush archive,
// answers their ids. No brush from a picked file shows "design.brush_archive_no_shape" over
// `context`; a cancelled pick answers nothing, with no notice.
QCoro::Task<std::vector<QString>> importBrushArchiveFormat(QPointer<QWidget> context,
                                                           ProviderContainer& container);

}  // namespace orv::ui
