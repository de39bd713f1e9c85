#pragma once

// A thin bar that shows how well a style is learnt from its vision images, coloured by the
// accuracy (red, the primary text colour, green).

#include <QWidget>

namespace orv::ui {

class StyleAccuracyBar : public QWidget {
 public:
  StyleAccuracyBar(double accuracy, int thickness, QWidget* parent = nullptr);

  double accuracy() const { return accuracy_; }
  QColor fillColor() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double accuracy_;
  int thickness_;
};

}  // namespace orv::ui
