#include "zr_design/src/features/settings/elimina_account_collegato_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/src/base/alive_token.h"
#include "platform/src/base/logger.h"
#include "zr_design/src/core/i18n/canvas_i18n.h"
#include "zr_design/src/features/auth/elementi_accesso.h"

namespace zr {

EliminaAccountCollegatoDialog::EliminaAccountCollegatoDialog(const CanvasI18n& testi, QString studioId,
                                                             QString etichettaAnnulla,
                                                             ChiediCodice chiediCodice, QWidget* parent)
    : DialogoAccesso(parent),
      testi_(testi),
      studioId_(std::move(studioId)),
      chiediCodice_(std::move(chiediCodice)),
      studio_(studioId_) {
  setObjectName(QStringLiteral("elimina-account-dialog"));
  setWindowTitle(testi_.t(QStringLiteral("settings.delete_account_title")));
  auto* page = new QVBoxLayout(this);
  auto* body = new QWidget(this);
  content_ = new QVBoxLayout(body);
  page->addWidget(body);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* cancel = buttons->addButton(etichettaAnnulla, QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("elimina-annulla"));
  QPushButton* confirm = buttons->addButton(testi_.t(QStringLiteral("settings.delete_account_confirm")),
                                            QDialogButtonBox::ActionRole);
  confirm->setObjectName(QStringLiteral("elimina-conferma"));
  confirm->setStyleSheet(QStringLiteral("background: #EF4444; color: white;"));
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(confirm, &QPushButton::clicked, this, [this] { _conferma(); });
  page->addWidget(buttons);
  build();
}

QLineEdit* EliminaAccountCollegatoDialog::campo(const QString& label, const char* key, QString& value) {
  auto* edit = new QLineEdit(value, this);
  edit->setObjectName(QString::fromLatin1(key));
  edit->setPlaceholderText(label);
  connect(edit, &QLineEdit::textChanged, this, [&value](const QString& text) { value = text; });
  content_->addWidget(edit);
  return edit;
}

void EliminaAccountCollegatoDialog::build() {
  svuotaPerRicostruire(content_);
  if (!codiceInviatoA_) {
    campo(testi_.t(QStringLiteral("settings.delete_account_password")), "elimina-password", password_)
        ->setEchoMode(QLineEdit::Password);
    auto* ask = new QPushButton(testi_.t(QStringLiteral("settings.delete_account_no_password")), this);
    ask->setObjectName(QStringLiteral("elimina-chiedi-codice"));
    ask->setFlat(true);
    ask->setEnabled(!inviando_);
    connect(ask, &QPushButton::clicked, this, [this] { _chiedi(); });
    content_->addWidget(ask, 0, Qt::AlignLeft);
    if (erroreCodice_) {
      auto* error = new QLabel(testi_.t(QStringLiteral("settings.delete_account_code_error")), this);
      error->setObjectName(QStringLiteral("elimina-errore-codice"));
      error->setStyleSheet(QStringLiteral("color: #EF4444; font-size: 12px;"));
      content_->addWidget(error);
    }
  } else {
    auto* sent = new QLabel(testi_.t(QStringLiteral("settings.delete_account_code_sent"),
                                     {{QStringLiteral("to"), *codiceInviatoA_}}),
                            this);
    sent->setObjectName(QStringLiteral("elimina-codice-inviato"));
    content_->addWidget(sent);
    campo(testi_.t(QStringLiteral("settings.delete_account_code")), "elimina-codice", codice_);
  }
  campo(testi_.t(QStringLiteral("settings.delete_account_studio_id")), "elimina-studio", studio_);
  campo(testi_.t(QStringLiteral("settings.delete_account_type_delete")), "elimina-delete", conferma_);
}

QCoro::Task<> EliminaAccountCollegatoDialog::_chiedi() {
  const QPointer<EliminaAccountCollegatoDialog> self = this;
  inviando_ = true;
  erroreCodice_ = false;
  build();
  std::optional<QString> sentTo;
  try {
    sentTo = co_await chiediCodice_();
  } catch (const std::exception& error) {
    orv::logLine(u"elimina_codice_non_mandato: ", QString::fromUtf8(error.what()));
  }
  if (!self || chiuso()) co_return;
  if (sentTo) {
    codiceInviatoA_ = *sentTo;
  } else {
    erroreCodice_ = true;
  }
  inviando_ = false;
  build();
}

void EliminaAccountCollegatoDialog::_conferma() {
  if (conferma_.trimmed() != QLatin1String("DELETE")) return;
  if (studio_.trimmed() != studioId_) return;
  ConfermaEliminaCollegato result;
  if (codiceInviatoA_) {
    result.codiceEmail = codice_.trimmed();
  } else {
    result.password = password_;
  }
  if (result.password.isEmpty() && result.codiceEmail.isEmpty()) return;
  risultato_ = result;
  accept();
}

QCoro::Task<std::optional<ConfermaEliminaCollegato>> mostraEliminaAccountCollegato(
    QWidget* context, const CanvasI18n& testi, QString studioId, QString etichettaAnnulla,
    EliminaAccountCollegatoDialog::ChiediCodice chiediCodice) {
  auto* dialog = new EliminaAccountCollegatoDialog(testi, std::move(studioId), std::move(etichettaAnnulla),
                                                   std::move(chiediCodice), context);
  std::optional<ConfermaEliminaCollegato> result;
  QObject::connect(dialog, &QDialog::accepted, dialog, [dialog, &result] { result = dialog->risultato(); });
  const bool accepted = co_await attendiDialogo(dialog);
  co_return accepted ? result : std::nullopt;
}

}  // namespace zr
