#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "orv_canvas_ui/src/features/design/workspace/settings/settings_action_btn.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_chip_row.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_nav_row.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_section_parts.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_slider_row.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_switch_row.h"

namespace orv::ui {
namespace {

enum class Mode { a, b, c };

TEST(SettingsRowsTest, SwitchReportsTheOtherPositionAndLeavesItsOwnValue) {
  std::vector<bool> reported;
  SettingsSwitchRow row(QIcon(), QStringLiteral("Guida"), true, [&](bool v) { reported.push_back(v); });
  auto* knob = row.findChild<QWidget*>(QStringLiteral("interruttore"));
  ASSERT_NE(knob, nullptr);
  QTest::mouseClick(knob, Qt::LeftButton);
  EXPECT_EQ(reported, std::vector<bool>{false});
  EXPECT_TRUE(row.value());  // the caller rebuilds the row with the new value
  EXPECT_EQ(SettingsSwitchRow::onTrack(true), QColor(0x30, 0xD1, 0x58));
  EXPECT_EQ(SettingsSwitchRow::onTrack(false), QColor(0x34, 0xC7, 0x59));
}

TEST(SettingsRowsTest, SliderShowsTheValueClampedAndReportsValuesOnDivisions) {
  std::vector<double> reported;
  auto report = [&](double v) { reported.push_back(v); };
  struct Case {
    double value;
    double shown;
  } const cases[] = {{-5, 0.5}, {9, 2.5}, {1.3, 1.25}, {std::nan(""), 0.5}};
  for (const Case& c : cases) {
    SettingsSliderRow row(QIcon(), QStringLiteral("Spessore"), c.value, 0.5, 2.5, report, QStringLiteral("x"),
                          8);
    EXPECT_DOUBLE_EQ(row.shownValue(), c.shown) << c.value;
  }
  EXPECT_TRUE(reported.empty());  // building reports nothing
  SettingsSliderRow row(QIcon(), QStringLiteral("Spessore"), 1, 0.5, 2.5, report, QStringLiteral("1.0"), 8);
  row.slider()->setValue(row.slider()->value() + 1);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_DOUBLE_EQ(reported[0], 1.25);
}

// Turning the wheel over a panel of sliders is the panel's; no value moves under it.
TEST(SettingsRowsTest, TheWheelOverASliderScrollsThePanelAndLeavesTheValue) {
  std::vector<double> reported;
  QScrollArea area;
  auto* panel = new QWidget;
  auto* column = new QVBoxLayout(panel);
  auto* row = new SettingsSliderRow(
      QIcon(), QStringLiteral("Interlinea"), 1.2, 0.5, 3, [&](double v) { reported.push_back(v); },
      QStringLiteral("1,2"), 200, panel);
  column->addWidget(row);
  column->addSpacing(2000);
  area.setWidget(panel);
  area.resize(300, 200);
  area.show();
  const int before = row->slider()->value();
  const QPoint at = row->slider()->rect().center();
  QWheelEvent wheel(QPointF(at), QPointF(row->slider()->mapToGlobal(at)), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(row->slider(), &wheel);
  EXPECT_EQ(row->slider()->value(), before);
  EXPECT_TRUE(reported.empty());
  EXPECT_FALSE(wheel.isAccepted()) << "the wheel is left to the panel around the slider";
}

TEST(SettingsRowsTest, ChipRowsMarkTheSelectedOptionAndDisabledOnesIgnoreTaps) {
  const std::vector<std::pair<Mode, QString>> options{{Mode::a, "A"}, {Mode::b, "B"}, {Mode::c, "C"}};
  std::vector<Mode> picked;
  SettingsChipRow<Mode> row(QIcon(), QStringLiteral("Modo"), Mode::b, options,
                            [&](Mode m) { picked.push_back(m); });
  ASSERT_EQ(row.chips().size(), 3u);
  EXPECT_FALSE(row.chips()[0]->selected());
  EXPECT_TRUE(row.chips()[1]->selected());
  QTest::mouseClick(row.chips()[2], Qt::LeftButton);
  EXPECT_EQ(picked, std::vector<Mode>{Mode::c});

  SettingsChipRow<int> none(QIcon(), QStringLiteral("N"), 9, {{1, "1"}, {2, "2"}},
                            [&](int) { picked.clear(); });
  for (SettingsChip* chip : none.chips()) EXPECT_FALSE(chip->selected());

  SettingsChipRow<Mode> disabled(
      QIcon(), QStringLiteral("Modo"), Mode::a, options, [&](Mode m) { picked.push_back(m); }, false);
  for (SettingsChip* chip : disabled.chips()) {
    QTest::mouseClick(chip, Qt::LeftButton);
    EXPECT_FALSE(chip->tappable());
  }
  EXPECT_EQ(picked.size(), 1u);
}

TEST(SettingsRowsTest, ChipsThatDoNotFitBesideTheLabelGoOnInAnotherRunInsideTheCard) {
  const std::vector<std::pair<int, QString>> languages{{0, "IT"}, {1, "EN"}, {2, "ES"},
                                                       {3, "DE"}, {4, "FR"}, {5, "PT"}};
  QWidget card;
  auto* column = new QVBoxLayout(&card);
  column->setContentsMargins(0, 0, 0, 0);
  auto* row = new SettingsChipRow<int>(QIcon(), QStringLiteral("Dove salvare"), 0, languages, [](int) {});
  column->addWidget(row);
  const int narrow = 240;
  ASSERT_LE(card.minimumSizeHint().width(), narrow)
      << "the row asks no more than one chip's width beside its label";
  card.resize(narrow, card.heightForWidth(narrow));
  card.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
  const QRect inside = row->rect();
  int runs = 0, lastTop = -1;
  for (std::size_t i = 0; i < row->chips().size(); ++i) {
    const SettingsChip* chip = row->chips()[i];
    const QRect r(chip->mapTo(row, QPoint(0, 0)), chip->size());
    EXPECT_TRUE(inside.contains(r)) << "chip " << i << " lies inside the row";
    if (r.top() != lastTop) ++runs, lastTop = r.top();
  }
  EXPECT_GE(runs, 2) << "six chips beside the label do not fit in 240 px";

  card.resize(900, card.heightForWidth(900));
  QCoreApplication::processEvents();
  EXPECT_EQ(row->chips().front()->y(), row->chips().back()->y()) << "with room, one run";
}

TEST(SettingsRowsTest, AChipRowKeptWhileItsValueChangesMovesTheSelectedLookOver150Ms) {
  const std::vector<std::pair<Mode, QString>> options{{Mode::a, "A"}, {Mode::b, "B"}, {Mode::c, "C"}};
  SettingsChipRow<Mode> row(QIcon(), QStringLiteral("Modo"), Mode::a, options, [](Mode) {});
  EXPECT_EQ(row.chips()[0]->look(), 1.0);
  EXPECT_EQ(row.chips()[2]->look(), 0.0);
  row.setSelected(Mode::c);
  EXPECT_FALSE(row.chips()[0]->selected());
  EXPECT_TRUE(row.chips()[2]->selected());
  EXPECT_EQ(row.chips()[2]->look(), 0.0) << "the new look comes in, not at once";
  QTest::qWait(300);
  EXPECT_EQ(row.chips()[0]->look(), 0.0);
  EXPECT_EQ(row.chips()[2]->look(), 1.0);
  EXPECT_EQ(row.chips()[1]->look(), 0.0) << "an untouched chip never moves";
}

TEST(SettingsRowsTest, NavRowsActionTilesAndSectionParts) {
  int taps = 0;
  SettingsNavRow single(
      QIcon(), QStringLiteral("Lingua"), std::nullopt, [&] { ++taps; }, QIcon());
  EXPECT_EQ(single.subtitleLabel(), nullptr);
  SettingsNavRow twoLines(
      QIcon(), QStringLiteral("Lingua"), QStringLiteral("Italiano"), [&] { ++taps; }, QIcon());
  ASSERT_NE(twoLines.subtitleLabel(), nullptr);
  EXPECT_EQ(twoLines.subtitleLabel()->text(), "Italiano");
  twoLines.resize(300, 50);
  QTest::mouseClick(&twoLines, Qt::LeftButton);
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(SettingsNavRow::trailingSize(SettingsNavRow::openInNewIcon()), 14);
  EXPECT_EQ(SettingsNavRow::trailingSize(QIcon()), 16);

  SettingsActionBtn danger(
      QIcon(), QStringLiteral("Elimina tutto il contenuto dello studio"), [&] { ++taps; }, true);
  danger.resize(80, 64);
  QTest::mouseClick(&danger, Qt::LeftButton);
  EXPECT_EQ(taps, 2);
  EXPECT_TRUE(danger.danger());
  EXPECT_FALSE(danger.grab().isNull());

  EXPECT_EQ(SettingsSectionLabel(QStringLiteral("Gesti")).text(), "GESTI");
  EXPECT_EQ(SettingsThinDivider().height(), 10);
  EXPECT_EQ(SettingsRowDivider().height(), 1);
}

}  // namespace
}  // namespace orv::ui
