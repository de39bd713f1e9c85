#pragma once

// The blowout alarm of machine simulation and the alert bar at the top of the canvas:
// consecutive blowing-out moves or a stroke with too many blowout hits arm it; the bar's
// close button, switching blowout or simulation off clear it.

#include <QString>
#include <functional>
#include <optional>

#include "orv_canvas_ui/src/features/design/design_screen_state.h"

namespace orv::ui {

inline constexpr int kBlowoutStreakToArm = 3;
inline constexpr double kBlowoutRatioToArm = 0.15;

class DesignScreenAlerts {
 public:
  // Shows a string-table key as the editor's transient HUD message; headless use shows none.
  using HudMessage = std::function<void(const QString& key)>;

  explicit DesignScreenAlerts(DesignScreenState& state, HudMessage hudMessage = {})
      : s_(state), hudMessage_(std::move(hudMessage)) {}

  // On every pointer move while machine ink is in use.
  void _feedBlowoutAlarmFromMove();
  // A finished stroke whose share of blowout hits is above 15 % arms the alarm.
  void _feedBlowoutAlarmFromStrokeRatio(double ratio);
  void _armBlowoutAlert();
  void _showTopAlert(const QString& text);
  void _dismissTopAlert();
  void _clearBlowoutAlert();

  // What the bar shows: the banner's key while armed, else the alert text; none hides it.
  std::optional<QString> _topAlertShown() const;
  // The close button: clears the alarm while armed, else dismisses the text.
  void _closeTopAlert();

 private:
  void rebuild();
  DesignScreenState& s_;
  HudMessage hudMessage_;
};

}  // namespace orv::ui
