#pragma once

// What the studio prepares before its first frame, in order: preferences, the language
// and its four string tables, the version headers, the provider container, then in one
// guarded block the back-end client and the sign-in state; then the engine request.

#include <qcoro/qcorotask.h>

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/src/preferences.h"
#include "platform/src/provider_container.h"
#include "zr_design/src/core/api/api_di_sviluppo.h"

namespace zr {

struct OpzioniAvvio {
  // None: the INI file of the application data folder.
  std::shared_ptr<orv::Preferences> preferenze;
  // A developer's back end in place of the build setting.
  std::optional<ApiDiSviluppo> api;
  // When set, asked for the developer's back end (in place of api) only once the string
  // tables are in place: a start reads the back end's certificate on a worker meanwhile.
  std::function<std::optional<ApiDiSviluppo>()> apiInArrivo;
  // Further replacements of the container (tests: the secure store).
  std::vector<orv::ProviderOverride> sostituzioni;
  // Told the name of each step as it starts.
  std::function<void(const QString&)> tappa;
};

// Never fails for the back end: a failure of the guarded block is logged and skips the
// rest of that block only.
QCoro::Task<std::unique_ptr<orv::ProviderContainer>> avviaDesign(OpzioniAvvio opzioni);

}  // namespace zr
