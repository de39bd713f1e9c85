#pragma once

// The card of a guest account (one without an e-mail address): makes it a real account
// with a name, an e-mail and a password, or signs in to another account, or leaves it.

#include <qcoro/qcorotask.h>

#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "platform/src/base/alive_token.h"
#include "platform/src/provider_container.h"
#include "platform/src/text_edit_controller.h"

class QVBoxLayout;

namespace zr {

class S;

class AccountSenzaEmailCard final : public QWidget {
  Q_OBJECT

 public:
  AccountSenzaEmailCard(orv::ProviderContainer& container, std::function<void()> onDone,
                        QWidget* parent = nullptr);
  ~AccountSenzaEmailCard() override;

  // The text for a failed completion, from the back end's "error" code.
  static QString _messaggio(const S& s, const std::exception& failure);

  QCoro::Task<> _salva();
  QCoro::Task<> _esci();
  QCoro::Task<> _entra();

  bool busy() const { return _busy; }
  const std::optional<QString>& errore() const { return _errore; }

 private:
  void build();

  orv::ProviderContainer& container_;
  std::function<void()> onDone_;
  std::shared_ptr<orv::TextEditController> nome_ = std::make_shared<orv::TextEditController>();
  std::shared_ptr<orv::TextEditController> email_ = std::make_shared<orv::TextEditController>();
  std::shared_ptr<orv::TextEditController> password_ = std::make_shared<orv::TextEditController>();
  bool _consenso = false;
  bool _busy = false;
  std::optional<QString> _errore;
  QVBoxLayout* column_;
  orv::AliveFlag alive_;
};

}  // namespace zr
