#pragma once

// Gives a fresh id to every repeated sheet, layer, image and text id of a document just
// read, keeping the first holder of each id, and counts what it changed.

#include <QSet>
#include <QString>
#include <vector>

#include "orv_design_core/src/model/design_layer.h"
#include "platform/src/json/json_fwd.h"

namespace orv::ui {

struct IdDoppiRiparati {
  int fogli = 0;
  int livelli = 0;
  int immagini = 0;
  int testi = 0;

  int totale() const { return fogli + livelli + immagini + testi; }
  // "fogli=0 livelli=1 immagini=0 testi=2".
  QString toString() const;
};

// A sheet object as read: a repeated "id" is replaced by a new "sheet" id.
void idFoglioRiparato(Json& sheet, QSet<QString>& seen, IdDoppiRiparati& esito);

// The layer lists of the sheets in order; parent links move along with a layer's new id
// within its own sheet only.
IdDoppiRiparati riparaIdDoppi(const std::vector<std::vector<DesignLayerPtr>>& sheets,
                              IdDoppiRiparati* esito = nullptr);

}  // namespace orv::ui
