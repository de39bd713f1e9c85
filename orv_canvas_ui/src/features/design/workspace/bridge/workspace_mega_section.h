#pragma once

// The sections of the workspace, in their fixed order.

#include <QString>
#include <vector>

namespace orv::ui {

enum class WorkspaceMegaSection {
  editor,
  stencil,
  genera,
  testo,
  simulazione,
  scuola,
  portfolio,
  manichino,
  fotoInstagram,
  stima,
  clientPhotos,
};

// The navigation list without the given section, in its fixed order.
std::vector<WorkspaceMegaSection> sidebarNavSectionsExcluding(WorkspaceMegaSection excluded);
// The sections shown over the whole window, over the editor: portfolio, learning,
// mannequin and photos.
bool sezioneCopreLEditor(WorkspaceMegaSection section);
// The string-table key of a section's label.
QString workspaceSectionLabelKey(WorkspaceMegaSection section);
// The glyph of a section's icon, from the fonts the studio ships.
QString workspaceSectionIcon(WorkspaceMegaSection section);

}  // namespace orv::ui
