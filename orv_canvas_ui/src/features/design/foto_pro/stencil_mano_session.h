#pragma once

// The hand stencil session of the editor: whether it is open on a photo and how the
// stencil is made from it.

#include <QString>
#include <optional>

#include "platform/src/change_notifier.h"

namespace orv::ui {

class StencilManoSession : public ChangeNotifier {
 public:
  bool aperta = false;
  // The preview shows the photo under the stencil.
  bool fotoSotto = true;
  // Lines and shadows become two layers.
  bool separa = false;
  // A create is running.
  bool busy = false;
  // The photo's image element.
  std::optional<QString> immagineId;
};

}  // namespace orv::ui
