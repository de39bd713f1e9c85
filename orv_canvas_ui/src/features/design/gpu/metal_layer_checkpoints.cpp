#include "orv_canvas_ui/src/features/design/gpu/metal_layer_checkpoints.h"

#include <QHashFunctions>
#include <bit>

namespace orv::ui {
namespace {

std::uint64_t mescola(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2);
  return h;
}

std::uint64_t bitsDi(double v) {
  return std::bit_cast<std::uint64_t>(v == 0 ? 0.0 : v);
}

std::uint64_t conPunto(std::uint64_t h, std::optional<QPointF> p) {
  return mescola(mescola(h, p ? bitsDi(p->x()) : 0), p ? bitsDi(p->y()) : 0);
}

int tratti(const DesignLayer& layer) {
  return static_cast<int>(layer.strokes.size() + layer.machineStrokes.size());
}

std::vector<std::string> idsDi(const std::vector<MetalLayerBaseline>& list) {
  std::vector<std::string> ids;
  for (const MetalLayerBaseline& b : list) ids.push_back(b.snapshotId);
  return ids;
}

}  // namespace

std::uint64_t metalReplayStrokeSignature(const DrawStroke& stroke) {
  std::uint64_t h = mescola(0, stroke.identita.valore());
  h = mescola(h, stroke.points.size());
  h = mescola(h, stroke.color);
  h = mescola(h, bitsDi(stroke.width));
  h = mescola(h, bitsDi(stroke.widthScale));
  h = mescola(h, bitsDi(stroke.opacityScale));
  h = mescola(h, stroke.isEraser);
  h = mescola(h, stroke.softEraser);
  h = mescola(h, stroke.pressureWidth);
  h = mescola(h, stroke.brushId ? qHash(*stroke.brushId) : 0);
  const bool vuoto = stroke.points.empty();
  h = conPunto(h, vuoto ? std::nullopt : std::optional(stroke.points.front().position()));
  return conPunto(h, vuoto ? std::nullopt : std::optional(stroke.points.back().position()));
}

std::uint64_t metalReplayMachineSignature(const MachineStroke& stroke) {
  std::uint64_t h = mescola(0, stroke.identita.valore());
  h = mescola(h, stroke.dots.size());
  h = mescola(h, stroke.ink);
  const bool vuoto = stroke.dots.empty();
  h = conPunto(h, vuoto ? std::nullopt : std::optional(stroke.dots.front().position));
  return conPunto(h, vuoto ? std::nullopt : std::optional(stroke.dots.back().position));
}

std::string toString(const MetalLayerBaseline& b) {
  return "baseline(" + b.snapshotId + ", s:" + std::to_string(b.s) + ", m:" + std::to_string(b.m) + ")";
}

const MetalLayerResyncPlan& MetalLayerResyncPlan::full() {
  static const MetalLayerResyncPlan plan{};
  return plan;
}

int MetalLayerResyncPlan::tailLength(const DesignLayer& layer) const {
  return tratti(layer) - s - m;
}

std::string toString(const MetalLayerResyncPlan& p) {
  return "resync(" + p.snapshotId.value_or("full") + ", s:" + std::to_string(p.s) +
         ", m:" + std::to_string(p.m) + ")";
}

std::string toString(MetalCheckpointPass pass) {
  static const char* const nomi[] = {"done", "aborted", "unavailable"};
  return std::string("MetalCheckpointPass.") + nomi[static_cast<int>(pass)];
}

std::vector<std::string> MetalLayerCheckpoints::record(const QString& layerId, MetalLayerBaseline baseline) {
  std::vector<MetalLayerBaseline>& list = baselines_[layerId];
  list.push_back(std::move(baseline));
  std::vector<std::string> removed;
  while (list.size() > kPerLayer) {
    removed.push_back(list.front().snapshotId);
    list.erase(list.begin());
  }
  return removed;
}

std::vector<std::uint64_t> MetalLayerCheckpoints::prefixSignatures(const DesignLayer& layer, int s, int m) {
  std::vector<std::uint64_t> out;
  for (int i = 0; i < s && i < static_cast<int>(layer.strokes.size()); ++i)
    out.push_back(metalReplayStrokeSignature(*layer.strokes[i]));
  for (int j = 0; j < m && j < static_cast<int>(layer.machineStrokes.size()); ++j)
    out.push_back(metalReplayMachineSignature(*layer.machineStrokes[j]));
  return out;
}

std::string MetalLayerCheckpoints::nextSnapshotId(const QString& layerId) {
  return "ck:" + layerId.toStdString() + ":" + std::to_string(nextSnapshotNumber_++);
}

bool MetalLayerCheckpoints::needsRefresh(const DesignLayer& layer) const {
  const int n = tratti(layer);
  if (n < kMinStrokes) return false;
  const auto found = baselines_.constFind(layer.id);
  if (found == baselines_.constEnd() || found->empty()) return true;
  const MetalLayerBaseline& last = found->back();
  return n - last.s - last.m >= kStrokesBetween;
}

std::vector<std::string> MetalLayerCheckpoints::retainOnly(const QSet<QString>& layerIds) {
  std::vector<std::string> removed;
  for (auto it = baselines_.begin(); it != baselines_.end();) {
    if (layerIds.contains(it.key())) {
      ++it;
      continue;
    }
    for (std::string& id : idsDi(it.value())) removed.push_back(std::move(id));
    it = baselines_.erase(it);
  }
  return removed;
}

std::vector<std::string> MetalLayerCheckpoints::invalidate(const QString& layerId) {
  const auto found = baselines_.find(layerId);
  if (found == baselines_.end()) return {};
  std::vector<std::string> ids = idsDi(found.value());
  baselines_.erase(found);
  return ids;
}

std::vector<std::string> MetalLayerCheckpoints::invalidateAll() {
  std::vector<std::string> ids;
  for (const std::vector<MetalLayerBaseline>& list : baselines_)
    for (std::string& id : idsDi(list)) ids.push_back(std::move(id));
  baselines_.clear();
  return ids;
}

MetalLayerResyncPlan MetalLayerCheckpoints::planFor(const DesignLayer& layer) const {
  const std::optional<MetalLayerBaseline> best = bestBaselineFor(layer);
  if (!best) return MetalLayerResyncPlan::full();
  return {best->snapshotId, best->s, best->m};
}

std::optional<MetalLayerBaseline> MetalLayerCheckpoints::bestBaselineFor(const DesignLayer& layer) const {
  const auto found = baselines_.constFind(layer.id);
  if (found == baselines_.constEnd()) return std::nullopt;
  const MetalLayerBaseline* best = nullptr;
  for (const MetalLayerBaseline& b : *found) {
    if (isUsable(b, layer) && (!best || b.s + b.m > best->s + best->m)) best = &b;
  }
  return best ? std::optional(*best) : std::nullopt;
}

bool MetalLayerCheckpoints::isUsable(const MetalLayerBaseline& b, const DesignLayer& layer) {
  const int drawn = static_cast<int>(layer.strokes.size());
  if (drawn < b.s || static_cast<int>(layer.machineStrokes.size()) < b.m) return false;
  // Machine strokes replay after every drawn stroke: a drawn stroke added after a snapshot
  // that holds machine strokes would land above them.
  if (b.m > 0 && drawn != b.s) return false;
  if (static_cast<int>(b.signatures.size()) != b.s + b.m) return false;
  for (int i = 0; i < b.s; ++i)
    if (b.signatures[i] != metalReplayStrokeSignature(*layer.strokes[i])) return false;
  for (int j = 0; j < b.m; ++j)
    if (b.signatures[b.s + j] != metalReplayMachineSignature(*layer.machineStrokes[j])) return false;
  return true;
}

bool MetalLayerCheckpoints::refreshSuppressed(Clock::time_point now) {
  if (!suppressedAt) return false;
  if (now - *suppressedAt < kSuppression) return true;
  suppressedAt.reset();
  return false;
}

bool MetalLayerCheckpoints::clearSuppression() {
  const bool was = suppressedAt.has_value();
  suppressedAt.reset();
  return was;
}

}  // namespace orv::ui
