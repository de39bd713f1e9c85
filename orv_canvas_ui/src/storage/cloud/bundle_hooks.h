#pragma once

// The hooks a bundle save and a project deletion call with the project folder: empty until
// CloudProviderRegistry::collegaApi fills them (tests may fill them themselves). They run
// on the user-interface thread after the folder's turn; a hook may read the folder and
// write elsewhere, never wait for the folder's turn.

#include <qcoro/qcorotask.h>

#include <filesystem>
#include <functional>

namespace orv::ui {

struct BundleHooks {
  using Hook = std::function<QCoro::Task<void>(std::filesystem::path folder)>;

  static inline Hook gancioSalvataggio;
  static inline Hook gancioCancellazione;
};

}  // namespace orv::ui
