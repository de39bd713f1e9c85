#pragma once

// A small action tile: an icon over a short label of at most two lines; red when it
// does something that cannot be undone.

#include <QIcon>
#include <QString>
#include <functional>

#include "orv_canvas_ui/src/features/design/workspace/settings/settings_tap_area.h"

namespace orv::ui {

class SettingsActionBtn final : public SettingsTapArea {
 public:
  SettingsActionBtn(const QIcon& icon, const QString& label, std::function<void()> onTap, bool danger = false,
                    QWidget* parent = nullptr);
  bool danger() const { return danger_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QIcon icon_;
  QString label_;
  bool danger_;
};

}  // namespace orv::ui
