#include "orv_canvas_ui/src/features/design/workspace/simulation/unified_simulation_tool_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <utility>

#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/popups/popup_segnaposto.h"
#include "orv_canvas_ui/src/widgets/retire_widget.h"

namespace orv::ui {
namespace {

const QColor kGrey(0x6B, 0x72, 0x80);
const QColor kRed(0xEF, 0x53, 0x50);

QColor faded(QColor colour, double opacity) {
  colour.setAlphaF(float(opacity));
  return colour;
}

// A rounded control that runs its action on a tap inside it, when it has one.
class TapShape : public QWidget {
 public:
  TapShape(std::function<void()> onTap, QWidget* parent) : QWidget(parent), onTap_(std::move(onTap)) {
    if (onTap_) setCursor(Qt::PointingHandCursor);
  }
  bool tappable() const { return static_cast<bool>(onTap_); }

 protected:
  void paintShape(const QColor& fill, const QColor& border, double borderWidth, double radius) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(border, borderWidth));
    painter.setBrush(fill);
    const double inset = borderWidth / 2;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), radius, radius);
  }
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (onTap_ && rect().contains(event->position().toPoint())) onTap_();
  }

 private:
  std::function<void()> onTap_;
};

class HudPill final : public TapShape {
 public:
  HudPill(const QString& label, const QString& icon, bool active, QColor accent, std::function<void()> onTap,
          QWidget* parent)
      : TapShape(std::move(onTap), parent), active_(active), accent_(std::move(accent)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(5);
    const QColor iconColour = !tappable() ? faded(accent_, 0.35)
                              : active_   ? accent_
                                          : settings_kit::text(0.55);
    const QColor labelColour = !tappable() ? settings_kit::text(0.35)
                               : active_   ? settings_kit::text()
                                           : settings_kit::text(0.72);
    row->addWidget(settings_kit::makeLabel(icon, 14, QFont::Normal, iconColour, this));
    row->addWidget(settings_kit::makeLabel(label, 11, QFont::Bold, labelColour, this));
    setProperty("active", active_);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const QColor fill = active_ ? faded(accent_, 0.18) : settings_kit::line(0.14);
    QColor border = active_ ? faded(accent_, 0.72) : settings_kit::line(0.55);
    if (!tappable()) border = faded(accent_, 0.25);
    paintShape(fill, border, active_ ? 1.5 : 1.0, 12);
  }

 private:
  bool active_;
  QColor accent_;
};

class RecordSessionButton final : public TapShape {
 public:
  RecordSessionButton(bool recording, int count, QColor accent, std::function<void()> onTap, QWidget* parent)
      : TapShape(std::move(onTap), parent), recording_(recording), accent_(std::move(accent)) {
    const std::shared_ptr<const S> strings = S::current();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    const QColor tint = recording_ ? kRed : accent_;
    const QColor iconColour = tappable() ? tint : faded(tint, 0.35);
    QColor labelColour = recording_ ? kRed : settings_kit::text(0.85);
    if (!tappable()) labelColour = settings_kit::text(0.35);
    const QString text = recording_ ? strings->t(QStringLiteral("workspace.sim_session_stop"),
                                                 {{QStringLiteral("count"), QString::number(count)}})
                                    : strings->t(QStringLiteral("workspace.sim_session_start"));
    row->addWidget(settings_kit::makeLabel(recording_ ? QStringLiteral("\u23F9") : QStringLiteral("\u23FA"),
                                           16, QFont::Normal, iconColour, this));
    QLabel* label = settings_kit::makeLabel(text, 12, QFont::DemiBold, labelColour, this);
    label->setObjectName(QStringLiteral("sim_session_text"));
    row->addWidget(label, 1);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const QColor tint = recording_ ? kRed : accent_;
    const QColor fill = recording_ ? faded(kRed, 0.12) : settings_kit::line(0.10);
    QColor border = faded(tint, recording_ ? 0.65 : 0.35);
    if (!tappable()) border = faded(tint, 0.20);
    paintShape(fill, border, 1.0, 10);
  }

 private:
  bool recording_;
  QColor accent_;
};

// Calls a bridge command read when the tap comes, so a replaced bridge is never called.
std::function<void()> bridgeCall(const std::shared_ptr<DesignScreenBridge>& bridge,
                                 std::function<void()> DesignScreenBridge::*command) {
  if (!(bridge.get()->*command)) return {};
  std::weak_ptr<DesignScreenBridge> weak = bridge;
  return [weak, command] {
    const auto now = weak.lock();
    if (now && (now.get()->*command)) (now.get()->*command)();
  };
}

}  // namespace

UnifiedSimulationToolPanel::UnifiedSimulationToolPanel(ProviderContainer& container, QColor accent,
                                                       bool insideMovablePopup, QWidget* parent)
    : QWidget(parent),
      container_(container),
      accent_(std::move(accent)),
      insideMovablePopup_(insideMovablePopup),
      watch_(container, [this] {
        // A hidden panel (one whose window is closing and going away among them) builds
        // when it is shown again, never into a window being taken apart.
        if (isVisible()) {
          rebuild();
        } else {
          stale_ = true;
        }
      }) {
  setObjectName(QStringLiteral("sim_tool_panel"));
  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  rebuild();
}

UnifiedSimulationToolPanel::~UnifiedSimulationToolPanel() = default;

void UnifiedSimulationToolPanel::showEvent(QShowEvent* event) {
  if (std::exchange(stale_, false)) rebuild();
  QWidget::showEvent(event);
}

void UnifiedSimulationToolPanel::rebuild() {
  // A tap on one of the old body's controls may have led here: it goes after the tap.
  retireWidget(body_);
  const std::shared_ptr<DesignScreenBridge> bridge = container_.read(designScreenBridgeProvider);
  const std::shared_ptr<const S> strings = S::current();
  QWidget* body = insideMovablePopup_ ? new QWidget(this) : new SimulationRaisedCard(4, 0.97, 1.4, this);
  body->setObjectName(QStringLiteral("sim_tool_body"));
  auto* column = new QVBoxLayout(body);
  if (insideMovablePopup_) {
    column->setContentsMargins(12, 10, 12, 2);
  } else {
    column->setContentsMargins(10, 10, 10 + 2, 12 + 2);
  }
  column->setSpacing(0);
  if (!insideMovablePopup_) {
    QLabel* title = settings_kit::makeLabel(strings->t(QStringLiteral("workspace.sim_tools_title")), 11,
                                            QFont::Bold, settings_kit::text(0.55), body);
    title->setObjectName(QStringLiteral("sim_tools_title"));
    column->addWidget(title);
    column->addSpacing(8);
  }
  const bool on = bridge && bridge->simulationMode;
  auto* pills = new QHBoxLayout;
  pills->setContentsMargins(0, 0, 0, 0);
  pills->setSpacing(6);
  auto* mode = new HudPill(
      strings->t(QStringLiteral("workspace.sim_mode_pill")), QStringLiteral("\u26A1"), on, accent_,
      bridge ? bridgeCall(bridge, &DesignScreenBridge::toggleSimulationMode) : std::function<void()>{}, body);
  mode->setObjectName(QStringLiteral("sim_mode_pill"));
  pills->addWidget(mode);
  if (on) {
    auto* blowout = new HudPill(strings->t(QStringLiteral("workspace.sim_blowout_pill")),
                                QStringLiteral("\u26A0"), bridge->blowoutSimulation, accent_,
                                bridgeCall(bridge, &DesignScreenBridge::toggleBlowoutSimulation), body);
    blowout->setObjectName(QStringLiteral("sim_blowout_pill"));
    pills->addWidget(blowout);
  }
  pills->addStretch(1);
  column->addLayout(pills);
  if (on) {
    column->addSpacing(10);
    auto* session =
        new RecordSessionButton(bridge->sessionRecording, bridge->sessionStrokeCount, accent_,
                                bridgeCall(bridge, &DesignScreenBridge::toggleSessionRecording), body);
    session->setObjectName(QStringLiteral("sim_session_button"));
    column->addWidget(session);
    if (bridge->lastStrokeAnalysis && bridge->canOpenLastStrokeAnalysis) {
      column->addSpacing(10);
      column->addWidget(new SimulationStrokeCard(
          *bridge->lastStrokeAnalysis, bridgeCall(bridge, &DesignScreenBridge::openLastStrokeAnalysis), true,
          body));
    }
  } else {
    QLabel* hint = settings_kit::makeLabel(strings->t(QStringLiteral("workspace.sim_mode_hint")), 11,
                                           QFont::Normal, settings_kit::text(0.52), body);
    hint->setObjectName(QStringLiteral("sim_mode_hint"));
    hint->setWordWrap(true);
    column->addSpacing(8);
    column->addWidget(hint);
  }
  layout()->addWidget(body);
  body_ = body;
  body->show();
  adjustSize();
}

bool apriChiudiPannelloSimulazione(ProviderContainer& container, const WidgetKey* anchor,
                                   QWidget* fallbackHost) {
  ProviderContainer* c = &container;
  return apriChiudiPopupConCorpo(QStringLiteral("simulazione"), QStringLiteral("workspace.side_simulazione"),
                                 anchor, fallbackHost,
                                 [c] { return new UnifiedSimulationToolPanel(*c, kGrey, true); });
}

}  // namespace orv::ui
