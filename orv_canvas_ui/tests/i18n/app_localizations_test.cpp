#include "orv_canvas_ui/src/i18n/app_localizations.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <QCoreApplication>
#include <QThreadPool>

#include "orv_canvas_ui/src/host/load_canvas_localization.h"
#include "orv_canvas_ui/src/i18n/canvas_i18n.h"
#include "orv_canvas_ui/tests/i18n/i18n_test_support.h"
#include "platform/src/json/json.h"
#include "platform/testing/log_capture.h"

namespace orv::ui {
namespace {

using orv::testing::LogCapture;
using orv::testing::TempDir;
using orv::testing::writeFileBytes;

const std::filesystem::path kDir = "packages/orv_canvas_ui/assets/i18n";

class EditorStringsTest : public ::testing::Test {
 protected:
  void write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(dir_.path() / kDir);
    writeFileBytes(dir_.path() / kDir / name, text);
  }
  TempDir dir_;
  testing::AssetRootScope root_{dir_.path()};
};

TEST_F(EditorStringsTest, FallsBackToEnglishThenItalianLoggingOncePerLanguageAndKey) {
  write("it.json", R"({"design": {"only_it": "Solo"}})");
  write("en.json", R"({"design": {"fb_key_en": "English", "only_it": "Only"}})");
  write("de.json", R"({"design": {}})");
  const auto it = QCoro::waitFor(S::read(QStringLiteral("it")));
  ASSERT_EQ(it->fallbacks().size(), 1u);  // "it" falls back to English only
  LogCapture log;
  EXPECT_EQ(it->t(QStringLiteral("design.fb_key_en")), "English");
  EXPECT_EQ(it->t(QStringLiteral("design.fb_key_en")), "English");
  EXPECT_EQ(log.lines, QStringList{"i18n_canvas_fallback lang=it key=design.fb_key_en"});

  const auto de = QCoro::waitFor(S::read(QStringLiteral("de")));
  ASSERT_EQ(de->fallbacks().size(), 2u);                       // English, then Italian
  EXPECT_EQ(de->t(QStringLiteral("design.only_it")), "Only");  // English comes first
  EXPECT_EQ(log.lines.size(), 2);
}

TEST_F(EditorStringsTest, MissingKeysAnswerThemselvesUnfilledAndLogOnce) {
  write("it.json", R"({"design": {"group": {"a": "A"}}})");
  const auto strings = QCoro::waitFor(S::read(QStringLiteral("it")));
  LogCapture log;
  EXPECT_EQ(strings->t(QStringLiteral("design.nowhere_{x}"), {{"x", "1"}}), "design.nowhere_{x}");
  EXPECT_EQ(strings->t(QStringLiteral("design.nowhere_{x}")), "design.nowhere_{x}");
  EXPECT_EQ(strings->t(QStringLiteral("design.group")), "design.group");  // an object is no text
  EXPECT_EQ(log.lines, (QStringList{"i18n_canvas_missing_everywhere key=design.nowhere_{x}",
                                    "i18n_canvas_missing_everywhere key=design.group"}));
}

TEST_F(EditorStringsTest, BadBundlesLoadAsEmptyAndAreLogged) {
  write("en.json", R"(["a list"])");
  write("es.json", "{ not json");
  LogCapture log;
  const auto en = QCoro::waitFor(S::read(QStringLiteral("en")));
  EXPECT_TRUE(en->table().empty());
  EXPECT_TRUE(log.lines.contains("i18n_canvas_bundle_not_an_object lang=en"));
  const auto es = QCoro::waitFor(S::read(QStringLiteral("es")));
  EXPECT_TRUE(es->table().empty());
  EXPECT_TRUE(log.lines.filter("i18n_canvas_bundle_load_failed lang=es err=").size() == 1);
}

TEST_F(EditorStringsTest, UnknownCodeLoadsItalianAndBecomesCurrent) {
  write("it.json", R"({"common": {"close": "Chiudi"}})");
  const auto previous = S::current();
  const auto loaded = QCoro::waitFor(S::load(QStringLiteral("klingon")));
  EXPECT_EQ(loaded->lang(), "it");
  EXPECT_EQ(S::current(), loaded);
  EXPECT_EQ(S::current()->t(QStringLiteral("common.close")), "Chiudi");
  S::makeCurrent(previous);
}

TEST_F(EditorStringsTest, CanvasTableFallsBackToItalianThenEmpty) {
  write("canvas_it.json", R"({"tenancy": {"offline": "Offline it"}})");
  EXPECT_EQ(QCoro::waitFor(CanvasI18n::read(QStringLiteral("de")))["tenancy"]["offline"], "Offline it");
  std::filesystem::remove(dir_.path() / kDir / "canvas_it.json");
  EXPECT_TRUE(QCoro::waitFor(CanvasI18n::read(QStringLiteral("de"))).empty());
}

TEST_F(EditorStringsTest, TablesReadAheadComeIntoPlaceTogetherOnlyWhenInstalled) {
  write("en.json", R"({"saluto": "Hello"})");
  write("canvas_en.json", R"({"tenancy": {"retry": "Retry"}})");
  write("it.json", R"({"saluto": "Ciao"})");
  write("canvas_it.json", R"({"tenancy": {"retry": "Riprova"}})");
  (void)QCoro::waitFor(loadCanvasLocalization(QStringLiteral("it")));
  CanvasLocalizationRead ahead(QStringLiteral("en"));
  // Both reads end and their answers reach this thread: the Italian tables stay in place.
  QThreadPool::globalInstance()->waitForDone();
  QCoreApplication::processEvents();
  EXPECT_EQ(S::current()->t(QStringLiteral("saluto")), "Ciao");
  EXPECT_EQ(CanvasI18n::instance().t(QStringLiteral("tenancy.retry")), "Riprova");
  QCoro::waitFor(ahead.install());
  EXPECT_EQ(S::current()->lang(), "en");
  EXPECT_EQ(S::current()->t(QStringLiteral("saluto")), "Hello");
  EXPECT_EQ(CanvasI18n::instance().t(QStringLiteral("tenancy.retry")), "Retry");
}

}  // namespace
}  // namespace orv::ui
