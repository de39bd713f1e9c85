#pragma once

// The stencil workshop and the queue of finished stencils as the project keeps them. The
// editor holds the workshop (`_stencilWorkshop`): the placements with their images (and,
// where it fits the project text, their PNG), the print size, format and AI stencil settings.

#include <qcoro/qcorotask.h>

#include <QString>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/stencil/stencil_print_format.h"
#include "orv_canvas_ui/src/features/design/stencil/stencil_ready_item_record.h"
#include "orv_canvas_ui/src/features/design/stencil/stencil_workshop_record.h"

namespace orv::ui {

// An image a save had to leave out for its size: a key that tells one image from another,
// and the name the user knows it by.
struct ImageLeftOut {
  QString key;
  QString name;
};

class DesignScreenStencilLayers {
 public:
  explicit DesignScreenStencilLayers(DesignScreenState& state) : s_(state) {}

  // None without placements. A placement whose PNG is over the inline limit is saved
  // without its pixels, to come back from its image address; one without an address is
  // lost and is added to `leftOut`.
  std::optional<StencilWorkshopRecord> _encodeStencilWorkshopRecord(
      std::vector<ImageLeftOut>* leftOut = nullptr) const;
  std::vector<StencilReadyItemRecord> _encodeStencilReadyItems() const;

  // Placements keep their saved pixels, else are fetched again from their image address;
  // one with neither is dropped. Names outside the known ones read as their defaults.
  // Until the fetches end the workshop stays as loaded, so a save meanwhile loses nothing.
  QCoro::Task<void> _restoreStencilWorkshop(std::optional<StencilWorkshopRecord> record);
  // A4 for a name that is none of the six formats.
  static StencilPrintFormat _stencilFormatFromName(const QString& name);
  // A stencil saved without a time is ready now.
  void _restoreStencilReadyItems(const std::vector<StencilReadyItemRecord>& records);
  // Back to A4 when the chosen format is not offered for the stencil's size.
  void _ensureStencilPrintFormatValid();

 private:
  DesignScreenState& s_;
};

// The time in milliseconds, now when none was saved.
qint64 readyAtMsOr(const std::optional<qint64>& readyAtMs, std::int64_t nowUs);

}  // namespace orv::ui
