#pragma once

// What answers an engine channel: a method call goes in, a reply comes back. The in-process
// engine host implements it here; a platform host would elsewhere. Values are JSON with
// byte lists as binary values; a reply is a success envelope with a value, an error
// envelope with a code and a message, or the empty reply of a method nobody implements.

#include <string>
#include <utility>

#include "platform/src/json.h"

namespace orv::metal {

inline constexpr const char* kEngineChannel = "orv_metal_canvas";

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

class BinaryMessenger {
 public:
  virtual ~BinaryMessenger() = default;
  // The reply of one call on the named channel; never throws for a well-formed call.
  virtual ChannelReply send(const std::string& channel, const MethodCall& call) = 0;
};

}  // namespace orv::metal
