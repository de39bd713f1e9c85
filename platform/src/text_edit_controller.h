#pragma once

// The text of an editable field, held by the screen that owns the field: the field shows
// it and writes the user's edits back, and listeners hear every change.

#include <QString>
#include <utility>

#include "platform/src/base/change_notifier.h"

namespace orv {

class TextEditController : public ValueNotifier<QString> {
 public:
  using ValueNotifier<QString>::ValueNotifier;

  const QString& text() const { return value(); }
  // Notifies only when the text changed.
  void setText(QString text) { setValue(std::move(text)); }
};

}  // namespace orv
