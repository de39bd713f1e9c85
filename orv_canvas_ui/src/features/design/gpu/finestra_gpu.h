#pragma once

// The GPU window: the part of a sheet an engine canvas covers at the present zoom (the
// visible part plus a margin), a canvas geometry whose origin lies on the sheet and whose
// scale includes the zoom; with the tests of whether a stroke touches it and the grain
// reference that keeps paper grain fixed to the sheet whatever the window.

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "orv_design_core/src/gpu/motore/records/riferimento_grana.h"
#include "orv_design_core/src/model/draw_stroke.h"
#include "orv_design_core/src/model/machine_stroke.h"
#include "orv_metal_canvas/src/metal_canvas_geometry.h"

namespace orv::ui {

class FinestraGpu : public metal::MetalCanvasGeometry {
 public:
  // Snaps the sheet rectangle to the native grid of the zoom and dpr first.
  static std::shared_ptr<const FinestraGpu> make(const QRectF& rettangolo, double zoom, double dpr);
  FinestraGpu(const QRectF& rettangolo, double zoom, double dpr);

  const QPointF& origine() const { return origine_; }
  double zoom() const { return zoom_; }
  QRectF rettangolo() const { return {origine_, QSizeF(logicalWidth(), logicalHeight())}; }
  QPointF daFoglio(QPointF sheetPoint) const { return sheetPoint - origine_; }
  // Whether this window can serve that visible rectangle at that zoom.
  bool copre(const QRectF& visibile, double zoom) const;
  QString toString() const;

  double scalaNativa() const override;
  std::array<double, 6> logicalAffineToNative(double a, double b, double c, double d, double tx,
                                              double ty) const override;

  // zoom × the render scale of dpr.
  static double scalaDellaFinestra(double zoom, double dpr);
  // Snaps outward to the native pixel grid; an edge within 0.001 px of a line stays on it.
  static QRectF sullaGriglia(const QRectF& r, double k);
  // Grown by an eighth of its size on each side, clipped to the sheet.
  static QRectF conMargine(const QRectF& r, const QSizeF& foglio);
  // The largest axis scale of a column-major view matrix; 1 when unusable.
  static double zoomDellaVista(const std::array<double, 16>& m);
  // The visible part of the sheet; a 1 × 1 rectangle at the nearest edge when none is.
  static QRectF rettangoloVisibile(const QRectF& foglioNellaScena, const QSizeF& vista,
                                   const std::array<double, 16>& m);

 protected:
  bool copreUnaFinestra() const override { return true; }

 private:
  QPointF origine_;
  double zoom_;
};

// The in-process engine host is running, so GPU windows and the engine's own brushes
// (bucket, smudge) can be used.
bool finestraGpuDisponibile();
// The bounding box of the points (NaN coordinates left out) grown by `crescita`; the empty
// rectangle at the origin when no point is usable.
QRectF _scatolaDeiPunti(const std::vector<QPointF>& punti, double crescita);
bool trattoToccaLaFinestra(const DrawStroke& stroke, const QRectF& r);
bool macchinaToccaLaFinestra(const MachineStroke& stroke, const QRectF& r);
// The default for a plain canvas; for a window, the sheet point at the unzoomed render scale.
RiferimentoGrana riferimentoGranaPer(const metal::MetalCanvasGeometry& geometria);
QString toString(const RiferimentoGrana& grana);
QRectF inflateXY(const QRectF& r, double dx, double dy);

}  // namespace orv::ui
