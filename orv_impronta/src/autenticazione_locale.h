#pragma once

// The platform's local authentication (fingerprint, face or device PIN) as the biometric
// lock sees it, and the two answers this build has of it: none, and an in-process
// stand-in that tests (or a developer's setting) drive.

#include <qcoro/qcorotask.h>

#include <QFuture>
#include <QPromise>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace orv::impronta {

class AutenticazioneLocale {
 public:
  virtual ~AutenticazioneLocale() = default;
  // Whether the device can check its user; may throw.
  virtual QCoro::Task<bool> dispositivoSupportato() = 0;
  // Shows the system prompt with the reason and answers whether the user passed it;
  // throws on a platform error.
  virtual QCoro::Task<bool> autentica(QString motivo) = 0;
};

// A platform without local authentication (this build's desktops): unsupported.
class AutenticazioneAssente final : public AutenticazioneLocale {
 public:
  QCoro::Task<bool> dispositivoSupportato() override { co_return false; }
  QCoro::Task<bool> autentica(QString motivo) override;
};

// A prompt in process: answers at once with the set answer, or, while held, waits until
// rispondi(). Records each prompt's reason.
class AutenticazioneDiProva final : public AutenticazioneLocale {
 public:
  explicit AutenticazioneDiProva(bool supportata = true, bool risposta = true)
      : supportata_(supportata), risposta_(risposta) {}

  QCoro::Task<bool> dispositivoSupportato() override;
  QCoro::Task<bool> autentica(QString motivo) override;

  void setSupportata(bool value) { supportata_ = value; }
  void setRisposta(bool value) { risposta_ = value; }
  // While set, the support probe never answers (a platform that hangs).
  void setSondaBloccata(bool value) { sondaBloccata_ = value; }
  // While set, a prompt stays open until rispondi().
  void setTrattieni(bool value) { trattieni_ = value; }
  // The next prompt fails as a platform error would.
  void setErrore(std::optional<QString> text) { errore_ = std::move(text); }
  bool promptAperto() const { return aperto_ != nullptr; }
  void rispondi(bool passato);

  const QStringList& motivi() const { return motivi_; }

 private:
  bool supportata_;
  bool risposta_;
  bool sondaBloccata_ = false;
  bool trattieni_ = false;
  std::optional<QString> errore_;
  std::shared_ptr<QPromise<bool>> aperto_;
  std::shared_ptr<QPromise<bool>> sonda_;
  QStringList motivi_;
};

}  // namespace orv::impronta
