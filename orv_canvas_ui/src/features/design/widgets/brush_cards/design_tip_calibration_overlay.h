#pragma once

// The stylus tip calibration layer over the canvas, given one switch. Off, it draws nothing.
// On, it draws a target in its middle for the pen to aim at, so the ink shows how far from
// the tip it lands. Either way every pointer goes through it to the canvas below.

#include <QWidget>

namespace orv::ui {

class DesignTipCalibrationOverlay : public QWidget {
 public:
  static constexpr const char* kObjectName = "design-tip-calibration-overlay";

  explicit DesignTipCalibrationOverlay(bool enabled, QWidget* parent = nullptr);

  bool enabled() const { return enabled_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool enabled_;
};

}  // namespace orv::ui
