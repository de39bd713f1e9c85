#pragma once

// The one decoding of a picture that enters a drawing from outside (the gallery, the
// toolbar's add-image, the studio's own camera and photo panels): capped to the device
// tier's long side, and refused with a reason when the file is empty, cut short, corrupt,
// unreadable or too large to decode at all. A picture that decodes only in part would come
// in half grey, so a stream that ends before its last marker is refused too.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

#include "orv_design_core/src/device_export_tier.h"

namespace orv::ui {

// The code of what is wrong with the bytes of a JPEG or PNG stream ("image_empty",
// "image_damaged"), with the reason in words; none when nothing is found.
struct DifettoImmagine {
  QString codice;
  QString motivo;
};
std::optional<DifettoImmagine> difettoDellImmagine(const QByteArray& bytes);

// Decodes for import, on any thread; throws CanvasApiException with the codes above,
// "image_unreadable" or "image_too_large", the decoder's own words as the hint.
QImage decodificaPerImportare(const QByteArray& bytes, DeviceExportTier tier);

}  // namespace orv::ui
