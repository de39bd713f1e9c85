#include <gtest/gtest.h>

#include <memory>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_workspace_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "orv_canvas_ui/tests/features/design/screen/pointer_canvas_test_support.h"

namespace orv::ui {
namespace {

using PointerCanvas = testing::Canvas;
using testing::kMs;

using testing::kPen;

// The pointer-driven editor with its preferences in a namespace, its settings mirrored on
// the container's bridge.
struct MirroredEditor : PointerCanvas {
  MemoryPreferences store;
  TenantPrefs tenant{store, [] { return std::optional<QString>("ns"); }};
  std::shared_ptr<DesignScreenBridge> bridge = app.container.read(designScreenBridgeProvider);

  MirroredEditor() {
    state._tenantPrefs = &tenant;
    DesignScreenWorkspaceBridge(state)._syncEditorSettingsToBridge();
  }
  EditorSettingsState& es() { return bridge->editorSettings; }
  std::optional<Preferences::Value> stored(const char* name) const {
    return store.read(QStringLiteral("orv_canvas_%1::ns").arg(QLatin1String(name)));
  }
};

TEST(EditorSettingsMirror, SettersClampIntoTheEditorAndCopyItsValuesBack) {
  MirroredEditor e;
  e.state._pencilOnly = false;
  e.es().setStylusPressureGain(9);
  EXPECT_DOUBLE_EQ(e.state._stylusPressureGain, 4);
  EXPECT_DOUBLE_EQ(e.es().stylusPressureGain, 4);
  EXPECT_FALSE(e.es().pencilOnly) << "a stylus setter copies all four stylus values back";
  e.es().setQuickShapeHoldMs(100);
  EXPECT_EQ(e.state._quickShapeHoldMs, 250);
  EXPECT_EQ(e.es().quickShapeHoldMs, 250);
  e.es().setQuickShapeHoldMs(9000);
  EXPECT_EQ(e.es().quickShapeHoldMs, 5000);
  e.es().setQuickShapeStrength(-3);
  EXPECT_EQ(e.state._quickShapeStrength, 0);
  EXPECT_EQ(e.es().quickShapeStrength, 0);
  e.es().setStylusPressureGain(std::nan(""));
  EXPECT_DOUBLE_EQ(e.state._stylusPressureGain, 4) << "a gain that is no number changes nothing";
  e.es().setShowGrid(true);
  e.es().setTwoFingerPan(false);
  e.es().setPalmRejection(false);
  EXPECT_TRUE(e.state._showGrid);
  EXPECT_FALSE(e.state._twoFingerPanEnabled);
  EXPECT_FALSE(e.state._palmRejection);
  EXPECT_TRUE(e.es().showGrid);
  EXPECT_FALSE(e.es().twoFingerPan);
  EXPECT_FALSE(e.es().palmRejection);
}

TEST(EditorSettingsMirror, EachToggleSetterSavesAllSevenTogglesAndTheProfileSavesItsTwo) {
  MirroredEditor e;
  e.state._quickShapeHoldMs = 2000;
  e.es().setShowGrid(true);
  EXPECT_EQ(e.stored("show_grid"), Preferences::Value(true));
  EXPECT_EQ(e.stored("quick_shape_hold_ms"), Preferences::Value(qint64(2000)))
      << "the hold was not set through the popup, yet it is saved with the grid";
  for (const char* key :
       {"palm_rejection", "pencil_only", "stylus_pressure_gain", "quick_shape_strength", "two_finger_pan"})
    EXPECT_TRUE(e.stored(key)) << key;
  EXPECT_FALSE(e.stored("stylus_profile"));
  e.es().setStylusProfile(StylusInputProfile::wacomLike);
  EXPECT_EQ(e.state._stylusProfile, StylusInputProfile::wacomLike);
  EXPECT_EQ(e.es().stylusProfile, StylusInputProfile::wacomLike);
  EXPECT_EQ(e.stored("stylus_profile"), Preferences::Value(qint64(StylusInputProfile::wacomLike)));
  EXPECT_TRUE(e.stored("clone_radius_scene"));
}

TEST(EditorSettingsMirror, TheMirrorCopiesTheEditorAndReadsItsLiveTool) {
  MirroredEditor e;
  e.state._stylusProfile = StylusInputProfile::samsungSPen;
  e.state._quickShapeStrength = 35;
  e.state._pressureOn = false;
  e.a._penWidth(7.5);
  e.bridge->readTool = [&e] { return e.a._toolState(); };
  DesignScreenWorkspaceBridge(e.state)._syncEditorSettingsToBridge();
  EXPECT_EQ(e.es().stylusProfile, StylusInputProfile::samsungSPen);
  EXPECT_EQ(e.es().quickShapeStrength, 35);
  EXPECT_FALSE(e.es().pressureGainEnabled);
  EXPECT_DOUBLE_EQ(e.es().penWidth(), 7.5);
  EditorSettingsState unbound;
  EXPECT_DOUBLE_EQ(unbound.penWidth(), ToolState::initial().penWidth);
}

TEST(EditorSettingsMirror, StrengthZeroStopsARunningHoldAndDropsTheShapeItHeld) {
  // The hold has fired while the pen rests: the shape is held, lifting would put it on trial.
  MirroredEditor held;
  held.down(1, {0, 0}, kPen);
  for (int i = 1; i <= 10; ++i) held.move(1, {12.0 * i, 0}, kPen);
  held.timers.advance(1600 * kMs);
  ASSERT_TRUE(held.state._quickShapeArmed);
  ASSERT_TRUE(held.state._quickShapeHeld);
  held.es().setQuickShapeStrength(0);
  EXPECT_FALSE(held.state._quickShapeArmed);
  EXPECT_FALSE(held.state._quickShapeHeld);
  EXPECT_FALSE(held.state._quickShapeHoldTimer.isActive());
  held.up(1, {120, 0}, kPen);
  EXPECT_FALSE(held.state._quickShapeTrial);
  EXPECT_EQ(held.committed(), 1u) << "the stroke lands as drawn";

  // The pen rests but the hold has not fired yet: it never does.
  MirroredEditor resting;
  resting.down(1, {0, 0}, kPen);
  for (int i = 1; i <= 10; ++i) resting.move(1, {12.0 * i, 0}, kPen);
  resting.timers.advance(500 * kMs);
  ASSERT_TRUE(resting.state._quickShapeHoldTimer.isActive());
  resting.es().setQuickShapeStrength(0);
  resting.timers.advance(3000 * kMs);
  EXPECT_FALSE(resting.state._quickShapeArmed);
  resting.up(1, {120, 0}, kPen);
  EXPECT_FALSE(resting.state._quickShapeTrial);
}

TEST(EditorSettingsMirror, SettersOfAnEditorThatHasGoneDoNothing) {
  testing::Canvas host;
  EditorSettingsState kept;
  {
    auto gone = std::make_unique<DesignScreenState>(DesignScreenServices{.container = &host.app.container});
    DesignScreenWorkspaceBridge(*gone)._syncEditorSettingsToBridge();
    kept = host.app.container.read(designScreenBridgeProvider)->editorSettings;
  }
  ASSERT_TRUE(kept.setQuickShapeStrength);
  kept.setQuickShapeStrength(0);
  kept.setShowGrid(true);
  kept.setStylusProfile(StylusInputProfile::generic);
  const EditorSettingsState& mirror = host.app.container.read(designScreenBridgeProvider)->editorSettings;
  EXPECT_EQ(mirror.quickShapeStrength, 50);
  EXPECT_FALSE(mirror.showGrid);
}

}  // namespace
}  // namespace orv::ui
