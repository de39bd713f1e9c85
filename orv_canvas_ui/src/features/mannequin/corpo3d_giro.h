#pragma once

// Corpo3dGiro: the full-area panel in which a 3D body is turned to the view wanted on the
// sheet, and, when given their states, measured with the 3D tape or cut to a stretch of
// limb. It changes only the view's camera and the overlays' states; confirm and cancel are
// the caller's. The confirm button's text and enabling follow the step: the zone's rules,
// else the new body's, else the plain turn's.

#include <QPushButton>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "orv_canvas_ui/src/features/mannequin/metro3d_stato.h"

namespace orv::ui {

class MagliaInterna;
class MagliaInternaVista;

class Corpo3dGiro : public QWidget {
 public:
  Corpo3dGiro(MagliaInterna& modello, std::function<void()> conferma, std::function<void()> annulla,
              Metro3dStato* metro, Corpo3dZonaStato* zona, bool corpoNuovo, std::optional<QString> avviso,
              QWidget* parent = nullptr);
  ~Corpo3dGiro() override;

  QPushButton* fatto() const { return fatto_; }
  // Keeps what owns the view and the states alive as long as the panel shows them.
  void tieni(std::shared_ptr<void> proprietario) { proprietario_ = std::move(proprietario); }
  MagliaInternaVista* vista() const { return vista_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void aggiornaFatto();
  void disponi();

  Metro3dStato* metro_;
  Corpo3dZonaStato* zona_;
  QWidget* pila_;
  QWidget* carta_;
  MagliaInternaVista* vista_;
  QPushButton* fatto_;
  ChangeNotifier::ListenerId ascoltoMetro_ = 0;
  ChangeNotifier::ListenerId ascoltoZona_ = 0;
  std::shared_ptr<void> proprietario_;
};

}  // namespace orv::ui
