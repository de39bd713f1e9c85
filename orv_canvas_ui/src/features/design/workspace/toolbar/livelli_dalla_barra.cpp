#include "orv_canvas_ui/src/features/design/workspace/toolbar/livelli_dalla_barra.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"
#include "orv_canvas_ui/src/features/design/workspace/layer_panel/unified_layer_panel.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {

LivelliDallaBarra::LivelliDallaBarra(ToolbarServices services, bool freeLayerActive,
                                     std::function<void()> onFreeLayer, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("livelli_dalla_barra"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* column = new QWidget;
  auto* rows = new QVBoxLayout(column);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(8);
  panel_ = new UnifiedLayerPanel(services.container, services.timers, services.haptics, {}, column);
  rows->addWidget(panel_, 0, Qt::AlignLeft);
  freeLayer_ = new TastoLivelloLibero(freeLayerActive, std::move(onFreeLayer), column);
  rows->addWidget(freeLayer_, 0, Qt::AlignLeft);
  rows->addStretch(1);
  scroll_->setWidget(column);
  outer->addWidget(scroll_);
}

void LivelliDallaBarra::setMaximumHeightOf(int height) {
  maxHeight_ = std::max(height, kMinHeight);
  setMaximumHeight(maxHeight_);
}

void LivelliDallaBarra::setFreeLayerActive(bool active) {
  freeLayer_->setActive(active);
}

QSize LivelliDallaBarra::sizeHint() const {
  const QSize content = scroll_->widget()->sizeHint();
  // Rows taller than the room scroll up and down; the bar that does it takes its width
  // beside them, so they never need a sideways bar.
  const int bar = content.height() > maxHeight_ ? scroll_->verticalScrollBar()->sizeHint().width() : 0;
  return {std::max(content.width() + bar, 220), std::min(std::max(content.height(), kMinHeight), maxHeight_)};
}

TastoLivelloLibero::TastoLivelloLibero(bool active, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), active_(active), onTap_(std::move(onTap)) {
  setObjectName(QStringLiteral("livelli_livello_libero"));
  setCursor(Qt::PointingHandCursor);
  setMinimumSize(sizeHint());
}

void TastoLivelloLibero::setActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  update();
}

void TastoLivelloLibero::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(active_ ? Qt::NoPen : QPen(settings_kit::line()));
  painter.setBrush(active_ ? settings_kit::accent() : QColor(0xF8, 0xFA, 0xFC));
  const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
  QFont font = painter.font();
  font.setPixelSize(15);
  font.setWeight(QFont::DemiBold);
  painter.setFont(font);
  painter.setPen(active_ ? QColor(Qt::white) : settings_kit::text());
  painter.drawText(pill.adjusted(14, 0, -14, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("\u229E  ") + S::current()->t(QStringLiteral("workspace.livello_libero")));
}

void TastoLivelloLibero::mousePressEvent(QMouseEvent* event) {
  event->accept();
}

void TastoLivelloLibero::mouseReleaseEvent(QMouseEvent* event) {
  if (rect().contains(event->position().toPoint()) && onTap_) onTap_();
}

}  // namespace orv::ui
