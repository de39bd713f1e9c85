#include "orv_canvas_ui/src/features/design/workspace/toolbar/workspace_section_nav_chips.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <algorithm>

#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/toolbar_button.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {

namespace {

constexpr int kIconPx = 18;
constexpr int kLabelPx = 10;

QFont chipFont(const QFont& base, int px, bool bold) {
  QFont font = base;
  font.setPixelSize(px);
  font.setWeight(bold ? QFont::ExtraBold : QFont::DemiBold);
  return font;
}

// The section's icon over its whole label, dark when the chip is the current section's.
void paintChip(QPainter& p, const QRectF& box, const QString& icon, const QString& label, bool active) {
  if (active) {
    p.setPen(Qt::NoPen);
    p.setBrush(settings_kit::line(0.45));
    p.drawRoundedRect(box, 8, 8);
  }
  p.setPen(settings_kit::text(active ? 1.0 : 0.62));
  p.setFont(chipFont(p.font(), kIconPx, false));
  const QRectF iconBox(box.left(), box.top() + 2, box.width(), kIconPx + 4);
  p.drawText(iconBox, Qt::AlignCenter, icon);
  p.setFont(chipFont(p.font(), kLabelPx, active));
  p.drawText(QRectF(box.left(), iconBox.bottom(), box.width(), box.bottom() - iconBox.bottom()),
             Qt::AlignHCenter | Qt::AlignTop, label);
}

QString chipName(WorkspaceMegaSection section) {
  const QString key = workspaceSectionLabelKey(section);
  return QStringLiteral("section-chip-") + key.mid(key.indexOf(QLatin1Char('.')) + 1);
}

}  // namespace

WorkspaceSectionNavChips::WorkspaceSectionNavChips(WorkspaceMegaSection excluded,
                                                   std::function<void(WorkspaceMegaSection)> onSelect,
                                                   std::optional<WorkspaceMegaSection> current,
                                                   Haptics& haptics, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("workspace-section-nav-chips"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  const std::shared_ptr<const S> strings = S::current();
  for (const WorkspaceMegaSection section : sidebarNavSectionsExcluding(excluded)) {
    const QString label = strings->t(workspaceSectionLabelKey(section));
    const QString icon = workspaceSectionIcon(section);
    auto* chip = new ToolbarButton(icon, label, this);
    chip->setObjectName(chipName(section));
    const bool active = current == section;
    chip->setHighlighted(active);
    // Wide enough for the whole label in its boldest weight.
    const int labelWidth = QFontMetrics(chipFont(chip->font(), kLabelPx, true)).horizontalAdvance(label);
    chip->setFixedSize(std::max(kToolbarButtonSize, labelWidth + 10), kToolbarButtonSize);
    chip->setFacePainter(
        [icon, label, active](QPainter& p, const QRectF& box) { paintChip(p, box, icon, label, active); });
    chip->setOnTap([onSelect, section, &haptics] {
      haptics.impact(HapticImpact::light);
      if (onSelect) onSelect(section);
    });
    row->addWidget(chip);
  }
}

WorkspaceSectionNavExpandCard::WorkspaceSectionNavExpandCard(
    WorkspaceMegaSection section, std::function<void(WorkspaceMegaSection)> onSelect, Haptics& haptics,
    QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("workspace-section-nav-expand-card"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(6, 6, 6, 6);
  row->addWidget(new WorkspaceSectionNavChips(section, std::move(onSelect), std::nullopt, haptics, this));
}

void WorkspaceSectionNavExpandCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0xD6, 0xE4, 0xF0), 1));
  QColor fill(0xF8, 0xFA, 0xFC);
  fill.setAlphaF(0.94f);
  p.setBrush(fill);
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

}  // namespace orv::ui
