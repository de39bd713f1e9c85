#include "platform/src/asset_store.h"

#include "platform/src/files/path_text.h"

#include <QCoreApplication>
#include <QFile>

namespace orv {

AssetStore& AssetStore::instance() {
  static AssetStore store;
  return store;
}

std::filesystem::path AssetStore::root() const {
  if (root_) return *root_;
  if (const QString bundle = qEnvironmentVariable("ORV_BUNDLE_DIR"); !bundle.isEmpty())
    return fsPath(bundle) / "data" / "assets";
  return fsPath(QCoreApplication::applicationDirPath()) / "data" / "assets";
}

void AssetStore::setRoot(std::filesystem::path root) {
  root_ = std::move(root);
}

std::optional<std::filesystem::path> AssetStore::pathOf(const QString& key) const {
  const std::filesystem::path relative = fsPath(key);
  if (key.isEmpty() || relative.is_absolute() || relative.has_root_name()) return std::nullopt;
  for (const auto& part : relative)
    if (part == "..") return std::nullopt;
  return root() / relative;
}

std::optional<QByteArray> AssetStore::load(const QString& key) const {
  const auto path = pathOf(key);
  if (!path) return std::nullopt;
  QFile file(qPath(*path));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.readAll();
}

std::optional<QByteArray> caricaShaderDelPackage(const QString& path) {
  for (const QString& key : {QStringLiteral("packages/orv_design_core/") + path, path})
    if (auto bytes = AssetStore::instance().load(key); bytes && !bytes->isEmpty()) return bytes;
  return std::nullopt;
}

}  // namespace orv
