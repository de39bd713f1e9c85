#include "orv_canvas_ui/src/features/design/gpu/accensione_motore_unico.h"

#include "orv_metal_canvas/src/metal_canvas_controller.h"

namespace orv::ui {

namespace {
bool& richiesta() {
  static bool flag = false;
  return flag;
}
std::shared_ptr<NativoMotoreUnico>& acceso() {
  static std::shared_ptr<NativoMotoreUnico> host;
  return host;
}
}  // namespace

void richiediAccensioneMotore(bool r) {
  richiesta() = r;
}

bool accensioneRichiesta() {
  return richiesta();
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
  return acceso();
}

std::shared_ptr<NativoMotoreUnico> accendiMotoreUnicoSeRichiesto() {
  return richiesta() ? accendiMotoreUnico() : nullptr;
}

const std::shared_ptr<NativoMotoreUnico>& motoreUnicoAcceso() {
  return acceso();
}

}  // namespace orv::ui
