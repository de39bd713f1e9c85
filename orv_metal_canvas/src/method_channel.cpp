#include "orv_metal_canvas/src/method_channel.h"

#include "orv_metal_canvas/src/binary_messenger_json.h"
#include "orv_metal_canvas/src/metal_canvas_error.h"
#include "platform/src/json/json.h"

namespace orv::metal {

Json MethodChannel::invokeMethod(const std::string& method, Json arguments) const {
  const ChannelReply reply = messenger_->send(name_, MethodCall{method, std::move(arguments)});
  if (reply.isError()) throw MetalCanvasError(MetalCanvasError::Kind::channel, reply.code, reply.message);
  if (reply.isNotImplemented()) throw MetalCanvasError::notImplemented(method, name_);
  return reply.value;
}

ChannelReply PlatformMessenger::send(const std::string&, const MethodCall&) {
  return ChannelReply::notImplemented();
}

}  // namespace orv::metal
