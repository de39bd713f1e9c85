#pragma once

// The language of the whole application: one preference, and the four string tables
// loaded for it before it is published.

#include <qcoro/qcorotask.h>

#include <QString>
#include <cstdint>
#include <memory>

#include "platform/src/base/alive_token.h"
#include "platform/src/base/state_notifier.h"
#include "platform/src/preferences.h"
#include "platform/src/provider_container.h"

namespace zr {

class LocaleNotifier final : public orv::StateNotifier<QString> {
 public:
  explicit LocaleNotifier(std::shared_ptr<orv::Preferences> preferences);

  // Loads the stored language (absent: "it") and then publishes it; not awaited by the
  // provider. A setLang started meanwhile wins.
  QCoro::Task<> _init();

  // Loads the four tables, stores the code and publishes it, exactly as passed. When
  // calls overlap, the one made last decides the tables, the preference and the state;
  // an overtaken call installs and stores nothing. A failed preference write throws
  // after the tables are in place.
  QCoro::Task<> setLang(QString code);

 private:
  // Reads all four tables, then installs them in one step unless overtaken.
  QCoro::Task<bool> _loadAll(QString code, std::uint64_t generation);

  std::shared_ptr<orv::Preferences> preferences_;
  std::uint64_t generation_ = 0;
  orv::AliveFlag alive_;
};

extern const orv::NotifierProvider<LocaleNotifier> localeProvider;

}  // namespace zr
