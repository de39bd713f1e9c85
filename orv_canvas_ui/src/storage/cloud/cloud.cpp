#include "orv_canvas_ui/src/storage/cloud/cloud.h"

#include <system_error>

namespace orv::ui {

bool Cloud::exists(const std::filesystem::path& file) {
  std::error_code error;
  return std::filesystem::exists(file, error);
}

bool Cloud::ensureLocalAndWait(const std::filesystem::path& file, std::chrono::milliseconds) {
  return exists(file);
}

void Cloud::prefetchFiles(const std::vector<std::filesystem::path>&) {}

QFuture<Status> Cloud::track(QFuture<Status> action) {
  return action;
}

Cloud& Cloud::local() {
  static Cloud cloud;
  return cloud;
}

}  // namespace orv::ui
