#pragma once

// What an engine reports of its pipelines, shader loading, canvas size and GPU memory, as
// read from its "getGpuDebugInfo" reply.

#include <cstdint>
#include <string>

#include "platform/src/json/json_fwd.h"

namespace orv::metal {

struct MetalGpuDebugInfo {
  bool pipelineOK = false;
  bool brushPipelineOK = false;
  std::int64_t lastInstanceCount = 0;
  std::string canvasSize = "?";
  bool metallibFound = false;
  std::string shaderLoadSource = "?";
  std::string shaderBundlePath = "?";
  std::int64_t inkBytes = 0;
  std::int64_t imageBytes = 0;
  std::int64_t snapshotBytes = 0;
  std::int64_t ringBytes = 0;

  // Missing or null keys keep the defaults; a value of the wrong type throws.
  static MetalGpuDebugInfo fromMap(const Json& map);
  std::string toString() const;
  // The shader bundle path, cut to its last 48 characters behind an ellipsis.
  std::string _bundleTail() const;

  friend bool operator==(const MetalGpuDebugInfo&, const MetalGpuDebugInfo&) = default;
};

}  // namespace orv::metal
