#include "platform/src/share_sheet.h"

namespace orv {

namespace {

ShareSheet::Sharer& sharer() {
  static ShareSheet::Sharer current;
  return current;
}

}  // namespace

bool ShareSheet::shareText(const QString& text, const QString& subject) {
  if (sharer()) return sharer()(text, subject);
  return false;
}

void ShareSheet::setSharerForTest(Sharer replacement) {
  sharer() = std::move(replacement);
}

}  // namespace orv
