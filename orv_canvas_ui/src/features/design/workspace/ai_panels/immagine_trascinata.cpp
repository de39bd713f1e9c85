#include "orv_canvas_ui/src/features/design/workspace/ai_panels/immagine_trascinata.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QUrl>

namespace orv::ui {

QByteArray byteDellImmagineTrascinata(const QMimeData* mime) {
  if (!mime) return {};
  if (mime->hasImage()) {
    const QImage image = qvariant_cast<QImage>(mime->imageData());
    QByteArray png;
    QBuffer buffer(&png);
    if (!image.isNull() && buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG")) return png;
  }
  for (const QUrl& url : mime->urls()) {
    if (!url.isLocalFile()) continue;
    QFile file(url.toLocalFile());
    if (file.open(QIODevice::ReadOnly)) return file.readAll();
  }
  return {};
}

}  // namespace orv::ui
