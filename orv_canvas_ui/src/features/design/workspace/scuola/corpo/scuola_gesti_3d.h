#pragma once

// What the 3D lesson views do with pointers: the left button or one finger turns the view
// from where it went down, two fingers zoom about their midpoint, and a press that lifts
// after moving no more than 8 px, with one finger only, is a tap. While a touch is on, the
// mouse events the system makes from it are passed over.

#include <QPointF>
#include <functional>
#include <optional>

class QEvent;
class QMouseEvent;
class QTouchEvent;

namespace orv::ui {

class GestiVista3D {
 public:
  struct Azioni {
    // A gesture starts, or its fingers change, at that focus.
    std::function<void(QPointF)> inizio;
    // The gesture goes on: how many pointers, their focus, and the scale since it started.
    std::function<void(int, QPointF, double)> aggiorna;
    std::function<void(QPointF)> tocca;
  };

  explicit GestiVista3D(Azioni azioni) : azioni_(std::move(azioni)) {}

  void premi(QMouseEvent* event);
  void muovi(QMouseEvent* event);
  void rilascia(QMouseEvent* event);
  // Takes the touch events (true for them); any other is left to the widget.
  bool evento(QEvent* event);

 private:
  static constexpr double kSoglia = 8;

  void tocco(QTouchEvent* event);

  Azioni azioni_;
  std::optional<QPointF> premuto_;
  bool mosso_ = false;
  bool toccoAttivo_ = false;
  int puntatori_ = 0;
  int massimo_ = 0;
  double ampiezzaIniziale_ = 0;
};

}  // namespace orv::ui
