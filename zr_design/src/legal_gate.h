#pragma once

// Stands between the storage gate and the editor host: the editor opens only once this
// device (and the account or device on the back end) accepted the current privacy policy
// and terms of service. Until then it shows a consent page; the acceptance is kept on the
// device at once and told to the back end after. A status the back end cannot give never
// blocks: the device's own answer decides.

#include <qcoro/qcorotask.h>

#include <QPointer>
#include <QWidget>
#include <functional>

#include "platform/src/base/alive_token.h"
#include "platform/src/provider_container.h"

class QPushButton;
class QVBoxLayout;

namespace zr {

class LegalGate final : public QWidget {
  Q_OBJECT

 public:
  // Builds the editor host under the given parent once accepted.
  using ChildFactory = std::function<QWidget*(QWidget* parent)>;

  LegalGate(orv::ProviderContainer& container, ChildFactory child, QWidget* parent = nullptr);
  ~LegalGate() override;

  // The editor host, none until accepted.
  QWidget* child() const { return child_; }
  bool checking() const { return checking_; }
  bool needsAcceptance() const { return needsAcceptance_; }
  bool submitting() const { return submitting_; }

  QCoro::Task<> _check();
  QCoro::Task<> _accept();

 private:
  void build();
  QWidget* consentPage();
  void setTicked(bool ticked);

  orv::ProviderContainer& container_;
  ChildFactory factory_;
  QVBoxLayout* layout_;
  QPointer<QWidget> shown_;
  QWidget* child_ = nullptr;
  QPointer<QPushButton> accept_;
  QPointer<QWidget> spinner_;
  bool checking_ = true;
  bool needsAcceptance_ = false;
  bool ticked_ = false;
  bool submitting_ = false;
  orv::AliveFlag alive_;
};

}  // namespace zr
