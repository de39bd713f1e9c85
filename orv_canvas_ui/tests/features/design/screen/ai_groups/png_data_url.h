#pragma once

// The picture inside a PNG data URL, as the AI requests carry it.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace orv::ui::testing {

// Null for any text that is not a PNG data URL.
inline QImage fromPngDataUrl(const QString& url) {
  const QString head = QStringLiteral("data:image/png;base64,");
  if (!url.startsWith(head)) return {};
  return QImage::fromData(QByteArray::fromBase64(url.mid(head.size()).toLatin1()));
}

}  // namespace orv::ui::testing
