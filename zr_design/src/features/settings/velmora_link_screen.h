#pragma once

// The settings panel that links the studio to the maker's studio account (studio id,
// e-mail and password) or unlinks it; both go through the sign-in controller, so the
// gates and the rest of the studio follow.

#include <qcoro/qcorotask.h>

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "platform/src/base/alive_token.h"
#include "platform/src/provider_container.h"

class QLineEdit;
class QVBoxLayout;

namespace zr {

class S;

class VelmoraLinkScreen final : public QWidget {
  Q_OBJECT

 public:
  VelmoraLinkScreen(orv::ProviderContainer& container, std::function<void()> onDone,
                    QWidget* parent = nullptr);
  ~VelmoraLinkScreen() override;

  // "401" first, then "timeout"; any other failure reads as its own text.
  static QString _friendlyError(const S& s, const QString& failure);

  QCoro::Task<> _submit();
  QCoro::Task<> _unlink();

  bool busy() const { return busy_; }
  const std::optional<QString>& error() const { return error_; }

 private:
  void build();

  orv::ProviderContainer& container_;
  std::function<void()> onDone_;
  bool busy_ = false;
  std::optional<QString> error_;
  QString studio_ = QStringLiteral("velmora");
  QString email_;
  QString password_;
  QVBoxLayout* card_;
  orv::ProviderSubscription authWatch_;
  orv::AliveFlag alive_;
};

}  // namespace zr
