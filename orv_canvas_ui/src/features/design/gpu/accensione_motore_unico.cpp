#include "orv_canvas_ui/src/features/design/gpu/accensione_motore_unico.h"

#include <utility>

#include "orv_canvas_ui/src/features/design/gpu/cottura_delle_anteprime.h"
#include "orv_canvas_ui/src/features/design/gpu/vista_motore_unico.h"
#include "orv_metal_canvas/src/metal_canvas_controller.h"
#include "orv_metal_canvas/src/metal_canvas_view.h"

namespace orv::ui {

namespace {
// What the application's start-up asked for.
struct Richieste {
  bool accensione = false;
  bool vista = false;
  // The choice of `vista` still to be made, when the start-up left it for later.
  std::function<bool()> sceltaDellaVista;
};
Richieste& richieste() {
  static Richieste r;
  return r;
}
std::shared_ptr<NativoMotoreUnico>& acceso() {
  // Never destroyed: an engine nobody disposed must not free its GPU images after the
  // process's OpenGL and thread storage are gone at exit.
  static auto* host = new std::shared_ptr<NativoMotoreUnico>();
  return *host;
}
}  // namespace

void richiediAccensioneMotore(bool r) {
  richieste().accensione = r;
}

bool accensioneRichiesta() {
  return richieste().accensione;
}

void richiediVistaMotore(bool r) {
  richieste().vista = r;
  richieste().sceltaDellaVista = nullptr;
}

void richiediVistaMotoreAllUso(std::function<bool()> scelta) {
  richieste().vista = false;
  richieste().sceltaDellaVista = std::move(scelta);
}

bool vistaMotoreRichiesta() {
  Richieste& r = richieste();
  if (r.sceltaDellaVista) {
    const std::function<bool()> scelta = std::exchange(r.sceltaDellaVista, nullptr);
    r.vista = scelta();
  }
  return r.vista;
}

const std::shared_ptr<MisuraFotogrammiTratto>& _misuraRegistrata() {
  static const auto misura = std::make_shared<MisuraFotogrammiTratto>();
  return misura;
}

std::shared_ptr<NativoMotoreUnico> accendiMotoreUnico() {
  if (!acceso()) {
    acceso() = std::make_shared<NativoMotoreUnico>();
    acceso()->impostaMisura(_misuraRegistrata());
  }
  metal::MetalCanvasController::usaNativoInterno(acceso());
  // The library's project pictures bake their stroke layers on the engine while it runs.
  PortfolioProjectPreview::usaCotturaDelMotore(cuociPerLAnteprima);
  metal::MetalCanvasView::vistaInterna() = [](std::int64_t textureId) -> QWidget* {
    if (const std::shared_ptr<MotoreGpu> motore = acceso()->motore(textureId))
      return new VistaMotoreUnico(motore);
    return new QWidget;
  };
  return acceso();
}

std::shared_ptr<NativoMotoreUnico> accendiMotoreUnicoSeRichiesto() {
  return richieste().accensione ? accendiMotoreUnico() : nullptr;
}

const std::shared_ptr<NativoMotoreUnico>& motoreUnicoAcceso() {
  return acceso();
}

}  // namespace orv::ui
