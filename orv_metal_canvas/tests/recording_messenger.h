#pragma once

// An engine host for client tests: records every call with its argument map and answers
// like the in-process host does for a canvas (new handles from 1, null for the rest),
// unless a test scripts the reply of a method.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "orv_metal_canvas/src/binary_messenger.h"
#include "orv_metal_canvas/src/binary_messenger_json.h"
#include "platform/src/json/json_fwd.h"

namespace orv::metal::testing {

class RecordingMessenger : public BinaryMessenger {
 public:
  using Script = std::function<ChannelReply(const Json& arguments)>;

  ChannelReply send(const std::string& channel, const MethodCall& call) override {
    calls.push_back(call);
    channels.push_back(channel);
    const auto scripted = scripts.find(call.method);
    if (scripted != scripts.end()) return scripted->second(call.arguments);
    if (call.method == "createCanvas") {
      if (call.arguments.is_object() && call.arguments.value("offscreen", false))
        return ChannelReply::notImplemented();
      const long long h = nextHandle++;
      return ChannelReply::success(Json{{"handle", h}, {"textureId", h}});
    }
    return ChannelReply::success();
  }

  std::vector<std::string> methods() const {
    std::vector<std::string> out;
    for (const MethodCall& c : calls) out.push_back(c.method);
    return out;
  }
  const MethodCall& last(const std::string& method) const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
      if (it->method == method) return *it;
    throw std::out_of_range("no call " + method);
  }

  std::vector<MethodCall> calls;
  std::vector<std::string> channels;
  std::map<std::string, Script> scripts;
  long long nextHandle = 1;
};

}  // namespace orv::metal::testing
