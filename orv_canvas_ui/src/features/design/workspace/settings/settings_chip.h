#pragma once

// A small choice box of a chip row; a disabled chip is faded and takes no taps. A chip
// told it is now selected (or no longer) changes look over 150 ms.

#include <QString>
#include <functional>

class QVariantAnimation;

#include "orv_canvas_ui/src/features/design/workspace/settings/settings_tap_area.h"

namespace orv::ui {

class SettingsChip final : public SettingsTapArea {
 public:
  SettingsChip(const QString& label, bool selected, std::function<void()> onTap, bool enabled = true,
               QWidget* parent = nullptr);
  bool selected() const { return selected_; }
  const QString& label() const { return label_; }
  void setSelected(bool selected);
  // How far the chip looks selected: 0 unselected, 1 selected, between while it changes.
  double look() const { return look_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString label_;
  bool selected_;
  bool enabled_;
  double look_;
  QVariantAnimation* change_ = nullptr;
};

}  // namespace orv::ui
