#include "platform/testing/test_support.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace orv::testing {

TempDir::TempDir() {
  // Tests of other processes run at the same time: a folder is only ours once this call
  // created it, so a name another process took already is drawn again.
  static std::atomic<int> counter{0};
  static std::mt19937_64 draw{std::random_device{}() ^
                              std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count())};
  static std::mutex drawMutex;
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (;;) {
    std::uint64_t token = 0;
    {
      std::lock_guard lock(drawMutex);
      token = draw();
    }
    path_ = base / ("orv_test_" + std::to_string(token) + "_" + std::to_string(counter++));
    std::error_code ec;
    if (std::filesystem::create_directory(path_, ec)) return;
    if (ec && ec != std::errc::file_exists)
      throw std::filesystem::filesystem_error("cannot create a test folder", path_, ec);
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

namespace {

// The variables the platform reads its temporary folder from.
#if defined(_WIN32)
const char* const kTempVariables[] = {"TMP", "TEMP"};

std::optional<std::filesystem::path> variable(const std::string& name) {
  const std::wstring wide(name.begin(), name.end());
  if (const wchar_t* value = _wgetenv(wide.c_str())) return std::filesystem::path(value);
  return std::nullopt;
}

void setVariable(const std::string& name, const std::optional<std::filesystem::path>& value) {
  const std::wstring wide(name.begin(), name.end());
  _wputenv_s(wide.c_str(), value ? value->c_str() : L"");
}
#else
const char* const kTempVariables[] = {"TMPDIR"};

std::optional<std::filesystem::path> variable(const std::string& name) {
  if (const char* value = std::getenv(name.c_str())) return std::filesystem::path(value);
  return std::nullopt;
}

void setVariable(const std::string& name, const std::optional<std::filesystem::path>& value) {
  if (value)
    setenv(name.c_str(), value->c_str(), 1);
  else
    unsetenv(name.c_str());
}
#endif

}  // namespace

SystemTempFolder::SystemTempFolder(const std::filesystem::path& folder) {
  for (const char* name : kTempVariables) {
    before_.emplace_back(name, variable(name));
    setVariable(name, folder);
  }
}

SystemTempFolder::~SystemTempFolder() {
  for (const auto& [name, value] : before_) setVariable(name, value);
}

std::filesystem::path sourceDir() {
  if (const char* dir = std::getenv("ORV_SOURCE_DIR")) return dir;
#ifdef ORV_SOURCE_ROOT
  return ORV_SOURCE_ROOT;
#else
  return std::filesystem::current_path();
#endif
}

std::map<std::string, std::string> treeSnapshot(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> out;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = entry.path().lexically_relative(root).generic_string();
    switch (entry.symlink_status().type()) {
      case fs::file_type::directory:
        out[name] = "folder";
        break;
      case fs::file_type::symlink:
        out[name] = "link to " + fs::read_symlink(entry.path()).generic_string();
        break;
      case fs::file_type::regular:
        out[name] = "file " + readFileBytes(entry.path());
        break;
      default:
        out[name] = "special";
    }
  }
  return out;
}

std::string readFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void writeFileBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

#if defined(__linux__)
namespace {

std::int64_t residentBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
  }
  return 0;
}

}  // namespace

std::optional<std::int64_t> peakMemoryGrowth(const std::function<void()>& job) {
  int channel[2];
  if (pipe(channel) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    close(channel[0]);
    // The peak starts again from the child's current size.
    std::ofstream("/proc/self/clear_refs") << "5";
    const std::int64_t before = residentBytes();
    job();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const std::int64_t growth = std::int64_t(usage.ru_maxrss) * 1024 - before;
    const ssize_t written = write(channel[1], &growth, sizeof growth);
    _exit(written == sizeof growth ? 0 : 1);
  }
  close(channel[1]);
  std::int64_t growth = 0;
  const ssize_t got = read(channel[0], &growth, sizeof growth);
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (got != sizeof growth || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return growth;
}
#else
std::optional<std::int64_t> peakMemoryGrowth(const std::function<void()>&) {
  return std::nullopt;
}
#endif

}  // namespace orv::testing
