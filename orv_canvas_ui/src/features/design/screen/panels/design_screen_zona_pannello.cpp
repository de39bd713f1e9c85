#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_zona_pannello.h"

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_zona_selezione.h"

namespace orv::ui {

DesignZonaPannello* DesignScreenZonaPannello::_buildPannelloZona(QWidget* parent) {
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  // Each call finds the active sheet again: the user may have switched sheets meanwhile.
  const auto salvate = [state, alive]() -> ZoneSalvateList {
    if (!alive.isAlive()) return nullptr;
    const DesignCanvasSheetPtr sheet = CanvasStateAccessors(*state)._activeCanvasSheet();
    return sheet ? sheet->zoneSalvate : nullptr;
  };
  DesignZonaPannelloParams params;
  params.nomiSalvati = [salvate] {
    std::vector<QString> nomi;
    if (const ZoneSalvateList list = salvate()) {
      for (const ZonaSalvata& z : *list) nomi.push_back(z.nome);
    }
    return nomi;
  };
  params.onRiprendi = [state, salvate](int index) {
    const ZoneSalvateList list = salvate();
    if (!list || index < 0 || index >= static_cast<int>(list->size())) return;
    state->_zonaDellaSelezione.riprendi((*list)[size_t(index)].zona);
  };
  params.onSalva = [state, alive] {
    if (alive.isAlive()) DesignScreenZonaSelezione(*state)._salvaZona();
  };
  return new DesignZonaPannello(s_._zonaDellaSelezione, std::move(params), parent);
}

QWidget* DesignScreenZonaPannello::_pillolaZona(QWidget* child, int spacing, QWidget* parent, double raggio) {
  return new PillolaZona(child, spacing, raggio, parent);
}

}  // namespace orv::ui
