#pragma once

// Resolves who owns the local library for one sign-in key (an account or the device) and
// shows the application only once storage is ready; a failure shows its reason with the
// way out it allows.

#include <qcoro/qcorotask.h>

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "orv_canvas_ui/src/storage/canvas_storage_state.h"
#include "platform/src/base/alive_token.h"
#include "platform/src/provider_container.h"

class QVBoxLayout;

namespace zr {

class StorageGate final : public QWidget {
  Q_OBJECT

 public:
  // Builds what is shown once storage is ready, as a child of the given parent.
  using AppHostFactory = std::function<QWidget*(QWidget* parent)>;

  StorageGate(orv::ProviderContainer& container, QString key, AppHostFactory appHost,
              QWidget* parent = nullptr);
  ~StorageGate() override;

  const QString& key() const { return key_; }
  const orv::ui::CanvasStorageState& stato() const { return _stato; }

  QCoro::Task<> _risolvi(bool forza = false);
  // Retry of an error screen: a credential first when none is held, then a forced resolve.
  QCoro::Task<> riprova();
  QCoro::Task<> esci();
  // How a library moved into another profile is reached: the sign-in screen.
  void setApriAccesso(std::function<void()> apriAccesso) { apriAccesso_ = std::move(apriAccesso); }

 private:
  void build();
  QWidget* errorScreen();

  orv::ProviderContainer& container_;
  QString key_;
  AppHostFactory appHost_;
  std::function<void()> apriAccesso_;
  orv::ui::CanvasStorageState _stato{
      .stage = orv::ui::CanvasStorageStage::inCorso, .tenancy = {}, .failure = {}, .detail = {}};
  QVBoxLayout* layout_;
  QPointer<QWidget> shown_;
  orv::AliveFlag alive_;
};

// A screen with a centred progress spinner.
QWidget* schermataAttesa(QWidget* parent);

}  // namespace zr
