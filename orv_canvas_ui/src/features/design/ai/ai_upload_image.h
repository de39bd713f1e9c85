#pragma once

// Pictures sent to the back end's AI tools, as data URLs.

#include <QByteArray>
#include <QString>

namespace orv::ui {

struct AiUploadImage {
  // "data:image/jpeg;base64,…" for JPEG bytes, "data:image/png;base64,…" for any other; with
  // no upload codec set the bytes go as they are, whatever the purpose.
  static QString dataUrlPerInvio(const QByteArray& bytes, const QString& purpose);
};

}  // namespace orv::ui
