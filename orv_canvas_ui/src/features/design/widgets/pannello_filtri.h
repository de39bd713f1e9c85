#pragma once

// The layer filters card over the canvas ("pannello_filtri"): the four filters, the sliders
// of the chosen one, the hold-to-compare control and apply. It shows the filter state and
// reports every change through its actions.

#include <QFrame>
#include <functional>

#include "orv_canvas_ui/src/features/design/state/stato_filtri.h"

class QLabel;
class QSlider;
class QPushButton;

namespace orv::ui {

// The size slider's range in millimetres; none for a filter without a size.
std::optional<std::pair<double, double>> rangeGrandezzaFiltro(FiltroLivello filtro);
// 2.2 reads "2,2 mm".
QString testoMillimetri(double mm);

struct PannelloFiltriAzioni {
  std::function<void(FiltroLivello)> alFiltro;
  std::function<void(double)> alMm;
  std::function<void(double)> alAngolo;
  std::function<void(double)> alQuanto;
  std::function<void(bool)> alPrima;
  std::function<void()> alApplica;
  std::function<void()> alChiudi;
};

class PannelloFiltri : public QFrame {
 public:
  PannelloFiltri(const StatoFiltri& stato, PannelloFiltriAzioni azioni, QWidget* parent = nullptr);
  // Reads the state again.
  void aggiorna();

 private:
  QSlider* cursore(const char* key, QLabel*& value, const char* label, std::function<void(double)>* action,
                   double min, double max);

  const StatoFiltri& stato_;
  PannelloFiltriAzioni azioni_;
  std::vector<QPushButton*> filtri_;
  QWidget* rigaMm_ = nullptr;
  QLabel* etichettaMm_ = nullptr;
  QLabel* valoreMm_ = nullptr;
  QSlider* mm_ = nullptr;
  QWidget* rigaAngolo_ = nullptr;
  QLabel* valoreAngolo_ = nullptr;
  QSlider* angolo_ = nullptr;
  QWidget* rigaQuanto_ = nullptr;
  QLabel* valoreQuanto_ = nullptr;
  QSlider* quanto_ = nullptr;
};

}  // namespace orv::ui
