#include "orv_canvas_ui/src/features/design/widgets/design_layer_tile.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "orv_canvas_ui/src/features/design/widgets/miniatura_del_foglio.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/spiegazione_al_tocco_lungo.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/i18n/key_text.h"
#include "orv_canvas_ui/src/theme/orv_colors.h"
#include "orv_canvas_ui/src/widgets/with_opacity.h"

namespace orv::ui {
namespace {

const QColor kDanger(0xEF, 0x44, 0x44);

QToolButton* iconButton(const char* key, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(key));
  button->setAutoRaise(true);
  button->setFixedSize(28, 28);
  return button;
}

void tintGlyph(QToolButton* button, const QString& glyph, const QColor& colour) {
  button->setText(glyph);
  button->setStyleSheet(
      QStringLiteral("QToolButton { color: %1; border: none; }").arg(colour.name(QColor::HexArgb)));
}

QLabel* caption(const QString& text, double size, QWidget* parent) {
  return settings_kit::makeLabel(text, size, QFont::Normal, settings_kit::text(0.7), parent);
}

int opacityStep(double opacity, double low) {
  return static_cast<int>(std::lround(std::clamp(opacity, low, 1.0) * DesignLayerTile::kOpacitySteps));
}

QString percent(double opacity) {
  return QString::number(std::lround(opacity * 100)) + QStringLiteral("%");
}

}  // namespace

QString layerBlendLabel(ImageBlendMode mode) {
  static const std::array<QString, kImageBlendModeCount> labels = {
      QStringLiteral("Normal"),       QStringLiteral("Darken"),     QStringLiteral("Multiply"),
      QStringLiteral("Color Burn"),   QStringLiteral("Lighten"),    QStringLiteral("Screen"),
      QStringLiteral("Color Dodge"),  QStringLiteral("Add"),        QStringLiteral("Overlay"),
      QStringLiteral("Soft Light"),   QStringLiteral("Hard Light"), QStringLiteral("Vivid Light"),
      QStringLiteral("Linear Light"), QStringLiteral("Pin Light"),  QStringLiteral("Difference"),
      QStringLiteral("Exclusion"),    QStringLiteral("Hue"),        QStringLiteral("Saturation"),
      QStringLiteral("Color"),        QStringLiteral("Luminosity")};
  const auto i = static_cast<std::size_t>(mode);
  return i < labels.size() ? labels[i] : labels[0];
}

DesignLayerThumbnail::DesignLayerThumbnail(std::optional<QImage> picture, bool hasContent, bool selected,
                                           QWidget* parent)
    : QWidget(parent), picture_(std::move(picture)), hasContent_(hasContent), selected_(selected) {
  setObjectName(QStringLiteral("layer_tile_thumbnail"));
  setFixedSize(kSide, kSide);
  if (picture_ && picture_->isNull()) picture_.reset();
}

void DesignLayerThumbnail::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRectF box(0.5, 0.5, kSide - 1, kSide - 1);
  QPainterPath rounded;
  rounded.addRoundedRect(box, 8, 8);
  painter.fillPath(rounded, OrvColors::orvSurfaceVariant(this));
  if (picture_) {
    painter.save();
    painter.setClipPath(rounded);
    painter.drawImage(miniaturaNelRiquadro(QSizeF(picture_->size()), box), *picture_);
    painter.restore();
  } else {
    QFont font = painter.font();
    font.setPixelSize(static_cast<int>(std::lround(kIconSize)));
    painter.setFont(font);
    painter.setPen(hasContent_ ? withOpacity(OrvColors::orvTextPrimary(this), 0.7)
                               : OrvColors::orvTextMuted(this));
    painter.drawText(box, Qt::AlignCenter, hasContent_ ? QStringLiteral("\u270E") : QStringLiteral("\u25A4"));
  }
  painter.setPen(QPen(selected_ ? OrvColors::orvTextPrimary(this) : OrvColors::orvBorder(this), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(rounded);
}

DesignLayerTile::DesignLayerTile(QString layerId, std::function<std::optional<DesignLayerTileView>()> read,
                                 DesignLayerTileCallbacks callbacks, TimerService& timers, QWidget* parent)
    : QWidget(parent),
      layerId_(std::move(layerId)),
      read_(std::move(read)),
      callbacks_(std::move(callbacks)),
      timers_(timers),
      tint_(std::make_unique<AnimationController>(timers, kTintChangeMicros)) {
  setObjectName(QStringLiteral("layer_tile_") + layerId_);
  tint_->addListener([this] { update(); });
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(8, 6, 8, 6);
  column_->setSpacing(4);

  auto* top = top_ = new QHBoxLayout;
  top->setSpacing(6);
  auto* drag = iconButton("layer_tile_drag", this);
  drag->setText(QStringLiteral("\u2261"));
  connect(drag, &QToolButton::pressed, this, [this] {
    if (callbacks_.onDragStart) callbacks_.onDragStart();
  });
  top->addWidget(drag);
  thumbnail_ = new QWidget(this);
  thumbnail_->setFixedSize(DesignLayerThumbnail::kSide, DesignLayerThumbnail::kSide);
  top->addWidget(thumbnail_);
  auto* names = new QVBoxLayout;
  names->setSpacing(1);
  name_ = settings_kit::makeLabel({}, 12, QFont::Normal, settings_kit::text(), this);
  name_->setObjectName(QStringLiteral("layer_tile_name"));
  info_ = caption({}, 10, this);
  info_->setObjectName(QStringLiteral("layer_tile_info"));
  names->addWidget(name_);
  names->addWidget(info_);
  top->addLayout(names, 1);
  rasterize_ = iconButton("layer_tile_rasterize", this);
  rasterize_->setText(QStringLiteral("T"));
  rasterize_->setToolTip(keyText("design.text_rasterize"));
  connect(rasterize_, &QToolButton::clicked, this, [this] { act(callbacks_.onRasterize); });
  top->addWidget(rasterize_);
  visibility_ = iconButton("layer_tile_visibility", this);
  connect(visibility_, &QToolButton::clicked, this, [this] { act(callbacks_.onToggleVisible); });
  top->addWidget(visibility_);
  delete_ = iconButton("layer_tile_delete", this);
  delete_->setToolTip(keyText("common.delete"));
  tintGlyph(delete_, QStringLiteral("\u2716"), kDanger);
  connect(delete_, &QToolButton::clicked, this, [this] { act(callbacks_.onDelete); });
  top->addWidget(delete_);
  column_->addLayout(top);

  auto* opacityLine = new QHBoxLayout;
  opacityLine->addWidget(caption(keyText("design.layer_opacity"), 10, this));
  opacity_ = new QSlider(Qt::Horizontal, this);
  opacity_->setObjectName(QStringLiteral("layer_tile_opacity"));
  opacity_->setRange(opacityStep(0.05, 0.05), kOpacitySteps);
  connect(opacity_, &QSlider::valueChanged, this, [this](int step) {
    const double value = double(step) / kOpacitySteps;
    act([this, value] {
      if (callbacks_.onOpacity) callbacks_.onOpacity(value);
    });
  });
  opacityLine->addWidget(opacity_, 1);
  opacityValue_ = caption({}, 10, this);
  opacityValue_->setObjectName(QStringLiteral("layer_tile_opacity_value"));
  opacityLine->addWidget(opacityValue_);
  column_->addLayout(opacityLine);

  auto* blendLine = new QHBoxLayout;
  blendLine->addWidget(caption(keyText("design.layer_blend_mode"), 10, this));
  blend_ = new QComboBox(this);
  blend_->setObjectName(QStringLiteral("layer_tile_blend"));
  for (const ImageBlendMode mode : allImageBlendModes()) blend_->addItem(layerBlendLabel(mode));
  connect(blend_, &QComboBox::activated, this, [this](int index) {
    if (index < 0 || index >= kImageBlendModeCount) return;
    const ImageBlendMode mode = allImageBlendModes()[static_cast<std::size_t>(index)];
    act([this, mode] {
      if (callbacks_.onBlendMode) callbacks_.onBlendMode(mode);
    });
  });
  blendLine->addWidget(blend_, 1);
  column_->addLayout(blendLine);

  auto* flags = new QHBoxLayout;
  alphaLock_ = iconButton("layer_tile_alpha_lock", this);
  alphaLock_->setToolTip(keyText("design.layer_alpha_lock_hint"));
  connect(alphaLock_, &QToolButton::clicked, this, [this] { act(callbacks_.onToggleAlphaLock); });
  flags->addWidget(alphaLock_);
  clipping_ = iconButton("layer_tile_clipping", this);
  connect(clipping_, &QToolButton::clicked, this, [this] { act(callbacks_.onToggleClipping); });
  flags->addWidget(clipping_);
  auto* legend = caption(keyText("design.layer_mask_legend"), 9, this);
  legend->setObjectName(QStringLiteral("layer_tile_mask_legend"));
  legend->setWordWrap(true);
  legend->setMaximumHeight(legend->fontMetrics().lineSpacing() * 2);
  flags->addWidget(legend, 1);
  column_->addLayout(flags);
  present();
}

DesignLayerTile::~DesignLayerTile() {
  tint_->dispose();
}

void DesignLayerTile::present() {
  const std::optional<DesignLayerTileView> view = read_ ? read_() : std::nullopt;
  if (!view) {
    hide();
    gone_ = true;
    return;
  }
  // A new row starts with its tint; afterwards the tint follows a change of selection.
  if (!std::exchange(presented_, true)) {
    tint_->setValue(view->selected ? 1 : 0);
  } else if (view->selected != view_.selected) {
    if (view->selected) {
      tint_->forward();
    } else {
      tint_->reverse();
    }
  }
  view_ = *view;
  const QColor primary = OrvColors::orvTextPrimary(this);
  const QColor muted = OrvColors::orvTextMuted(this);

  QFont font = name_->font();
  font.setBold(view_.selected);
  name_->setFont(font);
  name_->setText(view_.name);
  QString info;
  if (!view_.groupId.isEmpty()) info = QStringLiteral("[") + view_.groupId + QStringLiteral("] · ");
  info += QString::number(view_.images) + QStringLiteral(" img · ") + QString::number(view_.machineStrokes) +
          QStringLiteral(" m");
  info_->setText(info);
  rasterize_->setVisible(view_.textPendingRaster);
  tintGlyph(visibility_, view_.visible ? QStringLiteral("\u25C9") : QStringLiteral("\u25CC"), primary);
  visibility_->setToolTip(keyText(view_.visible ? "design.layer_hide" : "design.layer_show"));
  delete_->setVisible(view_.canDelete);
  {
    const QSignalBlocker quiet(opacity_);
    opacity_->setValue(opacityStep(view_.opacity, 0.05));
  }
  opacityValue_->setText(percent(view_.opacity));
  {
    const QSignalBlocker quiet(blend_);
    blend_->setCurrentIndex(static_cast<int>(view_.blendMode));
  }
  tintGlyph(alphaLock_, QStringLiteral("\u26BF"), view_.alphaLock ? primary : muted);
  const bool bottom = view_.index == 0;
  clipping_->setEnabled(!bottom);
  clipping_->setToolTip(keyText(bottom ? "design.layer_clipping_disabled" : "design.layer_clipping_hint"));
  QColor clip = view_.clippingMask ? primary : muted;
  if (bottom && view_.clippingMask) clip = withOpacity(muted, 0.35);
  tintGlyph(clipping_, QStringLiteral("\u26D3"), clip);

  // The pictures are built again: the one shown may have been retired meanwhile.
  if (QWidget* fresh = callbacks_.buildThumbnail ? callbacks_.buildThumbnail(this) : nullptr) {
    delete top_->replaceWidget(thumbnail_, fresh);
    thumbnail_->hide();
    thumbnail_->deleteLater();
    thumbnail_ = fresh;
  }
  if (imageSection_) {
    column_->removeWidget(imageSection_);
    imageSection_->hide();
    imageSection_->deleteLater();
    imageSection_ = nullptr;
  }
  if (view_.selected && callbacks_.buildImageSection) {
    imageSection_ = callbacks_.buildImageSection(this);
    if (imageSection_) column_->addWidget(imageSection_);
  }
  // A layer that came back (an undo of its removal) shows its row again.
  if (std::exchange(gone_, false)) show();
  update();
}

void DesignLayerTile::act(const std::function<void()>& action) {
  if (!action) return;
  const QPointer<DesignLayerTile> self(this);
  action();
  if (self) present();
}

void DesignLayerTile::paintEvent(QPaintEvent*) {
  const double tint = selectionTint();
  if (tint <= 0) return;
  QPainter painter(this);
  painter.fillRect(rect(), withOpacity(OrvColors::orvTextPrimary(this), tint));
}

void DesignLayerTile::mousePressEvent(QMouseEvent* event) {
  event->accept();
  longPressed_ = false;
  if (event->button() == Qt::RightButton) {
    if (view_.wide && callbacks_.onSecondaryTap) callbacks_.onSecondaryTap(event->globalPosition().toPoint());
    return;
  }
  if (!view_.wide && callbacks_.onLongPress)
    longPress_ = timers_.oneShot(kLongPressMicros, [this] {
      longPressed_ = true;
      callbacks_.onLongPress();
    });
}

void DesignLayerTile::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  longPress_.cancel();
  if (event->button() != Qt::LeftButton || longPressed_) return;
  if (rect().contains(event->position().toPoint())) act(callbacks_.onTap);
}

void markBlendChip(QToolButton* chip, bool current) {
  const QWidget* context = chip->parentWidget();
  const QColor primary = OrvColors::orvTextPrimary(context);
  const QString look =
      current ? QStringLiteral("background: %1; border: 1px solid %2; color: %2;")
                    .arg(withOpacity(primary, 0.1).name(QColor::HexArgb), primary.name(QColor::HexArgb))
              : QStringLiteral("background: transparent; border: 1px solid transparent; color: %1;")
                    .arg(OrvColors::orvTextMuted(context).name(QColor::HexArgb));
  chip->setChecked(current);
  chip->setStyleSheet(
      QStringLiteral("QToolButton { %1 border-radius: 10px; padding: 2px 8px; font-size: 10pt; }").arg(look));
}

QToolButton* makeBlendChip(const QString& label, ImageBlendMode mode, ImageBlendMode current,
                           std::function<void(ImageBlendMode)> onTap, QWidget* parent) {
  auto* chip = new QToolButton(parent);
  chip->setObjectName(QStringLiteral("blend_chip_") + imageBlendModeName(mode));
  chip->setText(label);
  chip->setCheckable(true);
  markBlendChip(chip, mode == current);
  QObject::connect(chip, &QToolButton::clicked, chip, [mode, onTap = std::move(onTap)] {
    if (onTap) onTap(mode);
  });
  return chip;
}

DesignLayerImageBlendSection::DesignLayerImageBlendSection(
    double opacity, const std::function<QToolButton*(QString, ImageBlendMode, QWidget*)>& chip,
    std::function<void(double)> onOpacity, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("layer_image_blend_section"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 4, 0, 0);
  column->addWidget(settings_kit::makeLabel(keyText("design.layer_image_selected"), 11, QFont::DemiBold,
                                            settings_kit::text(), this));
  auto* strip = new QWidget;
  auto* chips = new QHBoxLayout(strip);
  chips->setContentsMargins(0, 0, 0, 0);
  chips->addWidget(caption(keyText("design.blend"), 10, strip));
  struct Offered {
    const char* label;
    ImageBlendMode mode;
  };
  std::vector<QToolButton*> all;
  for (const Offered& o :
       {Offered{"Normal", ImageBlendMode::normal}, Offered{"Multiply", ImageBlendMode::multiply},
        Offered{"Screen", ImageBlendMode::screen}, Offered{"Overlay", ImageBlendMode::overlay},
        Offered{"Darken", ImageBlendMode::darken}, Offered{"Lighten", ImageBlendMode::lighten}}) {
    QToolButton* made = chip(QString::fromLatin1(o.label), o.mode, strip);
    chips->addWidget(made);
    all.push_back(made);
  }
  // The chosen chip shows as the image's mode once its own tap has set it.
  for (QToolButton* made : all)
    connect(made, &QToolButton::clicked, this, [all, made] {
      for (QToolButton* other : all) markBlendChip(other, other == made);
    });
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("layer_image_blend_chips"));
  scroll->setWidget(strip);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setFixedHeight(strip->sizeHint().height() + 4);
  column->addWidget(scroll);

  auto* opacityLine = new QHBoxLayout;
  opacityLine->addWidget(caption(keyText("design.image_opacity"), 10, this));
  auto* slider = new QSlider(Qt::Horizontal, this);
  slider->setObjectName(QStringLiteral("layer_image_opacity"));
  slider->setRange(0, DesignLayerTile::kOpacitySteps);
  slider->setValue(opacityStep(opacity, 0));
  opacityLine->addWidget(slider, 1);
  value_ = caption(percent(opacity), 10, this);
  value_->setObjectName(QStringLiteral("layer_image_opacity_value"));
  opacityLine->addWidget(value_);
  column->addLayout(opacityLine);
  connect(slider, &QSlider::valueChanged, this, [this, onOpacity = std::move(onOpacity)](int step) {
    const double value = double(step) / DesignLayerTile::kOpacitySteps;
    value_->setText(percent(value));
    if (onOpacity) onOpacity(value);
  });
}

}  // namespace orv::ui
