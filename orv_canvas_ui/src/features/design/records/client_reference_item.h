#pragma once

// One client reference photo of the open project, as the editor holds it: the decoded
// picture, and its PNG once made (the picture never changes, so each save reuses it).

#include <QByteArray>
#include <QImage>
#include <QString>
#include <filesystem>
#include <memory>
#include <optional>

namespace orv::ui {

struct ClientReferenceItem {
  // "cref_" and the import time in milliseconds; a stored record's id.
  QString id;
  // "Ref " and its place at import; a stored record's label.
  QString label;
  // The picked file; never stored, so none after the project is reopened.
  std::optional<std::filesystem::path> localPath;
  // Kept from the stored record and given to the images placed from it.
  std::optional<QString> url;
  bool visibleOnCanvas = false;
  // The first frame at its own resolution; none when it was missing or did not decode.
  std::optional<QImage> image;
  // The picture as PNG, made at the first save (or the bytes it was loaded from).
  std::shared_ptr<const QByteArray> png;
};

}  // namespace orv::ui
