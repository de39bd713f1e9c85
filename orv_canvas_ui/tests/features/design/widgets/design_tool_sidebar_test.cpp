#include "orv_canvas_ui/src/features/design/widgets/design_tool_sidebar.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QSlider>
#include <QTest>

namespace orv::ui {
namespace {

struct SidebarTest : ::testing::Test {
  ManualTimerService timers{1'000'000};
  std::unique_ptr<DesignToolSidebar> sidebar;
  QStringList calls;

  void make(DesignToolSidebarParams params) {
    sidebar = std::make_unique<DesignToolSidebar>(timers, std::move(params));
    sidebar->show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  template <typename T = QWidget>
  T* find(const char* name) const {
    return sidebar->findChild<T*>(QString::fromLatin1(name));
  }
};

TEST_F(SidebarTest, TheMainSliderShowsItsValueClampedAndReportsMoves) {
  std::vector<double> moved;
  make({.value = 1.4, .onChanged = [&](double v) { moved.push_back(v); }});
  ASSERT_NE(find<QSlider>("cursore-dimensione"), nullptr);
  EXPECT_EQ(find<QSlider>("cursore-dimensione")->value(), DesignToolSidebar::kSliderSteps);
  EXPECT_EQ(find<QSlider>("cursore-dimensione")->height(), 130);
  find<QSlider>("cursore-dimensione")->setValue(250);
  EXPECT_EQ(moved, std::vector<double>{0.25});
  make({.value = -0.2});
  EXPECT_EQ(find<QSlider>("cursore-dimensione")->value(), 0);
  // Without captions the pill holds the slider alone.
  EXPECT_EQ(find<QSlider>("cursore-dimensione")->parentWidget()->findChildren<QLabel*>().size(), 0);
}

// A caption too wide for the pill is set smaller, whole, on one line; a short one keeps its size.
TEST_F(SidebarTest, CaptionsShrinkToFitThePillAndAreNeverCut) {
  const QString wide = QStringLiteral("200.0 px");
  make({.value = 0.5, .sliderLabel = QStringLiteral("Dimensione"), .sliderValueText = wide});
  const QList<QLabel*> labels = find<QSlider>("cursore-dimensione")->parentWidget()->findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 2);
  for (const QLabel* label : labels) {
    EXPECT_TRUE(label->text() == wide || label->text() == QStringLiteral("Dimensione"))
        << label->text().toStdString();
    EXPECT_LE(QFontMetricsF(label->font()).horizontalAdvance(label->text()), 34)
        << label->text().toStdString();
  }
  make({.value = 0.5, .sliderValueText = QStringLiteral("8")});
  const QLabel* small = find<QSlider>("cursore-dimensione")->parentWidget()->findChild<QLabel*>();
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(QFontInfo(small->font()).pixelSize(), 9);
}

TEST_F(SidebarTest, TheSecondPillAndTheHardnessCardNeedTheirActions) {
  make({.secondarySliderValue = 0.5, .eraserHard = true});
  EXPECT_EQ(find("cursore-opacita"), nullptr);
  EXPECT_EQ(find("gomma-durezza"), nullptr);
  EXPECT_NE(find("punto-strumento"), nullptr);

  std::vector<bool> hard;
  make({.secondarySliderValue = 0.5,
        .onSecondarySliderChanged = [](double) {},
        .eraserHard = true,
        .onEraserHardChanged = [&](bool on) { hard.push_back(on); },
        .eraserHardLabel = QStringLiteral("Hard"),
        .eraserSoftLabel = QStringLiteral("Soft")});
  ASSERT_NE(find<QSlider>("cursore-opacita"), nullptr);
  EXPECT_EQ(find<QSlider>("cursore-opacita")->value(), DesignToolSidebar::kSliderSteps / 2);
  EXPECT_EQ(find("punto-strumento"), nullptr);
  EXPECT_TRUE(find("gomma-dura")->property("selected").toBool());
  QTest::mouseClick(find("gomma-morbida"), Qt::LeftButton);
  EXPECT_EQ(hard, std::vector<bool>{false});
}

TEST_F(SidebarTest, TheDotTapsAndLongPressesAndContrastsWithItsColour) {
  make({.dotColor = QColor(Qt::yellow),
        .dotLabel = QStringLiteral("8.0"),
        .onDotTap = [&] { calls << QStringLiteral("tap"); },
        .onDotLongPress = [&] { calls << QStringLiteral("long"); }});
  QWidget* dot = find("punto-strumento");
  ASSERT_NE(dot, nullptr);
  EXPECT_EQ(find<QLabel>("punto-testo")->text(), QStringLiteral("8.0"));
  QTest::mouseClick(dot, Qt::LeftButton);
  QTest::mousePress(dot, Qt::LeftButton);
  timers.advance(500'000);
  QTest::mouseRelease(dot, Qt::LeftButton);
  EXPECT_EQ(calls, (QStringList{"tap", "long"}));
  EXPECT_EQ(dotContentColor(Qt::yellow), QColor(0x0D, 0x11, 0x17));
  EXPECT_EQ(dotContentColor(QColor(0x20, 0x20, 0x80)), QColor(Qt::white));
}

TEST_F(SidebarTest, TheBubbleShowsOnlyWhileAHeldSliderHasOne) {
  make({});
  QSlider* s = find<QSlider>("cursore-dimensione");
  emit s->sliderPressed();
  EXPECT_FALSE(DesignToolSidebar::_inMano().value());
  make({.bolla = [] { return new QLabel(QStringLiteral("12 px")); }});
  s = find<QSlider>("cursore-dimensione");
  emit s->sliderPressed();
  EXPECT_TRUE(DesignToolSidebar::_inMano().value());
  ASSERT_NE(find("bolla-misura"), nullptr);
  EXPECT_TRUE(find("bolla-misura")->testAttribute(Qt::WA_TransparentForMouseEvents));
  emit s->sliderReleased();
  EXPECT_FALSE(DesignToolSidebar::_inMano().value());
}

}  // namespace
}  // namespace orv::ui
