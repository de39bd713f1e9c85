#pragma once

// The screen areas covered by popup cards, which the in-canvas text editor moves away
// from; a card wrapped in ZonaCoperta is in the registry exactly while it is shown.

#include <QRectF>
#include <QTransform>
#include <QWidget>
#include <memory>
#include <vector>

#include "platform/src/base/widget_key.h"

namespace orv::ui {

class ZoneCoperte {
 public:
  static void aggiungi(const std::shared_ptr<WidgetKey>& key);
  static void togli(const std::shared_ptr<WidgetKey>& key);
  // For each registered card that is laid out: its top-left on screen, through any
  // rotation or zoom it is drawn with, and its own unscaled size.
  static std::vector<QRectF> rettangoli();
};

// A widget's own coordinates to global coordinates, also for a widget drawn over the canvas
// through a graphics proxy (with the proxy's turn and zoom).
QTransform globalTransformOf(const QWidget& widget);
// A card's top-left in global coordinates.
QPointF globalTopLeftOf(const QWidget& widget);

class ZonaCoperta : public QWidget {
  Q_OBJECT
 public:
  // Takes the card as its child.
  explicit ZonaCoperta(QWidget* card, QWidget* parent = nullptr);
  ~ZonaCoperta() override;

 private:
  std::shared_ptr<WidgetKey> key_ = std::make_shared<WidgetKey>();
};

}  // namespace orv::ui
