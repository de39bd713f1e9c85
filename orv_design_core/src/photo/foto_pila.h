#pragma once

// The rendering of a photo adjustment stack and its stored form. Marks the images it
// produced, so an image element can tell whether its pixels are still the stack's output.

#include <QImage>
#include <optional>
#include <vector>

#include "orv_design_core/src/photo/foto_regolazione.h"
#include "platform/src/json_fwd.h"

namespace orv {

class FotoPila {
 public:
  // The mark follows the pixels, not the object: an edit of a marked image (which detaches
  // it) is unmarked. Marks never keep an image alive and are never cleared.
  static void segnaRisultato(const QImage& image);
  static bool eRisultato(const std::optional<QImage>& image);

  // The steps in order, as a list of step objects.
  static Json toJson(const std::vector<FotoRegolazione>& stack);
  // Anything but a list is the empty stack; entries that are not steps are dropped.
  static std::vector<FotoRegolazione> fromJson(const Json& value);
};

}  // namespace orv
