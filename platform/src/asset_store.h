#pragma once

// Files among the application's assets, by key ("shaders/pennello_sfumino.frag"), read from
// the assets folder installed beside the program (data/assets).

#include <QByteArray>
#include <QString>
#include <filesystem>
#include <optional>
#include <vector>

namespace orv {

class AssetStore {
 public:
  static AssetStore& instance();

  // The folder keys are read under; by default data/assets beside the program.
  std::filesystem::path root() const;
  void setRoot(std::filesystem::path root);

  // The bytes of one asset; nothing when it is missing, unreadable, or when the key is
  // absolute or climbs out of the assets folder.
  std::optional<QByteArray> load(const QString& key) const;
  // Where a key lives, or nothing for a key that would leave the assets folder.
  std::optional<std::filesystem::path> pathOf(const QString& key) const;
  // Every key the assets folder holds ("/"-separated, sorted): the application's asset
  // manifest. Nothing when the folder cannot be read.
  std::optional<std::vector<QString>> keys() const;

 private:
  std::optional<std::filesystem::path> root_;
};

// A shader of the design core: tries "packages/orv_design_core/" + path, then the path;
// none when neither gives bytes.
std::optional<QByteArray> caricaShaderDelPackage(const QString& path);

}  // namespace orv
