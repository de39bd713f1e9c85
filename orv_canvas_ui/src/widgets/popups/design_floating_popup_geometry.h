#pragma once

// Where a floating panel opens inside the popup host: sized to the host, next to the
// button that opened it, kept 8 px inside the host and off the button.

#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <optional>

class QWidget;

namespace orv {
class WidgetKey;
}

namespace orv::ui {

// The area popups live in, in global coordinates: the context's window once it is laid out
// with a size, else the whole screen.
QRectF designPopupHostRect(const QWidget* context);
// The screen's safe-area padding less the host's distance from each screen edge, never
// below 0. Desktop screens have no safe area, so this is the zero padding there.
QMarginsF designPopupHostPadding(const QWidget* context);
QPointF designGlobalToPopupHost(const QWidget* context, QPointF global);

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
  // The same inside the context's popup host, next to the widget under the anchor key when
  // it is laid out.
  static DesignFloatingPopupGeometry compute(const WidgetKey* anchorKey, const QWidget* context,
                                             double preferredHeight, double preferredWidth,
                                             DesignFloatingPopupOptions options = {});
  // The candidate's top-left moved off the grown anchor, trying below, above, right, left.
  static QPointF _deOverlapAnchor(const QRectF& grownAnchor, const QMarginsF& padding,
                                  const QRectF& candidate, double hostHeight, double hostWidth);
};

}  // namespace orv::ui
