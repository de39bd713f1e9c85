#include "platform/src/share_sheet.h"

namespace orv {

namespace {

ShareSheet::Sharer& sharer() {
  static ShareSheet::Sharer current;
  return current;
}

ShareSheet::FileSharer& fileSharer() {
  static ShareSheet::FileSharer current;
  return current;
}

}  // namespace

bool ShareSheet::shareText(const QString& text, const QString& subject) {
  if (sharer()) return sharer()(text, subject);
  return false;
}

bool ShareSheet::shareFiles(const std::vector<SharedFile>& files, const QString& subject,
                            const QRectF& anchor) {
  if (fileSharer()) return fileSharer()(files, subject, anchor);
  return false;
}

void ShareSheet::setSharerForTest(Sharer replacement) {
  sharer() = std::move(replacement);
}

void ShareSheet::setFileSharerForTest(FileSharer replacement) {
  fileSharer() = std::move(replacement);
}

}  // namespace orv
