#include "orv_canvas_ui/src/features/design/widgets/brush_cards/needle_picker_bar.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QToolButton>
#include <QVariantAnimation>
#include <set>

#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"
#include "orv_canvas_ui/tests/features/design/widgets/dialog_context_window.h"
#include "orv_design_core/src/brushes/needle_track_config.h"
#include "orv_design_core/src/surface/canvas_picture.h"

namespace orv::ui {
namespace {

NeedlePickerStrings strings() {
  return {QStringLiteral("Needle"), QStringLiteral("L"), QStringLiteral("S"),    QStringLiteral("RM"),
          QStringLiteral("M"),      QStringLiteral("F"), QStringLiteral("Close")};
}

TEST(NeedlePickerBar, FiveSectionsOfferEveryPresetButTheFlatMagnums) {
  const std::vector<NeedlePickerSectionData> sections = needlePickerSections(strings());
  ASSERT_EQ(sections.size(), 5u);
  EXPECT_EQ(sections[0].title, QStringLiteral("L"));
  EXPECT_EQ(sections[4].title, QStringLiteral("F"));
  std::set<TattooNeedlePreset> offered;
  for (const NeedlePickerSectionData& s : sections) offered.insert(s.presets.begin(), s.presets.end());
  for (const TattooNeedlePreset p : allNeedlePresets()) {
    const bool flatMagnum = presetName(p).startsWith(QLatin1String("fm"));
    EXPECT_EQ(offered.count(p), flatMagnum ? 0u : 1u) << presetName(p).toStdString();
  }
  EXPECT_EQ(sections[2].presets.size(), 15u);
  EXPECT_EQ(sections[3].presets.front(), TattooNeedlePreset::mg5);
}

TEST(NeedlePickerBar, TheCardIsNoWiderThanTheScreenLessSixteenAndAtMost560) {
  EXPECT_EQ(needlePickerCardLimits(QSizeF(400, 800)), QSizeF(384, 440));
  EXPECT_EQ(needlePickerCardLimits(QSizeF(1200, 1000)), QSizeF(560, 550));
}

TEST(NeedlePickerBar, TheFootprintStandsOnItsBaselineAndKeepsInsideTheCard) {
  for (const TattooNeedlePreset preset : {TattooNeedlePreset::rl3, TattooNeedlePreset::mg31}) {
    RecordingCanvas canvas;
    NeedleFootprintPainter(preset).paint(canvas, QSizeF(80, 40));
    const std::vector<CanvasOp>& ops = canvas.commands();
    ASSERT_EQ(ops.size(), 1 + trackConfigs(preset).size());
    EXPECT_EQ(ops[0].kind, CanvasOp::Kind::drawLine);
    EXPECT_EQ(ops[0].p0, QPointF(4, 0.62 * 40));
    EXPECT_EQ(ops[0].paint.color, 0xFF6B7280u);
    for (std::size_t i = 1; i < ops.size(); ++i) {
      EXPECT_EQ(ops[i].kind, CanvasOp::Kind::drawCircle);
      EXPECT_LE(std::abs(ops[i].p0.x() - 40), 0.44 * 80 + 1e-9);
      EXPECT_GE(ops[i].radius, 1.1);
      EXPECT_LE(ops[i].radius, 3.2);
      EXPECT_EQ(ops[i].paint.color & 0xFFFFFF, 0x374151u);
    }
  }
  // The widest magnum reaches the 44 % limit on a narrow card.
  RecordingCanvas narrow;
  NeedleFootprintPainter(TattooNeedlePreset::mg31).paint(narrow, QSizeF(20, 40));
  double widest = 0;
  for (const CanvasOp& op : narrow.commands())
    if (op.kind == CanvasOp::Kind::drawCircle) widest = std::max(widest, std::abs(op.p0.x() - 10));
  EXPECT_DOUBLE_EQ(widest, 0.44 * 20);
  EXPECT_TRUE(NeedleFootprintPainter(TattooNeedlePreset::rl3)
                  .shouldRepaint(NeedleFootprintPainter(TattooNeedlePreset::rl5)));
  EXPECT_FALSE(NeedleFootprintPainter(TattooNeedlePreset::rl3)
                   .shouldRepaint(NeedleFootprintPainter(TattooNeedlePreset::rl3)));
}

struct PickerWindow : DialogContextWindow {
  using DialogContextWindow::DialogContextWindow;
  std::vector<NeedleStripCard*> selectedCards() const {
    std::vector<NeedleStripCard*> out;
    for (NeedleStripCard* card : window.findChildren<NeedleStripCard*>())
      if (card->selected()) out.push_back(card);
    return out;
  }
};

TEST(NeedlePickerBar, TheDialogDropsFromTheTopAndMarksOnlyTheCurrentCard) {
  struct Case {
    QSize screen;
    int width;
  };
  for (const Case c : {Case{{400, 800}, 384}, Case{{1200, 900}, 560}}) {
    PickerWindow w(c.screen);
    QFuture<std::optional<bool>> done = showNeedlePickerBar(
        w.context, TattooNeedlePreset::rm13, [](TattooNeedlePreset) {}, strings());
    auto* card = w.find(QStringLiteral("needle-picker"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->width(), c.width);
    EXPECT_EQ(card->y(), 48);
    EXPECT_EQ(card->x(), (c.screen.width() - c.width) / 2);
    EXPECT_LE(card->height(), 0.55 * c.screen.height());
    auto* entrance = w.find<QVariantAnimation>(QStringLiteral("canvas_overlay_entrance"));
    ASSERT_TRUE(entrance);
    EXPECT_EQ(entrance->duration(), 220);
    const std::vector<NeedleStripCard*> selected = w.selectedCards();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0]->preset(), TattooNeedlePreset::rm13);
    EXPECT_FALSE(done.isFinished());
  }
  PickerWindow legacy({800, 800});
  showNeedlePickerBar(
      legacy.context, TattooNeedlePreset::fm7, [](TattooNeedlePreset) {}, strings());
  EXPECT_TRUE(legacy.find<NeedleStripCard>(QStringLiteral("needle-card-rl3")));
  EXPECT_TRUE(legacy.selectedCards().empty());
}

TEST(NeedlePickerBar, APickEvenOfTheCurrentCardReachesTheCallerAndCloseReachesNothing) {
  PickerWindow w({800, 800});
  std::vector<TattooNeedlePreset> picked;
  QFuture<std::optional<bool>> done = showNeedlePickerBar(
      w.context, TattooNeedlePreset::rl7, [&](TattooNeedlePreset p) { picked.push_back(p); }, strings());
  auto* current = w.find<NeedleStripCard>(QStringLiteral("needle-card-rl7"));
  ASSERT_TRUE(current);
  QTest::mouseClick(current, Qt::LeftButton);
  EXPECT_EQ(picked, std::vector<TattooNeedlePreset>{TattooNeedlePreset::rl7});
  ASSERT_TRUE(done.isFinished());
  EXPECT_EQ(done.result(), std::optional<bool>(true));

  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QFuture<std::optional<bool>> closed = showNeedlePickerBar(
      w.context, TattooNeedlePreset::rl7, [&](TattooNeedlePreset p) { picked.push_back(p); }, strings());
  auto* close = w.find<QToolButton>(QStringLiteral("needle-picker-close"));
  ASSERT_TRUE(close);
  EXPECT_EQ(close->toolTip(), QStringLiteral("Close"));
  QTest::mouseClick(close, Qt::LeftButton);
  ASSERT_TRUE(closed.isFinished());
  EXPECT_EQ(closed.result(), std::nullopt);
  EXPECT_EQ(picked.size(), 1u);
}

}  // namespace
}  // namespace orv::ui
