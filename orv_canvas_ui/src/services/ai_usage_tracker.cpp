#include "orv_canvas_ui/src/services/ai_usage_tracker.h"

#include <array>

#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

const QString kUsageKey = QStringLiteral("orv_canvas_ai_usage_v1");
const QString kCreditsKey = QStringLiteral("orv_canvas_meshy_credits_v1");

}  // namespace

AiUsageTracker& AiUsageTracker::instance() {
  static AiUsageTracker tracker;
  return tracker;
}

int AiUsageTracker::centsPerUse(const QString& operation) {
  static const std::array<std::pair<const char*, int>, 11> cents{{{"generate", 4},
                                                                  {"stencil", 4},
                                                                  {"mockup", 4},
                                                                  {"remove_bg", 1},
                                                                  {"instagram", 4},
                                                                  {"estimate", 1},
                                                                  {"variant", 4},
                                                                  {"reference", 4},
                                                                  {"region_variant", 4},
                                                                  {"mesh_3d", 0},
                                                                  {"mesh_text", 0}}};
  for (const auto& [name, value] : cents) {
    if (operation == QLatin1String(name)) return value;
  }
  return 2;
}

void AiUsageTracker::_ensureLoaded(TenantPrefs& prefs) {
  const std::optional<QString> ns = prefs.namespaceName();
  if (loaded_ && loadedFor_ == ns) return;
  if (loadedFor_ != ns) {
    counts_.clear();
    credits_ = 0;
  }
  if (prefs.containsKey(kUsageKey)) {
    counts_.clear();
    const std::optional<QString> text = prefs.getString(kUsageKey).value;
    const std::optional<Json> parsed = text ? parseJson(text->toStdString()) : std::nullopt;
    bool valid = parsed && parsed->is_object();
    std::map<QString, int> read;
    if (valid) {
      for (const auto& [name, value] : parsed->items()) {
        if (!value.is_number_integer()) {
          valid = false;
          break;
        }
        read[QString::fromStdString(name)] = value.get<int>();
      }
    }
    if (valid) counts_ = std::move(read);
  }
  if (prefs.containsKey(kCreditsKey)) {
    bool ok = false;
    const int credits = prefs.getString(kCreditsKey).value.value_or(QString()).toInt(&ok);
    credits_ = ok ? credits : 0;
  }
  loaded_ = true;
  loadedFor_ = ns;
}

void AiUsageTracker::_persist(TenantPrefs& prefs) {
  Json counts = Json::object();
  for (const auto& [name, count] : counts_) counts[name.toStdString()] = count;
  [[maybe_unused]] const Status usage = prefs.setString(kUsageKey, QString::fromStdString(counts.dump()));
  [[maybe_unused]] const Status credits = prefs.setString(kCreditsKey, QString::number(credits_));
}

void AiUsageTracker::record(TenantPrefs& prefs, const QString& operation) {
  _ensureLoaded(prefs);
  ++counts_[operation];
  _persist(prefs);
}

void AiUsageTracker::recordMeshyCredits(TenantPrefs& prefs, int credits, const QString& operation) {
  if (credits <= 0) return;
  _ensureLoaded(prefs);
  ++counts_[operation];
  credits_ += credits;
  _persist(prefs);
}

std::map<QString, int> AiUsageTracker::getCounts(TenantPrefs& prefs) {
  _ensureLoaded(prefs);
  return counts_;
}

int AiUsageTracker::getMeshyCredits(TenantPrefs& prefs) {
  _ensureLoaded(prefs);
  return credits_;
}

double AiUsageTracker::getTotalCostUsd(TenantPrefs& prefs) {
  _ensureLoaded(prefs);
  long long cents = 0;
  for (const auto& [name, count] : counts_) cents += static_cast<long long>(count) * centsPerUse(name);
  return static_cast<double>(cents) / 100.0;
}

void AiUsageTracker::reset(TenantPrefs& prefs) {
  counts_.clear();
  credits_ = 0;
  loaded_ = true;
  loadedFor_ = prefs.namespaceName();
  _persist(prefs);
}

}  // namespace orv::ui
