#pragma once

// One picture of the personal references panel, from the reference library.

#include <QImage>
#include <QString>
#include <optional>

namespace orv::ui {

struct PersonalReferenceItem {
  // The name the placed layer gets; the panel shows only the picture.
  QString title;
  // The first frame at native resolution; none when the library had no bytes for it or
  // they did not decode.
  std::optional<QImage> image;
};

}  // namespace orv::ui
