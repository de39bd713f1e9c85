#pragma once

// ManichinoUvImage: a decal image baked on a body's skin, as the mannequin session keeps it:
// the picked file's bytes, the native view's projector, its own opacity and the zone layer
// that stands for it.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "platform/src/json/json_fwd.h"

namespace orv::ui {

class ManichinoUvImage {
 public:
  ManichinoUvImage(QByteArray bytes, std::vector<double> projector, double opacity = 1,
                   std::optional<QString> path = std::nullopt, std::optional<QString> layerId = std::nullopt,
                   bool visible = true, double layerOpacity = 1)
      : bytes(std::move(bytes)),
        projector(std::move(projector)),
        opacity(opacity),
        path(std::move(path)),
        layerId(std::move(layerId)),
        visible(visible),
        layerOpacity(layerOpacity) {}

  QByteArray bytes;
  std::vector<double> projector;
  double opacity = 1;
  std::optional<QString> path;
  std::optional<QString> layerId;
  bool visible = true;
  double layerOpacity = 1;

  // The bytes as Base64, encoded once (an image read from JSON keeps the text it came from).
  const QString& bytesBase64() const;
  Json toJson() const;
  // None when "bytes" is not text, "projector" not a list, or any value has a wrong type.
  static std::optional<ManichinoUvImage> fromJson(const Json& json);

 private:
  mutable std::optional<QString> base64_;
};

}  // namespace orv::ui
