#pragma once

// A widget that reports a press released over itself as a tap; without a handler it
// takes no taps at all.

#include <QWidget>
#include <functional>

namespace orv::ui {

class SettingsTapArea : public QWidget {
 public:
  explicit SettingsTapArea(std::function<void()> onTap, QWidget* parent = nullptr);
  bool tappable() const { return static_cast<bool>(onTap_); }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::function<void()> onTap_;
  bool pressed_ = false;
};

}  // namespace orv::ui
