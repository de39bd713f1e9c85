#pragma once

// How the generate panel shows a tattoo style: its name from the string tables, and a small
// example drawing of it (a six-petal flower drawn the style's way).

#include <QRectF>
#include <QString>

#include "orv_canvas_ui/src/features/design/state/tattoo_style_catalog.h"

class QPainter;

namespace orv::ui {

// "genera_pannello.stile_" + id for the eight known styles; any other id unchanged.
QString nomeStileGenera(const QString& styleId);

class EsempioStilePainter {
 public:
  explicit EsempioStilePainter(QString styleId) : styleId_(std::move(styleId)) {}

  void paint(QPainter& painter, const QRectF& rect) const;
  // Only a new style needs a repaint.
  bool shouldRepaint(const EsempioStilePainter& old) const { return old.styleId_ != styleId_; }

 private:
  QString styleId_;
};

}  // namespace orv::ui
