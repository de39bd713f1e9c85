#pragma once

// The call and reply of an engine channel. Values are JSON with byte lists as binary
// values; a reply is a success envelope with a value, an error envelope with a code and a
// message, or the empty reply of a method nobody implements.

#include <string>
#include <utility>

#include "orv_metal_canvas/src/binary_messenger.h"
#include "platform/src/json/json.h"

namespace orv::metal {

struct MethodCall {
  std::string method;
  // Null when the call carries no arguments.
  Json arguments;
};

struct ChannelReply {
  enum class Kind { success, error, notImplemented };

  Kind kind = Kind::notImplemented;
  Json value;
  std::string code;
  std::string message;

  static ChannelReply success(Json value = nullptr) { return {Kind::success, std::move(value), {}, {}}; }
  static ChannelReply error(std::string code, std::string message) {
    return {Kind::error, nullptr, std::move(code), std::move(message)};
  }
  static ChannelReply notImplemented() { return {}; }

  bool isSuccess() const { return kind == Kind::success; }
  bool isError() const { return kind == Kind::error; }
  bool isNotImplemented() const { return kind == Kind::notImplemented; }
};

}  // namespace orv::metal
