#include "orv_canvas_ui/src/widgets/popup_segnaposto.h"

#include <QLabel>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/carta_popup.h"
#include "orv_canvas_ui/src/widgets/design_floating_popup_geometry.h"
#include "orv_canvas_ui/src/widgets/manico_popup_spostabile.h"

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
                             QWidget* fallbackHost, const std::function<QWidget*()>& makeBody, int width) {
  if (const auto open = ManicoPopupSpostabile::apertoPer(id)) {
    open->chiudi();
    return false;
  }
  QWidget* button = anchor ? anchor->widget() : nullptr;
  const bool laidOut = button && button->isVisible() && button->width() > 0;
  QWidget* host = button ? button->window() : fallbackHost;
  if (!host) return false;
  QWidget* body = makeBody();
  CartaPopupOptions options;
  options.title = S::current()->t(titleKey);
  options.onClose = [id] {
    if (auto handle = ManicoPopupSpostabile::apertoPer(id)) handle->chiudi();
  };
  options.width = width;
  auto* card = new CartaPopup(body, std::move(options), host);
  card->setObjectName(QStringLiteral("popup-segnaposto-") + id);
  card->adjustSize();
  std::optional<QRectF> at;
  if (laidOut) at = QRectF(button->mapTo(host, QPoint(0, 0)), button->size());
  const auto geometry = DesignFloatingPopupGeometry::compute(host->size(), QMarginsF(8, 8, 8, 8), at,
                                                             card->height(), card->width());
  card->setGeometry(geometry.rect().toRect());
  card->show();
  card->raise();
  ManicoPopupSpostabile::apri(id, card);
  return true;
}

}  // namespace orv::ui
