#pragma once

// The hooks a bundle save and a project deletion call with the project folder: empty until
// CloudProviderRegistry::collegaApi fills them (tests may fill them themselves). They run
// on the user-interface thread after the folder's turn; a hook may read the folder and
// write elsewhere, never wait for the folder's turn.

#include <qcoro/qcorotask.h>

#include <QStringList>
#include <filesystem>
#include <functional>

namespace orv::ui {

struct BundleHooks {
  using Hook = std::function<QCoro::Task<void>(std::filesystem::path folder)>;

  static inline Hook gancioSalvataggio;
  static inline Hook gancioCancellazione;

  // The blob folders of a bundle that a replica copies (all but the command history's);
  // the bundle store's own list, which a test keeps equal.
  static inline const QStringList cartelleBlobReplicate{QStringLiteral("images"), QStringLiteral("captures"),
                                                        QStringLiteral("ai"), QStringLiteral("refs")};
  // Tells the library's screens to reload after a replica changed projects or rows; the
  // application fills it.
  static inline std::function<void()> libreriaCambiata;
};

}  // namespace orv::ui
