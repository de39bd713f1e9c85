#pragma once

// A file picker that answers what the test queued, at once, and records each request.

#include <deque>
#include <vector>

#include "platform/src/file_picker.h"

namespace orv::testing {

class FakeFilePicker : public FilePicker {
 public:
  // Answered in order; an empty queue answers as a cancelled dialog.
  std::deque<std::optional<PickedFile>> answers;
  std::vector<FilePickRequest> requests;

  QCoro::Task<std::optional<PickedFile>> pickFile(FilePickRequest request) override {
    requests.push_back(request);
    std::optional<PickedFile> answer;
    if (!answers.empty()) {
      answer = std::move(answers.front());
      answers.pop_front();
    }
    co_return answer;
  }

  // Answers to the several-pictures dialog, in order; an empty queue answers as a
  // cancelled dialog.
  std::deque<std::vector<PickedFile>> imageAnswers;

  QCoro::Task<std::vector<PickedFile>> pickImages(FilePickRequest request) override {
    requests.push_back(request);
    std::vector<PickedFile> answer;
    if (!imageAnswers.empty()) {
      answer = std::move(imageAnswers.front());
      imageAnswers.pop_front();
    }
    co_return answer;
  }
};

}  // namespace orv::testing
