#include "orv_canvas_ui/src/features/design/ai/ai_upload_image.h"

namespace orv::ui {

QString AiUploadImage::dataUrlPerInvio(const QByteArray& bytes, const QString&) {
  const bool jpeg = bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
                    static_cast<unsigned char>(bytes[1]) == 0xD8 &&
                    static_cast<unsigned char>(bytes[2]) == 0xFF;
  const QString mime = jpeg ? QStringLiteral("image/jpeg") : QStringLiteral("image/png");
  return QStringLiteral("data:") + mime + QStringLiteral(";base64,") + QString::fromLatin1(bytes.toBase64());
}

}  // namespace orv::ui
