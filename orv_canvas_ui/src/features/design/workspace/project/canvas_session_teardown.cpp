#include "orv_canvas_ui/src/features/design/workspace/project/canvas_session_teardown.h"
#include "orv_canvas_ui/src/services/ai_mesh_job_controller.h"
#include "orv_canvas_ui/src/services/stencil_photo_ai_gallery.h"

#include <exception>

#include "orv_canvas_ui/src/features/design/ai/analizza_forme.h"
#include "orv_canvas_ui/src/features/design/ai/attesa_immagine.h"
#include "orv_canvas_ui/src/features/design/ai/segni_modifica.h"
#include "orv_canvas_ui/src/features/design/text/editor_testo_in_canvas.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/componi_state.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/craft_radial_menu_state.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/modifica_state.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/unified_hud_state.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_section_state.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_state_providers.h"
#include "orv_canvas_ui/src/features/design/workspace/canvas_back_controller.h"
#include "orv_canvas_ui/src/features/design/workspace/regia_fogli_pannello.h"
#include "orv_canvas_ui/src/features/design/workspace/selection_rail/selection_rail_providers.h"
#include "orv_canvas_ui/src/features/mannequin/manichino_session_state.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "platform/src/base/logger.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

template <typename P>
std::function<void(ProviderContainer&)> invalida(const P& provider) {
  return [&provider](ProviderContainer& c) { c.invalidate(provider); };
}

// A bound workspace keeps its back controller across switches and remounts.
void resetBackController(ProviderContainer& c) {
  if (!c.exists(canvasBackControllerProvider)) return;
  if (!c.read(canvasBackControllerProvider)->hasBoundHandler()) {
    c.invalidate(canvasBackControllerProvider);
    return;
  }
  Logger::instance().print(
      QStringLiteral("CanvasSessionTeardown: handler ancora legato, invalidazione del CanvasBackController "
                     "saltata (§5/T4). Se è "
                     "un rimonto sovrapposto (il workspace nuovo ha già fatto bind prima dell'unbind del "
                     "vecchio) è l'ordine "
                     "previsto e non c'è niente da fare; se invece nessun workspace sta montando, allora un "
                     "unbind è stato perso e "
                     "il back del canvas successivo resterà legato a uno State morto."));
}

std::vector<CanvasTeardownVoce> makeLista() {
  const auto voce = [](const char* nome, bool cambio, std::function<void(ProviderContainer&)> reset = {}) {
    return CanvasTeardownVoce{QString::fromLatin1(nome), cambio, std::move(reset)};
  };
  return {
      voce("stencilLiveCameraProvider", true, invalida(stencilLiveCameraProvider)),
      voce("fotocameraTornaAllOspiteProvider", true, invalida(fotocameraTornaAllOspiteProvider)),
      voce("stencilLiveCameraSnapshotsProvider", true, invalida(stencilLiveCameraSnapshotsProvider)),
      voce("manichinoArScanHandoffProvider", true, invalida(manichinoArScanHandoffProvider)),
      // The running cycle is told to stop and keeps its controller; the handle stays with
      // it, and the next read builds a controller with an empty id set.
      voce("aiMeshJobProvider", true,
           [](ProviderContainer& c) {
             if (!c.exists(aiMeshJobProvider)) return;
             c.notifier(aiMeshJobProvider)->distacca();
             c.invalidate(aiMeshJobProvider);
           }),
      // The hooks installed now go, whoever installed them; the next project's gallery
      // starts empty.
      voce("stencilPhotoAiGalleryProvider", true,
           [](ProviderContainer& c) {
             if (!c.exists(stencilPhotoAiGalleryProvider)) return;
             const auto gallery = c.notifier(stencilPhotoAiGalleryProvider);
             gallery->uninstallPersistenceHooks(gallery->persistHook(), gallery->removedHook());
             c.invalidate(stencilPhotoAiGalleryProvider);
           }),
      voce("instagramFotoGalleryProvider", true),
      voce("designGeneratedImagesProvider", true, invalida(designGeneratedImagesProvider)),
      voce("designSelectedStyleProvider", true, invalida(designSelectedStyleProvider)),
      voce("componiProvider", true, invalida(componiProvider)),
      voce("componiApertoProvider", true, invalida(componiApertoProvider)),
      voce("modificaProvider", true, invalida(modificaProvider)),
      voce("segniModificaProvider", true, invalida(segniModificaProvider)),
      voce("segnaAccesoProvider", true, invalida(segnaAccesoProvider)),
      voce("zonaModificaProvider", true, invalida(zonaModificaProvider)),
      voce("dipingiZonaAccesoProvider", true, invalida(dipingiZonaAccesoProvider)),
      voce("pennelloZonaProvider", true, invalida(pennelloZonaProvider)),
      voce("analizzaFormeProvider", true, invalida(analizzaFormeProvider)),
      voce("attesaImmagineProvider", true, invalida(attesaImmagineProvider)),
      voce("unifiedHudProvider", true, invalida(unifiedHudProvider)),
      voce("unifiedSelectProvider", true, invalida(unifiedSelectProvider)),
      voce("unifiedSelectionEpochProvider", true, invalida(unifiedSelectionEpochProvider)),
      voce("railLarghezzaPerAltezzaProvider", true, invalida(railLarghezzaPerAltezzaProvider)),
      voce("railAltezzaNaturaleProvider", true, invalida(railAltezzaNaturaleProvider)),
      voce("workspaceSectionProvider", false, invalida(workspaceSectionProvider)),
      voce("workspaceOverlayRequestProvider", false, invalida(workspaceOverlayRequestProvider)),
      voce("workspaceModeProvider", false, invalida(workspaceModeProvider)),
      voce("workspaceSnapshotProvider", true, invalida(workspaceSnapshotProvider)),
      voce("craftRadialMenuProvider", true, invalida(craftRadialMenuProvider)),
      voce("quickEditMenuProvider", true, invalida(quickEditMenuProvider)),
      voce("unifiedReferenceProvider", true, invalida(unifiedReferenceProvider)),
      voce("manichinoSessionProvider", true, invalida(manichinoSessionProvider)),
      voce("portfolioSubSectionProvider", true),
      voce("regiaFogliPannelloProvider", true, invalida(regiaFogliPannelloProvider)),
      voce("editorTestoInCanvasProvider", true, invalida(editorTestoInCanvasProvider)),
      voce("designScreenBridgeProvider", true, invalida(designScreenBridgeProvider)),
      voce("canvasBackControllerProvider", false, &resetBackController),
  };
}

}  // namespace

const std::vector<CanvasTeardownVoce>& CanvasSessionTeardown::_lista() {
  static const std::vector<CanvasTeardownVoce> lista = makeLista();
  return lista;
}

void CanvasSessionTeardown::runCambioProgetto(ProviderContainer& container) {
  std::vector<CanvasTeardownVoce> voci;
  for (const CanvasTeardownVoce& v : _lista()) {
    if (v.cambioProgetto) voci.push_back(v);
  }
  _azzera(container, voci);
}

void CanvasSessionTeardown::run(ProviderContainer& container) {
  if (_abilitato(container)) _azzera(container, _lista());
}

bool CanvasSessionTeardown::_abilitato(ProviderContainer& container) {
  try {
    if (container.isDisposed()) return false;
    container.read(canvasHostConfigProvider);
    return true;
  } catch (const std::exception&) {
    // Without a host configuration there is no session to clear.
    return false;
  }
}

void CanvasSessionTeardown::_azzera(ProviderContainer& container,
                                    const std::vector<CanvasTeardownVoce>& voci) {
  for (const CanvasTeardownVoce& v : voci) {
    if (!v.reset) continue;
    try {
      v.reset(container);
    } catch (const std::exception& e) {
      Logger::instance().print(QStringLiteral("CanvasSessionTeardown: reset di %1 fallito: %2")
                                   .arg(v.nome, QString::fromUtf8(e.what())));
    }
  }
}

}  // namespace orv::ui
