#pragma once

// A sheet size the user asked for: what the sheet card hands on and the editor keeps until
// the sheet is laid out for it.

namespace orv::ui {

struct SheetSizeRequest {
  double altezzaMm = 0;
  int dpi = 0;
  double larghezzaMm = 0;
  friend bool operator==(const SheetSizeRequest&, const SheetSizeRequest&) = default;
};

}  // namespace orv::ui
