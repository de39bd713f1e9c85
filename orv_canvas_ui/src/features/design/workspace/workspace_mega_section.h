#pragma once

// The sections of the workspace, in their fixed order.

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

}  // namespace orv::ui
