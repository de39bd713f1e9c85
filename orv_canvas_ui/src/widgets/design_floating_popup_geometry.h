#pragma once

// Where a floating panel opens inside the popup host: sized to the host, next to the
// button that opened it, kept 8 px inside the host and off the button.

#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <optional>

namespace orv::ui {

struct DesignFloatingPopupOptions {
  bool anchorPanelRightToButton = true;
  bool openRightOfAnchor = false;  // wins over anchorPanelRightToButton
  double panelLeftInset = 0;
};

struct DesignFloatingPopupGeometry {
  double left = 0, top = 0, width = 0, height = 0;

  QRectF rect() const { return {left, top, width, height}; }

  // The anchor in host coordinates, none when it is not laid out. Height before width.
  static DesignFloatingPopupGeometry compute(QSizeF host, QMarginsF padding, std::optional<QRectF> anchor,
                                             double preferredHeight, double preferredWidth,
                                             DesignFloatingPopupOptions options = {});
  // The candidate's top-left moved off the grown anchor, trying below, above, right, left.
  static QPointF _deOverlapAnchor(const QRectF& grownAnchor, const QMarginsF& padding,
                                  const QRectF& candidate, double hostHeight, double hostWidth);
};

}  // namespace orv::ui
