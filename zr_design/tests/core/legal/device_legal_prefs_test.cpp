#include "zr_design/src/core/legal/device_legal_prefs.h"

#include <gtest/gtest.h>

#include "platform/src/preferences.h"

namespace zr {
namespace {

// Preferences in memory that count the writes they were asked for.
class CountingPreferences final : public orv::Preferences {
 public:
  std::optional<Value> read(const QString& key) const override { return memory.read(key); }
  orv::Status write(const QString& key, const Value& value) override {
    ++writes;
    return memory.write(key, value);
  }
  orv::Status remove(const QString& key) override { return memory.remove(key); }
  bool containsKey(const QString& key) const override { return memory.containsKey(key); }
  QStringList keys() const override { return memory.keys(); }

  orv::MemoryPreferences memory;
  int writes = 0;
};

TEST(DeviceLegalPrefs, MarkingWritesOnlyTheVersionsNotStoredYet) {
  struct Case {
    const char* name;
    const char* privacy;  // stored before; null: none
    const char* terms;
    bool storeFails;
    bool marked;
    int writes;
  };
  const std::vector<Case> cases{
      {"never accepted", nullptr, nullptr, false, true, 2},
      {"older terms", "3.0", "1.0", false, true, 1},
      {"both current: nothing rewritten", "3.0", "1.1", false, true, 0},
      {"both current, a store that cannot save", "3.0", "1.1", true, true, 0},
      {"never accepted, a store that cannot save", nullptr, nullptr, true, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CountingPreferences prefs;
    if (c.privacy)
      (void)prefs.memory.setString(QLatin1String(DeviceLegalPrefs::kPrivacyKey), QLatin1String(c.privacy));
    if (c.terms)
      (void)prefs.memory.setString(QLatin1String(DeviceLegalPrefs::kTermsKey), QLatin1String(c.terms));
    if (c.storeFails) prefs.memory.setWriteFailure(QStringLiteral("disk full"));
    EXPECT_EQ(DeviceLegalPrefs::markAccepted(prefs), c.marked);
    EXPECT_EQ(prefs.writes, c.writes);
    EXPECT_EQ(DeviceLegalPrefs::needsAcceptance(prefs), !c.marked);
  }
}

}  // namespace
}  // namespace zr
