#pragma once

// The remembered accounts above the login form: one row per account signs in with the
// biometric prompt and a challenge signed by the account's device key; a row's menu
// forgets the account on this device after a confirmation.

#include <qcoro/qcorotask.h>

#include <QFrame>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "orv_impronta/src/servizio_impronta_accesso.h"
#include "platform/src/base/alive_token.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/provider_container.h"
#include "zr_design/src/core/impronta/servizio_impronta_accesso_design.h"

class QVBoxLayout;

namespace zr {

// A card per account ("entra_account_" + key id) with its menu ("menu_account_" + key id).
class RigaAccountRicordato final : public QFrame {
  Q_OBJECT

 public:
  RigaAccountRicordato(const orv::impronta::ChiaveImpronta& record, const TestiAccountRicordati& testi,
                       bool inCorso, bool occupato, std::function<void()> onEntra,
                       std::function<void()> onTogli, QWidget* parent = nullptr);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool occupato_;
  std::function<void()> onEntra_;
};

class ElencoAccountRicordati final : public QWidget {
  Q_OBJECT

 public:
  using Azione = std::function<void(const orv::impronta::ChiaveImpronta&)>;

  ElencoAccountRicordati(std::vector<orv::impronta::ChiaveImpronta> account, TestiAccountRicordati testi,
                         Azione onEntra, Azione onTogli, std::optional<QString> inCorso,
                         QWidget* parent = nullptr);

  // Asks before forgetting; true when the user chose to.
  QCoro::Task<bool> _chiediTogli(orv::impronta::ChiaveImpronta record);

 private:
  TestiAccountRicordati testi_;
  Azione onTogli_;
  orv::AliveFlag alive_;
};

class AccountRicordatiDesign final : public QWidget {
  Q_OBJECT

 public:
  using Accedi = orv::impronta::ServizioImprontaAccesso::Accedi;

  AccountRicordatiDesign(orv::ProviderContainer& container, Accedi accedi,
                         std::function<void(const QString&)> mostraErrore, QWidget* parent = nullptr);

  QCoro::Task<> _entra(orv::impronta::ChiaveImpronta record);
  const std::optional<QString>& inCorso() const { return inCorso_; }

 private:
  void costruisci();

  orv::ProviderContainer& container_;
  Accedi accedi_;
  std::function<void(const QString&)> mostraErrore_;
  std::optional<QString> inCorso_;
  QVBoxLayout* layout_;
  QWidget* elenco_ = nullptr;
  orv::ListenerSubscription servizioWatch_;
  orv::ListenerSubscription controllerWatch_;
  orv::AliveFlag alive_;
};

}  // namespace zr
