#pragma once

// A few snapshots of each layer's engine ink with the fingerprints of the strokes they
// hold, so a layer is rebuilt from the newest snapshot that still matches a prefix of its
// strokes instead of from its first stroke.

#include <QHash>
#include <QSet>
#include <QString>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "orv_design_core/src/model/design_layer.h"

namespace orv::ui {

// Fingerprints of one stroke within one run of the program: a copy of a stroke never
// matches its source, since its own serial is part of it.
std::uint64_t metalReplayStrokeSignature(const DrawStroke& stroke);
std::uint64_t metalReplayMachineSignature(const MachineStroke& stroke);

// A snapshot holding the first s drawn strokes and the first m machine strokes of a layer.
struct MetalLayerBaseline {
  std::string snapshotId;
  int s = 0;
  int m = 0;
  // s drawn-stroke signatures, then m machine-stroke signatures.
  std::vector<std::uint64_t> signatures;
};
std::string toString(const MetalLayerBaseline& baseline);

// Where a rebuild starts: the snapshot to restore (none: a cleared layer) and how many
// drawn and machine strokes it already holds.
struct MetalLayerResyncPlan {
  std::optional<std::string> snapshotId;
  int s = 0;
  int m = 0;

  static const MetalLayerResyncPlan& full();
  // The strokes left to replay.
  int tailLength(const DesignLayer& layer) const;
};
std::string toString(const MetalLayerResyncPlan& plan);

enum class MetalCheckpointPass { done, aborted, unavailable };
std::string toString(MetalCheckpointPass pass);

class MetalLayerCheckpoints {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kMinStrokes = 64;
  static constexpr int kStrokesBetween = 32;
  static constexpr int kPerLayer = 2;
  static constexpr std::chrono::microseconds kSuppression{60'000'000};

  // Appends the baseline; answers the snapshot ids of the baselines pushed out.
  std::vector<std::string> record(const QString& layerId, MetalLayerBaseline baseline);
  static std::vector<std::uint64_t> prefixSignatures(const DesignLayer& layer, int s, int m);
  std::string nextSnapshotId(const QString& layerId);
  bool needsRefresh(const DesignLayer& layer) const;
  std::vector<std::string> retainOnly(const QSet<QString>& layerIds);
  std::vector<std::string> invalidate(const QString& layerId);
  std::vector<std::string> invalidateAll();
  MetalLayerResyncPlan planFor(const DesignLayer& layer) const;
  std::optional<MetalLayerBaseline> bestBaselineFor(const DesignLayer& layer) const;
  static bool isUsable(const MetalLayerBaseline& baseline, const DesignLayer& layer);
  // True within 60 s of a suppression; once they have passed the suppression is lifted.
  bool refreshSuppressed(Clock::time_point now);
  // Answers whether one was set.
  bool clearSuppression();
  void suppress(Clock::time_point now) { suppressedAt = now; }

  const QHash<QString, std::vector<MetalLayerBaseline>>& baselines() const { return baselines_; }
  int nextSnapshotNumber() const { return nextSnapshotNumber_; }

  // A steady clock: a change of the wall clock neither stretches nor cuts the rest.
  std::optional<Clock::time_point> suppressedAt;

 private:
  QHash<QString, std::vector<MetalLayerBaseline>> baselines_;
  int nextSnapshotNumber_ = 0;
};

}  // namespace orv::ui
