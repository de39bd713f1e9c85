#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "orv_canvas_ui/src/widgets/popups/copre_la_finestra.h"

namespace orv::ui {

namespace {

// A content whose text wraps is as tall as its width needs, not as its preferred width needs:
// a card narrower than its text's preferred width would otherwise cut the text.
int contentHeightFor(const QWidget& content, int width) {
  const int height = content.hasHeightForWidth() ? content.heightForWidth(width) : -1;
  return height >= 0 ? height : content.sizeHint().height();
}

// A centred content's size in `room`: its preferred width within its limits and the room, and
// the height that width needs, cut to the room only when the window is too small (a
// wrapping text then scrolls where its card lets it).
QSize contentSizeWithin(QWidget& content, QSize room) {
  content.ensurePolished();
  if (QLayout* layout = content.layout()) layout->activate();
  QSize hint = content.sizeHint();
  if (!hint.isValid()) {
    content.adjustSize();
    hint = content.size();
  }
  hint = hint.expandedTo(content.minimumSize()).boundedTo(content.maximumSize());
  const int width = std::min(hint.width(), room.width());
  const int height =
      std::clamp(contentHeightFor(content, width), content.minimumHeight(), content.maximumHeight());
  return QSize(width, std::min(height, room.height()));
}

}  // namespace

CanvasDialogBarrier::CanvasDialogBarrier(QWidget* window, const CanvasDialogOptions& options,
                                         std::function<void()> onDismiss)
    : QWidget(window), options_(options), onDismiss_(std::move(onDismiss)) {
  setObjectName(QStringLiteral("canvas_dialog_barrier"));
  segnaCheCopreLaFinestra(*this);
  window->installEventFilter(this);
  setGeometry(window->rect());
  raise();
  show();
}

CanvasDialogBarrier::~CanvasDialogBarrier() {
  if (route_) std::exchange(route_, nullptr)();
}

void CanvasDialogBarrier::holdRoute(CanvasPopupScope::Release release) {
  route_ = std::move(release);
}

void CanvasDialogBarrier::setBarrierOpacity(double opacity) {
  barrierOpacity_ = std::clamp(opacity, 0.0, 1.0);
  update();
}

void CanvasDialogBarrier::dismiss() {
  if (onDismiss_) onDismiss_();
}

void CanvasDialogBarrier::finish() {
  if (route_) std::exchange(route_, nullptr)();
  hide();
  deleteLater();
}

void CanvasDialogBarrier::setContent(QWidget* content) {
  content_ = content;
  if (!content_) return;
  content_->setParent(this);
  content_->show();
  place();
  // The dialog takes the keys even when a popup of another window (the brush case, say)
  // asked for it: the window comes forward, and a content with a focus proxy hands the
  // focus on to its field.
  window()->activateWindow();
  content_->setFocus();
}

bool CanvasDialogBarrier::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget()) {
    if (event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    // Popups added to the window while the dialog is up start below it; other children
    // (the popup scope) have no place in the stack.
    if (event->type() == QEvent::ChildAdded && static_cast<QChildEvent*>(event)->child()->isWidgetType())
      raise();
  }
  return QWidget::eventFilter(watched, event);
}

void CanvasDialogBarrier::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (content_ && content_->geometry().contains(event->position().toPoint())) return;
  if (options_.barrierDismissible && onDismiss_) onDismiss_();
}

void CanvasDialogBarrier::paintEvent(QPaintEvent*) {
  QColor color = options_.barrierColor;
  color.setAlphaF(color.alphaF() * barrierOpacity_);
  QPainter(this).fillRect(rect(), color);
}

void CanvasDialogBarrier::resizeEvent(QResizeEvent*) {
  place();
}

void CanvasDialogBarrier::place() {
  if (!content_) return;
  if (options_.fillWindow) {
    content_->setGeometry(rect());
    return;
  }
  if (options_.atBottom) {
    const int h = std::min(contentHeightFor(*content_, width()), height());
    content_->setGeometry(QRect(0, height() - h, width(), h));
    return;
  }
  const QSize size = contentSizeWithin(*content_, this->size());
  if (options_.at) {
    const int x = std::clamp(options_.at->x(), 0, width() - size.width());
    const int y = std::clamp(options_.at->y(), 0, height() - size.height());
    content_->setGeometry(QRect(QPoint(x, y), size));
    return;
  }
  content_->setGeometry(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
}

CanvasSheetCard::CanvasSheetCard(QWidget* content, QColor background, double topRadius)
    : background_(background), topRadius_(topRadius) {
  setObjectName(QStringLiteral("canvas_sheet"));
  auto* layout = new QVBoxLayout(this);
  const int pad = static_cast<int>(topRadius_ / 2);
  layout->setContentsMargins(0, pad, 0, pad);
  if (content) layout->addWidget(content);
}

void CanvasSheetCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const double r = topRadius_;
  QPainterPath card;
  card.moveTo(0, height());
  card.lineTo(0, r);
  card.quadTo(0, 0, r, 0);
  card.lineTo(width() - r, 0);
  card.quadTo(width(), 0, width(), r);
  card.lineTo(width(), height());
  card.closeSubpath();
  painter.fillPath(card, background_);
}

CanvasDialogBarrier* openCanvasDialogBarrier(QWidget* context, const CanvasDialogOptions& options,
                                             std::function<void()> onDismiss) {
  QWidget* window = context ? context->window() : nullptr;
  // A control shown in a graphics scene (a card over the canvas, maybe inside a scaled view
  // itself in a scene) is a window of its own: the dialog goes over the window of the view
  // that shows it, not inside the card.
  for (int depth = 0; window && depth < 8; ++depth) {
    const QGraphicsProxyWidget* proxy = window->graphicsProxyWidget();
    if (!proxy || !proxy->scene() || proxy->scene()->views().isEmpty()) break;
    window = proxy->scene()->views().front()->window();
  }
  if (!window) return nullptr;
  auto* barrier = new CanvasDialogBarrier(window, options, std::move(onDismiss));
  barrier->holdRoute(CanvasPopupScope::retainFor(context));
  return barrier;
}

QVariantAnimation* makeCanvasOverlayEntrance(CanvasDialogBarrier* barrier, int durationMs) {
  if (!barrier) return nullptr;
  auto* entrance = new QVariantAnimation(barrier);
  entrance->setObjectName(QStringLiteral("canvas_overlay_entrance"));
  entrance->setDuration(std::max(0, durationMs));
  entrance->setStartValue(0.0);
  entrance->setEndValue(1.0);
  return entrance;
}

void startCanvasOverlayEntrance(CanvasDialogBarrier* barrier, QVariantAnimation* entrance,
                                CanvasOverlayTransition transition) {
  QWidget* page = barrier->content();
  QPointer<QGraphicsOpacityEffect> fade;
  if (!transition && page) {
    fade = new QGraphicsOpacityEffect(page);
    page->setGraphicsEffect(fade);
    transition = [fade](QWidget*, double value) {
      if (fade) fade->setOpacity(value);
    };
  }
  const auto step = [barrier, page = QPointer<QWidget>(page), transition](double value) {
    barrier->setBarrierOpacity(value);
    if (page && transition) transition(page, value);
  };
  QObject::connect(entrance, &QVariantAnimation::valueChanged, barrier,
                   [step](const QVariant& value) { step(value.toDouble()); });
  // Once in, a faded page is drawn as itself again, sharp and without an off-screen copy.
  QObject::connect(entrance, &QVariantAnimation::finished, barrier,
                   [step, page = QPointer<QWidget>(page), fade] {
                     step(1.0);
                     if (page && fade && page->graphicsEffect() == fade) page->setGraphicsEffect(nullptr);
                   });
  step(0.0);
  entrance->start();
}

CanvasDialogBarrier* topCanvasDialogBarrier(QWidget* window) {
  if (!window) return nullptr;
  const QObjectList& children = window->children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    auto* barrier = qobject_cast<CanvasDialogBarrier*>(*it);
    if (barrier && !barrier->isHidden()) return barrier;
  }
  return nullptr;
}

}  // namespace orv::ui
