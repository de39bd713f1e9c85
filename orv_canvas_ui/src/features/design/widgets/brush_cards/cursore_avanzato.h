#pragma once

// The continuous slider the brush card draws, and the compact labelled slider with a free
// range and a value text over it. Neither keeps a value of its own beyond what it shows:
// every move goes to the caller, which hands the slider its next value.

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;

namespace orv::ui {

// A slider without steps from a minimum to a maximum. A press takes the pointer at once, so
// no enclosing scroll area takes the drag; press and every move report the value under the
// pointer.
class CursoreContinuo final : public QWidget {
  Q_OBJECT

 public:
  struct Stile {
    double traccia = 2;
    double manopola = 6;
  };

  CursoreContinuo(double minimo, double massimo, double valore, std::function<void(double)> onMove,
                  Stile stile, int altezza, QWidget* parent = nullptr);

  // Shown clamped into the range.
  void setValore(double valore);
  double valore() const { return valore_; }
  // 0 at the minimum, 1 at the maximum.
  double posizione() const;
  // The value under a point of the widget.
  double valoreIn(double x) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  double minimo_, massimo_, valore_;
  std::function<void(double)> onMove_;
  Stile stile_;
  bool trascina_ = false;
};

// A label and a value text over a continuous slider; without a value-text function (or when
// it gives none) the value reads as a percentage, 0.95 as "95%".
class CursoreAvanzato final : public QWidget {
  Q_OBJECT

 public:
  using Testo = std::function<std::optional<QString>(double)>;

  CursoreAvanzato(const QString& etichetta, double valore, double minimo, double massimo,
                  std::function<void(double)> onMove, Testo testo = {}, const QString& chiave = {},
                  QWidget* parent = nullptr);

  void setValore(double valore);
  QString testoValore() const;
  CursoreContinuo* cursore() const { return cursore_; }

 private:
  double minimo_, massimo_;
  Testo testo_;
  QLabel* valore_;
  CursoreContinuo* cursore_;
};

}  // namespace orv::ui
