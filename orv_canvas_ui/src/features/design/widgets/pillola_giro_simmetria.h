#pragma once

// The dark pill beside the symmetry centre: the axes' angle in whole degrees and the
// button that puts the centre back in the middle of the sheet.

#include <QPointF>
#include <QSize>
#include <QWidget>
#include <functional>

class QLabel;

namespace orv::ui {

class PillolaGiroSimmetria final : public QWidget {
 public:
  // From the centre's screen position to the pill's top-left corner.
  static constexpr QPoint kDalCentro{22, -18};
  // The rotation knob as drawn on the canvas: its disc with the ring around it.
  static constexpr double kManopola = 11;

  // The pill's top-left corner for a pill of `size` beside the centre: kDalCentro, unless
  // the pill would lie over the rotation knob (the axes turned near 0°), then as far to
  // the left of the centre, so the knob stays in sight and in reach.
  static QPoint posto(QPointF centre, QSize size, QPointF knob);

  PillolaGiroSimmetria(std::function<void()> onCentra, QWidget* parent = nullptr);

  void mostra(int gradi);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* gradi_ = nullptr;
};

}  // namespace orv::ui
