#pragma once

// Chooses which capture and AI-result records a save writes and in which order, and
// which loaded ones are registered again.

#include <QString>
#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "orv_canvas_ui/src/features/design/records/ai_result_record.h"
#include "orv_canvas_ui/src/features/design/records/capture_record.h"

namespace orv::ui {

// A map that remembers insertion order; putting an existing key replaces the value in
// its place.
template <typename T>
class InsertionOrderedMap {
 public:
  void put(const QString& key, T value) {
    for (auto& entry : entries_) {
      if (entry.first == key) {
        entry.second = std::move(value);
        return;
      }
    }
    entries_.emplace_back(key, std::move(value));
  }
  const T* find(const QString& key) const {
    for (const auto& entry : entries_) {
      if (entry.first == key) return &entry.second;
    }
    return nullptr;
  }
  bool empty() const { return entries_.empty(); }
  // Whether an entry was removed.
  bool erase(const QString& key) {
    return std::erase_if(entries_, [&](const auto& entry) { return entry.first == key; }) > 0;
  }
  const std::vector<std::pair<QString, T>>& entries() const { return entries_; }

 private:
  std::vector<std::pair<QString, T>> entries_;
};

// Keys in insertion order, each once.
class InsertionOrderedSet {
 public:
  void add(const QString& key) {
    if (!contains(key)) keys_.push_back(key);
  }
  bool contains(const QString& key) const {
    return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
  }
  const std::vector<QString>& keys() const { return keys_; }

 private:
  std::vector<QString> keys_;
};

class SessionRecordsPolicy {
 public:
  // Without an order every record in insertion order; with one, the listed ids first,
  // then the others in insertion order.
  static std::vector<CaptureRecord> encodeCaptureRecords(
      const InsertionOrderedMap<CaptureRecord>& registry,
      const std::optional<std::vector<QString>>& order = {});
  // The order's keys, then the kept keys; each record id once; other keys are not saved.
  static std::vector<AiResultRecord> encodeAiRecords(const InsertionOrderedMap<AiResultRecord>& registry,
                                                     const InsertionOrderedSet& keptKeys,
                                                     const std::vector<QString>& order);
  // Skips video clips and records whose file is not a valid blob ref.
  static std::vector<CaptureRecord> registerCaptureRecords(InsertionOrderedMap<CaptureRecord>& registry,
                                                           const std::vector<CaptureRecord>& loaded);
  // Keys each record by its file ref, or by what `mapKey` answers for it.
  static std::vector<std::pair<QString, AiResultRecord>> registerAiRecords(
      InsertionOrderedMap<AiResultRecord>& registry, InsertionOrderedSet& keptKeys,
      const std::function<QString(const QString&)>& mapKey, const std::vector<AiResultRecord>& loaded);
};

}  // namespace orv::ui
