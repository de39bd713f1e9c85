#pragma once

// What answers an engine channel: a method call goes in, a reply comes back. The in-process
// engine host implements it here; a platform host would elsewhere.

#include <string>

namespace orv::metal {

inline constexpr const char* kEngineChannel = "orv_metal_canvas";

// A call and its reply; their fields are in "orv_metal_canvas/src/binary_messenger_json.h".
struct MethodCall;
struct ChannelReply;

class BinaryMessenger {
 public:
  virtual ~BinaryMessenger() = default;
  // The reply of one call on the named channel; never throws for a well-formed call.
  virtual ChannelReply send(const std::string& channel, const MethodCall& call) = 0;
};

}  // namespace orv::metal
