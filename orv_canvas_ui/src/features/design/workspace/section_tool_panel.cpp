#include "orv_canvas_ui/src/features/design/workspace/section_tool_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/with_opacity.h"

namespace orv::ui {
namespace {

constexpr QRgb kInk = 0xFF0D1117;

// The thin line between two rows.
class RowDivider final : public QWidget {
 public:
  explicit RowDivider(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(QPen(QColor(0, 0, 0, 24), 0.5));
    painter.drawLine(QPointF(8, 0.5), QPointF(width() - 8, 0.5));
  }
};

}  // namespace

ChromeButton::ChromeButton(QString icon, QColor accent, QWidget* parent)
    : QWidget(parent), icon_(std::move(icon)), accent_(accent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(10 + 17 + 8, 8, 10, 8);
  label_ = new QLabel(this);
  QFont font = label_->font();
  font.setPointSizeF(11);
  font.setWeight(QFont::DemiBold);
  label_->setFont(font);
  label_->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(label_);
}

void ChromeButton::present(const QString& label, bool active, std::function<void()> onTap,
                           std::function<void(QWidget*)> onTapWithContext) {
  onTap_ = std::move(onTap);
  onTapWithContext_ = std::move(onTapWithContext);
  active_ = active;
  const QColor ink = active ? accent_ : withOpacity(QColor::fromRgba(kInk), enabled() ? 1.0 : 0.35);
  label_->setText(label_->fontMetrics().elidedText(label, Qt::ElideRight, 208 - 10 - 17 - 8 - 10 - 8));
  label_->setStyleSheet(QStringLiteral("color: %1;").arg(ink.name(QColor::HexArgb)));
  update();
}

QString ChromeButton::label() const {
  return label_->text();
}

void ChromeButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (active_) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(accent_, 0.14));
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
  }
  QColor ink = active_ ? accent_ : withOpacity(QColor::fromRgba(kInk), enabled() ? 0.78 : 0.35);
  QFont font = painter.font();
  font.setPixelSize(17);
  painter.setFont(font);
  painter.setPen(ink);
  painter.drawText(QRectF(10, 0, 17, height()), Qt::AlignCenter, icon_);
}

void ChromeButton::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton && enabled();
  event->accept();
}

void ChromeButton::mouseReleaseEvent(QMouseEvent* event) {
  const bool tap = pressed_ && rect().contains(event->position().toPoint());
  pressed_ = false;
  event->accept();
  if (!tap) return;
  if (onTapWithContext_) {
    const auto action = onTapWithContext_;
    action(this);
  } else if (onTap_) {
    const auto action = onTap_;
    action();
  }
}

SectionToolPanel::SectionToolPanel(ProviderContainer& container, QColor accent,
                                   std::vector<SectionAction> actions, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(2, 4, 2, 4);
  column->setSpacing(0);
  for (std::size_t i = 0; i < actions_.size(); ++i) {
    if (i > 0) column->addWidget(new RowDivider(this));
    auto* button = new ChromeButton(actions_[i].icon, accent, this);
    button->setObjectName(actions_[i].key);
    buttons_.push_back(button);
    column->addWidget(button);
  }
  setVisible(!actions_.empty());
  refresh();
  epochWatch_ = container.watch(unifiedSelectionEpochProvider, [this](const int&) { refresh(); });
}

void SectionToolPanel::refresh() {
  const auto strings = S::current();
  for (std::size_t i = 0; i < actions_.size(); ++i) {
    const SectionAction& action = actions_[i];
    std::optional<QString> label = action.labelBuilder ? action.labelBuilder() : std::nullopt;
    const bool enabled = !action.isEnabled || action.isEnabled();
    buttons_[i]->present(label.value_or(strings->t(action.labelKey)), action.isActive && action.isActive(),
                         enabled ? action.onTap : nullptr, enabled ? action.onTapWithContext : nullptr);
  }
}

void SectionToolPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QColor(0, 0, 0, 20));
  painter.setBrush(Qt::white);
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

}  // namespace orv::ui
