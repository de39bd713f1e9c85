#pragma once

// The small plot on which a pressure curve is shaped by dragging its two inner points:
// across, the pen's pressure; up, the mark's strength. It keeps no curve of its own: each
// drag reports a new normalised curve, and the plot shows whatever curve it is given next.
// A press on the plot takes the pointer at once, so no enclosing scroll area takes the drag.

#include <QWidget>
#include <functional>
#include <optional>

#include "orv_design_core/src/brushes/curva_mano.h"

namespace orv::ui {

class CurvaManoEditor final : public QWidget {
  Q_OBJECT

 public:
  CurvaManoEditor(const CurvaMano& curva, std::function<void(const CurvaMano&)> onChanged, int height,
                  QWidget* parent = nullptr);

  void setCurva(const CurvaMano& curva);
  const CurvaMano& curva() const { return curva_; }
  // 1 or 2 while a point is dragged.
  std::optional<int> presa() const { return presa_; }

  // A position in the plot as curve coordinates, clamped into 0..1.
  QPointF _puntoDa(QPointF local) const;
  void _inizia(QPointF local);
  void _muovi(QPointF local);
  void _lascia();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  CurvaMano curva_;
  std::function<void(const CurvaMano&)> onChanged_;
  std::optional<int> presa_;
};

}  // namespace orv::ui
