#pragma once

// Collects what the back end needs to delete the linked studio account: the password, or
// a code sent by e-mail, with the studio id and the word "DELETE" typed to confirm.

#include <qcoro/qcorotask.h>

#include <QString>
#include <functional>
#include <optional>

#include "zr_design/src/features/auth/dialogo_accesso.h"

class QLineEdit;
class QVBoxLayout;

namespace zr {

class CanvasI18n;

struct ConfermaEliminaCollegato {
  QString password;     // as typed, or empty
  QString codiceEmail;  // trimmed, or empty
};

class EliminaAccountCollegatoDialog final : public DialogoAccesso {
  Q_OBJECT

 public:
  // Asks the back end to e-mail a code; answers the address it went to.
  using ChiediCodice = std::function<QCoro::Task<QString>()>;

  EliminaAccountCollegatoDialog(const CanvasI18n& testi, QString studioId, QString etichettaAnnulla,
                                ChiediCodice chiediCodice, QWidget* parent);

  QCoro::Task<> _chiedi();
  void _conferma();

  const std::optional<ConfermaEliminaCollegato>& risultato() const { return risultato_; }

 private:
  void build();
  QLineEdit* campo(const QString& label, const char* key, QString& value);

  const CanvasI18n& testi_;
  QString studioId_;
  ChiediCodice chiediCodice_;
  QString password_, codice_, studio_, conferma_;
  bool inviando_ = false;
  std::optional<QString> codiceInviatoA_;
  bool erroreCodice_ = false;
  std::optional<ConfermaEliminaCollegato> risultato_;
  QVBoxLayout* content_;
};

// Shows the dialog; answers the result, or none when cancelled or dismissed.
QCoro::Task<std::optional<ConfermaEliminaCollegato>> mostraEliminaAccountCollegato(
    QWidget* context, const CanvasI18n& testi, QString studioId, QString etichettaAnnulla,
    EliminaAccountCollegatoDialog::ChiediCodice chiediCodice);

}  // namespace zr
