#pragma once

// The smart bucket's widening read-out: the label, a bar of the amount out of 100 and the
// amount in percent. Takes no input; keyed "secchiello_allarga".

#include <QString>
#include <QWidget>

namespace orv::ui {

class PillolaAllarga : public QWidget {
 public:
  explicit PillolaAllarga(double amountPercent, QWidget* parent = nullptr);

  // amount / 100 within 0..1.
  double barFraction() const;
  // The amount to the nearest whole number and "%".
  QString amountText() const;
  QString label() const { return label_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double amount_;
  QString label_;
};

}  // namespace orv::ui
