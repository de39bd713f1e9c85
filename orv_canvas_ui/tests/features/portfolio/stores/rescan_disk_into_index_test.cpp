#include "orv_canvas_ui/src/features/portfolio/stores/rescan_disk_into_index.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <algorithm>
#include <chrono>

#include "orv_canvas_ui/src/features/portfolio/stores/titolo_recuperato.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_index_merge.h"
#include "orv_canvas_ui/tests/features/design/editor_stores_test_support.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

std::int64_t microsOf(const char* iso) {
  return CloudIndexMerge::istante(QString::fromLatin1(iso)).value();
}

class RescanDiskIntoIndexTest : public ::testing::Test, public testing::EditorStores {
 protected:
  const QString draftsKey = QStringLiteral("orv_canvas_drafts_entries_v1::ns");

  void setRows(const QString& key, const char* json) {
    ASSERT_TRUE(prefs.setString(key, QString::fromUtf8(json)).ok());
  }
  // A project folder holding `file`, last written at the UTC time `iso`.
  void folder(const std::filesystem::path& root, const char* name, const char* file,
              const char* iso = "2026-03-07T10:05:00.000Z") {
    const std::filesystem::path path = root / name / file;
    std::filesystem::create_directories(path.parent_path());
    orv::testing::writeFileBytes(path, "{}");
    const std::chrono::sys_time<std::chrono::microseconds> at{std::chrono::microseconds(microsOf(iso))};
    std::filesystem::last_write_time(path, std::chrono::file_clock::from_sys(at));
  }
  Json rowOf(const std::vector<Json>& rows, const char* id) {
    for (const Json& row : rows)
      if (row.value("id", "") == id) return row;
    return nullptr;
  }
};

TEST_F(RescanDiskIntoIndexTest, ReadableFoldersWithoutALiveRowComeBack) {
  const std::filesystem::path root = drafts.draftsRoot();
  setRows(draftsKey, R"([{"id":"live","title":"Kept","updatedAt":"2020-01-01T00:00:00.000Z"}])");
  folder(root, "live", "manifest.json");
  folder(root, "_x", "manifest.json");
  folder(root, ".x", "project.json");
  folder(root, "thumbs", "thumb.png");
  folder(root, "backup", "project.json.bak", "2026-03-07T08:30:00.000Z");
  folder(root, "plain", "project.json");

  EXPECT_EQ(drafts.rescanDiskIntoIndex(), 2);
  const std::vector<Json> rows = drafts.loadEntries();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rowOf(rows, "live")["title"], "Kept") << "a live row is never changed";
  const Json backup = rowOf(rows, "backup");
  ASSERT_TRUE(backup.is_object()) << "a folder with only the backup comes back";
  EXPECT_EQ(backup["createdAt"], "2026-03-07T08:30:00.000Z") << "with that file's time";
  EXPECT_EQ(backup["title"],
            titoloRecuperato(std::nullopt, microsOf("2026-03-07T08:30:00.000Z")).toStdString());
  EXPECT_EQ(backup["hasProject"], true);
  EXPECT_FALSE(backup.contains("category"));
  std::vector<std::string> keys;
  for (const auto& [key, value] : backup.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "title", "createdAt", "updatedAt", "hasProject"}));
  EXPECT_GT(CloudIndexMerge::istante(QString::fromStdString(backup["updatedAt"].get<std::string>())),
            microsOf("2026-03-07T10:05:00.000Z"))
      << "stamped now";
  EXPECT_TRUE(rowOf(rows, "plain").is_object());
}

// A tombstone gives way to the folder written again five minutes after it, not to one last
// written five minutes before it. The times lie an hour back, within a tombstone's life.
TEST_F(RescanDiskIntoIndexTest, OnlyAFolderWrittenAfterItsDeletionComesBack) {
  const std::filesystem::path root = drafts.draftsRoot();
  const std::int64_t minute = 60'000'000;
  const std::int64_t deleted = microsOf(CloudIndexMerge::adessoIso().toLatin1().constData()) - 60 * minute;
  const std::string at = CloudIndexMerge::adessoIso(deleted).toStdString();
  const std::string after = CloudIndexMerge::adessoIso(deleted + 5 * minute).toStdString();
  const std::string before = CloudIndexMerge::adessoIso(deleted - 5 * minute).toStdString();
  Json rows = Json::array();
  rows.push_back({{"id", "later"}, {"clientName", "  Rossi "}, {"updatedAt", at}, {"deletedAt", at}});
  rows.push_back({{"id", "earlier"}, {"updatedAt", at}, {"deletedAt", at}});
  rows.push_back({{"id", "undated"}, {"deletedAt", "yesterday"}});
  setRows(draftsKey, rows.dump().c_str());
  folder(root, "later", "manifest.json", after.c_str());
  folder(root, "earlier", "manifest.json", before.c_str());
  folder(root, "undated", "manifest.json", after.c_str());

  EXPECT_EQ(drafts.rescanDiskIntoIndex(), 1);
  const std::vector<Json> live = drafts.loadEntries();
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(live[0]["id"], "later");
  EXPECT_EQ(live[0]["createdAt"], after);
  EXPECT_EQ(live[0]["title"], "Rossi") << "named after the client of its tombstone";
  const std::vector<Json> all = CloudIndexMerge::righeDaJson(prefs.getString(draftsKey));
  EXPECT_TRUE(CloudIndexMerge::eLapide(rowOf(all, "earlier"))) << "the newer deletion stands";
  EXPECT_EQ(
      std::count_if(all.begin(), all.end(), [](const Json& row) { return row.value("id", "") == "later"; }),
      1)
      << "the restored row replaces its tombstone";
}

TEST_F(RescanDiskIntoIndexTest, FindingNothingWritesNothing) {
  folder(drafts.draftsRoot(), "_trash", "manifest.json");
  const int revision = PortfolioStore::revision().value();
  EXPECT_EQ(drafts.rescanDiskIntoIndex(), 0);
  EXPECT_EQ(portfolio.rescanDiskIntoIndex(), 0);
  EXPECT_FALSE(prefs.containsKey(draftsKey));
  EXPECT_EQ(PortfolioStore::revision().value(), revision);
}

TEST_F(RescanDiskIntoIndexTest, APortfolioFolderComesBackAsAGalleryWork) {
  folder(portfolio.portfolioRoot(), "1700000000000000", "manifest.json");
  const int revision = PortfolioStore::revision().value();
  EXPECT_EQ(portfolio.rescanDiskIntoIndex(), 1);
  EXPECT_EQ(PortfolioStore::revision().value(), revision + 1);
  const std::vector<Json> rows = portfolio.loadEntries();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["category"], "portfolio");
  EXPECT_EQ(rows[0]["galleryCategory"], "general");
  EXPECT_EQ(PortfolioStore::galleryEntries(rows).size(), 1u);
}

TEST(TitoloRecuperato, AClientNameOrTheLocalTime) {
  const std::int64_t at =
      QDateTime(QDate(2026, 3, 7), QTime(9, 41, 30), Qt::LocalTime).toMSecsSinceEpoch() * 1000;
  EXPECT_EQ(titoloRecuperato(std::nullopt, at), "Progetto 2026-03-07 09:41");
  EXPECT_EQ(titoloRecuperato(QStringLiteral("   "), at), "Progetto 2026-03-07 09:41");
  EXPECT_EQ(titoloRecuperato(QStringLiteral(" Rossi "), at), "Rossi");
}

TEST(TitoloDaMostrare, AnAutomaticTitleShowsInTheLanguagesWord) {
  const std::shared_ptr<const S> before = S::current();
  const auto withWord = [](const char* word) {
    Json table = Json::object();
    if (word) table["portfolio"]["pag_parola_progetto"] = word;
    S::makeCurrent(std::make_shared<S>(QStringLiteral("en"), table, std::vector<Json>{}));
  };
  withWord("Project");
  EXPECT_EQ(titoloDaMostrare(QStringLiteral("Progetto 2026-03-07 09:41 ")), "Project 2026-03-07 09:41");
  EXPECT_EQ(titoloDaMostrare(QStringLiteral("Progetto Rossi")), "Progetto Rossi");
  EXPECT_EQ(titoloDaMostrare(QStringLiteral("Progetto 2026-03-07 09:41 bis")),
            "Progetto 2026-03-07 09:41 bis");
  EXPECT_EQ(titoloDaMostrare(std::nullopt), "");
  // A missing text comes back as its key, and the title shows as stored.
  withWord(nullptr);
  EXPECT_EQ(titoloDaMostrare(QStringLiteral("Progetto 2026-03-07 09:41")), "Progetto 2026-03-07 09:41");
  withWord("  ");
  EXPECT_EQ(titoloDaMostrare(QStringLiteral("Progetto 2026-03-07 09:41")), "Progetto 2026-03-07 09:41");
  S::makeCurrent(before);
}

}  // namespace
}  // namespace orv::ui
