#pragma once

// What one flush of a document batch did: channel calls made, operations sent inside
// batches, and how many of those the engine applied.

#include <string>

namespace orv {

struct GpuBatchResult {
  int calls = 0;
  int ops = 0;
  int applied = 0;
  friend bool operator==(const GpuBatchResult&, const GpuBatchResult&) = default;
};

std::string toString(const GpuBatchResult& result);

}  // namespace orv
