#include "orv_canvas_ui/src/features/design/workspace/toolbar/brush_second_tap_hint.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QPushButton>
#include <QTest>

#include "orv_canvas_ui/src/features/design/workspace/toolbar/brush_second_tap_hint_bubble.h"

namespace orv::ui {
namespace {

struct HintFixture : ::testing::Test {
  ManualTimerService timers;
  MemoryPreferences prefs;
  QWidget window;
  QPushButton* button = new QPushButton(QStringLiteral("brush"), &window);
  WidgetKey anchor;

  HintFixture() {
    window.resize(600, 400);
    button->setGeometry(0, 90, 40, 40);
    anchor.attach(button);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Away from where the bubble shows, whatever an earlier test left.
    QCursor::setPos(window.mapToGlobal(QPoint(590, 390)));
  }
  QWidget* shown() { return window.findChild<BrushSecondTapHintBubble*>("brush-second-tap-hint"); }
};

TEST_F(HintFixture, ShowsOnceBesideTheButtonForEightSecondsAndNeverAgain) {
  {
    BrushSecondTapHint hint(kBrushHintKeys, prefs, timers);
    hint.maybeShow(button, &anchor);
    ASSERT_NE(hint.bubble(), nullptr);
    EXPECT_EQ(hint.bubble()->pos(), QPoint(48, 90));
    EXPECT_EQ(prefs.getBool(QStringLiteral("zr_design_brush_second_tap_hint_seen")), true);
    timers.advance(7'999'000);
    EXPECT_TRUE(hint.bubble() && hint.bubble()->isVisible());
    timers.advance(1'000);
    EXPECT_EQ(hint.bubble(), nullptr);
    hint.maybeShow(button, &anchor);
    EXPECT_EQ(hint.bubble(), nullptr);
  }
  // After a restart the flag still holds; the eraser's own flag is untouched.
  BrushSecondTapHint again(kBrushHintKeys, prefs, timers);
  again.maybeShow(button, &anchor);
  EXPECT_EQ(again.bubble(), nullptr);
  BrushSecondTapHint eraser(kEraserHintKeys, prefs, timers);
  eraser.maybeShow(button, &anchor);
  EXPECT_NE(eraser.bubble(), nullptr);
}

TEST_F(HintFixture, ShowsNothingWhenTheAnchorOrTheStoreFails) {
  BrushSecondTapHint hint(kSelectHintKeys, prefs, timers);
  WidgetKey empty;
  hint.maybeShow(button, &empty);
  hint.maybeShow(button, nullptr);
  button->hide();
  hint.maybeShow(button, &anchor);
  EXPECT_EQ(hint.bubble(), nullptr);
  // Nothing shown, nothing counted: the next laid-out try shows it.
  EXPECT_FALSE(prefs.getBool(QStringLiteral("zr_design_select_second_tap_hint_seen")).has_value());
  button->show();
  prefs.setWriteFailure(QStringLiteral("disk full"));
  hint.maybeShow(button, &anchor);
  EXPECT_EQ(hint.bubble(), nullptr);
  prefs.setWriteFailure(std::nullopt);
  hint.maybeShow(button, &anchor);
  EXPECT_NE(hint.bubble(), nullptr);
}

TEST_F(HintFixture, GotItHidesTheBubbleAndItsTimer) {
  BrushSecondTapHint hint(kBrushHintKeys, prefs, timers);
  hint.maybeShow(button, &anchor);
  ASSERT_NE(hint.bubble(), nullptr);
  QTest::mouseClick(hint.bubble()->findChild<QPushButton*>("brush-hint-got-it"), Qt::LeftButton);
  EXPECT_EQ(hint.bubble(), nullptr);
  EXPECT_EQ(timers.pendingCount(), 0);
}

// Taken away under a pointer on its way to "got it", the bubble would let that tap land on the
// canvas below: it stays while the pointer rests on it and goes once it leaves.
TEST_F(HintFixture, StaysWhileThePointerRestsOnItAndGoesAfterItLeaves) {
  BrushSecondTapHint hint(kBrushHintKeys, prefs, timers);
  hint.maybeShow(button, &anchor);
  ASSERT_NE(hint.bubble(), nullptr);
  auto* gotIt = hint.bubble()->findChild<QPushButton*>("brush-hint-got-it");
  ASSERT_NE(gotIt, nullptr);
  QCursor::setPos(gotIt->mapToGlobal(gotIt->rect().center()));
  timers.advance(kBrushSecondTapHintMicros + 3 * kBrushSecondTapHintRecheckMicros);
  ASSERT_TRUE(hint.bubble() && hint.bubble()->isVisible());
  QTest::mouseClick(gotIt, Qt::LeftButton);
  EXPECT_EQ(hint.bubble(), nullptr);
  EXPECT_EQ(timers.pendingCount(), 0);

  BrushSecondTapHint eraser(kEraserHintKeys, prefs, timers);
  eraser.maybeShow(button, &anchor);
  ASSERT_NE(eraser.bubble(), nullptr);
  QCursor::setPos(eraser.bubble()->mapToGlobal(QPoint(5, 5)));
  timers.advance(kBrushSecondTapHintMicros);
  ASSERT_NE(eraser.bubble(), nullptr);
  QCursor::setPos(window.mapToGlobal(QPoint(590, 390)));
  timers.advance(kBrushSecondTapHintRecheckMicros);
  EXPECT_EQ(eraser.bubble(), nullptr);
}

}  // namespace
}  // namespace orv::ui
