#pragma once

// The root view: the application's string table around every page, the guards every
// page is wrapped in, and the home, the auth gate. After its first frame it starts the
// update check, once for its lifetime.

#include <QWidget>
#include <functional>

#include "platform/src/base/alive_token.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/provider_container.h"

namespace zr {

class AuthGate;

class ZrDesignApp final : public QWidget {
  Q_OBJECT

 public:
  static constexpr std::int64_t kFirstRefreshMicros = 3'000'000;

  // Builds the workspace under the given parent, once storage is ready.
  using ContentFactory = std::function<QWidget*(QWidget* parent)>;

  ZrDesignApp(orv::ProviderContainer& container, ContentFactory content, QWidget* parent = nullptr);
  ~ZrDesignApp() override;

  AuthGate* authGate() const { return authGate_; }

  // Every route's guards, outermost first, around the route's content.
  static QWidget* avvolgiRotta(orv::ProviderContainer& container, QWidget* content);

 private:
  void build();
  void _checkForUpdates();

  orv::ProviderContainer& container_;
  AuthGate* authGate_ = nullptr;
  bool _controlloAvviato = false;
  orv::TimerHandle firstRefresh_;
  orv::ProviderSubscription localeWatch_;
  orv::AliveFlag alive_;
};

}  // namespace zr
