#pragma once

// A failed engine channel operation: the canvas is in the wrong state, the platform has no
// engine, the host answered with an error envelope, or nobody implements the method.

#include <stdexcept>
#include <string>

namespace orv::metal {

class MetalCanvasError : public std::runtime_error {
 public:
  enum class Kind { state, unsupported, channel, notImplemented };

  MetalCanvasError(Kind kind, std::string code, const std::string& message)
      : std::runtime_error(message), kind_(kind), code_(std::move(code)) {}

  static MetalCanvasError state(const std::string& message) { return {Kind::state, {}, message}; }
  static MetalCanvasError unsupported(const std::string& message) { return {Kind::unsupported, {}, message}; }
  static MetalCanvasError notImplemented(const std::string& method, const std::string& channel) {
    return {
        Kind::notImplemented, {}, "No implementation found for method " + method + " on channel " + channel};
  }

  Kind kind() const { return kind_; }
  // The error envelope's code ("bad_args"); empty for the other kinds.
  const std::string& code() const { return code_; }

 private:
  Kind kind_;
  std::string code_;
};

}  // namespace orv::metal
