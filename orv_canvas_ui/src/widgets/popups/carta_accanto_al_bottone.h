#pragma once

// An overlay over a window holding one movable card beside the button it belongs to: the
// card is sized and placed by the floating popup geometry, placed again when the window
// changes size, and only the card takes pointers, so a tap beside it reaches what lies
// below.

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "orv_canvas_ui/src/widgets/popups/design_floating_popup_geometry.h"
#include "platform/src/base/widget_key.h"

namespace orv::ui {

class SpostaCarta;

class CartaAccantoAlBottone : public QWidget {
 public:
  struct Posto {
    // The button, asked at every placing; none places the card without one.
    std::function<std::shared_ptr<WidgetKey>()> bottone;
    double altezza = 0;
    double larghezza = 0;
    DesignFloatingPopupOptions opzioni;
  };

  // Covers `host`; the card comes with `metti`.
  CartaAccantoAlBottone(QWidget* host, Posto posto);

  // `card` becomes the overlay's card, dragged under `name` (its remembered offset).
  void metti(const QString& name, QWidget* card);
  SpostaCarta* mover() const { return mover_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void place();

  Posto posto_;
  QWidget* card_ = nullptr;
  SpostaCarta* mover_ = nullptr;
};

}  // namespace orv::ui
