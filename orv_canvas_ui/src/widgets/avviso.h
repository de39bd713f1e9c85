#pragma once

// The notice pill: a short text over the window for a while, in the error style when
// asked, with an optional action. A new pill replaces the one showing.

#include <QLabel>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>
#include <optional>

namespace orv::ui {

struct AvvisoOpzioni {
  bool errore = false;
  // Seconds; the pill's own default when none.
  std::optional<int> durata;
  QString azione;
  std::function<void()> suAzione;
  QString chiave;
};

class AvvisoPill final : public QLabel {
  Q_OBJECT
 public:
  static constexpr const char* kObjectName = "avviso-pill";
  static constexpr int kDurataPredefinitaMs = 3000;

  AvvisoPill(QWidget* window, const QString& testo, AvvisoOpzioni opzioni);

  // The pill showing now, or none.
  static AvvisoPill* corrente();

  bool errore() const { return opzioni_.errore; }
  int durataMs() const;
  const QString& chiave() const { return opzioni_.chiave; }
  // Runs the action, then the pill goes.
  void premiAzione();

 private:
  AvvisoOpzioni opzioni_;
};

// Over the window of `over`; nothing without a widget.
void mostraAvviso(QWidget* over, const QString& testo, AvvisoOpzioni opzioni = {});
// A failed back-end call: the label, ": " and the user text of the error, for 4 s; a
// cancelled request shows nothing.
void mostraAvvisoErroreCanvas(QWidget* over, const std::exception& error, const QString& label);

}  // namespace orv::ui
