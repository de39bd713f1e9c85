#pragma once

// The editor's layer row: drag handle, thumbnail, name and counts, visibility and delete;
// opacity, blend mode, alpha lock and clipping; the selected image's blend section under
// it. It shows what its reader answers, again after each of its own actions.

#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "orv_design_core/src/surface/image_blend_mode.h"
#include "platform/src/animation_controller.h"
#include "platform/src/base/timer_service.h"

class QComboBox;
class QHBoxLayout;
class QLabel;
class QSlider;
class QToolButton;
class QVBoxLayout;

namespace orv::ui {

// The label of each blend mode in the layer row's list, in the enum's order.
QString layerBlendLabel(ImageBlendMode mode);

// The 36 x 36 picture box of a row: the picture covering it, else an icon that tells a
// layer with content from an empty one.
class DesignLayerThumbnail final : public QWidget {
 public:
  static constexpr int kSide = 36;
  static constexpr double kIconSize = 13.68;

  DesignLayerThumbnail(std::optional<QImage> picture, bool hasContent, bool selected,
                       QWidget* parent = nullptr);

  bool showsPicture() const { return picture_.has_value(); }
  bool hasContent() const { return hasContent_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<QImage> picture_;
  bool hasContent_;
  bool selected_;
};

// What a row shows.
struct DesignLayerTileView {
  int index = 0;
  QString name;
  QString groupId;
  int images = 0;
  int machineStrokes = 0;
  bool selected = false;
  // Wide screens open the row's menu on a secondary click; narrow ones a sheet on a long press.
  bool wide = false;
  bool visible = true;
  double opacity = 1;
  ImageBlendMode blendMode = ImageBlendMode::normal;
  bool alphaLock = false;
  bool clippingMask = false;
  bool canDelete = false;
  bool textPendingRaster = false;
};

struct DesignLayerTileCallbacks {
  std::function<void()> onDragStart;
  std::function<void()> onRasterize;
  std::function<void()> onToggleVisible;
  std::function<void()> onDelete;
  std::function<void(double)> onOpacity;
  std::function<void(ImageBlendMode)> onBlendMode;
  std::function<void()> onToggleAlphaLock;
  std::function<void()> onToggleClipping;
  std::function<void()> onTap;
  std::function<void()> onLongPress;
  std::function<void(QPoint)> onSecondaryTap;
  // The row's thumbnail and the image blend section (none when no image shows there).
  std::function<QWidget*(QWidget*)> buildThumbnail;
  std::function<QWidget*(QWidget*)> buildImageSection;
};

class DesignLayerTile final : public QWidget {
 public:
  static constexpr double kSelectedTint = 0.08;
  static constexpr int kOpacitySteps = 100;
  // How long the row's tint takes to follow a change of the active layer.
  static constexpr std::int64_t kTintChangeMicros = 200'000;

  // `read` answers what to show, or none once the layer is gone.
  DesignLayerTile(QString layerId, std::function<std::optional<DesignLayerTileView>()> read,
                  DesignLayerTileCallbacks callbacks, TimerService& timers, QWidget* parent = nullptr);
  ~DesignLayerTile() override;

  const QString& layerId() const { return layerId_; }
  // Shows what the reader answers now.
  void present();
  // The opacity of the primary text colour behind the row now: 0 when not selected, up to
  // kSelectedTint when selected, in between while it changes.
  double selectionTint() const { return tint_->value() * kSelectedTint; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // Runs one of the row's actions and shows the result.
  void act(const std::function<void()>& action);

  QString layerId_;
  std::function<std::optional<DesignLayerTileView>()> read_;
  DesignLayerTileCallbacks callbacks_;
  TimerService& timers_;
  TimerHandle longPress_;
  std::unique_ptr<AnimationController> tint_;
  bool presented_ = false;
  bool longPressed_ = false;
  bool gone_ = false;
  DesignLayerTileView view_;
  QWidget* thumbnail_ = nullptr;
  QWidget* imageSection_ = nullptr;
  QVBoxLayout* column_ = nullptr;
  QHBoxLayout* top_ = nullptr;
  QLabel* name_ = nullptr;
  QLabel* info_ = nullptr;
  QToolButton* rasterize_ = nullptr;
  QToolButton* visibility_ = nullptr;
  QToolButton* delete_ = nullptr;
  QSlider* opacity_ = nullptr;
  QLabel* opacityValue_ = nullptr;
  QComboBox* blend_ = nullptr;
  QToolButton* alphaLock_ = nullptr;
  QToolButton* clipping_ = nullptr;
};

// A small chip of one blend mode, highlighted when it is the image's mode; a tap calls back.
void markBlendChip(QToolButton* chip, bool current);
QToolButton* makeBlendChip(const QString& label, ImageBlendMode mode, ImageBlendMode current,
                           std::function<void(ImageBlendMode)> onTap, QWidget* parent);

// The selected image's blend chips and opacity slider.
class DesignLayerImageBlendSection final : public QWidget {
 public:
  // `chip` makes one blend chip marked against the image's mode.
  DesignLayerImageBlendSection(double opacity,
                               const std::function<QToolButton*(QString, ImageBlendMode, QWidget*)>& chip,
                               std::function<void(double)> onOpacity, QWidget* parent = nullptr);

 private:
  QLabel* value_ = nullptr;
};

}  // namespace orv::ui
