#include "orv_design_core/src/brushes/pennello_sfumino.h"

#include "platform/src/asset_store.h"

namespace orv {

namespace {

std::optional<QByteArray> loadProgram() {
  const QString name =
      QStringLiteral("shaders/pennello_") + QStringLiteral("sfumino") + QStringLiteral(".frag");
  for (const QString& key : {QStringLiteral("packages/orv_design_core/") + name, name})
    if (auto bytes = AssetStore::instance().load(key); bytes && !bytes->isEmpty()) return bytes;
  return std::nullopt;
}

// Kept for the rest of the process once loaded. Outside the coroutine: g++ 12 moves from a
// static named in co_return, which would empty the kept program.
const std::optional<QByteArray>& keptProgram() {
  static std::optional<QByteArray> kept;
  if (!kept) kept = loadProgram();
  return kept;
}

}  // namespace

QCoro::Task<std::optional<QByteArray>> caricaSfuminoPerIlPainter() {
  co_return keptProgram();
}

}  // namespace orv
