#include "runner/windows/utils.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <iostream>

#include "runner/windows/runner_rules.h"

namespace runner {

void OpenDebugConsole() {
  if (!AllocConsole()) return;
  FILE* unused;
  if (freopen_s(&unused, "CONOUT$", "w", stdout)) _dup2(_fileno(stdout), 1);
  if (freopen_s(&unused, "CONOUT$", "w", stderr)) _dup2(_fileno(stdout), 2);
  std::ios::sync_with_stdio();
}

std::vector<std::string> CommandLineArgumentsUtf8() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv) return {};
  std::vector<std::string> out;
  // The first argument is the program itself.
  for (int i = 1; i < argc; ++i) out.push_back(Utf16ToUtf8(reinterpret_cast<const char16_t*>(argv[i])));
  LocalFree(argv);
  return out;
}

}  // namespace runner
