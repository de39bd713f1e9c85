#include "orv_canvas_ui/src/widgets/popups/popup_segnaposto.h"

#include <QGraphicsProxyWidget>
#include <QLabel>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/popups/design_floating_popup_geometry.h"
#include "orv_canvas_ui/src/widgets/popups/popup_spostabile.h"

namespace orv::ui {

bool apriChiudiPopupSegnaposto(const QString& id, const QString& titleKey, const WidgetKey* anchor,
                               QWidget* fallbackHost, int width) {
  return apriChiudiPopupConCorpo(
      id, titleKey, anchor, fallbackHost,
      [] {
        auto* body = new QLabel(S::current()->t(QStringLiteral("workspace.section_not_available")));
        body->setObjectName(QStringLiteral("popup-segnaposto-testo"));
        body->setWordWrap(true);
        body->setContentsMargins(14, 10, 14, 14);
        return body;
      },
      width);
}

bool apriChiudiPopupConCorpo(const QString& id, const QString& titleKey, const WidgetKey* anchor,
                             QWidget* fallbackHost, const std::function<QWidget*()>& makeBody, int width,
                             std::function<void()> onClose) {
  if (const auto open = ManicoPopupSpostabile::apertoPer(id)) {
    open->chiudi();
    return false;
  }
  QWidget* button = anchor ? anchor->widget() : nullptr;
  // A button drawn in a graphics scene (the canvas's overlay) sits in a window of its own
  // that never shows: a popup put there would be invisible, so it goes to the host's window.
  if (button && button->window()->graphicsProxyWidget() && fallbackHost) button = nullptr;
  QWidget* context = button ? button : fallbackHost;
  if (!context) return false;
  MostraPopupSpostabileOpzioni opzioni;
  opzioni.ancora = anchor;
  opzioni.onChiudi = std::move(onClose);
  // Beside the button and off it, also for the buttons along the left edge.
  opzioni.primaPosizione = [](QSizeF card, QSizeF screen, std::optional<QRectF> at) {
    return DesignFloatingPopupGeometry::compute(screen, QMarginsF(8, 8, 8, 8), at, card.height(),
                                                card.width())
        .rect()
        .topLeft();
  };
  const auto handle = mostraPopupSpostabile(context, makeBody, id, QIcon(), S::current()->t(titleKey), width,
                                            std::move(opzioni));
  if (!handle) return false;
  handle->entry()->setObjectName(QStringLiteral("popup-segnaposto-") + id);
  return true;
}

}  // namespace orv::ui
