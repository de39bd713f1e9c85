#pragma once

// How many AI operations of each kind the artist ran on this device, per storage namespace,
// and the 3D service credits the mesh jobs used: local figures for the AI usage screen and
// an estimated cost. Nothing here talks to the back end.

#include <QString>
#include <map>
#include <optional>

namespace orv::ui {

class TenantPrefs;

class AiUsageTracker {
 public:
  // The process's one tracker.
  static AiUsageTracker& instance();

  void record(TenantPrefs& prefs, const QString& operation);
  // Counts the operation and adds the credits; nothing at all for 0 credits or fewer.
  void recordMeshyCredits(TenantPrefs& prefs, int credits, const QString& operation);
  std::map<QString, int> getCounts(TenantPrefs& prefs);
  int getMeshyCredits(TenantPrefs& prefs);
  // The counted uses at their cost per use, in dollars.
  double getTotalCostUsd(TenantPrefs& prefs);
  void reset(TenantPrefs& prefs);

  // US cents of one use; 2 for a name the table does not know.
  static int centsPerUse(const QString& operation);

 private:
  // Reads the saved values once per namespace.
  void _ensureLoaded(TenantPrefs& prefs);
  void _persist(TenantPrefs& prefs);

  std::map<QString, int> counts_;
  int credits_ = 0;
  bool loaded_ = false;
  std::optional<QString> loadedFor_;
};

}  // namespace orv::ui
