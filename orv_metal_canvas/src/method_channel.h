#pragma once

// A named method channel over a binary messenger: a call goes out, its success value comes
// back, an error envelope or an empty reply becomes a MetalCanvasError.

#include <memory>
#include <string>

#include "orv_metal_canvas/src/binary_messenger.h"
#include "platform/src/json/json_fwd.h"

namespace orv::metal {

class MethodChannel {
 public:
  MethodChannel(std::string name, std::shared_ptr<BinaryMessenger> messenger)
      : name_(std::move(name)), messenger_(std::move(messenger)) {}

  const std::string& name() const { return name_; }
  const std::shared_ptr<BinaryMessenger>& messenger() const { return messenger_; }

  // The reply's value; throws MetalCanvasError for an error envelope or no reply.
  Json invokeMethod(const std::string& method, Json arguments) const;

 private:
  std::string name_;
  std::shared_ptr<BinaryMessenger> messenger_;
};

// The messenger of a platform that has no engine host: every call gets the empty reply.
class PlatformMessenger final : public BinaryMessenger {
 public:
  ChannelReply send(const std::string&, const MethodCall&) override;
};

}  // namespace orv::metal
