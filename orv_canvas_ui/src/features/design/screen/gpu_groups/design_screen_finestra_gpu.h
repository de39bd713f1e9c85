#pragma once

// Which canvas geometry the GPU canvas uses for the present view: the whole sheet at the
// screen's render scale, or a GPU window over the visible part of the sheet at the view's
// zoom, placed, kept and withdrawn as the view changes; with the paper and grain the
// engine is told for that geometry and what the engine last presented.

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/gpu/finestra_gpu.h"
#include "orv_metal_canvas/src/metal_canvas_geometry.h"

namespace orv::ui {

class DesignScreenFinestraGpu {
 public:
  // A window is wished from this zoom up, and kept while the zoom stays above the lower one.
  static constexpr double kZoomDellaFinestra = 1.35;
  static constexpr double kZoomSenzaFinestra = 1.25;
  static constexpr quint32 kCartaBianca = 0xFFFFFFFFu;

  explicit DesignScreenFinestraGpu(DesignScreenState& state) : s_(state) {}

  // The geometry for this build of the canvas area.
  metal::MetalCanvasGeometryPtr _geometriaGpu(QSizeF frame, QSizeF vista, double dpr);
  // Keeps the present window while it covers the view, else places a new one.
  std::shared_ptr<const FinestraGpu> _finestraPerLaVista(QSizeF vista, double dpr);
  void _finestraRitirata();
  // Every layer is replayed into the new canvas, then the tool goes to the engine again.
  void _finestraCambiata();
  void _finestraPresentata(const QString& sheetId);
  void _aggiornaFinestraPerLoZoom();
  bool _finestraGpuServe() const;
  bool _cornicePerLaGpu() const;
  QRectF _rettangoloFoglioAttivo() const;
  // Pixels are being edited outside the engine.
  bool _pixelInLavorazione() const;

  void _posaFinestraGpuSeServe();
  void _seguiLaVistaConLaFinestra(QSizeF canvas, QSizeF vista, double dpr);
  // Back to the whole sheet on a sheet's focus, without a resync.
  void _ritiraFinestraGpu();
  // Paper and grain, each sent only when it differs from what the same client was told.
  void _granaAlMotore();
  void _cartaAlMotore(const metal::MetalCanvasControllerPtr& controller);
  // The canvas view keeps its previous picture while this holds.
  bool _foglioNuovoNonAncoraSullaGpu() const;
  metal::MetalCanvasGeometryPtr _geometriaSulloSchermo() const;
  std::shared_ptr<const FinestraGpu> _finestraSulloSchermo() const;

 private:
  double _zoomDellaVista() const;

  DesignScreenState& s_;
};

}  // namespace orv::ui
