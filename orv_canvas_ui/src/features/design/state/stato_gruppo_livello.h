#pragma once

// One layer's place and group values at one moment: a list of these, in list order, is
// what a group change records for undo and redo.

#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "orv_design_core/src/model/design_layer.h"

namespace orv::ui {

struct StatoGruppoLivello {
  ImageBlendMode fusione = ImageBlendMode::normal;
  std::optional<QString> gruppo;
  // The layer itself, not a copy.
  DesignLayerPtr livello;
  double opacita = 1;
  bool visibile = true;
};

using StatoDeiGruppi = std::vector<StatoGruppoLivello>;

// An opacity or blend edit not finished yet: the structure and group state before its
// first change.
using ModificaGruppoInCorso = std::pair<std::vector<DesignLayerPtr>, StatoDeiGruppi>;

}  // namespace orv::ui
