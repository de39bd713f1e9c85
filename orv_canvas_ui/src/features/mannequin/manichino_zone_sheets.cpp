#include "orv_canvas_ui/src/features/mannequin/manichino_zone_sheets.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_design_core/src/canvas/gestures/canvas_gesture_handler.h"

namespace orv::ui {
namespace {

DesignLayerPtr draftLayer(const QString& name) {
  auto layer = std::make_shared<DesignLayer>();
  layer->name = name;
  layer->layerKind = DesignLayerKind::draft;
  return layer;
}

}  // namespace

ManichinoZoneSheets::ManichinoZoneSheets() : layers_{draftLayer(QStringLiteral("Layer 1"))} {}

const DesignLayerPtr& ManichinoZoneSheets::activeLayer() const {
  return layers_[static_cast<std::size_t>(std::clamp(activeIndex_, 0, static_cast<int>(layers_.size()) - 1))];
}

DesignLayerPtr ManichinoZoneSheets::addLayer(std::optional<QString> name) {
  const QString chosen = name.value_or(QStringLiteral("Layer %1").arg(layers_.size() + 1));
  layers_.push_back(draftLayer(chosen));
  activeIndex_ = static_cast<int>(layers_.size()) - 1;
  return layers_.back();
}

ImageElementPtr ManichinoZoneSheets::addImageElement(ImageElementPtr image) {
  activeLayer()->images.push_back(image);
  selectedImageId_ = image->id;
  return image;
}

void ManichinoZoneSheets::removeImage(const QString& imageId) {
  for (const DesignLayerPtr& layer : layers_) {
    std::erase_if(layer->images, [&](const ImageElementPtr& image) { return image->id == imageId; });
  }
  if (selectedImageId_ == imageId) selectedImageId_.reset();
}

ImageElementPtr ManichinoZoneSheets::selectedImage() const {
  if (!selectedImageId_) return nullptr;
  for (const DesignLayerPtr& layer : layers_) {
    for (const ImageElementPtr& image : layer->images) {
      if (image->id == *selectedImageId_) return image;
    }
  }
  return nullptr;
}

void ManichinoZoneSheets::selectLayerById(const QString& layerId) {
  const auto it =
      std::find_if(layers_.begin(), layers_.end(), [&](const DesignLayerPtr& l) { return l->id == layerId; });
  if (it != layers_.end()) activeIndex_ = static_cast<int>(it - layers_.begin());
}

ImageElementPtr ManichinoZoneSheets::hitImage(QPointF point) const {
  return hitTestImage(layers_, point);
}

void ManichinoZoneSheets::replaceLayers(std::vector<DesignLayerPtr> layers, int activeIndex) {
  if (layers.empty()) return;
  layers_ = std::move(layers);
  activeIndex_ = std::clamp(activeIndex, 0, static_cast<int>(layers_.size()) - 1);
}

void ManichinoZoneSheets::duplicateLayer(const QString& layerId) {
  const auto it =
      std::find_if(layers_.begin(), layers_.end(), [&](const DesignLayerPtr& l) { return l->id == layerId; });
  if (it == layers_.end()) return;
  const auto at = layers_.insert(it + 1, (*it)->duplicateShallow());
  activeIndex_ = static_cast<int>(at - layers_.begin());
}

void ManichinoZoneSheets::setBlendMode(const QString& layerId, ImageBlendMode mode) {
  if (const DesignLayerPtr layer = byId(layerId)) layer->blendMode = mode;
}

void ManichinoZoneSheets::setOpacity(const QString& layerId, double opacity) {
  if (const DesignLayerPtr layer = byId(layerId)) {
    layer->opacity = std::isfinite(opacity) ? std::clamp(opacity, 0.05, 1.0) : layer->opacity;
  }
}

void ManichinoZoneSheets::toggleVisibility(const QString& layerId, bool visible) {
  if (const DesignLayerPtr layer = byId(layerId)) layer->visible = visible;
}

void ManichinoZoneSheets::deleteLayer(const QString& layerId) {
  if (layers_.size() <= 1) return;
  const auto it =
      std::find_if(layers_.begin(), layers_.end(), [&](const DesignLayerPtr& l) { return l->id == layerId; });
  if (it == layers_.end()) return;
  if (selectedImageId_ &&
      std::any_of((*it)->images.begin(), (*it)->images.end(),
                  [&](const ImageElementPtr& image) { return image->id == *selectedImageId_; }))
    selectedImageId_.reset();
  layers_.erase(it);
  if (activeIndex_ >= static_cast<int>(layers_.size())) activeIndex_ = static_cast<int>(layers_.size()) - 1;
}

DesignLayerPtr ManichinoZoneSheets::byId(const QString& layerId) const {
  for (const DesignLayerPtr& layer : layers_) {
    if (layer->id == layerId) return layer;
  }
  return nullptr;
}

QString manichinoLayerDisplayName(const QString& name) {
  static const QRegularExpression kAutomatic(QStringLiteral("^Layer (\\d+)$"));
  const QRegularExpressionMatch match = kAutomatic.match(name);
  if (!match.hasMatch()) return name;
  return S::current()->t(QStringLiteral("design.layer_word")) + QLatin1Char(' ') + match.captured(1);
}

}  // namespace orv::ui
