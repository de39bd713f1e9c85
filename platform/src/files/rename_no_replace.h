#pragma once

// A rename that never replaces: the file or folder moves only while nothing is at the
// target, so a name that is taken stays with what holds it.

#include <filesystem>
#include <system_error>

namespace orv {

// std::errc::file_exists when the target is taken, the system's error otherwise.
std::error_code renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace orv
