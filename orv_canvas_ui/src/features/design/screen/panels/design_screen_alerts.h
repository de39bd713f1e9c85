#pragma once

// The blowout alarm of machine simulation and the alert bar at the top of the canvas:
// consecutive blowing-out moves or a stroke with too many blowout hits arm it; the bar's
// close button, switching blowout or simulation off clear it.

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/screen/panels/screen_banner.h"
#include "platform/src/base/change_notifier.h"

namespace orv::ui {

// The bar across the top of the canvas while an alert shows: a warning sign, the text and
// a close button; hidden while there is none.
class TopAlertBar final : public ScreenBanner {
  Q_OBJECT
 public:
  static constexpr const char* kObjectName = "design-top-alert";
  static constexpr const char* kCloseName = "design-top-alert-close";

  TopAlertBar(DesignScreenState& state, QWidget* parent);

 private:
  void refresh() override;
  DesignScreenState& s_;
  ListenerSubscription subscription_;
};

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
  // The bar, placed in `parent` with the given left inset.
  TopAlertBar* _buildTopAlert(QWidget* parent, double leftInset);

 private:
  void rebuild();
  DesignScreenState& s_;
  HudMessage hudMessage_;
};

}  // namespace orv::ui
