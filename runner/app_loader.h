#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace runner {

// The entry point the application library exports: arguments after the program name, UTF-8.
using AppEntry = int (*)(int argc, char** argv);
inline constexpr const char* kAppEntrySymbol = "zr_design_app_main";

// The application library's file name on this platform ("app.so", "app.dll").
std::string appLibraryName();

// Folder holding the running program.
std::filesystem::path programFolder(const char* argv0);

// Loads the library and finds its entry point; on failure returns nullptr and sets `error`.
AppEntry loadAppEntry(const std::filesystem::path& library, std::string& error);

}  // namespace runner
