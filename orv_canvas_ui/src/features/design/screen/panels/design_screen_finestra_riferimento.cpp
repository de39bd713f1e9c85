#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_finestra_riferimento.h"

#include <QByteArray>

namespace orv::ui {

std::optional<QImage> DesignScreenFinestraRiferimento::_fotoClienteRiferimento() const {
  for (const ClientReferenceRecord& reference : s_._clientReferences) {
    if (!reference.pngBase64 || reference.pngBase64->isEmpty()) continue;
    const QImage picture = QImage::fromData(QByteArray::fromBase64(reference.pngBase64->toLatin1()));
    if (!picture.isNull()) return picture;
  }
  return std::nullopt;
}

}  // namespace orv::ui
