#pragma once

// A settings row with an icon, a label and a value text over a slider from min to max in
// the given number of steps. It shows the value it is given, clamped into the range.

#include <QIcon>
#include <QLabel>
#include <QSlider>
#include <QString>
#include <QWidget>
#include <functional>

namespace orv::ui {

class SettingsSliderRow final : public QWidget {
 public:
  SettingsSliderRow(const QIcon& icon, const QString& label, double value, double min, double max,
                    std::function<void(double)> onChanged, const QString& valueText, int divisions,
                    QWidget* parent = nullptr);
  QSlider* slider() const { return slider_; }
  // For a value text that follows the slider while it is dragged.
  void setValueText(const QString& text);
  // Moves the slider to a value given from outside without reporting it; a drag under way
  // keeps the position under the pointer.
  void setValue(double value);
  QString valueText() const { return valueLabel_->text(); }
  // The value the slider's position stands for.
  double shownValue() const;

 private:
  int positionOf(double value) const;

  double min_, max_;
  int divisions_;
  QSlider* slider_;
  QLabel* valueLabel_;
};

}  // namespace orv::ui
