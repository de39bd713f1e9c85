#include "orv_canvas_ui/src/widgets/scala_che_misura.h"

#include <QEvent>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <algorithm>
#include <cmath>

namespace orv::ui {
namespace {

// The child's own size: its size hint, with the height its wrapped texts need at that width
// rather than the one-line height of their hints.
QSize natural(const QWidget& child) {
  QSize size = child.sizeHint()
                   .expandedTo(child.minimumSizeHint())
                   .boundedTo(child.maximumSize())
                   .expandedTo(child.minimumSize());
  if (child.hasHeightForWidth() && size.width() > 0) {
    const int height = child.heightForWidth(size.width());
    if (height > 0) size.setHeight(std::clamp(height, child.minimumHeight(), child.maximumHeight()));
  }
  return size;
}

QSize scaled(QSize size, double factor) {
  return QSize(static_cast<int>(std::round(size.width() * factor)),
               static_cast<int>(std::round(size.height() * factor)));
}

}  // namespace

ScalaCheMisura::ScalaCheMisura(double scala, QWidget* child, QWidget* parent)
    : QGraphicsView(parent), scala_(scala), child_(child) {
  setObjectName(QStringLiteral("scala-che-misura"));
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setStyleSheet(QStringLiteral("background: transparent"));
  setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  setScene(new QGraphicsScene(this));
  if (child_) {
    proxy_ = scene()->addWidget(child_);
    child_->installEventFilter(this);
  }
  layOutChild();
}

ScalaCheMisura::~ScalaCheMisura() {
  if (child_) child_->removeEventFilter(this);
}

void ScalaCheMisura::setScala(double scala) {
  if (scala == scala_) return;
  scala_ = scala;
  layOutChild();
}

QSize ScalaCheMisura::sizeHint() const {
  return child_ ? scaled(natural(*child_), scala_) : QSize(0, 0);
}

QSize ScalaCheMisura::minimumSizeHint() const {
  return child_ ? scaled(child_->minimumSizeHint(), scala_) : QSize(0, 0);
}

bool ScalaCheMisura::eventFilter(QObject* watched, QEvent* event) {
  if (watched == child_ && event->type() == QEvent::LayoutRequest) layOutChild();
  if (watched == child_ && event->type() == QEvent::Resize) followChild();
  return QGraphicsView::eventFilter(watched, event);
}

void ScalaCheMisura::layOutChild() {
  // The child takes its own size, free of this widget's; the scale shows it from the corner.
  if (child_) {
    const QSize size = natural(*child_);
    if (size.isValid()) child_->resize(size);
  }
  followChild();
}

void ScalaCheMisura::followChild() {
  if (child_ && proxy_) {
    // The child's place in the scene is as large as the child; it took the child's size
    // limits once, when the child was put in, and takes them again.
    proxy_->setMinimumSize(QSizeF(child_->minimumSize()));
    proxy_->setMaximumSize(QSizeF(child_->maximumSize()));
    proxy_->resize(QSizeF(child_->size()));
    scene()->setSceneRect(QRectF(QPointF(0, 0), QSizeF(child_->size())));
  }
  setTransform(matrice());
  updateGeometry();
  // With no layout around it (alone in a graphics scene) it takes the scaled size itself.
  if (isWindow()) {
    if (QGraphicsLayoutItem* proxy = graphicsProxyWidget()) proxy->updateGeometry();
    resize(sizeHint());
  }
}

std::optional<QPointF> puntoNellaScena(const QGraphicsView& view, const QWidget& widget, QPointF point) {
  const QWidget* w = &widget;
  // Each turn climbs out of one scene; a handful is more than any control nests.
  for (int depth = 0; depth < 8; ++depth) {
    const QWidget* top = w->window();
    const QGraphicsProxyWidget* proxy = top->graphicsProxyWidget();
    if (!proxy || !proxy->scene()) return std::nullopt;
    const QPointF inScene = proxy->mapToScene(w->mapTo(top, point));
    const QList<QGraphicsView*> views = proxy->scene()->views();
    if (views.contains(const_cast<QGraphicsView*>(&view))) return inScene;
    if (views.isEmpty()) return std::nullopt;
    const QGraphicsView* inner = views.front();
    point = inner->viewportTransform().map(inScene);
    w = inner->viewport();
  }
  return std::nullopt;
}

}  // namespace orv::ui
