// The image sources of the AI panels in DesignScreenComponi: the one request to tap an image
// on the sheet, its delivery to the panel that waits, a sheet image's PNG and a picked
// photo's bytes.

#include <exception>

#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_ai_tools.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_componi.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_estimate.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_zones.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_toolbar_commands.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_pointer.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/componi_state.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/modifica_state.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/src/async.h"

namespace orv::ui {
namespace {

std::shared_ptr<StateNotifier<AttesaImmagine>> attesa(const DesignScreenState& s) {
  ProviderContainer* container = s._container();
  if (!container || container->isDisposed()) return nullptr;
  return container->notifier(attesaImmagineProvider);
}

}  // namespace

void DesignScreenComponi::_armaAttesaImmagine(DestinatarioImmagine target, int slot) {
  const auto request = attesa(s_);
  if (!request) return;
  DesignScreenToolbarCommands toolbar(s_);
  if (target == DestinatarioImmagine::modifica && DesignScreenImageHelpers(s_)._selectedImage()) {
    toolbar._armaSelezioneTenendoLImmagine();
  } else {
    toolbar._enterUniversalSelect();
  }
  // Set after the select tool: entering it must not drop the request it was entered for.
  request->setState(AttesaImmagine{target, slot});
  if (!s_._mounted()) return;
  const char* key = target == DestinatarioImmagine::stima           ? "design.estimate_tap_canvas_image"
                    : target == DestinatarioImmagine::artoBersaglio ? "design.motivo_tocca_braccio"
                                                                    : "design.componi_tap_canvas_image";
  DesignScreenLayout(s_)._snack(S::current()->t(QString::fromLatin1(key)), 2, true);
}

void DesignScreenComponi::_disarmaAttesaImmagine() {
  const auto request = attesa(s_);
  if (request && request->state().destinatario != DestinatarioImmagine::nessuno) request->setState({});
}

bool DesignScreenComponi::_toccoPerAttesa(QPointF workspacePoint) {
  const auto request = attesa(s_);
  if (!request || request->state().destinatario == DestinatarioImmagine::nessuno) return false;
  const std::optional<ImageHit> hit =
      DesignScreenImageHelpers(s_)._hitTestAnySheetImageAtCraft(workspacePoint);
  // Beside every image, or on one without pixels, the request waits on.
  if (hit && hit->image && hit->image->image) _consegnaAlTocco(*hit);
  return true;
}

void DesignScreenComponi::_consegnaAlTocco(const ImageHit& hit) {
  const auto request = attesa(s_);
  if (!request) return;
  const AttesaImmagine armed = request->state();
  if (armed.destinatario == DestinatarioImmagine::nessuno) return;
  const bool keepsSelection = armed.destinatario == DestinatarioImmagine::modifica;
  if (!keepsSelection) {
    if (hit.sheet != s_._doc().activeSheetIndex()) {
      DesignScreenBridgeZones(s_)._activateSheet(hit.sheet);
      DesignScreenMetalPointer(s_)._metalResetGpuDocumentDisplay();
    }
    DesignScreenImageHelpers(s_)._selectImageState(hit.image->id);
  }
  request->setState({});
  if (!keepsSelection) DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
  startUnawaited(u"ZR Design: ", _consumaImmagineDalFoglio(armed, hit.image));
}

QCoro::Task<> DesignScreenComponi::_consumaImmagineDalFoglio(AttesaImmagine request, ImageElementPtr image) {
  // The extension object may go while this waits: only the state is used.
  DesignScreenState& s = s_;
  switch (request.destinatario) {
    case DestinatarioImmagine::nessuno:
      co_return;
    case DestinatarioImmagine::stima: {
      auto estimate = DesignScreenEstimate(s)._consumeEstimateCanvasImage(image);
      co_await std::move(estimate);
      co_return;
    }
    case DestinatarioImmagine::artoBersaglio:
      DesignScreenComponi(s)._scegliArtoBersaglio(*image);
      co_return;
    case DestinatarioImmagine::componi:
    case DestinatarioImmagine::modifica:
      break;
  }
  const AliveToken alive = s._aliveToken();
  const std::optional<QByteArray> png = co_await DesignScreenAiTools(s)._pngDellImmagineSulFoglio(image);
  if (!png || !alive.isAlive()) co_return;
  ProviderContainer* container = s._container();
  if (!container || container->isDisposed()) co_return;
  if (request.destinatario == DestinatarioImmagine::componi) {
    container->notifier(componiProvider)->riempiSlot(request.slot, *png);
  } else {
    container->notifier(modificaProvider)->riempiSlot(*png);
  }
}

QCoro::Task<std::optional<QByteArray>> DesignScreenComponi::_byteDaGalleria(SorgenteFoto source) {
  // The extension object may go while this waits: only the state is used.
  DesignScreenState& s = s_;
  ProviderContainer* container = s._container();
  if (!container || container->isDisposed()) co_return std::nullopt;
  const AliveToken alive = s._aliveToken();
  try {
    const std::optional<PickedFile> picked = co_await scegliFoto(*container, source);
    if (!picked) co_return std::nullopt;
    QByteArray bytes = byteDellaFoto(*picked);
    if (bytes.isEmpty()) co_return std::nullopt;
    co_return bytes;
  } catch (const std::exception& error) {
    if (alive.isAlive()) DesignScreenLayout(s)._snackApiError(error);
  }
  co_return std::nullopt;
}

}  // namespace orv::ui
