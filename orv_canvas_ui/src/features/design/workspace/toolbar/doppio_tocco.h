#pragma once

// Tells a double tap on a toolbar button from a single tap without delaying the single
// tap: the single action runs at once and opens a 300 ms window; a second tap on the same
// button inside it runs the double action as well.

#include <QString>
#include <functional>
#include <optional>

#include "orv_canvas_ui/src/widgets/popups/velo_popup.h"
#include "platform/src/base/timer_service.h"

namespace orv::ui {

inline constexpr std::int64_t kDoppioToccoMicros = 300'000;

class DoppioTocco {
 public:
  explicit DoppioTocco(TimerService& timers) : timers_(timers) {}
  ~DoppioTocco() { dispose(); }
  DoppioTocco(const DoppioTocco&) = delete;
  DoppioTocco& operator=(const DoppioTocco&) = delete;

  // `id` names the button, `active` whether its tool or mode is on. A tap on an active
  // button whose pointer only closed a popup through its veil does nothing more.
  void tocca(const QString& id, bool active, const std::function<void()>& onDouble,
             const std::function<void()>& onSingle,
             bool closedPopupThroughVeil = VeloPopup::puntatoreChiusura().has_value());
  void dispose() { _timer.cancel(); }

  bool windowOpen() const { return _timer.isActive(); }

 private:
  TimerService& timers_;
  TimerHandle _timer;
  std::optional<QString> _pendingId;
};

}  // namespace orv::ui
