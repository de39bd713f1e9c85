#pragma once

// The hand stencil session of the editor: whether it is open on a photo and how the
// stencil is made from it.

#include <QString>
#include <optional>

#include "orv_design_core/src/photo/stencil_manuale_params.h"
#include "platform/src/base/change_notifier.h"

namespace orv::ui {

class StencilManoSession : public ChangeNotifier {
 public:
  StencilManualeParams params;
  bool aperta = false;
  // The preview shows the photo under the stencil.
  bool fotoSotto = true;
  // Lines and shadows become two layers.
  bool separa = false;
  // A create is running.
  bool busy = false;
  // The photo's image element.
  std::optional<QString> immagineId;
  StencilModo modo = StencilModo::base;
};

}  // namespace orv::ui
