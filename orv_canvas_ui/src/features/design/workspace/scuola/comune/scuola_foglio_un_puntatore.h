#pragma once

// A sheet of the course that one pointer draws on at a time: touch points, the pen and the
// mouse become pointer reports, and only the first pointer down is followed until it lifts
// or is cancelled.

#include <QPointF>
#include <QWidget>
#include <functional>
#include <optional>

#include "orv_design_core/src/pen_input/pointer_event.h"

class QMouseEvent;
class QTabletEvent;

namespace orv::ui {

class FoglioUnPuntatore : public QWidget {
  Q_OBJECT
 public:
  struct Azioni {
    // Whether a stroke may start where a pointer goes down; anywhere unless given.
    std::function<bool(QPointF)> prende{};
    std::function<void(const PointerEvent&)> giu{};
    std::function<void(const PointerEvent&)> muovi{};
    std::function<void(const PointerEvent&)> su{};
    // The followed pointer was cancelled: its stroke ends with no lift.
    std::function<void()> annulla{};
  };
  // The mouse and the pen have one pointer each; a finger keeps its touch point's id.
  static constexpr int kMouse = -1;
  static constexpr int kPenna = -3;

  explicit FoglioUnPuntatore(Azioni azioni, QWidget* parent = nullptr);

  // The pointer drawing now, if any.
  std::optional<int> seguito() const { return seguito_; }

 protected:
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void tabletEvent(QTabletEvent* event) override;

 private:
  void _giu(const PointerEvent& e);
  void _muovi(const PointerEvent& e);
  void _su(const PointerEvent& e);
  // A touch cancel that names no point (none) cancels a finger, never the mouse or the pen.
  void _annulla(std::optional<int> puntatore);

  Azioni azioni_;
  std::optional<int> seguito_;
};

}  // namespace orv::ui
