#include "runner/app_loader.h"

#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace runner {

namespace {
// A path in a message: UTF-8 on every platform, never the local code page, so a folder
// named outside it reads as it is.
std::string pathText(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}
}  // namespace

std::string appLibraryName() {
#ifdef _WIN32
  return "app.dll";
#else
  return "app.so";
#endif
}

std::filesystem::path programFolder(const char* argv0) {
  std::error_code ec;
#ifdef _WIN32
  wchar_t buffer[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
  if (n > 0 && n < MAX_PATH) return std::filesystem::path(buffer).parent_path();
#else
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) return self.parent_path();
#endif
  return std::filesystem::absolute(argv0, ec).parent_path();
}

AppEntry loadAppEntry(const std::filesystem::path& library, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::exists(library, ec)) {
    error = "cannot find the application library " + pathText(library);
    return nullptr;
  }
#ifdef _WIN32
  HMODULE module = LoadLibraryW(library.wstring().c_str());
  if (!module) {
    error = "cannot load the application library " + pathText(library);
    return nullptr;
  }
  auto entry = reinterpret_cast<AppEntry>(GetProcAddress(module, kAppEntrySymbol));
#else
  // Functions are bound when first called, as the program's own are: binding all of the
  // library's at once costs a start several milliseconds. A library that lacks a symbol it
  // needs for its data still fails here.
  void* module = dlopen(library.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (!module) {
    const char* why = dlerror();
    error = "cannot load the application library " + pathText(library) + ": " + (why ? why : "unknown error");
    return nullptr;
  }
  auto entry = reinterpret_cast<AppEntry>(dlsym(module, kAppEntrySymbol));
#endif
  if (!entry) error = std::string("the application library has no entry point ") + kAppEntrySymbol;
  return entry;
}

}  // namespace runner
