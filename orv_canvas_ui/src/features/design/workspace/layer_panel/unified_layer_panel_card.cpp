// One row of the layer panel.

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/widgets/miniatura_del_foglio.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/spiegazione_al_tocco_lungo.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/toolbar_button.h"
#include "orv_canvas_ui/src/features/design/workspace/layer_panel/nome_livello.h"
#include "orv_canvas_ui/src/features/design/workspace/layer_panel/unified_layer_panel.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

QPixmap thumbnailOf(const LayerInfo& row) {
  QPixmap tile(34, 34);
  tile.fill(Qt::transparent);
  QPainter painter(&tile);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath corners;
  corners.addRoundedRect(QRectF(0.5, 0.5, 33, 33), 8, 8);
  painter.fillPath(corners, Qt::white);
  if (row.thumbnail && !row.thumbnail->isNull()) {
    painter.setClipPath(corners);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(miniaturaNelRiquadro(QSizeF(row.thumbnail->size()), QRectF(0, 0, 34, 34)),
                      *row.thumbnail);
    painter.setClipping(false);
  } else {
    QFont font = painter.font();
    font.setPixelSize(18);
    painter.setFont(font);
    painter.setPen(settings_kit::text(0.3));
    painter.drawText(QRectF(0, 0, 34, 34), Qt::AlignCenter,
                     row.hasText ? QStringLiteral("T") : QStringLiteral("\u2261"));
  }
  QColor border(0x5A, 0x66, 0x78);
  border.setAlphaF(0.28f);
  painter.setPen(border);
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(corners);
  return tile;
}

// The choose box: 20 x 20 in the middle of its hit area, white with the panel's grey
// outline, or filled with the accent under a white tick once chosen.
void paintChooseBox(QPainter& painter, const QRectF& area, bool ticked) {
  const QRectF box(area.center() - QPointF(10, 10), QSizeF(20, 20));
  const QRectF inner = box.adjusted(0.75, 0.75, -0.75, -0.75);
  QColor border(0x5A, 0x66, 0x78);
  border.setAlphaF(0.28f);
  painter.setPen(QPen(ticked ? settings_kit::accent() : border, 1.5));
  painter.setBrush(ticked ? settings_kit::accent() : QColor(Qt::white));
  painter.drawRoundedRect(inner, 5, 5);
  if (!ticked) return;
  // A 15 px tick.
  const QPointF c = box.center();
  QPainterPath tick;
  tick.moveTo(c + QPointF(-5.5, 0.5));
  tick.lineTo(c + QPointF(-1.8, 4.2));
  tick.lineTo(c + QPointF(5.8, -4.2));
  painter.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(tick);
}

}  // namespace

LayerCard::LayerCard(TimerService& timers, Haptics& haptics, QWidget* parent)
    : QWidget(parent), timers_(timers), haptics_(haptics) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 5, 6, 5);
  row->setSpacing(6);
  box_ = new ToolbarButton({}, S::current()->t(QStringLiteral("design.layer_pick_box")), this);
  box_->setObjectName(QStringLiteral("casella_livello"));
  box_->setFixedSize(30, 40);
  box_->setOnTap([this] {
    haptics_.impact(HapticImpact::light);
    if (callbacks_.onChoose) callbacks_.onChoose(!row_.picked);
  });
  thumb_ = new QLabel(this);
  thumb_->setObjectName(QStringLiteral("livello_miniatura"));
  thumb_->setFixedSize(34, 34);
  // A hidden layer's thumbnail stays readable but plainly off.
  thumbFade_ = new QGraphicsOpacityEffect(thumb_);
  thumbFade_->setOpacity(1.0);
  thumb_->setGraphicsEffect(thumbFade_);
  auto* names = new QVBoxLayout;
  names->setSpacing(1);
  auto* nameLine = new QHBoxLayout;
  name_ = settings_kit::makeLabel({}, 13, QFont::DemiBold, settings_kit::text(), this);
  name_->setObjectName(QStringLiteral("livello_nome"));
  mark_ = settings_kit::makeLabel({}, 10, QFont::ExtraBold, settings_kit::accent(), this);
  mark_->setObjectName(QStringLiteral("livello_segni"));
  nameLine->addWidget(name_, 1);
  nameLine->addWidget(mark_);
  subtitle_ = settings_kit::makeLabel({}, 11, QFont::Normal, settings_kit::text(0.62), this);
  subtitle_->setObjectName(QStringLiteral("livello_sottotitolo"));
  subtitle_->setWordWrap(true);
  names->addLayout(nameLine);
  names->addWidget(subtitle_);
  eye_ = new ToolbarButton({}, {}, this);
  eye_->setObjectName(QStringLiteral("livello_occhio"));
  eye_->setFixedSize(30, 30);
  eye_->setOnTap([this] {
    if (callbacks_.onToggleVisible) callbacks_.onToggleVisible(!row_.visible);
  });
  row->addWidget(box_);
  row->addWidget(thumb_);
  row->addLayout(names, 1);
  row->addWidget(eye_);
}

void LayerCard::present(const LayerInfo& row, bool symmetryMark, Callbacks callbacks) {
  const std::shared_ptr<const S> strings = S::current();
  const bool thumbChanged = row.thumbnail.has_value() != row_.thumbnail.has_value() ||
                            (row.thumbnail && row.thumbnail->cacheKey() != row_.thumbnail->cacheKey()) ||
                            row.hasText != row_.hasText || thumb_->pixmap().isNull();
  row_ = row;
  callbacks_ = std::move(callbacks);
  tint_ = row.picked || row.inMultiSelection ? 0.12 : row.isActive ? 0.07 : 0;
  box_->setFacePainter([ticked = row.picked](QPainter& painter, const QRectF& area) {
    paintChooseBox(painter, area, ticked);
  });
  if (thumbChanged) thumb_->setPixmap(thumbnailOf(row));
  thumbFade_->setOpacity(row.visible ? 1.0 : 0.45);
  QPalette namePalette = name_->palette();
  QColor nameColour = row.isActive ? settings_kit::accent() : settings_kit::text();
  if (!row.visible) nameColour.setAlphaF(0.5f);
  namePalette.setColor(QPalette::WindowText, nameColour);
  name_->setPalette(namePalette);
  name_->setText(nomeLivelloMostrato(row.name));
  QStringList marks;
  if (row.isBody3d) marks << QStringLiteral("3D");
  if (symmetryMark) marks << QStringLiteral("\u21CB");
  mark_->setText(marks.join(QLatin1Char(' ')));
  mark_->setToolTip(symmetryMark ? strings->t(QStringLiteral("design.layer_symmetry_on")) : QString());
  QString icon;
  if (row.visible && row.clipped)
    icon = QStringLiteral("\u26D3 ");
  else if (row.visible && row.alphaLock)
    icon = QStringLiteral("\u26BF ");
  subtitle_->setText(icon + layerSubtitle(row, *strings));
  eye_->setLetter(row.visible ? QStringLiteral("\u25C9") : QStringLiteral("\u25CC"));
  eye_->setToolTip(
      strings->t(row.visible ? QStringLiteral("design.layer_hide") : QStringLiteral("design.layer_show")));
  update();
}

QString LayerCard::subtitle() const {
  return subtitle_->text();
}

double LayerCard::thumbnailOpacity() const {
  return thumbFade_->opacity();
}

QString LayerCard::name() const {
  return name_->text();
}

void LayerCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QColor line(0x5A, 0x66, 0x78);
  line.setAlphaF(0.16f);
  painter.fillRect(QRect(0, 0, width(), 1), line);
  if (tint_ > 0) painter.fillRect(rect().adjusted(0, 1, 0, 0), settings_kit::accent(tint_));
}

void LayerCard::mousePressEvent(QMouseEvent* event) {
  renamed_ = false;
  if (callbacks_.onRename)
    longPress_ = timers_.oneShot(kLongPressMicros, [this] {
      renamed_ = true;
      haptics_.impact(HapticImpact::medium);
      callbacks_.onRename();
    });
  event->accept();
}

void LayerCard::mouseReleaseEvent(QMouseEvent* event) {
  longPress_.cancel();
  if (!renamed_ && rect().contains(event->position().toPoint()) && callbacks_.onTap) callbacks_.onTap();
}

}  // namespace orv::ui
