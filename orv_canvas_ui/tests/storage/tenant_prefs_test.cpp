#include "orv_canvas_ui/src/storage/tenant_prefs.h"

#include <gtest/gtest.h>

namespace orv::ui {
namespace {

TEST(TenantPrefs, ScopedKeysAndLegacyMove) {
  MemoryPreferences store;
  TenantPrefs prefs(store, [] { return std::optional<QString>("usr.abc"); });
  ASSERT_TRUE(store.setBool("k", false));
  const TenantRead<bool> first = prefs.getBool("k");
  ASSERT_TRUE(first.status);
  EXPECT_EQ(first.value, false);
  EXPECT_FALSE(store.containsKey("k"));
  EXPECT_EQ(store.getBool("k::usr.abc"), false);

  // With both present the scoped value wins and the plain one stays.
  ASSERT_TRUE(store.setStringList("l", {"plain"}));
  ASSERT_TRUE(prefs.setStringList("l", {"scoped"}));
  EXPECT_EQ(prefs.getStringList("l").value, QStringList{"scoped"});
  EXPECT_TRUE(store.containsKey("l"));
  EXPECT_FALSE(prefs.getBool("absent").value);
}

TEST(TenantPrefs, NoTenancyFailsAndTouchesNothing) {
  MemoryPreferences store;
  ASSERT_TRUE(store.setBool("k", true));
  TenantPrefs prefs(store, [] { return std::optional<QString>(); });
  EXPECT_FALSE(prefs.getBool("k").status);
  EXPECT_FALSE(prefs.setBool("k", false));
  EXPECT_EQ(store.keys(), QStringList{"k"});
}

TEST(TenantPrefs, OtherTypeFails) {
  MemoryPreferences store;
  TenantPrefs prefs(store, [] { return std::optional<QString>("ns"); });
  ASSERT_TRUE(store.setString("k::ns", "text"));
  EXPECT_FALSE(prefs.getBool("k").status);
}

}  // namespace
}  // namespace orv::ui
