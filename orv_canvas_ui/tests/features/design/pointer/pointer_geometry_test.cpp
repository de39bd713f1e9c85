#include "orv_canvas_ui/src/features/design/pointer/pointer_geometry.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/tests/features/design/turned_view_matrix.h"

#include <QApplication>
#include <QLineEdit>
#include <QWidget>
#include <cmath>
#include <numbers>

#include "orv_canvas_ui/src/features/design/pointer/hover_cursor_state.h"
#include "orv_canvas_ui/src/features/design/pointer/text_entry_focus.h"

namespace orv::ui {
namespace {

constexpr double kPi = std::numbers::pi;
double deg(double d) {
  return d * kPi / 180.0;
}

QPointF mapped(const ViewMatrix& m, QPointF p) {
  return {m[0] * p.x() + m[4] * p.y() + m[12], m[1] * p.x() + m[5] * p.y() + m[13]};
}

TEST(PointerGeometry, SnapRotation) {
  EXPECT_DOUBLE_EQ(snapRotationRadians(deg(87)), kPi / 2);
  EXPECT_DOUBLE_EQ(snapRotationRadians(deg(93)), kPi / 2);
  EXPECT_NEAR(snapRotationRadians(deg(85.9)), deg(85.9), 1e-12);
  EXPECT_DOUBLE_EQ(snapRotationRadians(deg(358)), 0.0);
  EXPECT_DOUBLE_EQ(snapRotationRadians(deg(272)), -kPi / 2);
  EXPECT_DOUBLE_EQ(snapRotationRadians(deg(-182)), kPi);
  EXPECT_NEAR(snapRotationRadians(deg(400)), deg(40), 1e-12);
  EXPECT_NEAR(snapRotationRadians(deg(200)), deg(-160), 1e-12);
}

TEST(PointerGeometry, SnapCorrectionKeepsFocalPoint) {
  ViewMatrix m = turnedViewMatrix(2.0, deg(0.5), 30, -12);
  const QPointF focal(40, 25);
  const QPointF before = mapped(m, focal);
  applyRotationSnapCorrection(m, focal);
  EXPECT_EQ(m[1], 0.0);
  EXPECT_EQ(m[4], 0.0);
  EXPECT_DOUBLE_EQ(m[0], 2.0);
  const QPointF after = mapped(m, focal);
  EXPECT_NEAR(after.x(), before.x(), 1e-9);
  EXPECT_NEAR(after.y(), before.y(), 1e-9);

  ViewMatrix ten = turnedViewMatrix(1.0, deg(10));
  const ViewMatrix copy = ten;
  applyRotationSnapCorrection(ten, focal);
  EXPECT_EQ(ten, copy);
}

TEST(PointerGeometry, RightAngleCleanup) {
  ViewMatrix m = turnedViewMatrix(1.5, kPi / 2);
  ASSERT_NE(m[0], 0.0);  // cos(π/2) leaves float noise
  togliRestiDiRotazione(m);
  EXPECT_EQ(m[0], 0.0);
  EXPECT_EQ(m[5], 0.0);
  EXPECT_DOUBLE_EQ(m[1], 1.5);
  EXPECT_DOUBLE_EQ(m[4], -1.5);

  ViewMatrix mirrored = turnedViewMatrix(1.0, kPi / 2);
  mirrored[4] = -mirrored[4];
  mirrored[5] = -mirrored[5];
  const ViewMatrix copy = mirrored;
  togliRestiDiRotazione(mirrored);
  EXPECT_EQ(mirrored, copy);

  ViewMatrix minusQuarter = turnedViewMatrix(1.0, -kPi / 2);
  togliRestiDiRotazione(minusQuarter);
  EXPECT_EQ(minusQuarter[0], 0.0);
  EXPECT_EQ(minusQuarter[1], -1.0);
}

TEST(PointerGeometry, RotationReadOut) {
  EXPECT_EQ(formatRotationDegrees(-kPi / 2), QString::fromUtf8("270°"));
  EXPECT_EQ(formatRotationDegrees(0), QString::fromUtf8("0°"));
  EXPECT_EQ(formatRotationDegrees(deg(359.6)), QString::fromUtf8("360°"));
  EXPECT_EQ(formatRotationDegrees(deg(12.5)), QString::fromUtf8("13°"));
}

TEST(PointerGeometry, PinchAndFingers) {
  const QPointF c = imagePinchCenterAroundFingers({100, 100}, {0, 0}, {10, 0}, kPi / 2, 2.0);
  EXPECT_NEAR(c.x(), 100.0, 1e-12);
  EXPECT_NEAR(c.y(), 120.0, 1e-12);

  const std::map<int, QPointF> pos{{3, {0, 0}}, {7, {0, 10}}, {9, {10, 10}}};
  EXPECT_FALSE(designTwoFingerAngle({3}, pos));
  EXPECT_FALSE(designTwoFingerAngle({3, 5}, pos));
  EXPECT_DOUBLE_EQ(*designTwoFingerAngle({9, 7, 3}, pos), kPi / 2);
  EXPECT_EQ(designPointerCentroid({}, pos), QPointF(0, 0));
  EXPECT_EQ(designPointerCentroid({3, 9, 11}, pos), QPointF(5, 5));
}

TEST(PointerGeometry, ALayerPinchHoldsEachSideOnItsOwn) {
  EXPECT_DOUBLE_EQ(layerPinchSide(100, 0.1), 20) << "100 x 10 of a 100-wide frame stops at 20";
  EXPECT_DOUBLE_EQ(layerPinchSide(10, 1), 20);
  EXPECT_DOUBLE_EQ(layerPinchSide(3000, 2), 4096);
  EXPECT_DOUBLE_EQ(layerPinchSide(5000, 1), 5000) << "a frame over 4096 is not squeezed unmoved";
  EXPECT_DOUBLE_EQ(layerPinchSide(5000, 1.5), 5000);
  EXPECT_DOUBLE_EQ(layerPinchSide(5000, 0.5), 2500);
}

TEST(PointerGeometry, HoverRadius) {
  EXPECT_DOUBLE_EQ(hoverCursorRadiusPx(false, 10, 2), 10.0);
  EXPECT_DOUBLE_EQ(hoverCursorRadiusPx(true, 10, 2), 20.0);
  EXPECT_DOUBLE_EQ(hoverCursorRadiusPx(false, 1, 1), 3.0);
  EXPECT_DOUBLE_EQ(hoverCursorRadiusPx(true, 500, 1), 220.0);
  EXPECT_DOUBLE_EQ(hoverCursorRadiusPx(true, 10, std::nan("")), 10.0);
  EXPECT_DOUBLE_EQ(hoverCursorRadiusPx(true, std::nan(""), 1), 3.0);
  const HoverCursorState a{{1, 2}, 5, false, 0x80FF0000u};
  HoverCursorState b = a;
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.hash(), b.hash());
  b.fillColor.reset();
  EXPECT_NE(a, b);
}

TEST(PointerGeometry, HoverFill) {
  EXPECT_FALSE(hoverCursorFillColor(0xFF102030u, 1, true, true));
  EXPECT_FALSE(hoverCursorFillColor(0xFF102030u, 1, false, false));
  EXPECT_EQ(hoverCursorFillColor(0xFF102030u, 1, false, true), 0x73102030u);     // 0.45
  EXPECT_EQ(hoverCursorFillColor(0xFF102030u, 0.01, false, true), 0x14102030u);  // floor 0.08
  EXPECT_EQ(hoverCursorFillColor(0xFF102030u, 5, false, true), 0x99102030u);     // cap 0.6
}

TEST(PointerGeometry, ZoomClampAndSharpInk) {
  EXPECT_DOUBLE_EQ(clampViewScaleRatio(10, 2), 1.2);
  EXPECT_DOUBLE_EQ(clampViewScaleRatio(0.1, 0.1), 0.5);
  EXPECT_DOUBLE_EQ(clampViewScaleRatio(1, 0), 1.0);
  EXPECT_DOUBLE_EQ(clampViewScaleRatio(1, std::nan("")), 1.0);
  EXPECT_DOUBLE_EQ(clampViewScaleRatio(0, 3), 3.0);
  EXPECT_DOUBLE_EQ(wheelZoomRatio(480), 2.0);
  EXPECT_DOUBLE_EQ(wheelZoomRatio(-120), std::exp2(-0.25));
  EXPECT_DOUBLE_EQ(wheelZoomRatio(0), 1.0);
  EXPECT_DOUBLE_EQ(wheelZoomRatio(std::nan("")), 1.0);
  EXPECT_DOUBLE_EQ(wheelZoomRatio(1e9), 32.0) << "a runaway report is one of at most 20 notches";

  EXPECT_TRUE(inchiostroNitidoServe(false, true, false, 5000, 2.0, 1.0, 1.0));
  EXPECT_FALSE(inchiostroNitidoServe(false, true, false, 5001, 2.0, 1.0, 1.0));
  EXPECT_FALSE(inchiostroNitidoServe(true, true, false, 1, 2.0, 1.0, 1.0));
  EXPECT_FALSE(inchiostroNitidoServe(false, false, false, 1, 2.0, 1.0, 1.0));
  EXPECT_FALSE(inchiostroNitidoServe(false, true, true, 1, 2.0, 1.0, 1.0));
  EXPECT_FALSE(inchiostroNitidoServe(false, true, false, 1, 2.0, 0.0, 1.0));
  EXPECT_FALSE(inchiostroNitidoServe(false, true, false, 1, 1.0, 1.0, 1.2));
}

TEST(PointerGeometry, PointerInsideTheTextEditor) {
  EXPECT_FALSE(puntatoreDentroEditor(std::nullopt, {1, 1}));
  const auto box = ScatolaOrientata::attornoAlCentro(QRectF(0, 0, 100, 20), kPi / 2);
  EXPECT_TRUE(puntatoreDentroEditor(box, {50, 50}));
  EXPECT_FALSE(puntatoreDentroEditor(box, {95, 10}));
}

TEST(PointerGeometry, KeyboardYieldsToTyping) {
  EXPECT_FALSE(tastieraCedutaAllaScrittura());
  QWidget window;
  auto* field = new QLineEdit(&window);
  window.show();
  field->setFocus();
  QApplication::processEvents();
  if (QApplication::focusWidget() != field) GTEST_SKIP() << "no focus on this platform";
  EXPECT_TRUE(tastieraCedutaAllaScrittura());
  field->setReadOnly(true);
  EXPECT_FALSE(tastieraCedutaAllaScrittura());
}

}  // namespace
}  // namespace orv::ui
