#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_alerts.h"

#include <QToolButton>
#include <algorithm>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

const QString kBanner = QStringLiteral("design.machine_blueout_banner");

}  // namespace

TopAlertBar::TopAlertBar(DesignScreenState& state, QWidget* parent)
    : ScreenBanner(kObjectName, QStringLiteral("#FDECEA"), QStringLiteral("#D92D20"), new QToolButton,
                   parent),
      s_(state) {
  auto* close = static_cast<QToolButton*>(action());
  close->setObjectName(kCloseName);
  close->setText(QStringLiteral("\u2715"));
  close->setAutoRaise(true);
  close->setToolTip(S::current()->t(QStringLiteral("common.close")));
  DesignScreenState* s = &s_;
  connect(close, &QToolButton::clicked, this, [s] {
    if (s->_mounted()) DesignScreenAlerts(*s)._closeTopAlert();
  });
  subscription_ = ListenerSubscription(s_._overlayRepaintTick, [this] { refresh(); });
  refresh();
}

void TopAlertBar::refresh() {
  const std::optional<QString> shown = DesignScreenAlerts(s_)._topAlertShown();
  // The banner is a string-table key; other alerts arrive as their text, which reads as itself.
  showText(shown ? std::optional<QString>(S::current()->t(*shown)) : std::nullopt);
}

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

TopAlertBar* DesignScreenAlerts::_buildTopAlert(QWidget* parent, double leftInset) {
  auto* bar = new TopAlertBar(s_, parent);
  bar->place(parent->size(), leftInset);
  return bar;
}

void DesignScreenAlerts::_closeTopAlert() {
  if (s_._blowoutAlertArmed) {
    _clearBlowoutAlert();
  } else {
    _dismissTopAlert();
  }
}

}  // namespace orv::ui
