#pragma once

// Outcome of an operation that can fail, with the failure's text for the log.

#include <QString>
#include <utility>

namespace orv {

class [[nodiscard]] Status {
 public:
  static Status success() { return Status(); }
  static Status failure(QString message) { return Status(std::move(message)); }

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  // Empty when ok().
  const QString& error() const { return error_; }

 private:
  Status() = default;
  explicit Status(QString message) : failed_(true), error_(std::move(message)) {}

  bool failed_ = false;
  QString error_;
};

}  // namespace orv
