#pragma once

// A one-time bubble beside a tool button telling that a second tap opens the tool's
// settings: shown at most once per installation (a flag in the plain preference store),
// for 8 s or until dismissed; never while the pointer rests on it.

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/src/base/timer_service.h"
#include "platform/src/base/widget_key.h"
#include "platform/src/preferences.h"

namespace orv::ui {

inline constexpr std::int64_t kBrushSecondTapHintMicros = 8'000'000;
// How often a bubble kept by the pointer resting on it looks again.
inline constexpr std::int64_t kBrushSecondTapHintRecheckMicros = 500'000;

struct BrushSecondTapHintKeys {
  const char* prefKey;
  const char* titleKey;
  const char* bodyKey;
};

inline constexpr BrushSecondTapHintKeys kBrushHintKeys{"zr_design_brush_second_tap_hint_seen",
                                                       "design.brush_hint_second_tap_title",
                                                       "design.brush_hint_second_tap_body"};
inline constexpr BrushSecondTapHintKeys kEraserHintKeys{"zr_design_eraser_second_tap_hint_seen",
                                                        "design.eraser_hint_second_tap_title",
                                                        "design.eraser_hint_second_tap_body"};
inline constexpr BrushSecondTapHintKeys kSelectHintKeys{"zr_design_select_second_tap_hint_seen",
                                                        "design.select_hint_second_tap_title",
                                                        "design.select_hint_second_tap_body"};

// Where the bubble's top-left goes: 8 px right of the anchor's right edge, at its top.
QPoint brushHintPosition(const QPoint& anchorTopLeft, int anchorWidth);

class BrushSecondTapHint {
 public:
  BrushSecondTapHint(BrushSecondTapHintKeys keys, Preferences& prefs, TimerService& timers)
      : keys_(keys), prefs_(prefs), timers_(timers) {}
  ~BrushSecondTapHint() { hide(); }
  BrushSecondTapHint(const BrushSecondTapHint&) = delete;
  BrushSecondTapHint& operator=(const BrushSecondTapHint&) = delete;

  // Shows the bubble in the context's window beside the anchor, unless it was shown once,
  // is shown now, or the anchor is not laid out. A flag that cannot be read or written
  // shows nothing.
  void maybeShow(QWidget* context, const WidgetKey* anchor);
  void hide();

  QWidget* bubble() const { return _entry.data(); }
  const BrushSecondTapHintKeys& keys() const { return keys_; }

 private:
  void expire();

  BrushSecondTapHintKeys keys_;
  Preferences& prefs_;
  TimerService& timers_;
  QPointer<QWidget> _entry;
  TimerHandle _timer;
  bool _busy = false;
};

}  // namespace orv::ui
