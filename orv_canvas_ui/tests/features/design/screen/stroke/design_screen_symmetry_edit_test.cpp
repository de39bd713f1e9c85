#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_symmetry_edit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <numbers>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selection_bar.h"
#include "orv_canvas_ui/src/features/design/viewport/view_matrix_ops.h"
#include "orv_canvas_ui/src/features/design/widgets/barra_simmetria.h"
#include "orv_canvas_ui/src/features/design/widgets/pillola_giro_simmetria.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "platform/src/haptics.h"
#include "platform/src/preferences.h"

namespace orv::ui {
namespace {

constexpr double kGradoSim = std::numbers::pi / 180;

// An editor on a 1000 x 1000 sheet shown one to one, its symmetry saved under "ns".
struct SymmetryHandlesEditor {
  MemoryPreferences store;
  TenantPrefs tenant{store, [] { return std::optional<QString>("ns"); }};
  RecordingHaptics haptics;
  DesignScreenState state{DesignScreenServices{.haptics = &haptics}};
  CanvasStateAccessors a{state};

  SymmetryHandlesEditor() {
    state._tenantPrefs = &tenant;
    state._activeCanvasSize = QSizeF(1000, 1000);
    ViewMatrix view = identityViewMatrix();
    view[12] = view[13] = -3200;
    state._viewport().transformController().setValue(view);
    a._tool(DrawTool::pen);
  }
  DesignScreenSymmetryEdit edit() { return DesignScreenSymmetryEdit(state); }
  DesignScreenSelectionBar bar() { return DesignScreenSelectionBar(state); }
  std::optional<Preferences::Value> stored(const char* name) const {
    return store.read(QStringLiteral("orv_canvas_%1::ns").arg(QLatin1String(name)));
  }
  static PointerEvent pointer(QPointF at) {
    return PointerEvent{.pointer = 1, .position = at, .kind = PointerDeviceKind::mouse, .pressure = 1};
  }
  // Grabs the rotation knob of the current angle and turns the pointer to each angle in turn.
  void turnKnob(std::initializer_list<double> degrees) {
    const QPointF centre(500, 500);
    const double start = a._symmetryAngle();
    const QPointF knob = centre + QPointF(std::cos(start), std::sin(start)) * 84;
    ASSERT_TRUE(edit()._onSymmetryEditPointerDown(pointer(knob), knob));
    for (double d : degrees) {
      const QPointF at = centre + QPointF(std::cos(d * kGradoSim), std::sin(d * kGradoSim)) * 84;
      edit()._onSymmetryEditPointerMove(pointer(at), at);
      turned.push_back(a._symmetryAngle() / kGradoSim);
    }
    edit()._clearSymmetryEditDrag();
  }
  std::vector<double> turned;
};

TEST(SymmetryHandles, TheKnobHoldsNearFifteenDegreeStepsWithOneTickAndADragSavesNothing) {
  SymmetryHandlesEditor e;
  e.a._symmetryVertical(true);
  e.a._symmetryEditMode(true);
  e.a._symmetryAngle(30 * kGradoSim);
  e.turnKnob({32, 34.5, 38, 41, 44, 47, 49.5});
  const std::vector<double> expected{30, 34.5, 38, 45, 45, 45, 49.5};
  ASSERT_EQ(e.turned.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(e.turned[i], expected[i], 1e-9) << i;
  EXPECT_EQ(e.haptics.impacts, std::vector<HapticImpact>{HapticImpact::light}) << "one tick at 45";
  EXPECT_FALSE(e.stored("symmetry_angle")) << "a drag is not saved";
}

TEST(SymmetryHandles, TheCentreSnapsToTheMiddleWithOneTickAndReCentringSaves) {
  SymmetryHandlesEditor e;
  e.a._symmetryVertical(true);
  e.a._symmetryEditMode(true);
  const auto press = SymmetryHandlesEditor::pointer({500, 500});
  ASSERT_TRUE(e.edit()._onSymmetryEditPointerDown(press, {500, 500}));
  for (QPointF at : {QPointF(560, 540), QPointF(505, 504), QPointF(503, 502), QPointF(540, 500)})
    e.edit()._onSymmetryEditPointerMove(SymmetryHandlesEditor::pointer(at), at);
  e.edit()._clearSymmetryEditDrag();
  EXPECT_EQ(e.state._symmetryCenter, QPointF(540, 500)) << "further away it lets go";
  EXPECT_EQ(e.haptics.impacts.size(), 1u) << "one tick on reaching the middle";
  EXPECT_FALSE(e.stored("symmetry_vertical"));
  e.state._activeCanvasSize = QSizeF(800, 600);
  e.edit()._centraLaSimmetria();
  EXPECT_FALSE(e.state._symmetryCenter);
  EXPECT_EQ(e.edit()._metaDelFoglio(), QPointF(400, 300));
  EXPECT_TRUE(e.stored("symmetry_vertical")) << "re-centring saves";
}

TEST(SymmetryHandles, ThePillShowsTheWholeDegreesBesideTheCentreAndItsButtonReCentres) {
  SymmetryHandlesEditor e;
  e.a._symmetryVertical(true);
  e.a._symmetryEditMode(true);
  e.a._symmetryAngle(-30 * kGradoSim);
  e.state._symmetryCenter = QPointF(300, 200);
  std::unique_ptr<PillolaGiroSimmetria> pill(e.edit()._pillolaGiroSimmetria(nullptr));
  e.edit()._giroSimmetriaSopraLaTela(*pill, QPointF(10, 0));
  EXPECT_EQ(pill->findChild<QLabel*>(QStringLiteral("simmetria_gradi"))->text(), QStringLiteral("330\u00b0"));
  EXPECT_EQ(pill->pos(), QPoint(332, 182));
  pill->findChild<QToolButton*>(QStringLiteral("simmetria_centra"))->click();
  EXPECT_FALSE(e.state._symmetryCenter);
  EXPECT_TRUE(e.stored("symmetry_angle"));
}

// Turned near 0° the knob stands where the pill would: the pill moves to the left of the
// centre, and the knob stays clear of it.
TEST(SymmetryHandles, ThePillStandsClearOfTheRotationKnob) {
  SymmetryHandlesEditor e;
  e.a._symmetryVertical(true);
  e.a._symmetryEditMode(true);
  e.state._symmetryCenter = QPointF(300, 200);
  std::unique_ptr<PillolaGiroSimmetria> pill(e.edit()._pillolaGiroSimmetria(nullptr));
  const QPoint centre(300, 200);
  struct Case {
    double degrees;
    bool moved;
  } cases[] = {{0, true}, {10, true}, {-10, true}, {90, false}, {180, false}, {-30, false}};
  for (const Case& k : cases) {
    e.a._symmetryAngle(k.degrees * kGradoSim);
    e.edit()._giroSimmetriaSopraLaTela(*pill, QPointF());
    const QPointF knob =
        QPointF(centre) + QPointF(std::cos(k.degrees * kGradoSim), std::sin(k.degrees * kGradoSim)) * 84;
    const QRectF shown(pill->geometry());
    EXPECT_FALSE(shown.adjusted(-9, -9, 9, 9).contains(knob)) << k.degrees;
    const QPoint expected =
        k.moved ? QPoint(centre.x() - 22 - pill->width(), centre.y() - 18) : centre + QPoint(22, -18);
    EXPECT_EQ(pill->pos(), expected) << k.degrees;
  }
}

TEST(SymmetryHandles, WithoutAMirrorOrTwoRaysNoHandleReacts) {
  SymmetryHandlesEditor e;
  e.a._symmetryEditMode(true);
  e.a._symmetryAxes(1);
  EXPECT_FALSE(e.edit()._symmetryEditHandlesVisible());
  EXPECT_FALSE(e.edit()._onSymmetryEditPointerDown(SymmetryHandlesEditor::pointer({500, 500}), {500, 500}));
}

TEST(SymmetryBar, TouchingTheSliderOrThePillWithRadialOffTurnsItOnAtTheShownCount) {
  SymmetryHandlesEditor e;
  e.a._symmetryVertical(true);
  e.a._symmetryHorizontal(true);
  e.a._symmetryAxes(0);
  e.a._symmetryLastRadialAxes(7);
  e.a._tool(DrawTool::select);
  std::unique_ptr<BarraSimmetria> bar(e.bar()._buildSymmetryBottomBar(nullptr));
  auto* slider = bar->findChild<QSlider*>(QStringLiteral("simmetria_raggi"));
  ASSERT_TRUE(slider);
  EXPECT_EQ(slider->value(), 7);
  EXPECT_EQ(bar->findChild<QLabel*>(QStringLiteral("simmetria_raggi_numero"))->text(), QStringLiteral("7"));
  bar->show();
  QTest::mousePress(slider, Qt::LeftButton, {}, slider->rect().center());
  EXPECT_EQ(e.a._symmetryAxes(), 7) << "the first touch turns radial on";
  EXPECT_FALSE(e.a._symmetryVertical());
  EXPECT_FALSE(e.a._symmetryHorizontal());
  EXPECT_EQ(e.a._tool(), DrawTool::symmetry) << "an ink tool the symmetry applies to";
  EXPECT_EQ(e.stored("symmetry_axes"), Preferences::Value(qint64(7)));
  QTest::mouseRelease(slider, Qt::LeftButton, {}, slider->rect().center());
  slider->setValue(10);
  EXPECT_EQ(e.a._symmetryAxes(), 10);
  EXPECT_EQ(e.a._symmetryLastRadialAxes(), 10);

  e.a._symmetryAxes(0);
  e.a._symmetryLastRadialAxes(30);
  bar->findChild<QToolButton*>(QStringLiteral("simmetria_specchiati"))->click();
  EXPECT_TRUE(e.a._symmetryMandala());
  EXPECT_EQ(e.a._symmetryAxes(), 12) << "the last count within 2..12";
  EXPECT_EQ(e.stored("symmetry_mandala"), Preferences::Value(true));
}

}  // namespace
}  // namespace orv::ui
