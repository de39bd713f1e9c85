#pragma once

// One layer of the list the editor syncs to the engine.

#include <optional>
#include <string>

namespace orv {

struct GpuLayerEntry {
  std::string id;
  bool visible = true;
  double opacity = 1;
  std::string blend = "normal";
  bool clip = false;
  bool lock = false;
  std::optional<std::string> maskOf{};
  bool maskInv = false;
  std::optional<std::string> group{};
  double groupOpacity = 1;
  std::string groupBlend = "normal";

  friend bool operator==(const GpuLayerEntry&, const GpuLayerEntry&) = default;
};

std::string toString(const GpuLayerEntry& entry);

}  // namespace orv
