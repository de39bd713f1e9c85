#pragma once

// Offers a text or files to the system's share sheet. The desktop has none, so the calls
// answer false ("not shown") and callers keep their other road (the clipboard, opening the
// file); tests put their own sharer in its place.

#include <QRectF>
#include <QString>
#include <functional>
#include <vector>

namespace orv {

// A written file as the share sheet is told of it.
struct SharedFile {
  QString path;
  QString mimeType;
};

class ShareSheet {
 public:
  using Sharer = std::function<bool(const QString& text, const QString& subject)>;
  using FileSharer =
      std::function<bool(const std::vector<SharedFile>& files, const QString& subject, const QRectF& anchor)>;

  // False when no share sheet took the text.
  static bool shareText(const QString& text, const QString& subject);
  // False when no share sheet was shown for the files; `anchor` is in global coordinates.
  static bool shareFiles(const std::vector<SharedFile>& files, const QString& subject, const QRectF& anchor);
  // None puts the system's (absent) sheet back.
  static void setSharerForTest(Sharer sharer);
  static void setFileSharerForTest(FileSharer sharer);
};

}  // namespace orv
