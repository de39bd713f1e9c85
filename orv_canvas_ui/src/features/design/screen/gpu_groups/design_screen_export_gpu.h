#pragma once

// Baked layer ink for exports, thumbnails and kept sheets: taken straight from the live
// engine when it already shows exactly those layers at that size, else baked off-screen.

#include <QRectF>
#include <QSizeF>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/gpu/inchiostro_cotto.h"
#include "orv_metal_canvas/src/metal_canvas_geometry.h"
#include "platform/src/async.h"

namespace orv::ui {

// Where a bake that falls back to the CPU is counted.
inline constexpr int kPostoEsportazione = 1;
inline constexpr int kPostoMiniatura = 3;
inline constexpr int kPostoCatturaAi = 4;
inline constexpr int kPostoStencil = 5;

// The live engine's ink and the geometry it was drawn in.
struct InchiostroVivoConGeometria {
  InchiostroCotto inchiostro;
  metal::MetalCanvasGeometryPtr geometria;
};

class DesignScreenExportGpu {
 public:
  explicit DesignScreenExportGpu(DesignScreenState& state) : s_(state) {}

  // None while the in-process host is off or the bake fails; a failure is counted at `posto`.
  QCoro::Task<std::optional<InchiostroCotto>> _cuociColMotoreUnico(QSizeF foglio, DesignLayerListPtr layers,
                                                                   int posto,
                                                                   std::optional<double> scalaMassima = {});
  // The live ink when the plain GPU canvas is within half a unit of that size; with `solo`,
  // only that layer's, and with `entro` brought down towards that size (see
  // inchiostroGiaSulMotore).
  std::optional<InchiostroCotto> _inchiostroDellaTelaViva(const DesignLayerListPtr& layers, QSizeF foglio,
                                                          const QString* solo = nullptr,
                                                          std::optional<QSize> entro = std::nullopt) const;
  // Only for the document's own layer list, with nothing pending on the mirror and no
  // pointer drawing.
  std::optional<InchiostroVivoConGeometria> _inchiostroVivoAllineato(
      const DesignLayerListPtr& layers, const QString* solo = nullptr,
      std::optional<QSize> entro = std::nullopt) const;
  // The screen's pixel ratio while the editor is mounted, else the GPU canvas's.
  double _dprDellExport() const;
  // One layer's ink over a rectangle of the scene, at export pixels per scene unit.
  QCoro::Task<std::optional<InchiostroCotto>> _inchiostroSulGrigio(DesignLayerPtr layer, QRectF rettangolo,
                                                                   double scala);

 private:
  bool _mirrorAtRest() const;

  DesignScreenState& s_;
};

}  // namespace orv::ui
