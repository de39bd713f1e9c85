#pragma once

// The machine lessons on screen. The find-the-part area: a machine's bare drawing (no
// legend, no caption, standing still) on a card, on which the learner taps a part; it only
// reports the part tapped, and shows what its host says: the right part lit once found, the
// last wrong pick in grey until then.

#include <QPointF>
#include <QSizeF>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_tavole_macchine.h"

namespace orv::ui {

class TrovaPezzoArea : public QWidget {
  Q_OBJECT
 public:
  struct Ingressi {
    MacchinaScuola macchina = MacchinaScuola::bobine;
    std::uint32_t colore = 0xFF000000;
    // Called with the part tapped; none: taps do nothing.
    std::function<void(int)> onScelta;
    std::optional<int> trovato;
    std::optional<int> sbagliato;
  };
  // The card's width over its height: 16:9 times 0.7, the drawing without its legend.
  static constexpr double kRapporto = 16.0 / 9.0 * 0.7;

  explicit TrovaPezzoArea(Ingressi ingressi, QWidget* parent = nullptr);
  ~TrovaPezzoArea() override;

  // The host's new values: the lit and grey parts repaint through their notifiers.
  void aggiorna(Ingressi ingressi);

  // The card, keyed "libro:trova.tocco", centred in the area.
  QWidget* tocco() const { return tocco_; }
  const MacchinaPainter& painter() const { return *painter_; }
  const PezzoOsservato& trovato() const { return *trovato_; }
  const PezzoOsservato& sbagliato() const { return *sbagliato_; }
  // The part under a tap at that place of a card of that size; none on empty paper or a
  // card of no size.
  static std::optional<int> _pezzoDelTocco(MacchinaScuola macchina, QPointF posizione, QSizeF carta);
  // A tap released on the card.
  void _tocca(QPointF posizione);

  QSize sizeHint() const override { return {448, 360}; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void nuovoPainter();

  Ingressi in_;
  std::shared_ptr<PezzoOsservato> trovato_;
  std::shared_ptr<PezzoOsservato> sbagliato_;
  std::shared_ptr<ValueNotifier<double>> fermo_;
  std::unique_ptr<MacchinaPainter> painter_;
  ListenerSubscription ascolto_;
  QWidget* tocco_ = nullptr;
};

}  // namespace orv::ui
