#pragma once

// How far a widget looks "on" (0 off, 1 on) while it changes between two states over a
// fixed time; the widget repaints on every step and paints from `valore`.

#include <QColor>
#include <QObject>

class QVariantAnimation;
class QWidget;

namespace orv::ui {

// The colour a fraction t of the way from `da` to `a`, every channel straight.
QColor mescolaColori(const QColor& da, const QColor& a, double t);

class CambioAnimato final : public QObject {
 public:
  // Starts at rest in `acceso`; `durataMs` is the time of one whole change.
  CambioAnimato(QWidget* widget, int durataMs, bool acceso);

  // Moves towards the state from where the look is now; a change to the state already
  // aimed at does nothing.
  void vai(bool acceso);
  // Starts at `da` and moves to `acceso`: for a widget built again that shows a change
  // the previous one had not.
  void parteDa(bool da, bool acceso);
  double valore() const { return valore_; }
  bool acceso() const { return acceso_; }
  bool inCorsa() const;
  int durataMs() const { return durataMs_; }

 private:
  void corri(double da, double a);

  QWidget* widget_;
  int durataMs_;
  bool acceso_;
  double valore_;
  QVariantAnimation* corsa_ = nullptr;
};

}  // namespace orv::ui
