#pragma once

// Wraps a toolbar button so a long press explains it: a light cloud 10 px to the right of
// the button, centred on it, for 6 s or until the next press on the button. The cloud
// takes no pointer input; a long press does not count as a tap.

#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/src/base/timer_service.h"
#include "platform/src/haptics.h"

namespace orv::ui {

inline constexpr std::int64_t kLongPressMicros = 500'000;
inline constexpr std::int64_t kSpiegazioneMicros = 6'000'000;

// The cloud's top-left for a cloud of that size beside a button of that rectangle.
QPoint spiegazionePosition(const QRect& buttonInOverlay, const QSize& cloud);

class SpiegazioneAlToccoLungo : public QWidget {
  Q_OBJECT
 public:
  SpiegazioneAlToccoLungo(QWidget* child, QString titleKey, QString bodyKey, TimerService& timers,
                          Haptics& haptics, QWidget* parent = nullptr);
  ~SpiegazioneAlToccoLungo() override;

  QWidget* child() const { return child_; }
  // The cloud while it shows, keyed "spiegazione_al_tocco_lungo".
  QWidget* cloud() const { return entry_.data(); }

  void _mostra();
  void _togli();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void place();

  QWidget* child_;
  QString titleKey_;
  QString bodyKey_;
  TimerService& timers_;
  Haptics& haptics_;
  QPointer<QWidget> entry_;
  TimerHandle hideTimer_;
  TimerHandle pressTimer_;
  bool swallowRelease_ = false;
};

}  // namespace orv::ui
