#pragma once

// A save dialog that answers what the test queued, at once, and records each request.

#include <deque>
#include <vector>

#include "platform/src/file_save_dialog.h"

namespace orv::testing {

class FakeFileSaveDialog : public FileSaveDialog {
 public:
  // Answered in order; an empty queue answers as a cancelled dialog.
  std::deque<std::optional<std::filesystem::path>> answers;
  std::vector<FileSaveRequest> requests;

  QCoro::Task<std::optional<std::filesystem::path>> askSavePath(FileSaveRequest request) override {
    requests.push_back(request);
    std::optional<std::filesystem::path> answer;
    if (!answers.empty()) {
      answer = std::move(answers.front());
      answers.pop_front();
    }
    co_return answer;
  }
};

}  // namespace orv::testing
