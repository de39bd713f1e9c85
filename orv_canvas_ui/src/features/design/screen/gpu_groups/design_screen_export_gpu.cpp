#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_export_gpu.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/gpu/cottura_motore_unico.h"
#include "orv_canvas_ui/src/features/design/gpu/finestra_gpu.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_brushes.h"
#include "orv_canvas_ui/src/telemetry/registro_tempi_disegno.h"

namespace orv::ui {

// A group object is made for one call, so nothing past the first suspension reads `this`.
QCoro::Task<std::optional<InchiostroCotto>> DesignScreenExportGpu::_cuociColMotoreUnico(
    QSizeF foglio, DesignLayerListPtr layers, int posto, std::optional<double> scalaMassima) {
  if (!finestraGpuDisponibile()) co_return std::nullopt;
  if (std::optional<InchiostroCotto> live = _inchiostroDellaTelaViva(layers, foglio)) co_return live;
  double scala = scalaDellaTelaViva(foglio, _dprDellExport());
  if (scalaMassima) scala = std::max(1.0, std::min(*scalaMassima, scala));
  DesignScreenState& state = s_;
  std::vector<DesignLayerPtr> list = layers ? layers->items() : std::vector<DesignLayerPtr>{};
  // Made outside the co_await: g++ 12 destroys temporaries made inside one twice.
  auto bake =
      cuociInchiostroColMotoreUnico(foglio, std::move(list), pennelliDelProgettoDa(state._loadedBrushes),
                                    CanvasStateAccessors(state)._anniPelle(), scala,
                                    DesignScreenSettingsBrushes(state)._penStrokeBrushId());
  std::optional<InchiostroCotto> baked = co_await std::move(bake);
  if (!baked) RegistroDelRipiego::segna(posto);
  co_return baked;
}

std::optional<InchiostroCotto> DesignScreenExportGpu::_inchiostroDellaTelaViva(
    const DesignLayerListPtr& layers, QSizeF foglio, const QString* solo, std::optional<QSize> entro) const {
  const metal::MetalCanvasGeometry& geometry = *s_._metalGeometry;
  if (dynamic_cast<const FinestraGpu*>(&geometry)) return std::nullopt;
  if (!(std::abs(geometry.logicalWidth() - foglio.width()) <= 0.5) ||
      !(std::abs(geometry.logicalHeight() - foglio.height()) <= 0.5))
    return std::nullopt;
  std::optional<InchiostroVivoConGeometria> live = _inchiostroVivoAllineato(layers, solo, entro);
  if (!live) return std::nullopt;
  return std::move(live->inchiostro);
}

bool DesignScreenExportGpu::_mirrorAtRest() const {
  return !s_._metalDocSyncRunning && !s_._metalDocSyncQueued && !s_._metalDocSyncDeferred &&
         !s_._metalDocAllDirty && !s_._metalDocSheetChange && s_._metalDocDirtyIds.isEmpty();
}

std::optional<InchiostroVivoConGeometria> DesignScreenExportGpu::_inchiostroVivoAllineato(
    const DesignLayerListPtr& layers, const QString* solo, std::optional<QSize> entro) const {
  if (!finestraGpuDisponibile() || !s_._metalCanvas || !s_._metalCanvas->handle()) return std::nullopt;
  const DesignScreenMetalDocSync sync(s_);
  const std::shared_ptr<MotoreGpu> engine = sync._motoreUnicoDellaTela();
  if (!engine || !sync._metalDocumentMode()) return std::nullopt;
  if (!layers || layers != CanvasStateAccessors(s_)._docLayers()) return std::nullopt;
  if (s_._drawingPointerId || !_mirrorAtRest()) return std::nullopt;
  const metal::MetalCanvasGeometryPtr geometry = s_._metalGeometry;
  std::optional<InchiostroCotto> ink =
      inchiostroGiaSulMotore(*engine, layers->items(), geometry->scalaNativa(), solo, entro);
  if (!ink) return std::nullopt;
  return InchiostroVivoConGeometria{std::move(*ink), geometry};
}

double DesignScreenExportGpu::_dprDellExport() const {
  if (s_._mounted()) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) return screen->devicePixelRatio();
  }
  return s_._metalGeometry->devicePixelRatio();
}

QCoro::Task<std::optional<InchiostroCotto>> DesignScreenExportGpu::_inchiostroSulGrigio(DesignLayerPtr layer,
                                                                                        QRectF rettangolo,
                                                                                        double scala) {
  if (!layer || !(scala > 0) || rettangolo.isEmpty()) co_return std::nullopt;
  const double dpr = _dprDellExport();
  const double vivo = scalaDellaTelaViva(rettangolo.size(), dpr);
  if (!(vivo > 0)) co_return std::nullopt;
  DesignScreenState& state = s_;
  const metal::MetalCanvasGeometryPtr window = FinestraGpu::make(rettangolo, scala / vivo, dpr);
  auto bake = cuociInchiostroNellaGeometria(
      window, {std::move(layer)}, DesignScreenSettingsBrushes(state)._penStrokeBrushId(),
      pennelliDelProgettoDa(state._loadedBrushes), CanvasStateAccessors(state)._anniPelle());
  co_return co_await std::move(bake);
}

}  // namespace orv::ui
