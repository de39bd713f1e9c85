#pragma once

// The steps of the undo history as the history panel lists them, and the rule that turns
// the memory budget into an undo limit.

#include <QString>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "orv_canvas_ui/src/features/design/commands/canvas_command_kind.h"
#include "orv_canvas_ui/src/features/design/history/canvas_history_manager.h"

namespace orv::ui {

// How many undo steps to keep for a memory budget and the current footprint, in bytes:
// more steps on a larger budget, back to 48 once 85 % of it is in use.
int passiDaTenere(std::int64_t budgetBytes, std::int64_t footprintBytes);

// "TipoPasso." and the value's name.
QString tipoPassoText(TipoPasso tipo);

// One row of the history panel; an immutable value.
struct PassoCronologia {
  // String-table key of the label.
  QString chiave;
  TipoPasso tipo = TipoPasso::modifica;
  // The step was undone and waits on the redo stack.
  bool annullato = false;
  std::optional<QString> layerId{};

  friend bool operator==(const PassoCronologia&, const PassoCronologia&) = default;
};

// The label key and kind of one entry, by its command kind.
std::pair<QString, TipoPasso> descriviPasso(const CanvasHistEntry& entry);

// One timeline in the order the steps were made: the done steps oldest first, then the
// undone ones in the order redo would bring them back. Takes the stacks as
// undoEntriesForAudit and redoEntries give them.
std::vector<PassoCronologia> passiDellaCronologia(const std::vector<CanvasHistEntry>& undo,
                                                  const std::vector<CanvasHistEntry>& redo);

}  // namespace orv::ui
