#pragma once

// The stencil workshop's settings and placed stencils, saved with the project.

#include <QImage>
#include <QString>
#include <optional>
#include <vector>

#include "platform/src/json/json_fwd.h"

namespace orv::ui {

// One stencil image placed on the sheet.
struct StencilPlacementRecord {
  QString id;
  QString name = QStringLiteral("Stencil");
  bool visible = true;
  std::optional<QString> sourceLayerId;
  std::optional<QString> imageUrl;
  double offsetDx = 0;
  double offsetDy = 0;
  double scale = 1;
  bool flipH = false;
  bool flipV = false;
  double rotation = 0;
  // An image blend mode name, kept as stored.
  QString blendMode = QStringLiteral("multiply");
  // The stencil raster, owned by the placement. Not written: a save writes `pngBase64`,
  // which stays none for an image whose PNG is over the inline limit.
  QImage image;
  std::optional<QString> pngBase64;

  // The pixels the placement holds, else those of its saved PNG; none without either.
  std::optional<QImage> pixels() const;

  static std::optional<StencilPlacementRecord> fromJson(const Json& object);
  Json toJson() const;
};

struct StencilWorkshopRecord {
  double totalWidthCm = 21;
  double totalHeightCm = 29.7;
  // A stencil print format name, kept as stored.
  QString printFormat = QStringLiteral("a4");
  double lineWeight = 0.5;
  double realism = 0.35;
  double threshold = 0.45;
  qint64 selectedPlacement = 0;
  std::vector<StencilPlacementRecord> placements;

  // Nothing only when the value is not an object.
  static std::optional<StencilWorkshopRecord> fromJson(const Json* value);
  Json toJson() const;
};

}  // namespace orv::ui
