#include "orv_canvas_ui/src/i18n/app_localizations_scope.h"

#include <gtest/gtest.h>

#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

std::shared_ptr<const S> table(const char* lang) {
  return std::make_shared<const S>(QString::fromUtf8(lang), Json::object(), std::vector<Json>{});
}

TEST(AppLocalizationsScopeTest, BeforeAnyLoadTheCurrentTableIsEmptyItalian) {
  // No test of this executable installs a current editor table without restoring it.
  EXPECT_EQ(S::current()->lang(), "it");
  EXPECT_EQ(S::current()->t(QStringLiteral("design.x")), "design.x");
}

TEST(AppLocalizationsScopeTest, NearestScopeWinsAndOnlyALanguageChangeNotifies) {
  QWidget root;
  auto* middle = new QWidget(&root);
  auto* leaf = new QWidget(middle);
  EXPECT_EQ(AppLocalizationsScope::of(leaf), S::current());

  AppLocalizationsScope* outer = AppLocalizationsScope::install(&root, table("en"));
  AppLocalizationsScope::install(middle, table("de"));
  EXPECT_EQ(AppLocalizationsScope::of(leaf)->lang(), "de");
  EXPECT_EQ(AppLocalizationsScope::of(&root)->lang(), "en");

  int changes = 0;
  outer->changes().addListener([&] { ++changes; });
  AppLocalizationsScope::install(&root, table("en"));  // reloaded, same language
  EXPECT_EQ(changes, 0);
  AppLocalizationsScope::install(&root, table("fr"));
  EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace orv::ui
