#pragma once

// The rendering of a photo adjustment stack. Marks the images it produced, so an image
// element can tell whether its pixels are still the stack's output.

#include <QImage>
#include <optional>

namespace orv {

class FotoPila {
 public:
  // The mark follows the pixels, not the object: an edit of a marked image (which detaches
  // it) is unmarked. Marks never keep an image alive and are never cleared.
  static void segnaRisultato(const QImage& image);
  static bool eRisultato(const std::optional<QImage>& image);
};

}  // namespace orv
