#pragma once

// Images the side workshops keep inside the project text: PNG as base64, up to 2 MiB of
// PNG each.

#include <QImage>
#include <QString>
#include <optional>

namespace orv::ui {

inline constexpr qint64 kWorkshopInlineImageLimit = 2097152;

struct WorkshopInlineImage {
  // The base64 PNG; none when the image could not be converted or is over the limit.
  std::optional<QString> base64;
  // The PNG came out over the limit, so the image is not saved.
  bool tooLarge = false;
};

WorkshopInlineImage encodeWorkshopInlineImage(const QImage& image);
// Whether the bytes a base64 text stands for are over the limit.
bool isOverWorkshopInlineLimit(const QString& base64);
// None for an empty text or bytes that are no image.
std::optional<QImage> decodeWorkshopInlineImage(const QString& base64);

}  // namespace orv::ui
