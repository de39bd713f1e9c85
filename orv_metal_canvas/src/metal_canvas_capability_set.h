#pragma once

// The capability names an engine reports, as the client sees them.

#include <set>
#include <string>

namespace orv::metal {

class MetalCanvasCapabilitySet {
 public:
  MetalCanvasCapabilitySet() = default;
  explicit MetalCanvasCapabilitySet(std::set<std::string> names) : names_(std::move(names)) {}
  static const MetalCanvasCapabilitySet& empty();

  bool has(const std::string& name) const { return names_.count(name) > 0; }
  // Sorted by name.
  const std::set<std::string>& names() const { return names_; }
  bool snapshot() const { return has("layerSnapshot"); }
  bool replayBatch() const { return has("strokeReplayBatch"); }
  bool blend() const { return has("blend"); }
  bool pixels() const { return has("layerPixels"); }
  bool imageChunk() const { return has("imageChunk"); }
  bool imageTransform() const { return has("imageTransform"); }
  bool docBatch() const { return has("docBatch"); }
  // "caps{" + the names sorted and joined by "," + "}".
  std::string toString() const;

  friend bool operator==(const MetalCanvasCapabilitySet&, const MetalCanvasCapabilitySet&) = default;

 private:
  std::set<std::string> names_;
};

}  // namespace orv::metal
