#include "orv_canvas_ui/src/features/design/pennelli_importati_salvati.h"

namespace orv::ui {

bool ePennelloImportato(const QString& brushId) {
  return brushId.startsWith(QLatin1String("brush.import.")) || brushId.startsWith(QLatin1String("imported."));
}

}  // namespace orv::ui
