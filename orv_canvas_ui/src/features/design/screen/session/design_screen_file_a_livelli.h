#pragma once

// The layered file of one sheet: every layer drawn alone at a long side of 3508 px and
// written with its name, opacity, visibility and blend mode, so the drawing can be finished
// in another image editor; and a layered file opened back as new draft layers.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QSizeF>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_mega_section.h"

namespace orv::ui {

class DesignScreenFileALivelli {
 public:
  explicit DesignScreenFileALivelli(DesignScreenState& state) : s_(state) {}

  static constexpr int kLatoLungo = 3508;

  // The file shared as "psd" under the section's name ("design" without one) from the share
  // origin the workspace recorded; "design.export_error" when no file comes.
  QCoro::Task<void> _condividiALivelli(bool includeClientPhoto, std::optional<WorkspaceMegaSection> section);
  // The file of the section's export target (the active floating sheet first without one):
  // its layers bottom first, reference layers only with `includeClientPhoto`; a layer that
  // cannot be drawn is left out. Nothing for a sheet outside the list, a sheet below 2 px,
  // or when no layer was drawn.
  QCoro::Task<std::optional<QByteArray>> _fileALivelli(bool includeClientPhoto,
                                                       std::optional<WorkspaceMegaSection> section);
  // The layer alone, visible, opaque and normal (its own opacity, visibility and blend go in
  // the file's record instead), drawn on the sheet of paint size `paint` at `scale` into a
  // w x h picture; straight RGBA bytes, or nothing when it cannot be drawn.
  QCoro::Task<std::optional<QByteArray>> _pixelDelLivelloPerFile(int sheetIndex, DesignLayerPtr layer,
                                                                 QSizeF paint, int w, int h, double scale);
  // The file's layers added in its order as draft layers with its names, opacities, blend
  // modes and visibility; the user picks the file when no bytes are given. A file that cannot
  // be read, or holds no layer, shows "design.file_livelli_non_letto".
  QCoro::Task<void> _apriFileALivelli(std::optional<QByteArray> bytes);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
