#pragma once

// The editor's colour chooser: a hue and saturation disc, a brightness slider, seven preset
// swatches and, when asked for, Cancel and OK. It works in the HSV model.

#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "orv_design_core/src/surface/canvas.h"

class QSlider;

namespace orv::ui {

// Alpha 0..1, hue in degrees 0..360, saturation and value 0..1.
struct HsvColor {
  double alpha = 1;
  double hue = 0;
  double saturation = 0;
  double value = 0;

  static HsvColor fromArgb(std::uint32_t argb);
  std::uint32_t toArgb() const;
  HsvColor withValue(double v) const { return {alpha, hue, saturation, v}; }
  friend bool operator==(const HsvColor&, const HsvColor&) = default;
};

// The disc at one value: 72 sectors of 5° by 24 rings of growing saturation, and a grey dot
// of the value at the centre.
class HueSatWheelPainter {
 public:
  static constexpr int kSectors = 72;
  static constexpr int kRings = 24;

  explicit HueSatWheelPainter(double value) : value_(value) {}
  void paint(Canvas& canvas, QSizeF size) const;
  bool shouldRepaint(const HueSatWheelPainter& previous) const { return previous.value_ != value_; }
  double value() const { return value_; }

 private:
  double value_;
};

struct DesignColorDiscPanelParams {
  std::uint32_t color = 0xFF000000;
  std::function<void(std::uint32_t argb)> onChanged{};
  bool showButtons = false;
  bool compact = false;
  // The OK and Cancel buttons: the chosen colour, or none for Cancel.
  std::function<void(std::optional<std::uint32_t> chosen)> onClose{};
};

class DesignColorDiscPanel final : public QWidget {
  Q_OBJECT
 public:
  static constexpr std::array<std::uint32_t, 7> kSwatches = {0xFF111827, 0xFF2563EB, 0xFF059669, 0xFFD97706,
                                                             0xFFDC2626, 0xFF9333EA, 0xFFE5E7EB};

  explicit DesignColorDiscPanel(DesignColorDiscPanelParams params, QWidget* parent = nullptr);

  // Takes new fields; a different starting colour replaces the current choice.
  void present(DesignColorDiscPanelParams params);

  const HsvColor& hsv() const { return hsv_; }
  void _setHsv(const HsvColor& hsv);
  void _emit(std::uint32_t argb);
  // A point of the disc in its own coordinates, for a disc of the given side.
  void _onDisc(QPointF local, double side);
  QWidget* disc() const { return disc_; }

 private:
  void refresh();

  DesignColorDiscPanelParams params_;
  HsvColor hsv_;
  QWidget* disc_;
  QSlider* valueSlider_;
};

}  // namespace orv::ui
