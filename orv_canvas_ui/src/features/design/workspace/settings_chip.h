#pragma once

// A small choice box of a chip row; a disabled chip is faded and takes no taps.

#include <QString>
#include <functional>

#include "orv_canvas_ui/src/features/design/workspace/settings_tap_area.h"

namespace orv::ui {

class SettingsChip final : public SettingsTapArea {
 public:
  SettingsChip(const QString& label, bool selected, std::function<void()> onTap, bool enabled = true,
               QWidget* parent = nullptr);
  bool selected() const { return selected_; }
  const QString& label() const { return label_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString label_;
  bool selected_;
  bool enabled_;
};

}  // namespace orv::ui
