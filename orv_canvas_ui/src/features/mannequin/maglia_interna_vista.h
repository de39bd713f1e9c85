#pragma once

// MagliaInternaVista: the screen element of a body view. It gives the model its size,
// paints it with PittoreMaglia whenever the model (or the skin's paint engine) changes,
// and turns gestures into camera moves and design placement: one pointer drags the design
// it grabs or turns the body, two pinch (zoom or the design's width) and twist (the
// design's rotation).

#include <QPointF>
#include <QWidget>
#include <memory>
#include <optional>

#include "orv_canvas_ui/src/features/mannequin/maglia_interna.h"
#include "orv_design_core/src/corpo/luce_maglia.h"
#include "orv_design_core/src/gpu/corpo/pelle_con_tratti.h"

namespace orv {
class MotoreGpu;
}

namespace orv::ui {

class MagliaInternaVista : public QWidget {
  Q_OBJECT
 public:
  MagliaInternaVista(MagliaInterna& modello, std::uint32_t accento, std::uint32_t sfondo, bool orbita,
                     std::shared_ptr<MotoreGpu> motore = nullptr, QWidget* parent = nullptr);
  ~MagliaInternaVista() override;

  void impostaOrbita(bool orbita) { orbita_ = orbita; }
  // The frame the next paint shows, for tests and grabs.
  QImage fotogramma() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  // The desktop's stand-in for the pinch: each wheel notch zooms by 10 %.
  void wheelEvent(QWheelEvent* event) override;
  bool event(QEvent* event) override;

 private:
  struct Gesto {
    int puntatori = 0;
    QPointF ultimoFuoco;
    QPointF fuocoIniziale;
    double zoomIniziale = 1;
    double wIniziale = 0;
    double rotIniziale = 0;
    double cxIniziale = 0;
    double cyIniziale = 0;
    bool presoDisegno = false;
    // Two-pointer reference: span and angle when the pointer count last changed.
    double ampiezza = 0;
    double angolo = 0;
  };
  void inizia(int puntatori, QPointF fuoco, double ampiezza, double angolo);
  void aggiorna(int puntatori, QPointF fuoco, double scala, double rotazione);
  QImage dipingi() const;
  void passaLaMisura();

  MagliaInterna& modello_;
  std::uint32_t accento_;
  std::uint32_t sfondo_;
  bool orbita_;
  std::shared_ptr<MotoreGpu> motore_;
  ChangeNotifier::ListenerId ascolto_ = 0;
  mutable VerticiInCache cache_;
  mutable PelleConTratti pelleConTratti_;
  mutable std::shared_ptr<const QImage> pelle_;
  std::optional<Gesto> gesto_;
  bool toccoAttivo_ = false;
};

}  // namespace orv::ui
