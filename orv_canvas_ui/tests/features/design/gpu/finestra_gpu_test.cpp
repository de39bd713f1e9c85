#include "orv_canvas_ui/src/features/design/gpu/finestra_gpu.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orv::ui {
namespace {

QRectF ltrb(double l, double t, double r, double b) {
  return QRectF(QPointF(l, t), QPointF(r, b));
}

std::array<double, 16> vista(double zoom, double tx, double ty) {
  return {zoom, 0, 0, 0, 0, zoom, 0, 0, 0, 0, 1, 0, tx, ty, 0, 1};
}

TEST(FinestraGpu, GridSnappingMovesEdgesOutwardButKeepsNearLines) {
  EXPECT_EQ(FinestraGpu::sullaGriglia(ltrb(10.2, 5.0005, 20.7, 30.0), 2), ltrb(10.0, 5.0, 21.0, 30.0));
  for (double k : {0.0, -1.0, double(NAN), double(INFINITY)})
    EXPECT_EQ(FinestraGpu::sullaGriglia(ltrb(10.2, 5.1, 20.7, 30.3), k), ltrb(10.2, 5.1, 20.7, 30.3));
  // Made through the snapping: origin and size on whole native pixels.
  const auto w = FinestraGpu::make(ltrb(10.1, 10.1, 50.1, 30.1), 1, 1);
  EXPECT_EQ(w->rettangolo(), ltrb(10, 10, 50.5, 30.5));
}

TEST(FinestraGpu, MarginIsAnEighthEachSideClippedToTheSheet) {
  EXPECT_EQ(FinestraGpu::conMargine(ltrb(100, 100, 200, 180), QSizeF(1000, 1000)),
            ltrb(87.5, 90, 212.5, 190));
  EXPECT_EQ(FinestraGpu::conMargine(ltrb(0, 0, 100, 80), QSizeF(1000, 1000)), ltrb(0, 0, 112.5, 90));
  // Off the sheet: nothing left to clip to, the rectangle stays.
  EXPECT_EQ(FinestraGpu::conMargine(ltrb(2000, 0, 2010, 10), QSizeF(1000, 1000)), ltrb(2000, 0, 2010, 10));
}

TEST(FinestraGpu, AsAGeometry) {
  const FinestraGpu w(QRectF(300, 200, 100, 40), 2, 1);
  EXPECT_EQ(w.nativeWidth(), 400);
  EXPECT_EQ(w.nativeHeight(), 160);
  EXPECT_DOUBLE_EQ(w.nativeScale(), 4);
  EXPECT_EQ(w.daFoglio(QPointF(310, 190)), QPointF(10, -10));
  // Points outside the window map outside the canvas, unclamped.
  const metal::MetalPointerSample s = w.sampleFromLogicalScalars(QPointF(-5, 50));
  EXPECT_DOUBLE_EQ(s.x, -20);
  EXPECT_DOUBLE_EQ(s.y, 200);
  // A sheet translation by (10, 0) stays a translation by (10, 0) in window coordinates.
  const std::array<double, 6> a = w.logicalAffineToNative(1, 0, 0, 1, 10, 0);
  EXPECT_DOUBLE_EQ(a[4], 40);
  EXPECT_DOUBLE_EQ(a[5], 0);
  const std::array<double, 6> s2 = w.logicalAffineToNative(2, 0, 0, 2, 0, 0);
  EXPECT_DOUBLE_EQ(s2[4], 300 * 4);
  EXPECT_DOUBLE_EQ(s2[5], 200 * 4);
  EXPECT_EQ(w.toString(), QStringLiteral("FinestraGpu(300.0,200.0 100.0×40.0 zoom 2.000 → 400×160 px)"));
  // Huge windows keep the 8192 limit.
  EXPECT_EQ(FinestraGpu(QRectF(0, 0, 5000, 10), 2, 1).nativeWidth(), 8192);
}

TEST(FinestraGpu, CoverageWantsTheSameZoomAndTheWholeVisibleRectangle) {
  const FinestraGpu w(QRectF(100, 100, 200, 100), 2, 1);
  EXPECT_TRUE(w.copre(ltrb(110, 110, 200, 150), 2 * 1.004));
  EXPECT_FALSE(w.copre(ltrb(110, 110, 200, 150), 2 * 1.006));
  EXPECT_TRUE(w.copre(ltrb(99.5, 99.5, 300.4, 150), 2));
  EXPECT_FALSE(w.copre(ltrb(110, 110, 300.5, 150), 2));
  EXPECT_FALSE(w.copre(ltrb(110, 110, 200, 150), NAN));
}

TEST(FinestraGpu, ViewZoomAndVisiblePart) {
  EXPECT_DOUBLE_EQ(FinestraGpu::zoomDellaVista(vista(3, 0, 0)), 3);
  EXPECT_DOUBLE_EQ(FinestraGpu::zoomDellaVista(vista(0, 0, 0)), 1);
  EXPECT_DOUBLE_EQ(FinestraGpu::zoomDellaVista(vista(NAN, 0, 0)), 1);
  // A 1000 × 800 sheet at scene (50, 50); the view at zoom 2 shows scene (0..400, 0..300).
  const QRectF foglio(50, 50, 1000, 800);
  EXPECT_EQ(FinestraGpu::rettangoloVisibile(foglio, QSizeF(800, 600), vista(2, 0, 0)), ltrb(0, 0, 350, 250));
  // Scrolled far right of the sheet: a 1 × 1 part at its right edge.
  EXPECT_EQ(FinestraGpu::rettangoloVisibile(foglio, QSizeF(800, 600), vista(1, -5000, 0)),
            QRectF(999, 0, 1, 1));
  EXPECT_EQ(FinestraGpu::rettangoloVisibile(foglio, QSizeF(800, 600), vista(0, 0, 0)), QRectF(0, 0, 1, 1));
}

TEST(FinestraGpu, TouchTestsGrowTheBoxByTheInkWidth) {
  DrawStroke stroke;
  stroke.width = 3;
  stroke.points = {StrokePoint(QPointF(60, 120)), StrokePoint(QPointF(80, 130))};
  const QRectF window(100, 100, 50, 50);
  EXPECT_TRUE(trattoToccaLaFinestra(stroke, window));  // 20 left of it, grown by 22
  stroke.points = {StrokePoint(QPointF(50, 120))};
  EXPECT_FALSE(trattoToccaLaFinestra(stroke, window));
  stroke.points = {StrokePoint(QPointF(NAN, 120)), StrokePoint(QPointF(120, 120))};
  EXPECT_TRUE(trattoToccaLaFinestra(stroke, window));
  EXPECT_EQ(_scatolaDeiPunti({QPointF(NAN, NAN)}, 5), QRectF(0, 0, 0, 0));
  EXPECT_TRUE(trattoToccaLaFinestra(stroke, QRectF(0, 100, NAN, 10)));

  MachineStroke machine({}, 0xFF000000);
  EXPECT_FALSE(macchinaToccaLaFinestra(machine, window));
  EXPECT_TRUE(macchinaToccaLaFinestra(machine, QRectF(-5, -5, 10, 10)));
  MachineDot dot;
  dot.position = QPointF(70, 120);
  dot.r = 7;
  machine.dots = {dot};
  EXPECT_FALSE(macchinaToccaLaFinestra(machine, window));  // grown by 30: edges meet, no overlap
  dot.position = QPointF(71, 120);
  machine.dots = {dot};
  EXPECT_TRUE(macchinaToccaLaFinestra(machine, window));
}

TEST(FinestraGpu, GrainStaysOnTheSheetWhateverTheWindow) {
  EXPECT_EQ(riferimentoGranaPer(metal::MetalCanvasGeometry(100, 100, 1)), RiferimentoGrana{});
  const FinestraGpu w(QRectF(300, 200, 100, 40), 2, 1);
  const RiferimentoGrana g = riferimentoGranaPer(w);
  EXPECT_NEAR(g.k, 0.5, 1e-12);
  EXPECT_DOUBLE_EQ(g.ox, 600);
  EXPECT_DOUBLE_EQ(g.oy, 400);
  // The grain position of a sheet point is the same in two different windows.
  const FinestraGpu other(QRectF(250, 150, 300, 300), 3, 1);
  const RiferimentoGrana h = riferimentoGranaPer(other);
  const QPointF sheet(320, 215);
  const QPointF pw = (sheet - w.origine()) * w.nativeScale();
  const QPointF po = (sheet - other.origine()) * other.nativeScale();
  EXPECT_NEAR(pw.x() * g.k + g.ox, po.x() * h.k + h.ox, 1e-9);
  EXPECT_NEAR(pw.y() * g.k + g.oy, po.y() * h.k + h.oy, 1e-9);
  EXPECT_EQ(toString(RiferimentoGrana{0.5, 600, 400}),
            QStringLiteral("RiferimentoGrana(k: 0.5, o: 600, 400)"));
  EXPECT_FALSE((RiferimentoGrana{NAN, 0, 0} == RiferimentoGrana{NAN, 0, 0}));
}

}  // namespace
}  // namespace orv::ui
