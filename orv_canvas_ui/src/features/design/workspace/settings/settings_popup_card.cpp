#include "orv_canvas_ui/src/features/design/workspace/settings/settings_popup_card.h"

#include "orv_canvas_ui/src/widgets/popups/carta_popup.h"

namespace orv::ui {

SettingsPopupCard::SettingsPopupCard(const QString& title, const QIcon& icon, std::function<void()> onClose,
                                     QWidget* body, QWidget* parent)
    : SettingsPopupCard(
          new CartaPopup(body, CartaPopup::filled(title, icon, std::nullopt, std::move(onClose))), parent) {}

SettingsPopupCard::SettingsPopupCard(CartaPopup* card, QWidget* parent)
    : ZonaCoperta(card, parent), card_(card) {
  setObjectName(QStringLiteral("settings_popup_card"));
}

}  // namespace orv::ui
