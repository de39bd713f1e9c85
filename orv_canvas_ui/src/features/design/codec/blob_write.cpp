#include "orv_canvas_ui/src/features/design/codec/blob_write.h"

namespace orv::ui {

QString blobSafeName(const QString& id) {
  QString out = id;
  for (QChar& c : out) {
    const char16_t u = c.unicode();
    const bool keep = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                      u == '_' || u == '.' || u == '-';
    if (!keep) c = '_';
  }
  // A name made only of dots would step out of the blob folder.
  if (!out.isEmpty() && out.count('.') == out.size()) out.fill('_');
  return out;
}

}  // namespace orv::ui
