#pragma once

// The narrow control column at the edge of the editor canvas: a pill with the vertical size
// slider, an optional shorter second pill (the pen's opacity), and under them the colour or
// voltage dot, or the eraser's hard/soft card. Everything it shows and does comes from its
// owner: present() takes it all again.

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "platform/src/base/change_notifier.h"
#include "platform/src/base/timer_service.h"

class QLabel;
class QSlider;
class QVBoxLayout;

namespace orv::ui {

struct DesignToolSidebarParams {
  double value = 0;
  std::function<void(double)> onChanged{};
  std::optional<QString> sliderLabel{};
  std::optional<QString> sliderValueText{};
  std::optional<double> secondarySliderValue{};
  std::function<void(double)> onSecondarySliderChanged{};
  std::optional<QString> secondaryLabel{};
  std::optional<QString> secondaryValueText{};
  std::optional<QColor> dotColor{};
  std::optional<QString> dotIcon{};
  std::optional<QString> dotLabel{};
  std::function<void()> onDotTap{};
  std::function<void()> onDotLongPress{};
  std::optional<bool> eraserHard{};
  std::function<void(bool)> onEraserHardChanged{};
  std::optional<QString> eraserHardLabel{};
  std::optional<QString> eraserSoftLabel{};
  // The size bubble shown while the main slider is held.
  std::function<QWidget*()> bolla{};
};

// Near-black on light colours (relative luminance above 0.45), white on dark ones.
QColor dotContentColor(const QColor& dot);

class DesignToolSidebar : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kSliderSteps = 1000;

  DesignToolSidebar(TimerService& timers, DesignToolSidebarParams params, QWidget* parent = nullptr);
  ~DesignToolSidebar() override;

  void present(DesignToolSidebarParams params);
  // The main slider of a sidebar with a bubble is being dragged; one flag for the process.
  static ValueNotifier<bool>& _inMano();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void rebuild();
  QWidget* pill(const std::optional<QString>& label, const std::optional<QString>& valueText,
                QSlider* slider);
  QSlider* slider(const char* key, double length, double value, std::function<void(double)> onChanged);
  QWidget* dot();
  QWidget* hardnessCard();
  void showBubble(bool on);

  TimerService& timers_;
  DesignToolSidebarParams params_;
  QWidget* body_ = nullptr;
  QWidget* bubble_ = nullptr;
  TimerHandle longPress_;
  bool longPressed_ = false;
};

}  // namespace orv::ui
