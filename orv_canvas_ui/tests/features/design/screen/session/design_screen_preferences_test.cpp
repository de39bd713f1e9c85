#include "orv_canvas_ui/src/features/design/screen/session/design_screen_preferences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "platform/src/preferences.h"

namespace orv::ui {
namespace {

struct Editor {
  MemoryPreferences store;
  TenantPrefs tenant{store, [] { return std::optional<QString>("ns"); }};
  DesignScreenState state{DesignScreenServices{}};
  Editor() { state._tenantPrefs = &tenant; }
  void put(const char* name, Preferences::Value value) {
    ASSERT_TRUE(store.write(QStringLiteral("orv_canvas_%1::ns").arg(QLatin1String(name)), value).ok());
  }
  std::optional<Preferences::Value> stored(const char* name) const {
    return store.read(QStringLiteral("orv_canvas_%1::ns").arg(QLatin1String(name)));
  }
  void load() { DesignScreenPreferences(state)._loadDesignLocalPrefs(); }
};

TEST(EditorPreferences, StoredValuesAreClampedOrIgnoredKeyByKey) {
  using Read = std::function<double(DesignScreenState&)>;
  const Read hold = [](DesignScreenState& s) { return double(s._quickShapeHoldMs); };
  const Read stab = [](DesignScreenState& s) { return s._storedPenStabilization; };
  const Read width = [](DesignScreenState& s) { return s._docWidthMm; };
  const Read height = [](DesignScreenState& s) { return s._docHeightMm; };
  const Read axes = [](DesignScreenState& s) { return double(CanvasStateAccessors(s)._symmetryAxes()); };
  const Read profile = [](DesignScreenState& s) { return double(s._stylusProfile); };
  const Read pen = [](DesignScreenState& s) { return CanvasStateAccessors(s)._penWidth(); };
  const Read eraser = [](DesignScreenState& s) { return CanvasStateAccessors(s)._eraserWidth(); };
  const Read strength = [](DesignScreenState& s) { return CanvasStateAccessors(s)._eraserStrength(); };
  struct Case {
    const char* key;
    std::optional<Preferences::Value> value;
    Read read;
    double expected;
  };
  const Case cases[] = {
      {"quick_shape_hold_ms", qint64(600), hold, 1500},
      {"quick_shape_hold_ms", qint64(200), hold, 250},
      {"quick_shape_hold_ms", qint64(6000), hold, 5000},
      {"pen_stabilization", std::nullopt, stab, 0.25},
      {"pen_stabilization", 0.99, stab, 0.95},
      {"pen_stabilization", 0.0, stab, 0.0},
      {"doc_width_mm", 5.0, width, 210},
      {"doc_width_mm", 20.0, width, 40},
      {"doc_width_mm", 3500.0, width, 2000},
      {"doc_height_mm", 3500.0, height, 3500},
      {"symmetry_axes", qint64(1), axes, 0},
      {"symmetry_axes", qint64(30), axes, 24},
      {"stylus_profile", qint64(7), profile, double(StylusInputProfile::microsoftSurface)},
      {"stylus_profile", qint64(1), profile, double(StylusInputProfile::samsungSPen)},
      {"pen_width", 40.0, pen, 12},
      {"eraser_width", 500.0, eraser, 120},
      {"eraser_width", 0.1, eraser, 0.5},
      {"eraser_width", std::nan(""), eraser, 6},
      {"eraser_width", std::numeric_limits<double>::infinity(), eraser, 6},
      {"eraser_strength", 3.0, strength, 1},
      {"eraser_strength", std::nan(""), strength, 1},
  };
  for (const Case& c : cases) {
    Editor e;
    if (c.value) e.put(c.key, *c.value);
    e.load();
    EXPECT_DOUBLE_EQ(c.read(e.state), c.expected) << c.key;
  }
  // An axes count of 0 switches radial symmetry off.
  Editor off;
  CanvasStateAccessors(off.state)._symmetryAxes(6);
  off.put("symmetry_axes", qint64(0));
  off.load();
  EXPECT_EQ(CanvasStateAccessors(off.state)._symmetryAxes(), 0);
}

TEST(EditorPreferences, AProjectsRestoredSymmetryIsNotOverridden) {
  Editor e;
  e.put("symmetry_vertical", true);
  e.put("symmetry_axes", qint64(8));
  e.state._sessionRestored = true;
  e.load();
  EXPECT_FALSE(CanvasStateAccessors(e.state)._symmetryVertical());
  EXPECT_EQ(CanvasStateAccessors(e.state)._symmetryAxes(), 0);
}

TEST(EditorPreferences, ALegacyBareKeyIsReadOnceThenLivesUnderTheNamespace) {
  Editor e;
  ASSERT_TRUE(e.store.write(QStringLiteral("orv_canvas_pen_width"), 5.0).ok());
  e.load();
  EXPECT_DOUBLE_EQ(CanvasStateAccessors(e.state)._penWidth(), 5.0);
  EXPECT_FALSE(e.store.containsKey(QStringLiteral("orv_canvas_pen_width")));
  ASSERT_TRUE(e.stored("pen_width"));
  EXPECT_EQ(std::get<double>(*e.stored("pen_width")), 5.0);
}

TEST(EditorPreferences, SavedValuesComeBackInANewEditor) {
  Editor first;
  first.state._pencilOnly = false;
  first.state._quickShapeHoldMs = 900;
  first.state._showGrid = true;
  CanvasStateAccessors(first.state)._symmetryMandala(true);
  DesignScreenPreferences prefs(first.state);
  prefs._saveEditorTogglePrefs();
  prefs._saveSymmetryPrefs();
  prefs._applyDocSizeMm(5000, 5000);
  EXPECT_EQ(first.state._docWidthMm, 2000);
  EXPECT_EQ(first.state._docHeightMm, 4000);

  Editor second;
  for (const QString& key : first.store.keys())
    ASSERT_TRUE(second.store.write(key, *first.store.read(key)).ok());
  second.load();
  EXPECT_FALSE(second.state._pencilOnly);
  EXPECT_EQ(second.state._quickShapeHoldMs, 900);
  EXPECT_TRUE(second.state._showGrid);
  EXPECT_TRUE(CanvasStateAccessors(second.state)._symmetryMandala());
  EXPECT_EQ(second.state._docWidthMm, 2000);
  EXPECT_EQ(second.state._docHeightMm, 4000);
}

// Records the keys written, and fails from the write of `failAt` on.
class FailingFromKey final : public Preferences {
 public:
  std::optional<Value> read(const QString& key) const override { return inner.read(key); }
  Status write(const QString& key, const Value& value) override {
    if (!failAt.isEmpty() && key.startsWith(failAt)) return Status::failure(QStringLiteral("disk full"));
    written << key.section(QStringLiteral("::"), 0, 0);
    return inner.write(key, value);
  }
  Status remove(const QString& key) override { return inner.remove(key); }
  bool containsKey(const QString& key) const override { return inner.containsKey(key); }
  QStringList keys() const override { return inner.keys(); }
  MemoryPreferences inner;
  QString failAt;
  QStringList written;
};

TEST(EditorPreferences, EraserValuesAreWrittenInOrderUpToTheFirstFailure) {
  FailingFromKey store;
  TenantPrefs tenant{store, [] { return std::optional<QString>("ns"); }};
  DesignScreenState state{DesignScreenServices{}};
  state._tenantPrefs = &tenant;
  DesignScreenPreferences(state)._saveEraserPrefs();
  EXPECT_EQ(store.written,
            (QStringList{"orv_canvas_eraser_brush_id", "orv_canvas_eraser_hard", "orv_canvas_eraser_width",
                         "orv_canvas_eraser_strength", "orv_canvas_eraser_pressure_size"}));
  store.written.clear();
  store.failAt = QStringLiteral("orv_canvas_eraser_width");
  DesignScreenPreferences(state)._saveEraserPrefs();
  EXPECT_EQ(store.written, (QStringList{"orv_canvas_eraser_brush_id", "orv_canvas_eraser_hard"}));
}

TEST(EditorPreferences, AStoreThatCannotBeReadChangesNothing) {
  Editor e;
  e.put("show_grid", true);
  e.put("pencil_only", QStringLiteral("not a bool"));
  e.load();
  EXPECT_FALSE(e.state._showGrid);
  EXPECT_TRUE(e.state._pencilOnly);
}

}  // namespace
}  // namespace orv::ui
