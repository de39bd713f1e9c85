#include "orv_canvas_ui/src/widgets/popups/design_floating_popup_geometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <array>

#include "platform/src/base/widget_key.h"

namespace orv::ui {
namespace {

// Touching edges do not overlap.
bool overlaps(const QRectF& a, const QRectF& b) {
  return a.right() > b.left() && b.right() > a.left() && a.bottom() > b.top() && b.bottom() > a.top();
}

QPointF clampInside(QPointF at, QSizeF size, const QMarginsF& p, double hostW, double hostH) {
  const double minX = p.left() + 8, minY = p.top() + 8;
  return {std::clamp(at.x(), minX, std::max(minX, hostW - size.width() - p.right() - 8)),
          std::clamp(at.y(), minY, std::max(minY, hostH - size.height() - p.bottom() - 8))};
}

double leftNextTo(const QRectF& a, double width, double hostW, const QMarginsF& p,
                  const DesignFloatingPopupOptions& options) {
  const double minLeft = p.left() + 8, maxLeft = hostW - width - p.right() - 8;
  if (options.openRightOfAnchor) {
    double left = a.right() + 12;
    if (left > maxLeft) left = a.left() - width - 12;
    return left < minLeft ? maxLeft : left;
  }
  if (options.anchorPanelRightToButton)
    return std::max(std::min(a.right() - width - options.panelLeftInset, maxLeft), minLeft);
  const double left = a.left() + width > hostW - p.right() - 8 ? maxLeft : a.left();
  return std::max(left, minLeft);
}

QRectF screenRect(const QWidget* context) {
  const QScreen* screen = context && context->screen() ? context->screen() : QGuiApplication::primaryScreen();
  return screen ? QRectF(screen->geometry()) : QRectF();
}

}  // namespace

QRectF designPopupHostRect(const QWidget* context) {
  const QWidget* host = context ? context->window() : nullptr;
  if (host && host->isVisible() && host->width() > 0 && host->height() > 0)
    return {QPointF(host->mapToGlobal(QPoint(0, 0))), QSizeF(host->size())};
  const QRectF screen = screenRect(context);
  return {QPointF(0, 0), screen.size()};
}

QMarginsF designPopupHostPadding(const QWidget* context) {
  const QRectF host = designPopupHostRect(context);
  const QRectF screen = screenRect(context);
  const QMarginsF safeArea;  // none on a desktop screen
  return {std::max(0.0, safeArea.left() - host.left()), std::max(0.0, safeArea.top() - host.top()),
          std::max(0.0, safeArea.right() - (screen.width() - host.right())),
          std::max(0.0, safeArea.bottom() - (screen.height() - host.bottom()))};
}

QPointF designGlobalToPopupHost(const QWidget* context, QPointF global) {
  return global - designPopupHostRect(context).topLeft();
}

DesignFloatingPopupGeometry DesignFloatingPopupGeometry::compute(const WidgetKey* anchorKey,
                                                                 const QWidget* context,
                                                                 double preferredHeight,
                                                                 double preferredWidth,
                                                                 DesignFloatingPopupOptions options) {
  const QRectF host = designPopupHostRect(context);
  std::optional<QRectF> anchor;
  if (const QWidget* button = anchorKey ? anchorKey->widget() : nullptr; button && button->isVisible())
    anchor = QRectF(designGlobalToPopupHost(context, QPointF(button->mapToGlobal(QPoint(0, 0)))),
                    QSizeF(button->size()));
  return compute(host.size(), designPopupHostPadding(context), anchor, preferredHeight, preferredWidth,
                 options);
}

QPointF DesignFloatingPopupGeometry::_deOverlapAnchor(const QRectF& g, const QMarginsF& padding,
                                                      const QRectF& candidate, double hostHeight,
                                                      double hostWidth) {
  if (!overlaps(candidate, g)) return candidate.topLeft();
  const std::array<QPointF, 4> places{
      QPointF(candidate.left(), g.bottom()), QPointF(candidate.left(), g.top() - candidate.height()),
      QPointF(g.right(), candidate.top()), QPointF(g.left() - candidate.width(), candidate.top())};
  for (const QPointF& place : places) {
    const QPointF at = clampInside(place, candidate.size(), padding, hostWidth, hostHeight);
    if (!overlaps(QRectF(at, candidate.size()), g)) return at;
  }
  return candidate.topLeft();
}

DesignFloatingPopupGeometry DesignFloatingPopupGeometry::compute(QSizeF host, QMarginsF p,
                                                                 std::optional<QRectF> anchor,
                                                                 double preferredHeight,
                                                                 double preferredWidth,
                                                                 DesignFloatingPopupOptions options) {
  const double hostW = host.width(), hostH = host.height();
  const double largestW = std::max(160.0, hostW - p.left() - p.right() - 12);
  const double largestH = std::max(120.0, hostH - p.top() - p.bottom() - 72);
  if (hostH > hostW) preferredHeight = 0.52 * hostH;
  const double width = std::clamp(preferredWidth, 160.0, largestW);
  const double height = std::clamp(preferredHeight, 120.0, largestH);

  QPointF at(p.left() + 12, p.top() + 72);
  if (anchor) {
    const QRectF& a = *anchor;
    at.setX(leftNextTo(a, width, hostW, p, options));
    const double bottomLimit = hostH - p.bottom() - 8;
    if (options.openRightOfAnchor) {
      at.setY(a.top() + height > bottomLimit ? hostH - height - p.bottom() - 8 : a.top());
    } else {
      at.setY(a.bottom() + 8 + height > bottomLimit ? a.top() - height - 8 : a.bottom() + 8);
    }
  }
  at = clampInside(at, {width, height}, p, hostW, hostH);
  if (anchor) {
    at = _deOverlapAnchor(anchor->adjusted(-6, -6, 6, 6), p, QRectF(at, QSizeF(width, height)), hostH, hostW);
  }
  return {at.x(), at.y(), width, height};
}

}  // namespace orv::ui
