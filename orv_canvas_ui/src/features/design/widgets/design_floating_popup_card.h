#pragma once

// The card of the mannequin workspace's full-height popups: a popup card with a header in
// the popup's accent colour that takes all the height it is offered.

#include "orv_canvas_ui/src/widgets/popups/carta_popup.h"

namespace orv::ui {

class DesignFloatingPopupCard final : public CartaPopup {
  Q_OBJECT

 public:
  DesignFloatingPopupCard(const QString& title, const QIcon& icon, std::optional<QColor> accent,
                          std::function<void()> onClose, QWidget* body, QWidget* parent = nullptr)
      : CartaPopup(body, filled(title, icon, accent, std::move(onClose)), parent) {}
};

}  // namespace orv::ui
