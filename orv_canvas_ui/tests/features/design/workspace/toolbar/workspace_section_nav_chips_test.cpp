#include "orv_canvas_ui/src/features/design/workspace/toolbar/workspace_section_nav_chips.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QTest>
#include <algorithm>

#include "orv_canvas_ui/src/features/design/workspace/kit/toolbar_button.h"

namespace orv::ui {
namespace {

struct CountingHaptics final : Haptics {
  int ticks = 0;
  void impact(HapticImpact) override { ++ticks; }
};

QStringList chipNames(const QWidget& holder) {
  QStringList names;
  for (const ToolbarButton* chip : holder.findChildren<ToolbarButton*>()) names << chip->objectName();
  return names;
}

TEST(WorkspaceSectionNav, ChipsLeaveOutTheirSectionAndMarkOnlyTheCurrentOne) {
  using S = WorkspaceMegaSection;
  EXPECT_EQ(sidebarNavSectionsExcluding(S::scuola), (std::vector<S>{S::editor, S::portfolio, S::manichino}));
  EXPECT_EQ(sidebarNavSectionsExcluding(S::stencil).size(), 4u);
  CountingHaptics haptics;
  std::vector<S> picked;
  WorkspaceSectionNavChips chips(
      S::editor, [&](S s) { picked.push_back(s); }, S::portfolio, haptics);
  EXPECT_EQ(chipNames(chips), (QStringList{"section-chip-zone_scuola", "section-chip-zone_portfolio",
                                           "section-chip-zone_manichino"}));
  for (ToolbarButton* chip : chips.findChildren<ToolbarButton*>())
    EXPECT_EQ(chip->highlighted(), chip->objectName() == QLatin1String("section-chip-zone_portfolio"));

  // The card beside a section's bar leaves that section out and marks none.
  WorkspaceSectionNavExpandCard card(
      S::manichino, [&](S s) { picked.push_back(s); }, haptics);
  card.show();
  EXPECT_EQ(chipNames(card), (QStringList{"section-chip-tab_editor", "section-chip-zone_scuola",
                                          "section-chip-zone_portfolio"}));
  for (ToolbarButton* chip : card.findChildren<ToolbarButton*>()) EXPECT_FALSE(chip->highlighted());
  auto* scuola = card.findChild<ToolbarButton*>(QStringLiteral("section-chip-zone_scuola"));
  QTest::mouseClick(scuola, Qt::LeftButton, {}, scuola->rect().center());
  EXPECT_EQ(picked, std::vector<S>{S::scuola});
  EXPECT_EQ(haptics.ticks, 1);
}

// Each chip shows its section's whole label under the icon, not the label's first letters.
TEST(WorkspaceSectionNav, AChipShowsItsSectionsWholeLabel) {
  CountingHaptics haptics;
  WorkspaceSectionNavChips chips(WorkspaceMegaSection::editor, {}, WorkspaceMegaSection::portfolio, haptics);
  chips.show();
  QFont bold = chips.font();
  bold.setPixelSize(10);
  bold.setWeight(QFont::DemiBold);
  for (ToolbarButton* chip : chips.findChildren<ToolbarButton*>()) {
    const QString label = chip->toolTip();
    const int wanted = QFontMetrics(bold).horizontalAdvance(label);
    EXPECT_GE(chip->width(), wanted) << label.toStdString();
    // The label's row, under the icon: its ink spans nearly the whole label.
    const QImage face = chip->grab().toImage();
    int left = face.width(), right = -1;
    for (int y = 26; y < face.height() - 1; ++y)
      for (int x = 0; x < face.width(); ++x)
        if (qAlpha(face.pixel(x, y)) > 0 && qGray(face.pixel(x, y)) < 160) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    EXPECT_GE(right - left + 1, wanted * 8 / 10) << label.toStdString();
  }
}

}  // namespace
}  // namespace orv::ui
