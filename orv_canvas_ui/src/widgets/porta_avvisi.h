#pragma once

// The notice pill: one short message near the bottom of the window that fades in, stays a
// few seconds and fades out. There is at most one in the whole application: a new notice
// removes the one on screen at once. PortaAvvisi is the overlay that shows it, over the
// application's content.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <optional>

#include "platform/src/base/timer_service.h"

class QGraphicsOpacityEffect;
class QLabel;

namespace orv::ui {

struct AvvisoOpzioni {
  bool errore = false;
  // 6 s with an action, 2.6 s without, when none.
  std::optional<int> durataMs;
  // The tappable word; shown only together with suAzione.
  std::optional<QString> azione;
  std::function<void()> suAzione;
  std::optional<QString> chiave;  // the pill's objectName

  static AvvisoOpzioni diErrore(bool errore = true) {
    AvvisoOpzioni options;
    options.errore = errore;
    return options;
  }
};

// One notice on screen, named after its key ("avviso" without one). It rises 6 px into
// place while it fades in over 160 ms, fades out 160 ms before its duration ends and then
// calls its end handler. Without an action every pointer event passes through it.
class PillolaAvviso final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kDissolvenzaMs = 160;
  static constexpr int kLarghezzaMassima = 360;

  struct Parametri {
    QString messaggio;
    bool errore = false;
    int durataMs = 0;
    std::optional<QString> azione;  // with suAzione only
    std::function<void()> suAzione;
    std::function<void()> suFine;
    std::optional<QString> chiave;
  };

  PillolaAvviso(Parametri parametri, TimerService& timers, QWidget* overlay);

  const QString& messaggio() const { return parametri_.messaggio; }
  bool errore() const { return parametri_.errore; }
  int durataMs() const { return parametri_.durataMs; }
  bool haAzione() const { return static_cast<bool>(parametri_.suAzione); }
  // The fade, 0 (gone) to 1 (in place).
  double _dissolvi() const { return dissolvi_; }

  // Centred at the bottom of the overlay, 16 px from its sides and 20 px above its bottom.
  void place();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void run(int direction);
  void tick();

  Parametri parametri_;
  TimerService& timers_;
  QWidget* row_;
  QLabel* text_;
  QGraphicsOpacityEffect* opacity_;
  double dissolvi_ = 0;
  int direction_ = 0;
  // Where the running fade started.
  double fromValue_ = 0;
  std::int64_t fromMicros_ = 0;
  TimerHandle fade_;
  TimerHandle dismissal_;
};

class PortaAvvisi final : public QWidget {
  Q_OBJECT

 public:
  explicit PortaAvvisi(QWidget* parent = nullptr);

  // The child fills the host; a later one replaces it.
  void setChild(QWidget* child);
  QWidget* child() const { return child_; }
  // The timers of the notices shown here; the process's Qt timers when none.
  void setTimers(TimerService* timers) { timers_ = timers; }

  // Removes the notice on screen at once, wherever it is, then shows this one here.
  void mostra(const QString& text, AvvisoOpzioni options);
  // Removes the notice on screen, wherever it is, without a fade.
  static void nascondi();

  // The notice shown here now, or none.
  PillolaAvviso* pill() const;
  QString testo() const;
  bool errore() const;
  int durataMs() const;

  // The host at or above the widget, or none.
  static PortaAvvisi* nearest(const QWidget* context);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QPointer<QWidget> child_;
  TimerService* timers_ = nullptr;
};

// Shows the notice in the nearest host; does nothing without one.
void mostraAvviso(const QWidget* context, const QString& text, AvvisoOpzioni options = {});
// A failed back-end call: the label, ": " and the user text of the error, with the red dot,
// for 4 s; a cancelled request shows nothing.
void mostraAvvisoErroreCanvas(const QWidget* context, const std::exception& error, const QString& label);

}  // namespace orv::ui
