#include "orv_canvas_ui/src/widgets/popups/zone_coperte.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QVBoxLayout>
#include <algorithm>

namespace orv::ui {
namespace {

std::vector<std::shared_ptr<WidgetKey>>& chiavi() {
  static std::vector<std::shared_ptr<WidgetKey>> keys;
  return keys;
}

}  // namespace

void ZoneCoperte::aggiungi(const std::shared_ptr<WidgetKey>& key) {
  if (std::find(chiavi().begin(), chiavi().end(), key) == chiavi().end()) chiavi().push_back(key);
}

void ZoneCoperte::togli(const std::shared_ptr<WidgetKey>& key) {
  std::erase(chiavi(), key);
}

QTransform globalTransformOf(const QWidget& widget) {
  const QWidget* top = widget.window();
  QGraphicsProxyWidget* proxy = top->graphicsProxyWidget();
  if (!proxy || !proxy->scene() || proxy->scene()->views().isEmpty()) {
    const QPointF at = widget.mapToGlobal(QPointF(0, 0));
    return QTransform::fromTranslate(at.x(), at.y());
  }
  const QPointF inTop = widget.mapTo(top, QPointF(0, 0));
  const QGraphicsView* view = proxy->scene()->views().front();
  const QPointF viewportAt = view->viewport()->mapToGlobal(QPointF(0, 0));
  return QTransform::fromTranslate(inTop.x(), inTop.y()) * proxy->sceneTransform() *
         view->viewportTransform() * QTransform::fromTranslate(viewportAt.x(), viewportAt.y());
}

QPointF globalTopLeftOf(const QWidget& widget) {
  return globalTransformOf(widget).map(QPointF(0, 0));
}

std::vector<QRectF> ZoneCoperte::rettangoli() {
  std::vector<QRectF> out;
  for (const std::shared_ptr<WidgetKey>& key : chiavi()) {
    const QWidget* card = key->widget();
    if (!card || card->width() <= 0 || card->height() <= 0) continue;
    out.emplace_back(globalTopLeftOf(*card), QSizeF(card->size()));
  }
  return out;
}

ZonaCoperta::ZonaCoperta(QWidget* card, QWidget* parent) : QWidget(parent) {
  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(card);
  key_->attach(this);
  ZoneCoperte::aggiungi(key_);
}

ZonaCoperta::~ZonaCoperta() {
  ZoneCoperte::togli(key_);
}

}  // namespace orv::ui
