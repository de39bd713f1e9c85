#pragma once

// The error that makes a project document unreadable, shared by the codec and the reading
// rules of the side records.

#include <stdexcept>

namespace orv::ui {

// A value of the wrong kind somewhere in a project document: the document is unreadable.
class ProjectDecodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace orv::ui
