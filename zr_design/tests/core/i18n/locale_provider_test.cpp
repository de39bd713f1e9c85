#include "zr_design/src/core/i18n/locale_provider.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <QDirIterator>
#include <QRegularExpression>

#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/i18n/canvas_i18n.h"
#include "orv_canvas_ui/tests/i18n/i18n_test_support.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences_provider.h"
#include "platform/src/string_table.h"
#include "platform/testing/wait_task.h"
#include "zr_design/src/core/i18n/app_localizations.h"
#include "zr_design/src/core/i18n/canvas_i18n.h"

namespace zr {
namespace {

using orv::ui::testing::AssetRootScope;
using orv::ui::testing::sourceAssets;

class LocaleTest : public ::testing::Test {
 protected:
  void TearDown() override {
    S::makeCurrent(std::make_shared<const S>(QStringLiteral("it"), orv::Json::object()));
  }
  AssetRootScope root_{sourceAssets()};
  std::shared_ptr<orv::MemoryPreferences> prefs_ = std::make_shared<orv::MemoryPreferences>();
};

TEST_F(LocaleTest, SetLangLoadsAllFourTablesThenStoresAndPublishesTheCodeAsPassed) {
  LocaleNotifier notifier(prefs_);
  orv::testing::waitTask(notifier.setLang(QStringLiteral("en")));
  EXPECT_EQ(notifier.state(), "en");
  EXPECT_EQ(S::current()->lang(), "en");
  EXPECT_EQ(orv::ui::S::current()->lang(), "en");
  EXPECT_EQ(CanvasI18n::instance().t(QStringLiteral("usage.title")), "AI usage");
  EXPECT_EQ(orv::ui::CanvasI18n::instance().t(QStringLiteral("tenancy.unknown")), "Unexpected library error");

  orv::testing::waitTask(notifier.setLang(QStringLiteral("xx")));  // tables fall back to Italian
  EXPECT_EQ(notifier.state(), "xx");
  EXPECT_EQ(prefs_->getString(QStringLiteral("orv_canvas_lang")), "xx");
  EXPECT_EQ(S::current()->lang(), "it");
}

TEST_F(LocaleTest, OverlappingCallsEndInTheLanguageAskedLast) {
  LocaleNotifier notifier(prefs_);
  auto first = notifier.setLang(QStringLiteral("de"));
  auto second = notifier.setLang(QStringLiteral("fr"));
  orv::testing::waitTask(std::move(second));
  orv::testing::waitTask(std::move(first));
  EXPECT_EQ(notifier.state(), "fr");
  EXPECT_EQ(prefs_->getString(QStringLiteral("orv_canvas_lang")), "fr");
  EXPECT_EQ(S::current()->lang(), "fr");
  EXPECT_EQ(orv::ui::S::current()->lang(), "fr");
}

TEST_F(LocaleTest, StartsFromTheStoredLanguageAndAFailedWriteReachesTheCaller) {
  ASSERT_TRUE(prefs_->setString(QStringLiteral("orv_canvas_lang"), QStringLiteral("pt")).ok());
  orv::ProviderContainer container({orv::preferencesProvider.overrideWithValue(prefs_)});
  EXPECT_EQ(container.read(localeProvider), "it");  // until the start-up read completes
  orv::testing::waitTask(container.notifier(localeProvider)->setLang(QStringLiteral("pt")));
  EXPECT_EQ(container.read(localeProvider), "pt");

  prefs_->setWriteFailure(QStringLiteral("disk full"));
  EXPECT_THROW(orv::testing::waitTask(container.notifier(localeProvider)->setLang(QStringLiteral("es"))),
               std::runtime_error);
  EXPECT_EQ(S::current()->lang(), "es");  // the tables were already in place
  EXPECT_EQ(container.read(localeProvider), "pt");
}

TEST(AppStringsTest, SignInTextsAndPlaceholders) {
  AssetRootScope root(sourceAssets());
  const auto it = orv::testing::waitTask(S::read(QStringLiteral("it")));
  EXPECT_EQ(it->auth(QStringLiteral("password")), "Password");
  const QString filled =
      it->t(QStringLiteral("iscrizione.conferma_testo"), {{"email", "a@b.it"}, {"giorni", "3"}});
  EXPECT_TRUE(filled.contains("a@b.it") && filled.contains("3 giorni"));
  EXPECT_TRUE(it->t(QStringLiteral("iscrizione.conferma_testo"), {{"email", "a@b.it"}}).contains("{giorni}"));
  EXPECT_EQ(orv::testing::waitTask(CanvasI18n::tryLoad(QStringLiteral("de")))["usage"]["title"],
            "KI-Nutzung");
}

// Every key the code looks up literally has an Italian and an English text in one of its
// package's two tables.
TEST(AppStringsTest, ItalianAndEnglishCoverEveryKeyTheSourcesUse) {
  const QRegularExpression call(QStringLiteral(
      R"re((\bt|\bauth)\(\s*QStringLiteral\(\s*"([a-z0-9_]+(?:\.[a-z0-9_]+)+|[a-z0-9_]+)"\s*\))re"));
  struct Package {
    const char* folder;
    std::vector<std::string> tables;
  } const packages[] = {
      {"zr_design/src", {"i18n/%1.json", "i18n/canvas_%1.json"}},
      {"orv_canvas_ui/src",
       {"packages/orv_canvas_ui/assets/i18n/%1.json", "packages/orv_canvas_ui/assets/i18n/canvas_%1.json"}},
  };
  AssetRootScope root(sourceAssets());
  for (const Package& package : packages) {
    const QString folder = QString::fromStdString((orv::testing::sourceDir() / package.folder).string());
    QDirIterator files(folder, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
      QFile file(files.next());
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      const QString source = QString::fromUtf8(file.readAll());
      for (auto match = call.globalMatch(source); match.hasNext();) {
        const auto m = match.next();
        const QString key = (m.captured(1) == "auth" ? QStringLiteral("auth.") : QString()) + m.captured(2);
        for (const char* lang : {"it", "en"}) {
          bool found = false;
          for (const std::string& table : package.tables) {
            const QString asset = QString::fromStdString(table).arg(QLatin1String(lang));
            found = found || orv::walkDottedKey(*orv::readStringBundle(asset).table, key).has_value();
          }
          EXPECT_TRUE(found) << key.toStdString() << " in " << lang << " (" << files.filePath().toStdString()
                             << ")";
        }
      }
    }
  }
  EXPECT_TRUE(call.match(QStringLiteral(R"(s->t(QStringLiteral("design.a_b")))")).hasMatch());
}

// The application's table and both canvas tables have no fallbacks, so a text one language
// lacks reaches the user as its key: every language holds every Italian key. In every table,
// the editor's too, a language's text takes the placeholders the Italian one takes.
TEST(AppStringsTest, EveryLanguageHoldsTheItalianKeysOfTheTablesWithoutFallbacksAndTheirPlaceholders) {
  const QRegularExpression placeholder(QStringLiteral(R"(\{[A-Za-z0-9_]+\})"));
  const auto placeholders = [&](const QString& text) {
    QStringList found;
    for (auto match = placeholder.globalMatch(text); match.hasNext();) found << match.next().captured();
    found.removeDuplicates();
    found.sort();
    return found;
  };
  struct Table {
    const char* asset;
    bool fallbacks;
  } const tables[] = {
      {"i18n/%1.json", false},
      {"i18n/canvas_%1.json", false},
      {"packages/orv_canvas_ui/assets/i18n/canvas_%1.json", false},
      {"packages/orv_canvas_ui/assets/i18n/%1.json", true},
  };
  AssetRootScope root(sourceAssets());
  for (const Table& table : tables) {
    const auto textsOf = [&](const QString& lang) {
      return orv::flattenStringTable(
          *orv::readStringBundle(QString::fromLatin1(table.asset).arg(lang)).table);
    };
    const auto italian = textsOf(QStringLiteral("it"));
    ASSERT_FALSE(italian.isEmpty()) << table.asset;
    for (const QString& lang : orv::stringTableLanguages()) {
      const auto texts = textsOf(lang);
      for (auto entry = italian.cbegin(); entry != italian.cend(); ++entry) {
        const std::string where =
            entry.key().toStdString() + " in " + QString::fromLatin1(table.asset).arg(lang).toStdString();
        if (!texts.contains(entry.key())) {
          EXPECT_TRUE(table.fallbacks) << where << " is missing";
          continue;
        }
        EXPECT_EQ(placeholders(texts.value(entry.key())), placeholders(entry.value())) << where;
      }
    }
  }
}

}  // namespace
}  // namespace zr
