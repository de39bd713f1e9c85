#pragma once

// Texts taken into a rectangle selection become images in their place, each an upright
// picture of the text as the document paints it (its turn baked into the pixels), all
// in one undo step; a selection changed or an editor closed while they render changes
// nothing.

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/model/image_element.h"
#include "orv_design_core/src/text/text_element.h"
#include "platform/src/async.h"

namespace orv::ui {

// The pixels per document unit of a text's image: three, fewer for a box whose longer side
// would pass 4096 pixels.
double scalaTestoInImmagine(const QRectF& box);

class DesignScreenTestoInImmagine {
 public:
  explicit DesignScreenTestoInImmagine(DesignScreenState& state) : s_(state) {}

  // The editor's rectangle selection holds at least one text.
  bool _selezioneHaTesti() const;
  // How many texts became images; 0 when nothing changed.
  QCoro::Task<int> _testoInImmagine();
  // The text's bounds on the canvas grown by 2 units, as an image element of that box.
  static QCoro::Task<std::optional<ImageElementPtr>> _immagineDelTesto(TextElement text, QSizeF paintSize);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
