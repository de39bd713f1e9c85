#include "platform/src/asset_store.h"

#include "platform/src/files/path_text.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>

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

std::optional<std::vector<QString>> AssetStore::keys() const {
  const std::filesystem::path folder = root();
  std::error_code error;
  std::filesystem::recursive_directory_iterator it(folder, error);
  if (error) return std::nullopt;
  std::vector<QString> out;
  for (const std::filesystem::recursive_directory_iterator end; it != end; it.increment(error)) {
    if (error) return std::nullopt;
    if (it->is_regular_file(error))
      out.push_back(QString::fromStdU16String(it->path().lexically_relative(folder).generic_u16string()));
  }
  if (error) return std::nullopt;
  std::sort(out.begin(), out.end());
  return out;
}

std::optional<QByteArray> caricaShaderDelPackage(const QString& path) {
  for (const QString& key : {QStringLiteral("packages/orv_design_core/") + path, path})
    if (auto bytes = AssetStore::instance().load(key); bytes && !bytes->isEmpty()) return bytes;
  return std::nullopt;
}

}  // namespace orv
