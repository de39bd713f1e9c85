#include "orv_canvas_ui/src/features/design/widgets/design_quick_shape_popup.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdlib>

#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/i18n/key_text.h"
#include "orv_canvas_ui/src/widgets/retire_widget.h"

namespace orv::ui {
namespace {

constexpr int kPanelWidth = 240;

const char* kindName(QuickShapeKind kind) {
  static const char* const names[] = {"line",     "circle",  "ellipse",  "rect", "square",
                                      "triangle", "polygon", "polyline", "arc",  "curve"};
  return names[static_cast<int>(kind)];
}

// A rounded white card with a hairline border.
class Carta final : public QWidget {
 public:
  explicit Carta(QWidget* parent) : QWidget(parent) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(settings_kit::line(), 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
  }
};

// A chip: an optional icon and a label; drawn inverted and bold when selected.
class Gettone final : public QWidget {
 public:
  Gettone(const QString& icon, const QString& label, bool selected, std::function<void()> onTap,
          QWidget* parent)
      : QWidget(parent), selected_(selected), onTap_(std::move(onTap)) {
    setProperty("selected", selected);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 5, 10, 5);
    row->setSpacing(4);
    const QColor ink = selected ? QColor(Qt::white) : settings_kit::text();
    if (!icon.isEmpty()) row->addWidget(settings_kit::makeLabel(icon, 15, QFont::Normal, ink, this));
    row->addWidget(settings_kit::makeLabel(label, 12, selected ? QFont::Bold : QFont::Medium, ink, this));
    if (onTap_) setCursor(Qt::PointingHandCursor);
  }
  bool tappable() const { return static_cast<bool>(onTap_); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(selected_ ? Qt::NoPen : QPen(settings_kit::line(), 1));
    painter.setBrush(selected_ ? settings_kit::text() : QColor(Qt::white));
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(r, r.height() / 2, r.height() / 2);
  }
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (onTap_ && rect().contains(event->position().toPoint())) onTap_();
  }

 private:
  bool selected_;
  std::function<void()> onTap_;
};

// A strip of equally wide cells, one of them optionally highlighted.
class TreParole final : public QWidget {
 public:
  TreParole(const QString& name, const QStringList& labels, std::optional<int> highlighted,
            const std::function<void(int)>& onTap, QWidget* parent)
      : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    for (int i = 0; i < labels.size(); ++i) {
      auto* cell = new QToolButton(this);
      cell->setObjectName(QStringLiteral("forma_rapida_%1_%2").arg(name).arg(i));
      const bool lit = highlighted == i;
      cell->setProperty("highlighted", lit);
      cell->setToolButtonStyle(Qt::ToolButtonTextOnly);
      cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
      QFont font = cell->font();
      font.setPixelSize(12);
      font.setBold(lit);
      cell->setFont(font);
      cell->setText(cell->fontMetrics().elidedText(labels[i], Qt::ElideRight, kPanelWidth / 3 - 12));
      cell->setToolTip(labels[i]);
      cell->setAutoRaise(true);
      cell->setStyleSheet(
          lit ? QStringLiteral("QToolButton{background:#0D1117;color:white;border-radius:8px;}")
              : QStringLiteral("QToolButton{color:#0D1117;border-radius:8px;}"));
      QObject::connect(cell, &QToolButton::clicked, this, [onTap, i] { onTap(i); });
      row->addWidget(cell, 1);
    }
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(settings_kit::line(0.5));
    painter.drawRoundedRect(QRectF(rect()), 10, 10);
  }
};

}  // namespace

QString nomeFormaRapida(QuickShapeKind kind) {
  const QString key = QStringLiteral("design.quick_shape_kind_") + QLatin1String(kindName(kind));
  return S::current()->t(key);
}

DesignQuickShapeHoldPopup::DesignQuickShapeHoldPopup(DesignQuickShapeHoldPopupParams params, QWidget* parent)
    : QWidget(parent),
      params_(std::move(params)),
      attesa_(params_.holdMs),
      forza_(params_.strength),
      column_(new QVBoxLayout(this)) {
  setObjectName(kObjectName);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(8);
  column_->setSizeConstraint(QLayout::SetFixedSize);
  buildPill();
}

void DesignQuickShapeHoldPopup::present(DesignQuickShapeHoldPopupParams params) {
  params_ = std::move(params);
  buildPill();
}

int DesignQuickShapeHoldPopup::_vicino(int value, const std::vector<int>& choices) {
  int best = 0;
  for (int i = 1; i < static_cast<int>(choices.size()); ++i) {
    if (std::abs(choices[static_cast<size_t>(i)] - value) <
        std::abs(choices[static_cast<size_t>(best)] - value))
      best = i;
  }
  return best;
}

void DesignQuickShapeHoldPopup::_metti(int holdMs) {
  attesa_ = holdMs;
  if (params_.onHoldMsChanged) params_.onHoldMsChanged(holdMs);
  buildPanel();
}

void DesignQuickShapeHoldPopup::_metForza(int strength) {
  forza_ = strength;
  if (params_.onStrengthChanged) params_.onStrengthChanged(strength);
  buildPanel();
}

void DesignQuickShapeHoldPopup::setExpanded(bool open) {
  expanded_ = open;
  buildPanel();
}

void DesignQuickShapeHoldPopup::buildPill() {
  // A chip's own tap may have led here: the old row goes after it.
  retireWidget(pill_);
  auto* pill = new Carta(this);
  pill->setObjectName(QStringLiteral("forma_rapida_pillola"));
  auto* row = new QHBoxLayout(pill);
  row->setContentsMargins(8, 6, 6, 6);
  row->setSpacing(6);
  for (int i = 0; i < static_cast<int>(params_.kinds.size()); ++i) {
    const QuickShapeKind kind = params_.kinds[static_cast<size_t>(i)];
    const bool selected = i == params_.selected;
    std::function<void()> tap;
    if (params_.onPick && !selected) tap = [pick = params_.onPick, i] { pick(i); };
    auto* chip = new Gettone({}, nomeFormaRapida(kind), selected, std::move(tap), pill);
    chip->setObjectName(QStringLiteral("forma_rapida_") + QLatin1String(kindName(kind)));
    row->addWidget(chip);
  }
  if (params_.note) {
    QLabel* note = settings_kit::makeLabel(*params_.note, 11, QFont::Normal, settings_kit::text(0.6), pill);
    note->setObjectName(QStringLiteral("forma_rapida_nota"));
    row->addWidget(note);
  }
  if (params_.onByHand) {
    auto* byHand = new Gettone(QStringLiteral("\u270B"), keyText("design.quick_shape_by_hand"), false,
                               params_.onByHand, pill);
    byHand->setObjectName(QStringLiteral("forma_rapida_a_mano"));
    row->addWidget(byHand);
  }
  auto* settings = new QToolButton(pill);
  settings->setObjectName(QStringLiteral("forma_rapida_regola"));
  settings->setText(QStringLiteral("\u2699"));
  settings->setAutoRaise(true);
  settings->setToolTip(keyText("design.quick_shape_title"));
  connect(settings, &QToolButton::clicked, this, [this] { setExpanded(!expanded_); });
  row->addWidget(settings);
  column_->insertWidget(0, pill);
  pill_ = pill;
  pill->show();
  buildPanel();
}

void DesignQuickShapeHoldPopup::buildPanel() {
  // A cell's or the switch's own tap may have led here: the old panel goes after it.
  retireWidget(panel_);
  panel_ = nullptr;
  if (!expanded_) {
    adjustSize();
    return;
  }
  auto* panel = new Carta(this);
  panel->setObjectName(QStringLiteral("forma_rapida_pannello"));
  panel->setFixedWidth(kPanelWidth);
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(12, 10, 12, 10);
  column->setSpacing(6);
  column->addWidget(settings_kit::makeLabel(keyText("design.quick_shape_title"), 13, QFont::Bold,
                                            settings_kit::text(), panel));
  column->addWidget(settings_kit::makeLabel(keyText("design.quick_shape_wait"), 11, QFont::Normal,
                                            settings_kit::text(0.6), panel));
  column->addWidget(new TreParole(
      QStringLiteral("attesa"),
      {keyText("design.quick_shape_wait_short"), keyText("design.quick_shape_wait_medium"),
       keyText("design.quick_shape_wait_long")},
      _vicino(attesa_, kHoldTimes), [this](int i) { _metti(kHoldTimes[static_cast<size_t>(i)]); }, panel));
  column->addWidget(settings_kit::makeLabel(keyText("design.quick_shape_force"), 11, QFont::Normal,
                                            settings_kit::text(0.6), panel));
  column->addWidget(new TreParole(
      QStringLiteral("forza"),
      {keyText("design.quick_shape_force_soft"), keyText("design.quick_shape_force_normal"),
       keyText("design.quick_shape_force_strong")},
      forza_ > 0 ? std::optional<int>(_vicino(forza_, kStrengths)) : std::nullopt,
      [this](int i) { _metForza(kStrengths[static_cast<size_t>(i)]); }, panel));
  auto* onRow = new QHBoxLayout;
  onRow->addWidget(settings_kit::makeLabel(keyText("design.quick_shape_on"), 12, QFont::Medium,
                                           settings_kit::text(), panel),
                   1);
  auto* on = new QCheckBox(panel);
  on->setObjectName(QStringLiteral("forma_rapida_accesa"));
  on->setChecked(forza_ > 0);
  connect(on, &QCheckBox::toggled, this, [this](bool checked) { _metForza(checked ? 50 : 0); });
  onRow->addWidget(on);
  column->addLayout(onRow);
  column_->addWidget(panel);
  panel_ = panel;
  panel->show();
  adjustSize();
}

}  // namespace orv::ui
