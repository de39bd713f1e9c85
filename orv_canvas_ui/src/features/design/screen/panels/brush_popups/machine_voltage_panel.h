#pragma once

// The machine panel opened from the sidebar's voltage dot: voltage (4..12 V in half
// volts), the skin years (0..10) and the stroke length (1.8..4.5 mm), each a slider with
// its value beside the title.

#include <QWidget>
#include <functional>

class QLabel;
class QSlider;

namespace orv::ui {

class MachineVoltagePanel : public QWidget {
  Q_OBJECT
 public:
  struct Values {
    double volts = 7;
    double years = 0;
    double strokeMm = 3.2;
  };
  struct Callbacks {
    std::function<void(double volts)> onVoltage{};
    std::function<void(double years)> onYears{};
    std::function<void(double mm)> onStroke{};
    // What the editor holds after a change.
    std::function<Values()> read{};
  };

  explicit MachineVoltagePanel(Callbacks callbacks, QWidget* parent = nullptr);

  QSlider* slider(const QString& key) const;
  QString valueText(const QString& key) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void refresh();
  QSlider* addRow(const QString& key, const QString& glyph, const QString& titleKey, int steps,
                  const QString& low, const QString& high);

  Callbacks callbacks_;
  bool refreshing_ = false;
};

}  // namespace orv::ui
