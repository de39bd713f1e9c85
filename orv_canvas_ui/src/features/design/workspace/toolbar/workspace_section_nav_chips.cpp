#include "orv_canvas_ui/src/features/design/workspace/toolbar/workspace_section_nav_chips.h"

#include <QHBoxLayout>
#include <QPainter>

#include "orv_canvas_ui/src/features/design/workspace/kit/toolbar_button.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {

namespace {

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
    auto* chip = new ToolbarButton(label.left(1), label, this);
    chip->setObjectName(chipName(section));
    chip->setLetter(label.left(2));
    chip->setHighlighted(current == section);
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
