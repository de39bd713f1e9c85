#pragma once

// A tappable settings row leading elsewhere: icon, label with an optional second line,
// and a trailing icon.

#include <QIcon>
#include <QString>
#include <functional>
#include <optional>

#include "orv_canvas_ui/src/features/design/workspace/settings/settings_tap_area.h"

class QLabel;

namespace orv::ui {

class SettingsNavRow final : public SettingsTapArea {
 public:
  SettingsNavRow(const QIcon& icon, const QString& label, std::optional<QString> subtitle,
                 std::function<void()> onTap, const QIcon& trailing, QWidget* parent = nullptr);
  // The second line, none without a subtitle.
  QLabel* subtitleLabel() const { return subtitle_; }
  // 14 px for the open-in-new icon, 16 px for any other.
  static int trailingSize(const QIcon& trailing);
  // The trailing icon of rows that open something outside the studio.
  static const QIcon& openInNewIcon();
  // The trailing chevron of rows that open a panel of the studio.
  static const QIcon& chevronIcon();

 private:
  QLabel* subtitle_ = nullptr;
};

}  // namespace orv::ui
