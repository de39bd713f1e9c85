#pragma once

// The four-colour "G" of the Google sign-in button, drawn in a 20 by 20 box.

#include <QPainterPath>
#include <QSizeF>
#include <QWidget>
#include <cstdint>
#include <utility>
#include <vector>

namespace orv {
class Canvas;
}

namespace zr {

class SimboloGooglePainter {
 public:
  static constexpr double kGrid = 48;

  // Red upper arc, blue bar and right arc, yellow left arc, green lower arc, on the grid.
  static std::vector<std::pair<QPainterPath, uint32_t>> _pezzi();
  static void paint(orv::Canvas& canvas, QSizeF size);
};

class SimboloGoogle final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kSize = 20;

  explicit SimboloGoogle(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace zr
