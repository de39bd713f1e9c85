#pragma once

// A settings row with an icon, a label and a switch showing the given value.

#include <QIcon>
#include <QString>
#include <QWidget>
#include <functional>

namespace orv::ui {

class SettingsSwitchRow final : public QWidget {
 public:
  SettingsSwitchRow(const QIcon& icon, const QString& label, bool value, std::function<void(bool)> onChanged,
                    QWidget* parent = nullptr);
  bool value() const { return value_; }
  // The track colour of a switch that is on: #30D158 on dark, #34C759 on light.
  static QColor onTrack(bool dark);

 private:
  bool value_;
};

}  // namespace orv::ui
