#include "orv_canvas_ui/src/features/design/screen/design_screen_alerts.h"

#include <algorithm>

#include "orv_canvas_ui/src/features/design/canvas_state_accessors.h"

namespace orv::ui {
namespace {

const QString kBanner = QStringLiteral("design.machine_blueout_banner");

}  // namespace

void DesignScreenAlerts::rebuild() {
  s_._overlayRepaintTick.setValue(s_._overlayRepaintTick.value() + 1);
}

void DesignScreenAlerts::_feedBlowoutAlarmFromMove() {
  if (!CanvasStateAccessors(s_)._useMachineInk()) return;
  const std::vector<MachineDot>& hits = s_._liveMachineDots;
  if (hits.empty() || !hits.back().b) {
    s_._blowoutStreak = std::max(0, s_._blowoutStreak - 1);
    return;
  }
  s_._blowoutStreak += 1;
  if (s_._blowoutStreak <= kBlowoutStreakToArm) return;
  _armBlowoutAlert();
  if (hudMessage_) hudMessage_(QStringLiteral("design.machine_blueout_warn"));
}

void DesignScreenAlerts::_feedBlowoutAlarmFromStrokeRatio(double ratio) {
  if (ratio > kBlowoutRatioToArm) _armBlowoutAlert();
}

void DesignScreenAlerts::_armBlowoutAlert() {
  if (s_._blowoutAlertArmed) return;
  s_._blowoutAlertArmed = true;
  _showTopAlert(kBanner);
}

void DesignScreenAlerts::_showTopAlert(const QString& text) {
  if (!s_._mounted()) return;
  s_._topAlertText = text;
  rebuild();
}

void DesignScreenAlerts::_dismissTopAlert() {
  if (!s_._topAlertText) return;
  s_._topAlertText.reset();
  rebuild();
}

void DesignScreenAlerts::_clearBlowoutAlert() {
  s_._blowoutAlertArmed = false;
  s_._blowoutStreak = 0;
  s_._topAlertText.reset();
  rebuild();
}

std::optional<QString> DesignScreenAlerts::_topAlertShown() const {
  if (s_._blowoutAlertArmed) return kBanner;
  return s_._topAlertText;
}

void DesignScreenAlerts::_closeTopAlert() {
  if (s_._blowoutAlertArmed) {
    _clearBlowoutAlert();
  } else {
    _dismissTopAlert();
  }
}

}  // namespace orv::ui
