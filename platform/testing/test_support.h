#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orv::testing {

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// While it lives, the system's temporary folder, as this process and the processes it starts
// see it, is `folder`; the one before comes back with its end.
class SystemTempFolder {
 public:
  explicit SystemTempFolder(const std::filesystem::path& folder);
  ~SystemTempFolder();
  SystemTempFolder(const SystemTempFolder&) = delete;
  SystemTempFolder& operator=(const SystemTempFolder&) = delete;

 private:
  std::vector<std::pair<std::string, std::optional<std::filesystem::path>>> before_;
};

// The repository's root folder (for fixtures under <package>/tests/data).
std::filesystem::path sourceDir();

// Whole file as bytes; empty when missing.
std::string readFileBytes(const std::filesystem::path& path);
void writeFileBytes(const std::filesystem::path& path, const std::string& bytes);

// Every entry below `root` by its relative path, with no link followed: "folder", "link to "
// and the link's target, or "file " and the bytes (other entries by their kind). Two
// snapshots are equal when nothing below `root` was written, renamed or deleted.
std::map<std::string, std::string> treeSnapshot(const std::filesystem::path& root);

// How far the resident memory rose above its level at the start while `job` ran, in
// bytes, measured with getrusage in a child process (so earlier tests' peaks do not
// count); nothing where that cannot be measured.
std::optional<std::int64_t> peakMemoryGrowth(const std::function<void()>& job);

}  // namespace orv::testing
