#pragma once

// A refusal of the back end: a machine code such as "unauthorized_dash_token", and
// optionally a hint for people.

#include <QString>
#include <optional>
#include <stdexcept>

namespace orv::ui {

class CanvasApiException : public std::runtime_error {
 public:
  CanvasApiException(QString error, std::optional<QString> hint = std::nullopt)
      : std::runtime_error(textOf(error, hint).toStdString()),
        error_(std::move(error)),
        hint_(std::move(hint)) {}

  const QString& error() const { return error_; }
  const std::optional<QString>& hint() const { return hint_; }
  // The code, then ": " and the hint when it is not empty.
  QString text() const { return textOf(error_, hint_); }

 private:
  static QString textOf(const QString& error, const std::optional<QString>& hint) {
    return hint && !hint->isEmpty() ? error + QStringLiteral(": ") + *hint : error;
  }

  QString error_;
  std::optional<QString> hint_;
};

}  // namespace orv::ui
