#pragma once

// The three colours the settings rows draw with, and their opacities.

#include <QColor>
#include <QIcon>
#include <QLabel>
#include <QString>
#include <optional>

namespace orv::ui::settings_kit {

inline QColor text(double opacity = 1.0) {
  QColor c(0x0D, 0x11, 0x17);
  c.setAlphaF(float(opacity));
  return c;
}
inline QColor accent(double opacity = 1.0) {
  QColor c(0x25, 0x63, 0xEB);
  c.setAlphaF(float(opacity));
  return c;
}
inline QColor line(double opacity = 1.0) {
  QColor c(0xD6, 0xE4, 0xF0);
  c.setAlphaF(float(opacity));
  return c;
}

// A label in the given pixel size, weight and colour.
QLabel* makeLabel(const QString& text, double pixelSize, int weight, const QColor& colour, QWidget* parent);
// The icon as a square of the given size; with a tint, its shape drawn in that colour.
QLabel* makeIcon(const QIcon& icon, int size, QWidget* parent,
                 const std::optional<QColor>& tint = std::nullopt);

}  // namespace orv::ui::settings_kit
