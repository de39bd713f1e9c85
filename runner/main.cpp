// The program the user starts: finds the application library in the "data" folder beside
// it and hands it the command-line arguments after the program name.
#include <cstdio>
#include <vector>

#include "runner/app_loader.h"

int main(int argc, char** argv) {
  const auto library = runner::programFolder(argc > 0 ? argv[0] : "") / "data" / runner::appLibraryName();
  std::string error;
  const runner::AppEntry entry = runner::loadAppEntry(library, error);
  if (!entry) {
    std::fprintf(stderr, "zr_design: %s\n", error.c_str());
    return 2;
  }
  // The entry gets its own argv[0] slot so Qt sees a conventional argument vector.
  std::vector<char*> args(argv, argv + argc);
  args.push_back(nullptr);
  return entry(argc, args.data());
}
