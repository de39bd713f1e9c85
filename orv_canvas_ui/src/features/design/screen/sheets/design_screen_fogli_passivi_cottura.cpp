// The bake of passive sheets: one sheet at a time, only those on screen whose kept ink no
// longer fits, and only results that still match the sheet when the engine answers.

#include <QSet>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/gpu/cottura_motore_unico.h"
#include "orv_canvas_ui/src/features/design/gpu/finestra_gpu.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_fogli_passivi.h"

namespace orv::ui {
namespace {

// The visible part grown by 12.5 % a side, kept in the sheet and snapped outward to the
// pixels of the window's scale.
QRectF windowAround(const QRectF& visible, QSizeF sheet, double pixelScale) {
  QRectF grown = visible
                     .adjusted(-visible.width() * 0.125, -visible.height() * 0.125, visible.width() * 0.125,
                               visible.height() * 0.125)
                     .intersected(QRectF(QPointF(), sheet));
  if (grown.width() < 1 || grown.height() < 1) grown = visible;
  if (!(pixelScale > 0) || !std::isfinite(pixelScale)) return grown;
  const double l = std::floor(grown.left() * pixelScale) / pixelScale;
  const double t = std::floor(grown.top() * pixelScale) / pixelScale;
  const double r = std::ceil(grown.right() * pixelScale) / pixelScale;
  const double b = std::ceil(grown.bottom() * pixelScale) / pixelScale;
  return QRectF(QPointF(l, t), QPointF(r, b));
}

}  // namespace

// A group object is made for one call, so nothing past the first suspension reads `this`.
QCoro::Task<void> DesignScreenFogliPassivi::_cuociFogliPassivi() {
  DesignScreenState& state = s_;
  if (state._twoFingerNavActive || state._drawingPointerId) co_return;
  const AliveToken alive = state._aliveToken();
  state._passiveBakeRunning = true;
  QSet<QString> ids;
  for (const DesignCanvasSheetPtr& sheet : state._doc().sheets()->items()) {
    if (sheet) ids.insert(sheet->id);
  }
  for (auto it = state._inchiostroDeiFogli.begin(); it != state._inchiostroDeiFogli.end();) {
    if (ids.contains(it.key())) {
      ++it;
    } else {
      it.value()->lascia();
      it = state._inchiostroDeiFogli.erase(it);
    }
  }
  for (int k = 0; k < static_cast<int>(state._doc().sheets()->length()); ++k) {
    if (!alive.isAlive()) co_return;
    DesignScreenFogliPassivi group(state);
    if (k == state._doc().activeSheetIndex()) continue;
    const auto view = group._vistaSulFoglio(k);
    if (!view) continue;
    const DesignCanvasSheetPtr sheet = (*state._doc().sheets())[static_cast<std::size_t>(k)];
    const std::shared_ptr<InchiostroDelFoglio> old =
        sheet ? state._inchiostroDeiFogli.value(sheet->id) : nullptr;
    if (!sheet || (old && group._inchiostroAdatto(k, *old))) continue;
    const DesignLayerListPtr layers = CanvasStateAccessors(state)._sheetLayers(k);
    const std::vector<DesignLayerPtr> list = layers ? layers->items() : std::vector<DesignLayerPtr>{};
    const std::uint64_t signature = firmaDeiLivelli(list);
    const double years = state._anniPelleNotifier.value();
    const QRectF rect = group._rettangoloDelFoglio(k);
    const double ratio = state._metalGeometry->devicePixelRatio();
    const metal::MetalCanvasGeometry plain(rect.width(), rect.height(), ratio);
    std::shared_ptr<const FinestraGpu> window;
    if (sheet->freeCanvas || group._foglioVuoleFinestra(k, old && old->finestra)) {
      window = FinestraGpu::make(windowAround(view->first, rect.size(), view->second * plain.renderScale()),
                                 view->second, ratio);
    }
    const metal::MetalCanvasGeometryPtr geometry =
        window ? metal::MetalCanvasGeometryPtr(window)
               : std::make_shared<const metal::MetalCanvasGeometry>(plain);
    const QString brush = CanvasStateAccessors(state)._brushId();
    // Made outside the co_await: g++ 12 destroys temporaries made inside one twice.
    auto bake = cuociInchiostroNellaGeometria(geometry, list, brush,
                                              pennelliDelProgettoDa(state._loadedBrushes), years);
    std::optional<InchiostroCotto> baked = co_await std::move(bake);
    if (!baked || !alive.isAlive()) continue;
    DesignScreenFogliPassivi after(state);
    const auto& now = state._doc().sheets();
    const DesignLayerListPtr layersNow = CanvasStateAccessors(state)._sheetLayers(k);
    const std::uint64_t signatureNow =
        firmaDeiLivelli(layersNow ? layersNow->items() : std::vector<DesignLayerPtr>{});
    const bool same = k < static_cast<int>(now->length()) && (*now)[static_cast<std::size_t>(k)] == sheet &&
                      k != state._doc().activeSheetIndex() &&
                      after._rettangoloDelFoglio(k).size() == rect.size() && signatureNow == signature &&
                      state._anniPelleNotifier.value() == years;
    if (!same) continue;
    auto record =
        std::make_shared<InchiostroDelFoglio>(InchiostroDelFoglio{.cache = std::move(baked->cache),
                                                                  .cursor = std::move(baked->cursor),
                                                                  .scale = std::move(baked->scale),
                                                                  .firmaLivelli = signature,
                                                                  .anni = years});
    if (window) {
      record->finestra = window->rettangolo();
      record->zoomFinestra = window->zoom();
    } else {
      record->misuraTela = rect.size();
    }
    after._mettiInchiostroDelFoglio(sheet->id, std::move(record));
  }
  if (!alive.isAlive()) co_return;
  state._passiveBakeRunning = false;
  if (state._passiveBakeAgain) {
    state._passiveBakeAgain = false;
    DesignScreenFogliPassivi(state)._chiediCotturaDeiFogli();
  }
}

}  // namespace orv::ui
