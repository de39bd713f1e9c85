#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_comandi_in_basso.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_colori.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

QString testoBarra(const char* key) {
  return S::current()->t(QString::fromLatin1(key));
}

TEST(ManichinoDecalBar, ItsGroupsShareALineFrom516TimesTheTextScaleAndWaitWhileApplying) {
  EXPECT_TRUE(manichinoDecalBarOneLine(516, 1));
  EXPECT_FALSE(manichinoDecalBarOneLine(515.9, 1));
  EXPECT_FALSE(manichinoDecalBarOneLine(516, 1.5)) << "a large text scale wraps the buttons";
  EXPECT_TRUE(manichinoDecalBarOneLine(774, 1.5));

  std::vector<double> opacities;
  int applies = 0;
  int cancels = 0;
  ManichinoDecalBar bar({.opacity = 3.0,
                         .onOpacity = [&](double v) { opacities.push_back(v); },
                         .onApply = [&] { ++applies; },
                         .onCancel = [&] { ++cancels; }});
  bar.resize(560, bar.heightFor(560));
  bar.show();
  EXPECT_EQ(bar.opacitySlider()->value(), kManichinoOpacitySteps) << "shown clamped to 1";
  EXPECT_LT(bar.heightFor(560), bar.heightFor(300)) << "narrow: the buttons go below";
  EXPECT_EQ(bar.applyButton()->text(), testoBarra("design.photo_edit_apply"));
  bar.opacitySlider()->setValue(bar.opacitySlider()->minimum());
  EXPECT_EQ(opacities, std::vector<double>{0.05});
  QTest::mouseClick(bar.applyButton(), Qt::LeftButton);
  QTest::mouseClick(bar.cancelButton(), Qt::LeftButton);
  EXPECT_EQ(applies, 1);
  EXPECT_EQ(cancels, 1);

  bar.setInputs(
      {.opacity = 0.5, .onApply = [&] { ++applies; }, .onCancel = [&] { ++cancels; }, .busy = true});
  EXPECT_EQ(bar.applyButton()->text(), testoBarra("workspace.manichino_decal_saving"));
  EXPECT_FALSE(bar.opacitySlider()->isEnabled());
  QTest::mouseClick(bar.applyButton(), Qt::LeftButton);
  QTest::mouseClick(bar.cancelButton(), Qt::LeftButton);
  EXPECT_EQ(applies, 1);
  EXPECT_EQ(cancels, 1);
}

TEST(ManichinoComandiInBasso, TheBarWhilePlacingElseTheExtractButtonWhenOffered) {
  QWidget canvas;
  canvas.resize(1000, 800);
  auto* comandi = new ManichinoComandiInBasso(&canvas);
  canvas.show();
  comandi->setInputs({.placing = true});
  EXPECT_TRUE(comandi->decalBar()->isVisible());
  EXPECT_EQ(comandi->geometry().left(), 220) << "560 wide, centred";
  EXPECT_EQ(comandi->geometry().bottom() + 1, 800 - 24);
  canvas.resize(400, 800);
  comandi->place(canvas.size());
  EXPECT_EQ(comandi->geometry(), QRect(12, 800 - 24 - comandi->height(), 376, comandi->height()));

  int extracts = 0;
  comandi->setInputs({.placing = false, .onExtract = [&] { ++extracts; }});
  EXPECT_FALSE(comandi->decalBar()->isVisible());
  ASSERT_TRUE(comandi->extractButton()->isVisible());
  EXPECT_EQ(comandi->geometry().right() + 1, 400 - 16);
  EXPECT_EQ(comandi->geometry().bottom() + 1, 800 - 20);
  QTest::mouseClick(comandi->extractButton(), Qt::LeftButton);
  EXPECT_EQ(extracts, 1);
  comandi->setInputs({});
  EXPECT_FALSE(comandi->isVisible()) << "no extract offered, nothing placed";
}

}  // namespace
}  // namespace orv::ui
