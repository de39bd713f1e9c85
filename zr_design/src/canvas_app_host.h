#pragma once

// The editor's host inside the application: installs the error hooks and the unclean-exit
// sentinel, keeps the editor's string tables in the contract's language, and shows the
// workspace.

#include <qcoro/qcorotask.h>

#include <QPointer>
#include <QWidget>
#include <functional>

#include "platform/src/base/alive_token.h"
#include "platform/src/provider_container.h"

namespace zr {

class CanvasAppHost final : public QWidget {
  Q_OBJECT

 public:
  // Builds the workspace under the given parent.
  using ContentFactory = std::function<QWidget*(QWidget* parent)>;

  // Built only once the storage gate published a tenancy, so the contract can be read.
  CanvasAppHost(orv::ProviderContainer& container, ContentFactory content, QWidget* parent = nullptr);
  ~CanvasAppHost() override;

  QWidget* content() const { return content_; }
  // Whether a language load is running.
  bool loadingLanguage() const { return loadingLanguage_; }

 private:
  // At most one load at a time: a call during a load makes that load check again.
  void _assicuraLingua();
  void _initSessionSentinel();
  QCoro::Task<> _caricaLingua();

  orv::ProviderContainer& _container;
  // Its window may take it down first, while the window is still whole.
  QPointer<QWidget> content_;
  orv::ProviderSubscription configWatch_;
  orv::ProviderSubscription localeWatch_;
  bool loadingLanguage_ = false;
  orv::AliveFlag alive_;
};

}  // namespace zr
