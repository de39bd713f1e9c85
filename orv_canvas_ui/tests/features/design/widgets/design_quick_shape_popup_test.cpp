#include "orv_canvas_ui/src/features/design/widgets/design_quick_shape_popup.h"
#include "orv_canvas_ui/src/features/design/forma_rapida/barra_forma_in_prova.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include "orv_canvas_ui/src/features/design/canvas/canvas_stack_chrome.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke_gesture.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/tests/features/design/screen/pointer_canvas_test_support.h"

namespace orv::ui {
namespace {

using K = QuickShapeKind;

void flushDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QWidget* child(QWidget& root, const QString& name) {
  flushDeletes();
  return root.findChild<QWidget*>(name);
}

void tapShape(QWidget* widget) {
  ASSERT_TRUE(widget);
  QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// The highlighted cell of a three-cell choice, or -1.
int lit(QWidget& popup, const char* name) {
  for (int i = 0; i < 3; ++i) {
    QWidget* cell = child(popup, QStringLiteral("forma_rapida_%1_%2").arg(QLatin1String(name)).arg(i));
    if (cell && cell->property("highlighted").toBool()) return i;
  }
  return -1;
}

TEST(DesignQuickShapeHoldPopup, NearestChoiceTiesGoToTheLowerIndex) {
  const auto& hold = DesignQuickShapeHoldPopup::kHoldTimes;
  const auto& force = DesignQuickShapeHoldPopup::kStrengths;
  struct Case {
    int value;
    const std::vector<int>& choices;
    int index;
  } const cases[] = {{1150, hold, 0}, {1200, hold, 1}, {5000, hold, 2}, {0, hold, 0},
                     {65, force, 1},  {66, force, 2},  {37, force, 0},  {38, force, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(DesignQuickShapeHoldPopup::_vicino(c.value, c.choices), c.index) << c.value;
  EXPECT_EQ(nomeFormaRapida(K::circle), S::current()->t(QStringLiteral("design.quick_shape_kind_circle")));
}

TEST(DesignQuickShapeHoldPopup, ThePanelHighlightsTheStoredValuesAndSendsTheTappedOnes) {
  std::vector<int> holds, strengths;
  DesignQuickShapeHoldPopup popup({.kinds = {K::line},
                                   .holdMs = 1150,
                                   .strength = 65,
                                   .onHoldMsChanged = [&](int v) { holds.push_back(v); },
                                   .onStrengthChanged = [&](int v) { strengths.push_back(v); }});
  popup.show();
  EXPECT_FALSE(child(popup, QStringLiteral("forma_rapida_pannello")));
  auto* settings = static_cast<QToolButton*>(child(popup, QStringLiteral("forma_rapida_regola")));
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->toolTip(), S::current()->t(QStringLiteral("design.quick_shape_title")));
  settings->click();
  ASSERT_TRUE(child(popup, QStringLiteral("forma_rapida_pannello")));
  EXPECT_EQ(lit(popup, "attesa"), 0);  // 1150 is as near 800 as 1500
  EXPECT_EQ(lit(popup, "forza"), 1);   // 65 → normal

  static_cast<QToolButton*>(child(popup, QStringLiteral("forma_rapida_attesa_2")))->click();
  static_cast<QToolButton*>(child(popup, QStringLiteral("forma_rapida_forza_2")))->click();
  EXPECT_EQ(holds, std::vector<int>{2500});
  EXPECT_EQ(strengths, std::vector<int>{80});
  EXPECT_EQ(lit(popup, "attesa"), 2);
  EXPECT_EQ(lit(popup, "forza"), 2);

  // Off: no strength lit; on again: the normal one.
  static_cast<QCheckBox*>(child(popup, QStringLiteral("forma_rapida_accesa")))->click();
  EXPECT_EQ(strengths.back(), 0);
  EXPECT_EQ(lit(popup, "forza"), -1);
  auto* on = static_cast<QCheckBox*>(child(popup, QStringLiteral("forma_rapida_accesa")));
  EXPECT_FALSE(on->isChecked());
  on->click();
  EXPECT_EQ(strengths.back(), 50);
  EXPECT_EQ(lit(popup, "forza"), 1);

  // New chips from the owner keep the panel and its values.
  popup.present({.kinds = {K::circle}, .holdMs = 1500, .strength = 50});
  EXPECT_TRUE(popup.expanded());
  EXPECT_EQ(popup.attesa(), 2500);
  EXPECT_EQ(lit(popup, "attesa"), 2);
}

TEST(DesignQuickShapeHoldPopup, ChipsPickOtherKindsOnlyAndALoneChipIsInert) {
  std::vector<int> picks;
  int byHand = 0;
  DesignQuickShapeHoldPopup popup({.kinds = {K::line, K::arc, K::curve},
                                   .selected = 1,
                                   .onPick = [&](int i) { picks.push_back(i); },
                                   .onByHand = [&] { ++byHand; },
                                   .note = QStringLiteral("45°")});
  popup.show();
  QWidget* arc = child(popup, QStringLiteral("forma_rapida_arc"));
  ASSERT_TRUE(arc);
  EXPECT_TRUE(arc->property("selected").toBool());
  EXPECT_FALSE(child(popup, QStringLiteral("forma_rapida_line"))->property("selected").toBool());
  tapShape(arc);
  tapShape(child(popup, QStringLiteral("forma_rapida_curve")));
  EXPECT_EQ(picks, std::vector<int>{2});
  tapShape(child(popup, QStringLiteral("forma_rapida_a_mano")));
  EXPECT_EQ(byHand, 1);
  EXPECT_TRUE(child(popup, QStringLiteral("forma_rapida_nota")));

  DesignQuickShapeHoldPopup lone({.kinds = {K::circle}});
  lone.show();
  QWidget* circle = child(lone, QStringLiteral("forma_rapida_circle"));
  ASSERT_TRUE(circle);
  EXPECT_TRUE(circle->property("selected").toBool());
  tapShape(circle);
  EXPECT_FALSE(child(lone, QStringLiteral("forma_rapida_a_mano")));
  EXPECT_FALSE(child(lone, QStringLiteral("forma_rapida_nota")));
}

constexpr PointerDeviceKind kPen = PointerDeviceKind::stylus;

TEST(CanvasStackChrome, TheQuickShapePopupFollowsTheHoldThenTheTrialAndSetsTheHoldTime) {
  testing::Canvas c;
  QWidget host;
  host.resize(900, 700);
  CanvasStackChrome chrome(c.state, &host);
  chrome.place(host.size(), 100);
  host.show();
  EXPECT_FALSE(chrome.quickShapePopup());

  c.down(1, {0, 0}, kPen);
  for (int i = 1; i <= 10; ++i) c.move(1, QPointF(12.0 * i, 0), kPen);
  c.timers.advance(1600 * testing::kMs);
  ASSERT_TRUE(c.state._quickShapeArmed);
  DesignQuickShapeHoldPopup* held = chrome.quickShapePopup();
  ASSERT_TRUE(held);
  EXPECT_EQ(held->pos(), QPoint(112, 48));
  // Hold mode: the recognised kind alone, without actions.
  EXPECT_TRUE(child(*held, QStringLiteral("forma_rapida_line")));
  EXPECT_FALSE(child(*held, QStringLiteral("forma_rapida_a_mano")));

  c.up(1, {120, 0}, kPen);
  ASSERT_TRUE(c.state._quickShapeTrial);
  DesignQuickShapeHoldPopup* trial = chrome.quickShapePopup();
  ASSERT_TRUE(trial);
  EXPECT_TRUE(child(*trial, QStringLiteral("forma_rapida_a_mano")));
  QWidget* line = child(*trial, QStringLiteral("forma_rapida_line"));
  ASSERT_TRUE(line);
  EXPECT_TRUE(line->property("selected").toBool());

  // The panel's choices reach the editor, clamped there.
  trial->_metti(2500);
  EXPECT_EQ(c.state._quickShapeHoldMs, 2500);
  EXPECT_EQ(c.app.container.read(designScreenBridgeProvider)->editorSettings.quickShapeHoldMs, 2500);
  DesignScreenStrokeGesture(c.state)._quickShapeRegola(99999, -4);
  EXPECT_EQ(c.state._quickShapeHoldMs, 5000);
  EXPECT_EQ(c.state._quickShapeStrength, 0);

  // Keeping the stroke as drawn ends the trial; the popup goes after the tap that did it.
  tapShape(child(*trial, QStringLiteral("forma_rapida_a_mano")));
  EXPECT_FALSE(c.state._quickShapeTrial);
  flushDeletes();
  EXPECT_FALSE(chrome.quickShapePopup());
  EXPECT_EQ(c.committed(), 1u);
}

TEST(CanvasStackChrome, AShapeOnTrialShowsItsBarWhoseSliderApplyAndCancelReachTheEditor) {
  const struct {
    const char* name;
    DrawTool tool;
    bool apply;
    size_t committed;
  } cases[] = {
      {"pen, apply", DrawTool::pen, true, 1},
      {"pen, cancel", DrawTool::pen, false, 0},
      {"eraser, cancel", DrawTool::eraser, false, 0},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    testing::Canvas c;
    c.a._tool(t.tool);
    QWidget host;
    host.resize(900, 700);
    CanvasStackChrome chrome(c.state, &host);
    chrome.place(host.size(), 100);
    host.show();
    c.down(1, {0, 0}, kPen);
    for (int i = 1; i <= 10; ++i) c.move(1, QPointF(12.0 * i, 0), kPen);
    c.timers.advance(1600 * testing::kMs);
    // Held, not yet on trial: no bar.
    EXPECT_FALSE(chrome.trialBar());
    c.up(1, {120, 0}, kPen);
    ASSERT_TRUE(c.state._quickShapeTrial);
    BarraFormaInProva* bar = chrome.trialBar();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->pos(), QPoint(112, 700 - 12 - bar->height()));

    auto* slider = bar->findChild<QSlider*>(QStringLiteral("forma-fluidita"));
    ASSERT_TRUE(slider);
    EXPECT_EQ(slider->value(), slider->maximum());
    slider->setValue(400);
    EXPECT_DOUBLE_EQ(c.state._quickShapeFluidity, 0.4);
    EXPECT_EQ(chrome.trialBar(), bar) << "moving the slider keeps the bar";

    if (t.apply) {
      tapShape(bar->findChild<QPushButton*>(QStringLiteral("forma-applica")));
    } else {
      tapShape(bar->findChild<QToolButton*>(QStringLiteral("forma-annulla")));
    }
    EXPECT_FALSE(c.state._quickShapeTrial);
    EXPECT_EQ(c.committed(), t.committed);
    flushDeletes();
    EXPECT_FALSE(chrome.trialBar());
  }
}

TEST(CanvasStackChrome, TheTrialBarGoesWithATrialShapeWhenTheToolIsNeitherPenNorEraser) {
  testing::Canvas c;
  QWidget host;
  host.resize(900, 700);
  CanvasStackChrome chrome(c.state, &host);
  chrome.place(host.size(), 40);
  c.state._quickShapeTrial = QuickShapeGeometry{K::line, {{0, 0}, {100, 0}}, 3, false};
  c.state._quickShapeFluidity = 0.25;
  c.state._overlayRepaintTick.setValue(c.state._overlayRepaintTick.value() + 1);
  ASSERT_TRUE(chrome.trialBar());
  EXPECT_EQ(chrome.trialBar()->findChild<QSlider*>(QStringLiteral("forma-fluidita"))->value(), 250);
  EXPECT_EQ(chrome.trialBar()->x(), 52);
  c.a._tool(DrawTool::select);
  c.state._overlayRepaintTick.setValue(c.state._overlayRepaintTick.value() + 1);
  flushDeletes();
  EXPECT_FALSE(chrome.trialBar());
}

}  // namespace
}  // namespace orv::ui
