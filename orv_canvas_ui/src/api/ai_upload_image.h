#pragma once

// Pictures prepared for an AI upload: shrunk to 2048 px on the long side and re-encoded
// when that makes them smaller (or when pixels went down and they stay within the
// transport ceiling), else sent as they are. Never fails: bytes that do not decode go
// unchanged.

#include <QByteArray>
#include <QString>

namespace orv::ui {

class AiUploadImage {
 public:
  static constexpr int kLongSide = 2048;
  static constexpr qsizetype kTransportCeiling = 4'194'304;

  AiUploadImage() = delete;

  // `tag` only names the upload in log lines.
  static QByteArray perInvio(const QByteArray& bytes, const QString& tag);
  // perInvio in standard Base64, with no data-URL head.
  static QString base64PerInvio(const QByteArray& bytes, const QString& tag);
};

}  // namespace orv::ui
