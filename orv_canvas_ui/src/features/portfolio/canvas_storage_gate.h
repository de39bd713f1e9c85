#pragma once

// The workspace's portfolio section behind the storage start-up: shown only once storage
// is ready, a progress ring until then, an error card (with a retry for offline failures)
// after a failed lookup, and a strip over its bottom while a half-done migration resumes.
// It asks about a library found in another namespace, moves it in when accepted and
// reports the outcome; and it lets the claim chain prove a device principal with the
// host's device token.

#include <qcoro/qcorotask.h>

#include <QPointer>
#include <QWidget>
#include <optional>
#include <utility>

#include "orv_canvas_ui/src/storage/canvas_storage_state.h"
#include "orv_canvas_ui/src/storage/cloud/canvas_recupero.h"
#include "platform/src/base/alive_token.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

struct CanvasHostConfig;

class CanvasStorageGate final : public QWidget {
  Q_OBJECT

 public:
  static constexpr const char* kObjectName = "canvas_storage_gate";

  // The gate takes the child in; it is shown only while storage is ready.
  CanvasStorageGate(ProviderContainer& container, QWidget* child, QWidget* parent = nullptr);
  ~CanvasStorageGate() override;

  QWidget* child() const { return child_; }
  bool chiedendo() const { return _chiedendo; }

  void _assicura(bool forza = false);
  void _installaGanci();
  QCoro::Task<> _chiedi(CanvasRecuperoProposta proposal);
  // The failure dialog's message key for a claim failure, and whether it offers a retry.
  static std::pair<QString, bool> _erroreDiClaim(const CanvasClaimException& error);
  static QCoro::Task<std::optional<CanvasClaimSorgente>> _sorgenteClaim(CanvasHostConfig config,
                                                                        CanvasRecuperoProposta proposal);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void _onCambio();
  void _onProposta();
  void rebuild();
  QWidget* erroreTenancy();

  ProviderContainer& container_;
  QPointer<QWidget> child_;
  QPointer<QWidget> shown_;
  QWidget* strip_ = nullptr;
  bool _chiedendo = false;
  std::optional<CanvasStorageStage> built_;
  ListenerSubscription cambio_, proposta_, ripresa_;
  AliveFlag alive_;
};

}  // namespace orv::ui
