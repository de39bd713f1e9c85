#include "orv_canvas_ui/src/features/design/workspace/settings/unified_editor_settings_popup.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <memory>
#include <vector>

#include "orv_canvas_ui/src/features/design/input/matita_preferenze.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/curva_mano_editor.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_popup_shell.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_slider_row.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_switch_row.h"
#include "orv_canvas_ui/src/features/design/workspace/workspace_gesture_bindings.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/tests/features/design/editor_test_support.h"
#include "orv_design_core/src/brushes/impostazioni_base_pennello.h"
#include "platform/src/preferences.h"

namespace orv::ui {
namespace {

class EditorSettingsPopupTest : public ::testing::Test {
 protected:
  EditorSettingsPopupTest() { ImpostazioniBasePennello::instance().impostaCurvaGenerale(std::nullopt); }
  ~EditorSettingsPopupTest() override {
    ImpostazioniBasePennello::instance().impostaCurvaGenerale(std::nullopt);
  }

  void open() {
    popup = std::make_unique<UnifiedEditorSettingsPopup>(app.container, nullptr);
    popup->resize(336, 900);
    popup->show();
  }
  // The rebuilds a change asked for.
  void settle() { QCoreApplication::processEvents(); }
  template <typename W>
  W* find(const char* name) {
    return popup->findChild<W*>(QString::fromLatin1(name));
  }
  bool switchOn(const char* name) { return find<SettingsSwitchRow>(name)->value(); }
  void flip(const char* name) {
    QTest::mouseClick(find<SettingsSwitchRow>(name)->findChild<QWidget*>("interruttore"), Qt::LeftButton);
  }

  AppContainer app;
  std::shared_ptr<DesignScreenBridge> bridge = app.container.read(designScreenBridgeProvider);
  std::unique_ptr<UnifiedEditorSettingsPopup> popup;
};

TEST_F(EditorSettingsPopupTest, WithNoEditorItShowsTheDefaultsAndItsChangesStayInItsCopy) {
  open();
  EXPECT_FALSE(switchOn("canvas-grid"));
  EXPECT_TRUE(switchOn("two-finger-pan"));
  EXPECT_TRUE(switchOn("palm-rejection"));
  EXPECT_TRUE(switchOn("pencil-only"));
  EXPECT_EQ(find<SettingsSliderRow>("quick-shape-hold")->valueText(), QStringLiteral("1.50 s"));
  EXPECT_EQ(find<SettingsSliderRow>("quick-shape-strength")->valueText(), QStringLiteral("50"));
  EXPECT_EQ(find<QComboBox>("stylus-profile")->currentIndex(), 4) << "generic";
  flip("canvas-grid");
  settle();
  EXPECT_TRUE(popup->_es().showGrid);
  EXPECT_TRUE(switchOn("canvas-grid")) << "rebuilt from the copy";
  EXPECT_FALSE(bridge->editorSettings.showGrid) << "no editor heard of it";
}

// The popup's scroll area never scrolls sideways: a row wider than it is cut off, so every
// section must fit the popup's width.
TEST_F(EditorSettingsPopupTest, EveryRowFitsThePopupsWidth) {
  open();
  settle();
  const auto* scroll = popup->findChild<QScrollArea*>();
  ASSERT_TRUE(scroll && scroll->widget());
  EXPECT_LE(scroll->widget()->minimumSizeHint().width(), scroll->viewport()->width());
  EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width());
}

TEST_F(EditorSettingsPopupTest, OpeningRefreshesTheRecordAndEachChangeGoesToTheEditorsSetter) {
  int syncs = 0;
  std::vector<int> holds, strengths;
  std::vector<StylusInputProfile> profiles;
  bridge->syncEditorSettings = [this, &syncs] {
    ++syncs;
    bridge->editorSettings.quickShapeHoldMs = 2000;
  };
  bridge->editorSettings.setQuickShapeHoldMs = [&holds](int ms) { holds.push_back(ms); };
  bridge->editorSettings.setQuickShapeStrength = [&strengths](int s) { strengths.push_back(s); };
  bridge->editorSettings.setStylusProfile = [&profiles](StylusInputProfile p) { profiles.push_back(p); };
  open();
  EXPECT_EQ(syncs, 1);
  EXPECT_EQ(find<SettingsSliderRow>("quick-shape-hold")->valueText(), QStringLiteral("2.00 s"))
      << "the record as the editor refreshed it";

  // Hold: 95 steps of 50 ms from 250.
  struct Case {
    int step;
    int ms;
    const char* text;
  } const cases[] = {{0, 250, "0.25 s"}, {95, 5000, "5.00 s"}, {25, 1500, "1.50 s"}, {1, 300, "0.30 s"}};
  for (const Case& c : cases) {
    SettingsSliderRow* hold = find<SettingsSliderRow>("quick-shape-hold");
    hold->slider()->setValue(c.step);
    ASSERT_FALSE(holds.empty());
    EXPECT_EQ(holds.back(), c.ms);
    EXPECT_EQ(hold->valueText(), QString::fromLatin1(c.text)) << "while the slider moves";
    settle();
    EXPECT_EQ(find<SettingsSliderRow>("quick-shape-hold")->valueText(), QString::fromLatin1(c.text))
        << "after the rebuild";
    EXPECT_EQ(popup->_es().quickShapeHoldMs, c.ms);
  }
  SettingsSliderRow* strength = find<SettingsSliderRow>("quick-shape-strength");
  strength->slider()->setValue(0);
  strength->slider()->setValue(7);
  EXPECT_EQ(strengths, (std::vector<int>{0, 35})) << "20 steps of 5";
  find<QComboBox>("stylus-profile")->setCurrentIndex(3);
  EXPECT_EQ(profiles, std::vector<StylusInputProfile>{StylusInputProfile::wacomLike});
}

TEST_F(EditorSettingsPopupTest, GivingUndoTheTriggerRedoHoldsSwapsBothRowsAndWritesTheThreeKeys) {
  open();
  ASSERT_EQ(find<QComboBox>("gesture-undo")->currentIndex(), 0);
  ASSERT_EQ(find<QComboBox>("gesture-redo")->currentIndex(), 1);
  find<QComboBox>("gesture-undo")->setCurrentIndex(1);
  settle();
  EXPECT_EQ(find<QComboBox>("gesture-undo")->currentIndex(), 1) << "three-finger tap";
  EXPECT_EQ(find<QComboBox>("gesture-redo")->currentIndex(), 0) << "redo took undo's two-finger tap";
  EXPECT_EQ(find<QComboBox>("gesture-quick")->currentIndex(), 2);
  const Preferences& store = *app.preferences;
  EXPECT_EQ(store.getString(WorkspaceGestureBindingsNotifier::kUndoKey), QStringLiteral("three_tap"));
  EXPECT_EQ(store.getString(WorkspaceGestureBindingsNotifier::kRedoKey), QStringLiteral("two_tap"));
  EXPECT_EQ(store.getString(WorkspaceGestureBindingsNotifier::kQuickKey), QStringLiteral("three_swipe_down"));
}

TEST_F(EditorSettingsPopupTest, TheStraightCurveButtonShowsOnlyWhileThereIsSomethingToStraighten) {
  std::vector<double> gains;
  bridge->editorSettings.setStylusPressureGain = [&gains](double g) { gains.push_back(g); };
  open();
  const auto button = [this] { return find<QPushButton>("curva-mano-generale-dritta"); };
  EXPECT_TRUE(button()->isHidden()) << "no curve and the gain at 2";

  // A drag on the plot stores a curve; the block follows it in place, the drag goes on.
  CurvaManoEditor* plot = find<CurvaManoEditor>("curva-mano");
  const auto at = [plot](double x, double y) { return QPointF(x * plot->width(), (1 - y) * plot->height()); };
  plot->_inizia(at(1.0 / 3, 1.0 / 3));
  plot->_muovi(at(1.0 / 3, 0.85));
  ASSERT_TRUE(ImpostazioniBasePennello::instance().curvaGenerale());
  EXPECT_FALSE(button()->isHidden());
  EXPECT_EQ(find<CurvaManoEditor>("curva-mano"), plot);
  EXPECT_EQ(plot->presa(), 1);
  // Dragged back onto the diagonal, the curve is stored as none and the button goes.
  plot->_muovi(at(1.0 / 3, 1.0 / 3));
  plot->_lascia();
  EXPECT_FALSE(ImpostazioniBasePennello::instance().curvaGenerale());
  EXPECT_TRUE(button()->isHidden());

  // A gain away from 2 keeps it; the button clears the curve and puts the gain back.
  popup.reset();
  bridge->editorSettings.stylusPressureGain = 2.5;
  open();
  ASSERT_FALSE(button()->isHidden());
  QTest::mouseClick(button(), Qt::LeftButton);
  settle();
  EXPECT_EQ(gains, std::vector<double>{2.0});
  EXPECT_DOUBLE_EQ(popup->_es().stylusPressureGain, 2.0);
  EXPECT_TRUE(button()->isHidden());
}

// On its card, shorter than its rows, the body shares the card's width with the scroll bar:
// the plot, the hints and the stylus menu's seven chips must still end inside the card, not
// under its right edge.
TEST_F(EditorSettingsPopupTest, OnItsCardTheBodyEndsInsideTheCardBesideTheScrollBar) {
  MemoryPreferences store;
  TenantPrefs prefs{store, [] { return std::optional<QString>("ns"); }};
  MatitaPreferenze matita{prefs};
  ASSERT_TRUE(matita.stringiMenu.value()) << "the chips show";
  QWidget screen;
  screen.resize(1120, 630);
  screen.show();
  auto* anchor = new QWidget(&screen);
  anchor->setGeometry(1080, 480, 32, 32);
  anchor->show();
  SettingsPopupShell* shell = UnifiedEditorSettingsPopup::open(
      &screen, app.container, &matita, [] {}, anchor);
  shell->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
  QCoreApplication::processEvents();
  auto* body = shell->findChild<UnifiedEditorSettingsPopup*>();
  ASSERT_TRUE(body);
  const auto* scroll = body->findChild<QScrollArea*>();
  ASSERT_TRUE(scroll && scroll->widget());
  ASSERT_TRUE(scroll->verticalScrollBar()->isVisible()) << "the case needs a body taller than its card";
  EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width());
  const QWidget* card = shell->findChild<QWidget*>(QStringLiteral("carta_popup"));
  ASSERT_TRUE(card);
  for (const char* name : {"curva-mano", "curva-mano-generale", "matita-voce-astuccio"}) {
    const auto* part = shell->findChild<QWidget*>(QString::fromLatin1(name));
    ASSERT_TRUE(part) << name;
    const int right = part->mapTo(card, QPoint(part->width(), 0)).x();
    EXPECT_LE(right, scroll->viewport()->mapTo(card, QPoint(scroll->viewport()->width(), 0)).x()) << name;
  }
  // The stylus block's hints and chips start where the popup's own hints do.
  const auto* chip = shell->findChild<QWidget*>(QStringLiteral("matita-voce-pennello"));
  ASSERT_TRUE(chip);
  EXPECT_EQ(chip->mapTo(card, QPoint(0, 0)).x(), 14);
  int hints = 0;
  for (const QLabel* label : shell->findChildren<QLabel*>()) {
    if (label->text() != S::current()->t(QStringLiteral("design.matita_stringi_aiuto"))) continue;
    ++hints;
    EXPECT_EQ(label->mapTo(card, label->contentsRect().topLeft()).x(), 14);
  }
  EXPECT_EQ(hints, 1);
}

}  // namespace
}  // namespace orv::ui
