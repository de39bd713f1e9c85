#pragma once

// The editor's clipboard of a rectangle selection: copies of what the selection held, owned
// by the clipboard alone; nothing in the document refers to them.

#include <vector>

#include "orv_design_core/src/model/design_layer.h"

namespace orv::ui {

struct AppuntiRettangolo {
  // In layer order, at the positions they had when copied.
  std::vector<DrawStrokePtr> tratti;
  std::vector<MachineStrokePtr> aghi;
  // New ids, same positions.
  std::vector<ImageElementPtr> immagini;
  // Same ids.
  std::vector<TextElementPtr> testi;

  bool vuoti() const { return tratti.empty() && aghi.empty() && immagini.empty() && testi.empty(); }
};

}  // namespace orv::ui
