#pragma once

// Offers a text to the system's share sheet. The desktop has none, so the call answers
// false and callers keep their other copy (the clipboard); tests put their own sharer in
// its place.

#include <QString>
#include <functional>

namespace orv {

class ShareSheet {
 public:
  using Sharer = std::function<bool(const QString& text, const QString& subject)>;

  // False when no share sheet took the text.
  static bool shareText(const QString& text, const QString& subject);
  // None puts the system's (absent) sheet back.
  static void setSharerForTest(Sharer sharer);
};

}  // namespace orv
