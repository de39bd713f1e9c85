#pragma once

// The change counter shared by the editor's panel states: their overlays rebuild whenever
// it changes.

#include "platform/src/base/change_notifier.h"

namespace orv::ui {

class ContatoreCambi {
 public:
  ValueNotifier<int>& cambi() { return cambi_; }
  int valore() const { return cambi_.value(); }
  // Announces a change; returns the counter's value before it.
  int cambia() {
    const int before = cambi_.value();
    cambi_.setValue(before + 1);
    return before;
  }
  void disposeContatore() { cambi_.dispose(); }

 private:
  ValueNotifier<int> cambi_{0};
};

}  // namespace orv::ui
