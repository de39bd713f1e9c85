#pragma once

// The photo panel's more controls, shown while the session's `piuControlli` is on. Every
// control writes through the session; `aggiorna` shows the session again without taking a
// slider from under a dragging finger.

#include <QWidget>
#include <functional>

namespace orv::ui {

class FotoProSession;
class FotoParte;

class FotoPiuControlli : public QWidget {
 public:
  struct Props {
    FotoProSession* sessione = nullptr;
    // The lasso into the zone and the fill of a spot; none offers neither.
    std::function<void()> alLazo{};
    std::function<void()> alRiempiBuco{};
  };

  explicit FotoPiuControlli(Props props, QWidget* parent = nullptr);
  void aggiorna();

 private:
  Props props_;
  FotoParte* parte_ = nullptr;
};

}  // namespace orv::ui
