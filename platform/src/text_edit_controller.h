#pragma once

// The text of an editable field, held by the screen that owns the field: the field shows
// it and writes the user's edits back, and listeners hear every change.

#include <QString>
#include <utility>

#include "platform/src/change_notifier.h"

namespace orv {

class TextEditController : public ChangeNotifier {
 public:
  explicit TextEditController(QString text = {}) : text_(std::move(text)) {}

  const QString& text() const { return text_; }
  // Notifies only when the text changed.
  void setText(QString text) {
    if (text == text_) return;
    text_ = std::move(text);
    notifyListeners();
  }

 private:
  QString text_;
};

}  // namespace orv
