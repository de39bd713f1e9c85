#pragma once

// The machine lessons on screen. The machine plate: the machine's drawing with its legend,
// a tap on a part or its legend row naming it and what it is for, and one strike animated
// by itself or scrubbed with a slider; the coil machine shows its 3D model once loaded,
// with a switch to the drawing, both sharing the selection and the phase. The find-the-part area: a machine's
// bare drawing (no legend, no caption, standing still) on a card, on which the learner taps a part; it only
// reports the part tapped, and shows what its host says: the right part lit once found, the
// last wrong pick in grey until then.

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/scuola/macchine/scuola_tavole_macchine.h"

class QLabel;
class QSlider;
class QToolButton;

namespace orv {
class TimerService;
}

namespace orv::ui {

// The view switch: a pill of two entries, keyed "libro:tavola.macchina.vista.3d" and
// "….schema", the current one filled with the accent; a press on either calls `onCambia`
// with its value, the current one too.
class _SceltaVista : public QWidget {
  Q_OBJECT
 public:
  _SceltaVista(bool in3D, std::uint32_t colore, std::function<void(bool)> onCambia,
               QWidget* parent = nullptr);
  void mostra(bool in3D);
  bool in3D() const { return in3D_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool in3D_;
  std::uint32_t colore_;
  std::function<void(bool)> onCambia_;
};

class TavolaMacchina : public QWidget {
  Q_OBJECT
 public:
  // Without `timers` the strike runs on the application's own.
  TavolaMacchina(MacchinaScuola macchina, std::uint32_t colore, TimerService* timers = nullptr,
                 QWidget* parent = nullptr);
  ~TavolaMacchina() override;

  MacchinaScuola macchina() const { return macchina_; }
  AnimationController& fase() const { return *fase_; }
  PezzoOsservato& scelto() const { return *scelto_; }
  ValueNotifier<bool>& batte() const { return *batte_; }
  ValueNotifier<bool>& vista3D() const { return *vista3D_; }
  ValueNotifier<bool>& pronto3D() const { return *pronto3D_; }

  // The part under a press at that place of a drawing of that size becomes the selection;
  // empty paper keeps it.
  void _tocca(QPointF posizione, QSizeF taglia);
  // Starts the strike from where it stands, or stops it there.
  void _batti();
  bool _ha3D() const { return macchina_ == MacchinaScuola::bobine; }

  // The box of the view, 16:9 or square.
  QWidget* vista() const { return vista_; }
  // The drawing shown on top, keyed "libro:tavola.macchina.tocco".
  QWidget* schema() const { return schema_; }
  // The 3D machine of the coil plate (none on the others).
  QWidget* vista3DWidget() const { return vista3DWidget_; }
  // The switch, shown once the 3D model is ready (none on the other plates).
  _SceltaVista* scelta() const { return scelta_; }
  QToolButton* pulsante() const { return pulsante_; }
  QSlider* cursore() const { return cursore_; }
  QLabel* testo() const { return testo_; }
  const std::vector<QString>& nomi() const { return nomi_; }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* _schema(QWidget* parent);
  QWidget* _conVista3D();
  void scriviControlli();
  void scriviTesto();
  void disponiVista();

  MacchinaScuola macchina_;
  std::uint32_t colore_;
  std::vector<QString> nomi_;
  std::shared_ptr<AnimationController> fase_;
  std::shared_ptr<PezzoOsservato> scelto_;
  std::shared_ptr<ValueNotifier<bool>> batte_;
  std::shared_ptr<ValueNotifier<bool>> vista3D_;
  std::shared_ptr<ValueNotifier<bool>> pronto3D_;
  std::vector<ListenerSubscription> ascolti_;
  QWidget* vista_ = nullptr;
  QWidget* schema_ = nullptr;
  QWidget* vista3DWidget_ = nullptr;
  _SceltaVista* scelta_ = nullptr;
  QToolButton* pulsante_ = nullptr;
  QSlider* cursore_ = nullptr;
  QLabel* testo_ = nullptr;
  bool scrivendoCursore_ = false;
};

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
