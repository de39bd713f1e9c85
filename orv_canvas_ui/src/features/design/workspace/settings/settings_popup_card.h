#pragma once

// The card of the editor's full-height popups: a popup card that takes all the height it is
// offered, inside a covered zone so that the text editor moves away from it while shown.

#include <QIcon>
#include <QString>
#include <functional>

#include "orv_canvas_ui/src/widgets/popups/zone_coperte.h"

namespace orv::ui {

class CartaPopup;

class SettingsPopupCard final : public ZonaCoperta {
  Q_OBJECT

 public:
  SettingsPopupCard(const QString& title, const QIcon& icon, std::function<void()> onClose, QWidget* body,
                    QWidget* parent = nullptr);

  CartaPopup* card() const { return card_; }

 private:
  SettingsPopupCard(CartaPopup* card, QWidget* parent);
  CartaPopup* card_;
};

}  // namespace orv::ui
