#include "orv_canvas_ui/src/storage/tenant_prefs.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>

#include "orv_canvas_ui/src/storage/errore_di_spazio_finito.h"
#include "platform/testing/log_capture.h"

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

TEST(TenantPrefs, APlainValueMovesOnceAtItsFirstReadAndContainsKeyMovesNothing) {
  MemoryPreferences store;
  TenantPrefs prefs(store, [] { return std::optional<QString>("ns"); });
  ASSERT_TRUE(store.setInt("k", 5));
  EXPECT_TRUE(prefs.containsKey("k"));
  EXPECT_TRUE(store.containsKey("k")) << "containsKey moves nothing";
  EXPECT_EQ(prefs.getInt("k").value, 5);
  EXPECT_FALSE(store.containsKey("k"));
  EXPECT_EQ(store.getInt("k::ns"), 5);
  // A plain value written afterwards is never moved: the scoped key exists now.
  ASSERT_TRUE(store.setInt("k", 9));
  EXPECT_EQ(prefs.getInt("k").value, 5);
  EXPECT_EQ(store.getInt("k"), 9);
  // remove takes the scoped value only; the next read moves the plain one in.
  ASSERT_TRUE(prefs.remove("k"));
  EXPECT_EQ(prefs.getInt("k").value, 9);
  EXPECT_FALSE(prefs.containsKey("never"));
}

TEST(TenantPrefs, APlainValueOfAnotherTypeStaysWhereItIsAndTheReadFails) {
  MemoryPreferences store;
  TenantPrefs prefs(store, [] { return std::optional<QString>("ns"); });
  ASSERT_TRUE(store.setString("k", "cinque"));
  testing::LogCapture logged;
  const TenantRead<qint64> read = prefs.getInt("k");
  EXPECT_FALSE(read.status.ok());
  EXPECT_EQ(store.getString("k"), "cinque") << "the value is not lost";
  EXPECT_FALSE(store.containsKey("k::ns"));
  EXPECT_FALSE(logged.lines.filter("TenantPrefs: stored value of another type under k").isEmpty());
  EXPECT_EQ(prefs.getString("k").value, "cinque") << "the getter of its own type still moves it";
  // A whole number is a double's value too.
  ASSERT_TRUE(store.setInt("d", 3));
  EXPECT_EQ(prefs.getDouble("d").value, 3.0);
}

TEST(ErroreDiSpazioFinito, AFullDiskIsToldApartFromOtherWriteFailures) {
  const auto fsError = [](int code) {
    return std::filesystem::filesystem_error("write", std::error_code(code, std::system_category()));
  };
  EXPECT_TRUE(erroreDiSpazioFinito(fsError(ENOSPC)));
  EXPECT_FALSE(erroreDiSpazioFinito(fsError(5)));
  EXPECT_FALSE(erroreDiSpazioFinito(std::filesystem::filesystem_error("write", std::error_code())));
#ifdef _WIN32
  EXPECT_TRUE(erroreDiSpazioFinito(fsError(39)));
  EXPECT_TRUE(erroreDiSpazioFinito(fsError(112)));
#else
  EXPECT_FALSE(erroreDiSpazioFinito(fsError(39))) << "ENOTEMPTY";
  EXPECT_FALSE(erroreDiSpazioFinito(fsError(112))) << "EHOSTDOWN";
#endif
  EXPECT_TRUE(erroreDiSpazioFinito(std::runtime_error("DOMException: QuotaExceededError")));
  EXPECT_FALSE(erroreDiSpazioFinito(std::runtime_error("permission denied")));
}

}  // namespace
}  // namespace orv::ui
