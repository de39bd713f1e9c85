#pragma once

// An image placed on a layer, with its compositing, limb fit, 3D body placement, base
// photo with its adjustment stack, and its on-disk pixel reference. Held by shared
// reference; duplicate and copia say what a copy shares.

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "orv_design_core/src/id_unico.h"
#include "orv_design_core/src/model/arto_cono_cm.h"
#include "orv_design_core/src/model/corpo3d.h"
#include "orv_design_core/src/pixel_su_disco.h"
#include "orv_design_core/src/surface/image_blend_mode.h"

namespace orv {

enum class ImageElementRole { content, reference };

QString imageElementRoleName(ImageElementRole role);
// A name that matches no value reads as `content`.
ImageElementRole imageElementRoleFromName(const QString& name);

struct FotoRegolazione;
using FotoRegolazioni = std::shared_ptr<std::vector<FotoRegolazione>>;
// An empty adjustment list of its own.
FotoRegolazioni nuoveRegolazioni();

struct ImageElement {
  // Top-left corner of the unrotated rectangle.
  QPointF position{};
  QSizeF size{};
  // None while the pixels are evicted to disk. QImage shares its pixels between copies.
  std::optional<QImage> image{};
  std::optional<QString> url{};
  QString id = idUnico(QStringLiteral("img"));
  double opacity = 1;
  // Radians about the rectangle's centre.
  double rotation = 0;
  bool flipX = false;
  bool flipY = false;
  ImageBlendMode blendMode = ImageBlendMode::normal;
  bool locked = false;
  ImageElementRole role = ImageElementRole::content;
  double depthOrder = 0;
  std::optional<QString> aiJobId{};
  std::optional<QString> aiSessionId{};
  // Width and height in centimetres of the flattened limb the image is fitted to.
  std::optional<QSizeF> artoStesoCm{};
  std::optional<ArtoConoCm> artoCono{};
  std::shared_ptr<const Corpo3d> corpo3d{};
  // The photo from which `image` was rendered by the adjustment stack `regolazioni`.
  std::optional<QImage> fotoBase{};
  std::optional<QString> fotoBaseId{};
  FotoRegolazioni regolazioni = nuoveRegolazioni();
  std::shared_ptr<PixelSuDisco> pixelSuDisco{};
  // Render hints, never stored: drawn live by the CPU painter, kept off the GPU engine, and
  // lying mostly outside the sheet.
  bool liveOnCpu = false;
  bool offGpu = false;
  bool mostlyOffSheet = false;

  // A new element 20 px right of and below this one, with a new id; pixels, base photo,
  // adjustment list, pixel reference, body placement and limb cone are shared.
  std::shared_ptr<ImageElement> duplicate() const;
  // As duplicate, placed at the given position or at this element's own.
  std::shared_ptr<ImageElement> copia(std::optional<QPointF> position = std::nullopt) const;

  // Unrotated.
  QRectF rect() const { return QRectF(position, size); }
  bool haRegolazioni() const;
  // haRegolazioni, and the current pixels are still the stack's output.
  bool regolazioniVive() const;
};

using ImageElementPtr = std::shared_ptr<ImageElement>;

}  // namespace orv
