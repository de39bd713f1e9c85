#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_bacchetta_inchiostro.h"

#include <qcoro/qcorofuture.h>

#include <QtConcurrent/QtConcurrentRun>
#include <cmath>
#include <exception>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_document.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_pointer.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_zona_selezione.h"
#include "orv_canvas_ui/src/features/design/selection/bacchetta_contorno.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_design_core/src/gpu/motore/motore_gpu.h"
#include "platform/src/async.h"

namespace orv::ui {
namespace {

// The region is found on a worker holding its own copy of the pixels. Kept out of the
// coroutine: the request lives in the worker's function only.
QFuture<std::optional<std::vector<QPointF>>> startInkWand(GpuLayerPixels pixels, QPoint seed) {
  auto request = std::make_shared<RichiestaBacchettaLivello>();
  request->bgra = std::move(pixels.bgra);
  request->w = pixels.width;
  request->h = pixels.height;
  request->x = seed.x();
  request->y = seed.y();
  return QtConcurrent::run([request] { return bacchettaSulLivello(*request); });
}

void takeOutline(DesignScreenState& s, const std::vector<QPointF>& outline) {
  CanvasStateAccessors a(s);
  DesignScreenCommandHost(s).mutate([&] {
    DesignScreenImageHelpers(s)._selectImageState(std::nullopt);
    a._selectedLayerBounds(std::nullopt);
    s._contourPoints = outline;
    s._contourClosed = true;
  });
  DesignScreenZonaSelezione(s)._zonaDalContorno(outline);
  s._contourBlinkCtrl().repeat(true);
  s._canvasRepaintTick->setValue(s._canvasRepaintTick->value() + 1);
  DesignScreenBridgeSelectionSync(s)._syncUnifiedSelectionBridge();
}

}  // namespace

bool DesignScreenBacchettaInchiostro::_bacchettaSulLivelloAlTocco(QPointF sheetPoint) {
  if (CanvasStateAccessors(s_)._selectionRasterMode() != SelectionRasterMode::magicWand) return false;
  std::shared_ptr<MotoreGpu> engine = DesignScreenMetalDocSync(s_)._motoreUnicoDellaTela();
  if (!engine) return false;
  if (!s_._bacchettaInCorso) {
    startUnawaited(u"ZR Design: ", _bacchettaSulLivello(std::move(engine), sheetPoint));
  }
  return true;
}

QCoro::Task<void> DesignScreenBacchettaInchiostro::_bacchettaSulLivello(std::shared_ptr<MotoreGpu> engine,
                                                                        QPointF sheetPoint) {
  DesignScreenState& state = s_;
  const AliveToken alive = state._aliveToken();
  state._bacchettaInCorso = true;
  try {
    co_await DesignScreenMetalPointer::_afterPendingStrokeEnd(state);
    const DesignLayerPtr layer = alive.isAlive() ? CanvasStateAccessors(state)._activeLayer() : nullptr;
    std::optional<GpuLayerPixels> pixels =
        layer ? engine->layerPixels(layer->id.toStdString()) : std::nullopt;
    if (pixels && pixels->width >= 1) {
      const DesignScreenMetalDocument document(state);
      const QPointF native = document._metalNativoDaScena(sheetPoint);
      const QPoint seed(static_cast<int>(std::floor(native.x())), static_cast<int>(std::floor(native.y())));
      QFuture<std::optional<std::vector<QPointF>>> work = startInkWand(std::move(*pixels), seed);
      const std::optional<std::vector<QPointF>> found = co_await work;
      if (alive.isAlive()) {
        if (!found) {
          DesignScreenLayout(state)._snack(S::current()->t(QStringLiteral("design.wand_too_large")));
        } else if (found->size() >= 3) {
          std::vector<QPointF> outline;
          outline.reserve(found->size());
          for (const QPointF& p : *found) outline.push_back(document._metalScenaDaNativo(p));
          takeOutline(state, outline);
        }
      }
    }
  } catch (const std::exception& error) {
    if (alive.isAlive() && state._mounted()) DesignScreenLayout(state)._snackApiError(error);
  }
  if (alive.isAlive()) state._bacchettaInCorso = false;
}

}  // namespace orv::ui
