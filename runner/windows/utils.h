#pragma once

// Console and command line of the Windows program.

#include <string>
#include <vector>

namespace runner {

// Opens a console for a program started under a debugger, with standard output and error
// going to it.
void OpenDebugConsole();
// The process's arguments without the program's own name, as UTF-8; empty when the
// command line cannot be split.
std::vector<std::string> CommandLineArgumentsUtf8();

}  // namespace runner
