#pragma once

// The size plate of the course: the same rose at 3, 6 and 10 cm side by side, and a slider
// that adds years to the tattoo, thickening and blurring its lines.

#include <QWidget>
#include <cstdint>
#include <memory>

#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_tavole_corpo.h"

class QLabel;
class QSlider;

namespace orv::ui {

class TavolaDimensione : public QWidget {
  Q_OBJECT
 public:
  explicit TavolaDimensione(std::uint32_t colore, QWidget* parent = nullptr);
  ~TavolaDimensione() override;

  ValueNotifier<double>& anni() { return *anni_; }
  QLabel* testo() const { return testo_; }
  QSlider* cursore() const { return cursore_; }
  QWidget* disegno() const { return disegno_; }
  // The painter the drawing shows now.
  const DimensionePainter& painter() const { return painter_; }
  // The label's text for a number of years.
  static QString testoAnni(double anni);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::uint32_t colore_;
  std::shared_ptr<ValueNotifier<double>> anni_;
  DimensionePainter painter_;
  ListenerSubscription ascolto_;
  QWidget* disegno_ = nullptr;
  QLabel* testo_ = nullptr;
  QSlider* cursore_ = nullptr;
};

}  // namespace orv::ui
