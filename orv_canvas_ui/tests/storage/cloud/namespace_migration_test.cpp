#include "orv_canvas_ui/src/storage/cloud/namespace_migration.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <functional>

#include "orv_canvas_ui/src/storage/cloud/cloud_index_merge.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_provider.h"
#include "orv_canvas_ui/src/storage/library_revision.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/files/path_text.h"
#include "platform/src/json/json.h"
#include "platform/testing/log_capture.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

namespace fs = std::filesystem;
using orv::testing::waitTask;

const QString kJournal = QString::fromLatin1(kNamespaceJournalKey);
const QString kDraftFolder = QStringLiteral("orv_canvas_drafts");
const QString kDraftIndex = QStringLiteral("orv_canvas_drafts_entries_v1");

void writeFile(const fs::path& file, const QByteArray& bytes) {
  fs::create_directories(file.parent_path());
  QFile out(qPath(file));
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(bytes);
}

QByteArray readFile(const fs::path& file) {
  QFile in(qPath(file));
  return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// Every file under the folder with its bytes, by path relative to it; markers and seal
// times aside, what two runs must agree on.
std::map<std::string, std::string> treeOf(const fs::path& root) {
  std::map<std::string, std::string> out;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    const QString relative = qPath(fs::relative(entry.path(), root));
    if (entry.is_directory()) {
      out[relative.toStdString() + "/"] = {};
    } else if (relative.startsWith(QLatin1String("_migrations"))) {
      std::optional<Json> seal = parseJson(readFile(entry.path()).toStdString());
      if (seal) seal->erase("sealedAt");
      if (seal) seal->erase("startedAt");
      out[relative.toStdString()] = seal ? dumpJson(*seal) : "?";
    } else if (!relative.startsWith(QLatin1String("prefs.ini"))) {
      out[relative.toStdString()] = readFile(entry.path()).toStdString();
    }
  }
  return out;
}

QCoro::Task<> runInto(std::optional<NamespaceMigrationEsito>& out, QString from, QString to) {
  out = co_await NamespaceMigration::esegui(std::move(from), std::move(to));
}

class NamespaceMigrationTest : public ::testing::Test {
 protected:
  NamespaceMigrationTest() {
    CloudIndexMerge::setClock(&clock);
    CloudProvider::setCartellaDocumenti(root());
    NamespaceMigration::usaPreferenze(prefs);
    PortfolioNamespace::forgetSeals();
  }
  ~NamespaceMigrationTest() override {
    NamespaceMigration::setPossessionProof({});
    NamespaceMigration::usaPreferenze(nullptr);
    PortfolioNamespace::forgetSeals();
    CloudProvider::setCartellaDocumenti({});
    CloudIndexMerge::setClock(nullptr);
  }

  fs::path root() const { return dir.path().toStdU16String(); }
  fs::path kind(const QString& folder, const QString& ns) const {
    return NamespaceMigration::sorgentePer(root(), folder, ns);
  }
  void draft(const QString& ns, const QString& id) {
    writeFile(kind(kDraftFolder, ns) / id.toStdU16String() / "p.json", id.toUtf8());
  }
  NamespaceMigrationEsito run(const QString& from, const QString& to) {
    return waitTask(NamespaceMigration::esegui(from, to));
  }
  QString stored(const QString& key) { return prefs->getString(key).value_or(QStringLiteral("<none>")); }

  QTemporaryDir dir;
  ManualClock clock{1'772'357'400'123'000LL};
  std::shared_ptr<Preferences> prefs = std::make_shared<MemoryPreferences>();
};

TEST(NamespaceMigrationJournalTest, TheJournalReadsBackTolerantlyAndWritesItsKeysInOrder) {
  NamespaceMigrationJournal journal;
  journal.from = "dev.a";
  journal.to = "usr.b";
  journal.prima = {{"k::usr.b", std::nullopt}};
  const Json written = journal.toJson();
  std::vector<std::string> keys;
  for (const auto& [key, value] : written.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"from", "to", "root", "state", "plan", "done", "gia", "rinomine",
                                            "prima", "startedAt"}));
  EXPECT_EQ(NamespaceMigrationJournal::fromJson(written), journal);
  EXPECT_FALSE(NamespaceMigrationJournal::fromJson(written).prima.at("k::usr.b").has_value())
      << "null is none";

  const Json odd = Json::parse(R"({"from":"a","state":"NOPE","plan":null,
      "rinomine":[{"da":"/r/orv_canvas_drafts/namespaces/a/7","a":"/r/orv_canvas_drafts/namespaces/b/7--dal-a"}, 3]})");
  const NamespaceMigrationJournal read = NamespaceMigrationJournal::fromJson(odd);
  EXPECT_EQ(read.state, NamespaceMigrationState::plan);
  EXPECT_TRUE(read.root.isEmpty());
  ASSERT_EQ(read.rinomine.size(), 1u);
  EXPECT_EQ(read.rinomine[0].cartella, "orv_canvas_drafts");
  EXPECT_EQ(read.rinomine[0].idVecchio, "7");
  EXPECT_EQ(read.rinomine[0].idNuovo, "7--dal-a");
  EXPECT_EQ(read.collisioni(), (std::map<QString, QString>{{"orv_canvas_drafts/7", "7--dal-a"}}));
  EXPECT_THROW(NamespaceMigrationJournal::fromJson(Json::parse(R"({"done":"x"})")), std::invalid_argument);

  NamespaceMigrationJournal mixed;
  mixed.rinomine = {{"a", "b", "orv_canvas_drafts", "1", "1", false}, {"c", "d", "_outbox", "2", "3", true}};
  EXPECT_TRUE(mixed.collisioni().empty()) << "a kept name and an outbox record are no collisions";
  EXPECT_EQ(mixed.cartelleSpostate(), 1);
}

TEST(NamespaceMigrationJournalTest, TheKeptTextIsTheJournalsJsonAfterEveryKindOfChange) {
  NamespaceJournalText text;
  NamespaceMigrationJournal journal;
  journal.from = "dev.a";
  journal.to = "usr.\"b\"";
  journal.plan.voci = {{"orv_canvas_drafts", "1"}, {"orv_canvas_drafts", "2"}, {"orv_canvas_drafts", "è"}};
  journal.plan.indici = {"orv_canvas_drafts_entries_v1"};
  const NamespaceRename moved{"/r/d/namespaces/dev.a/1", "/r/d/namespaces/usr.b/1", "orv_canvas_drafts", "1",
                              "1"};
  const NamespaceRename renamed{"/r/d/namespaces/dev.a/2", "/r/d/namespaces/usr.b/2--dal-dev.a",
                                "orv_canvas_drafts", "2", "2--dal-dev.a"};
  const std::vector<std::pair<const char*, std::function<void()>>> steps{
      {"a new journal", [] {}},
      {"a later state", [&] { journal.state = NamespaceMigrationState::moveDirs; }},
      {"items added",
       [&] {
         journal.done = {"orv_canvas_drafts/1", "orv_canvas_drafts/2"};
         journal.rinomine = {moved, renamed};
       }},
      {"one more",
       [&] {
         journal.done.push_back("orv_canvas_drafts/è");
         journal.gia.push_back("orv_canvas_drafts/è");
       }},
      {"an item replaced", [&] { journal.rinomine[0].riChiave = true; }},
      {"a shorter list", [&] { journal.done.removeLast(); }},
      {"another plan", [&] { journal.plan.voci.pop_back(); }},
      {"values before",
       [&] {
         journal.prima = {{"k::usr.b", std::nullopt}, {"j::usr.b", "[]"}};
       }},
      {"all emptied", [&] { journal = NamespaceMigrationJournal{}; }},
  };
  for (const auto& [what, change] : steps) {
    SCOPED_TRACE(what);
    change();
    EXPECT_EQ(text.of(journal), dumpJson(journal.toJson()));
  }
}

TEST_F(NamespaceMigrationTest, AStoredJournalIsNoneUnlessItIsAReadableObject) {
  for (const char* text : {"", "[]", "not json", R"({"plan": 4})"}) {
    ASSERT_TRUE(prefs->setString(kJournal, text).ok());
    EXPECT_FALSE(NamespaceMigration::giornale()) << text;
  }
  NamespaceMigrationJournal rootless;
  EXPECT_EQ(NamespaceMigration::_radiceVerificata(rootless), root()) << "no root passes the check";
  rootless.root = "/elsewhere";
  EXPECT_THROW(NamespaceMigration::_radiceVerificata(rootless), NamespaceMigrationRootDrift);
}

// Every entry under the folder with its size and modification time, by relative path.
std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> listingOf(const fs::path& folder) {
  std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> out;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    const std::uintmax_t size = entry.is_regular_file() ? entry.file_size() : 0;
    out[qPath(fs::relative(entry.path(), folder)).toStdString()] = {size, entry.last_write_time()};
  }
  return out;
}

// The library lives in "library", with a scratch folder "outside" beside it that a journal
// planted in the preferences names through its fields.
class NamespaceMigrationPlantedJournalTest : public NamespaceMigrationTest {
 protected:
  NamespaceMigrationPlantedJournalTest() {
    CloudProvider::setCartellaDocumenti(library());
    writeFile(library() / kDraftFolder.toStdU16String() / "namespaces" / "dev.a" / "1" / "p.json", "mine");
    writeFile(outside() / "victim" / "v.json", "theirs");
    writeFile(outside() / "note.txt", "keep");
  }
  fs::path library() const { return root() / "library"; }
  fs::path outside() const { return root() / "outside"; }
};

TEST_F(NamespaceMigrationPlantedJournalTest, AJournalWhoseNamesLeaveTheLibraryIsSetAsideAndNothingMoves) {
  struct Planted {
    const char* what;
    const char* from;
    const char* to;
    const char* cartella;
    const char* id;
    const char* rinomine;
  };
  const Planted cases[] = {
      {"to", "dev.a", "../../../outside/stolen", "orv_canvas_drafts", "1", "[]"},
      {"id", "dev.a", "usr.b", "orv_canvas_drafts", "../../../../outside/victim", "[]"},
      {"from", "../../../outside", "usr.b", "orv_canvas_drafts", "victim", "[]"},
      {"cartella", "legacy", "usr.b", "../outside", "victim", "[]"},
      {"device id", "dev.a", "usr.b", "orv_canvas_drafts", "nul.txt", "[]"},
      {"drive letter", "dev.a", "C:evil", "orv_canvas_drafts", "1", "[]"},
      {"renamed id", "dev.a", "usr.b", "orv_canvas_drafts", "1",
       R"([{"da":"x","a":"y","cartella":"orv_canvas_drafts","idVecchio":"1","idNuovo":"../../../outside/victim"}])"},
  };
  const fs::path draft = library() / kDraftFolder.toStdU16String() / "namespaces" / "dev.a" / "1";
  for (const Planted& c : cases) {
    const auto before = listingOf(outside());
    const auto libraryBefore = listingOf(library());
    const QString text = QString::fromStdString(
        R"({"from":")" + std::string(c.from) + R"(","to":")" + c.to + R"(","root":")" +
        qPath(library()).toStdString() + R"(","state":"MOVE_DIRS","plan":{"voci":[{"cartella":")" +
        c.cartella + R"(","id":")" + c.id +
        R"("}],"indici":[],"prefs":[],"outbox":false},"done":[],"gia":[],"rinomine":)" + c.rinomine +
        R"(,"prima":{},"startedAt":""})");
    ASSERT_TRUE(prefs->setString(kJournal, text).ok());
    ASSERT_TRUE(parseJson(text.toStdString())) << c.what;
    const NamespaceMigrationJournal planted =
        NamespaceMigrationJournal::fromJson(*parseJson(text.toStdString()));

    testing::LogCapture log;
    EXPECT_FALSE(NamespaceMigration::giornale()) << c.what << ": never resumed";
    EXPECT_FALSE(prefs->containsKey(kJournal)) << c.what;
    EXPECT_EQ(stored(kNamespaceJournalSetAsideKey), text) << c.what << ": kept aside as it was";
    EXPECT_TRUE(log.lines.join('\n').contains("giornale messo da parte")) << c.what;
    EXPECT_THROW(waitTask(NamespaceMigration::_avanza(planted)), NamespaceMigrationError) << c.what;

    EXPECT_EQ(listingOf(outside()), before) << c.what << ": nothing outside the library changes";
    EXPECT_EQ(listingOf(library()), libraryBefore) << c.what;
    EXPECT_EQ(readFile(draft / "p.json"), "mine") << c.what;
    EXPECT_FALSE(fs::exists(root() / "stolen")) << c.what;
  }
  EXPECT_THROW(run("dev.a", "../../../outside/stolen"), NamespaceMigrationError);
  EXPECT_THROW(run("../../../outside", "usr.b"), NamespaceMigrationError);
  EXPECT_EQ(readFile(draft / "p.json"), "mine");
  EXPECT_EQ(readFile(outside() / "victim" / "v.json"), "theirs");
}

TEST_F(NamespaceMigrationPlantedJournalTest, ASoundJournalStillResumes) {
  const QString text = QString::fromStdString(
      R"({"from":"dev.a","to":"usr.b","root":")" + qPath(library()).toStdString() +
      R"(","state":"MOVE_DIRS","plan":{"voci":[{"cartella":"orv_canvas_drafts","id":"1"}],)"
      R"("indici":["orv_canvas_drafts_entries_v1"],"prefs":["orv_canvas_video_formato_v1::dev.a"],"outbox":false},)"
      R"("done":[],"gia":[],"rinomine":[],"prima":{},"startedAt":""})");
  ASSERT_TRUE(prefs->setString(kJournal, text).ok());
  ASSERT_TRUE(NamespaceMigration::giornale());
  run("dev.a", "usr.b");
  EXPECT_EQ(readFile(library() / kDraftFolder.toStdU16String() / "namespaces" / "usr.b" / "1" / "p.json"),
            "mine");
  EXPECT_FALSE(prefs->containsKey(kNamespaceJournalSetAsideKey));
}

TEST_F(NamespaceMigrationTest, ALegacyPlanTakesTheLooseItemsAllIndexesAndNoPreferenceOrOutbox) {
  writeFile(root() / kDraftFolder.toStdU16String() / "12" / "p.json", "x");
  draft("dev.a", "99");
  writeFile(root() / "_outbox" / "namespaces" / "legacy" / "e.json", "{}");
  writeFile(root() / "orv_canvas_proposte" / "p1" / "x.json", "{}");
  ASSERT_TRUE(prefs->setString("orv_canvas_video_formato_v1::legacy", "x").ok());
  const NamespaceMigrationJournal journal = NamespaceMigration::_plan("legacy", "usr.b");
  EXPECT_EQ(journal.plan.voci, (std::vector<NamespacePlanVoce>{{kDraftFolder, "12"}}));
  EXPECT_TRUE(journal.plan.prefs.isEmpty());
  EXPECT_FALSE(journal.plan.outbox);
  EXPECT_EQ(journal.plan.indici.size(), 8);
  EXPECT_EQ(NamespaceMigration::giornale()->state, NamespaceMigrationState::plan);

  run("legacy", "usr.b");
  EXPECT_TRUE(fs::exists(root() / "orv_canvas_proposte" / "p1" / "x.json")) << "the proposals never move";
  EXPECT_TRUE(fs::exists(kind(kDraftFolder, "dev.a") / "99"));
  EXPECT_EQ(readFile(kind(kDraftFolder, "legacy") / ".migrated-to"), "usr.b");
  EXPECT_TRUE(fs::exists(root() / "_migrations" / "legacy--usr.b.done"));
}

TEST_F(NamespaceMigrationTest, ARunMovesTheItemsTakesFreeNamesSealsAndRunsAgainWithoutMoving) {
  draft("dev.a", "123");
  draft("dev.a", "7");
  draft("usr.b", "123");
  draft("usr.b", "123--dal-dev.a");
  const int revision = libraryRevision().value();
  const NamespaceMigrationEsito result = run("dev.a", "usr.b");
  EXPECT_EQ(result.text(), "NamespaceMigrationEsito(dev.a → usr.b, 2 cartelle, 1 collisioni)");
  EXPECT_EQ(readFile(kind(kDraftFolder, "usr.b") / "123--dal-dev.a-2" / "p.json"), "123");
  EXPECT_EQ(readFile(kind(kDraftFolder, "usr.b") / "123" / "p.json"), "123") << "the destination's own stays";
  EXPECT_EQ(NamespaceMigration::giornale()->collisioni(),
            (std::map<QString, QString>{{"orv_canvas_drafts/123", "123--dal-dev.a-2"}}));
  EXPECT_EQ(readFile(kind(kDraftFolder, "dev.a") / ".migrated-to"), "usr.b");
  EXPECT_FALSE(fs::exists(kind("orv_canvas_portfolio", "dev.a") / ".migrated-to")) << "only existing folders";
  const Json seal = Json::parse(readFile(root() / "_migrations" / "dev.a--usr.b.done").toStdString());
  std::vector<std::string> keys;
  for (const auto& [key, value] : seal.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"from", "to", "startedAt", "sealedAt", "cartelle"}));
  EXPECT_EQ(seal["cartelle"], 2);
  EXPECT_EQ(PortfolioNamespace::sigilloDi("dev.a"), "usr.b");
  EXPECT_EQ(Json::parse(stored(kNamespaceSealsKey).toStdString()), Json::parse(R"({"dev.a":"usr.b"})"));
  EXPECT_EQ(libraryRevision().value(), revision + 1);

  draft("dev.a", "late");
  const NamespaceMigrationEsito again = run("dev.a", "usr.b");
  EXPECT_EQ(again, result) << "the stored counts, not skipped";
  EXPECT_TRUE(fs::exists(kind(kDraftFolder, "dev.a") / "late")) << "nothing moves again";
  EXPECT_EQ(libraryRevision().value(), revision + 2);
}

TEST_F(NamespaceMigrationTest, WhatAnotherJournalOrASealDecides) {
  EXPECT_EQ(run("usr.b", "usr.b").motivo, "stessa_destinazione");
  EXPECT_FALSE(prefs->containsKey(kJournal)) << "nothing written";

  NamespaceMigrationJournal other;
  other.from = "dev.x";
  other.to = "usr.y";
  other.state = NamespaceMigrationState::moveDirs;
  NamespaceMigration::_scrivi(other);
  draft("dev.a", "1");
  try {
    run("dev.a", "usr.b");
    ADD_FAILURE() << "another pair half done";
  } catch (const NamespaceMigrationError& error) {
    const QString message = QString::fromUtf8(error.what());
    EXPECT_TRUE(message.startsWith(
        "ns_migration_in_corso: c'è già una migrazione a metà (dev.x → usr.y, stato MOVE_DIRS)"))
        << message.toStdString();
  }
  EXPECT_TRUE(fs::exists(kind(kDraftFolder, "dev.a") / "1"));
  EXPECT_EQ(NamespaceMigration::giornale()->from, "dev.x");

  other.state = NamespaceMigrationState::done;
  NamespaceMigration::_scrivi(other);
  run("dev.a", "usr.b");
  EXPECT_EQ(NamespaceMigration::giornale()->from, "dev.a")
      << "a finished journal of another pair is replaced";

  PortfolioNamespace::registraSigillo("dev.c", "usr.b");
  draft("dev.c", "1");
  EXPECT_EQ(run("dev.c", "usr.b").motivo, "gia_sigillata");
  EXPECT_TRUE(fs::exists(kind(kDraftFolder, "dev.c") / "1"));
}

TEST_F(NamespaceMigrationTest, APlanWithoutItemsSealsAndAnItemGoneByHandStopsTheSeal) {
  EXPECT_FALSE(run("dev.empty", "usr.b").saltata);
  EXPECT_TRUE(fs::exists(root() / "_migrations" / "dev.empty--usr.b.done"));

  draft("dev.a", "1");
  draft("dev.a", "2");
  NamespaceMigration::_plan("dev.a", "usr.b");
  fs::remove_all(kind(kDraftFolder, "dev.a") / "2");
  EXPECT_THROW(run("dev.a", "usr.b"), NamespaceMigrationIncompleta);
  EXPECT_EQ(NamespaceMigration::giornale()->state, NamespaceMigrationState::seal);
  EXPECT_EQ(NamespaceMigration::giornale()->gia, QStringList{"orv_canvas_drafts/2"});
  draft("usr.b", "2");
  EXPECT_FALSE(run("dev.a", "usr.b").saltata) << "found at the destination, the resume seals";
}

TEST_F(NamespaceMigrationTest, OutboxEntriesMoveAndOnlyCollidedDraftsAreReKeyed) {
  draft("dev.a", "42");
  draft("usr.b", "42");
  const fs::path source = root() / "_outbox" / "namespaces" / "dev.a";
  const fs::path destination = root() / "_outbox" / "namespaces" / "usr.b";
  writeFile(source / "draft" / "42.json", R"({"kind":"draft","project_id":"42","op":"save"})");
  writeFile(source / "portfolio" / "42.json", R"({"kind":"portfolio","project_id":"42"})");
  writeFile(source / "draft" / "42.txt", "note");
  writeFile(destination / "draft" / "keep.json", "{}");
  writeFile(destination / "draft" / "42--dal-dev.a.json", "{}");
  writeFile(root() / "_outbox_copia" / "namespaces" / "dev.a" / "x.json",
            R"({"kind":"draft","project_id":"9"})");
  run("dev.a", "usr.b");
  EXPECT_EQ(Json::parse(readFile(destination / "draft" / "42--dal-dev.a--dal-dev.a.json").toStdString()),
            Json::parse(R"({"kind":"draft","project_id":"42--dal-dev.a","op":"save"})"))
      << "the new id, and the first free name beside a taken one";
  EXPECT_EQ(readFile(destination / "portfolio" / "42.json"), R"({"kind":"portfolio","project_id":"42"})");
  EXPECT_EQ(readFile(destination / "draft" / "42.txt"), "note");
  EXPECT_EQ(readFile(destination / "draft" / "42--dal-dev.a.json"), "{}");
  EXPECT_EQ(readFile(root() / "_outbox_copia" / "namespaces" / "usr.b" / "x.json"),
            R"({"kind":"draft","project_id":"9"})")
      << "a folder missing at the destination moves whole";
}

TEST_F(NamespaceMigrationTest, DriveUploadsThatArriveAreDueAgainAsNeverSentAndTheRestKeepsItsState) {
  // What went up from the source lies in the source's folder on Drive, none of it in the
  // destination's.
  const fs::path source = root() / "_outbox_drive" / "namespaces" / "dev.a";
  const fs::path destination = root() / "_outbox_drive" / "namespaces" / "usr.b";
  struct Case {
    const char* name;
    const char* stored;
    const char* arrived;
  };
  const Case cases[] = {
      {"sent", R"({"project_id":"1","kind":"draft","base_rev":3,"dirty_since":"2026-12-31T13:06:30Z",
          "state":"done","attempts":0,"last_try_at":"2026-12-31T13:09:23Z"})",
       R"({"project_id":"1","kind":"draft","base_rev":0,"dirty_since":"2026-12-31T13:06:30Z",
          "state":"pending","attempts":0})"},
      {"cut short",
       R"({"project_id":"2","kind":"portfolio","base_rev":5,"dirty_since":"d","state":"uploading",
          "attempts":2,"last_error":"timeout","last_try_at":"t"})",
       R"({"project_id":"2","kind":"portfolio","base_rev":0,"dirty_since":"d","state":"pending","attempts":0})"},
      {"deletion", R"({"project_id":"3","kind":"draft","base_rev":4,"dirty_since":"d","state":"pending",
          "attempts":0,"op":"delete"})",
       R"({"project_id":"3","kind":"draft","base_rev":4,"dirty_since":"d","state":"pending",
          "attempts":0,"op":"delete"})"},
      {"conflict", R"({"project_id":"4","kind":"draft","base_rev":4,"dirty_since":"d","state":"conflict",
          "attempts":0,"fork_into":"4-f"})",
       R"({"project_id":"4","kind":"draft","base_rev":4,"dirty_since":"d","state":"conflict",
          "attempts":0,"fork_into":"4-f"})"},
  };
  int n = 0;
  for (const Case& c : cases) {
    draft("dev.a", QString::number(++n));
    writeFile(source / "draft" / (std::to_string(n) + ".json"), c.stored);
  }
  writeFile(root() / "_outbox" / "namespaces" / "dev.a" / "draft" / "1.json", cases[0].stored);
  run("dev.a", "usr.b");
  n = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(Json::parse(readFile(destination / "draft" / (std::to_string(++n) + ".json")).toStdString()),
              Json::parse(c.arrived))
        << c.name;
  }
  EXPECT_EQ(
      Json::parse(readFile(root() / "_outbox" / "namespaces" / "usr.b" / "draft" / "1.json").toStdString()),
      Json::parse(cases[0].stored))
      << "the maker's cloud keeps its entries as they were";
}

TEST_F(NamespaceMigrationTest, PreferencesMergeWithoutOverwritingTheDestination) {
  draft("dev.a", "7");
  draft("usr.b", "7");
  ASSERT_TRUE(prefs->setString("orv_canvas_video_formato_v1::dev.a", "9:16").ok());
  ASSERT_TRUE(prefs->setString("orv_canvas_video_formato_v1::usr.b", "1:1").ok());
  ASSERT_TRUE(prefs->setBool("orv_canvas_essential_ui::dev.a", true).ok());
  ASSERT_TRUE(prefs
                  ->setString(kDraftIndex + "::dev.a",
                              R"([{"id":7,"title":"Rosa","updatedAt":"2026-01-01T00:00:00Z"}])")
                  .ok());
  ASSERT_TRUE(prefs->setString("orv_canvas_draft_pile_names_v1::dev.a", R"(["7"])").ok());
  ASSERT_TRUE(prefs->setString("orv_canvas_reference_library_v1::dev.a", "").ok());
  run("dev.a", "usr.b");
  EXPECT_EQ(stored("orv_canvas_video_formato_v1::usr.b"), "1:1");
  EXPECT_EQ(prefs->getBool("orv_canvas_essential_ui::usr.b"), true);
  EXPECT_EQ(stored("orv_canvas_video_formato_v1::dev.a"), "9:16") << "the source stays";
  const Json rows = Json::parse(stored(kDraftIndex + "::usr.b").toStdString());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["id"], "7--dal-dev.a");
  EXPECT_EQ(rows[0]["migratedFrom"], "dev.a");
  EXPECT_EQ(rows[0]["title"], "Rosa (+)");
  EXPECT_EQ(Json::parse(stored("orv_canvas_draft_pile_names_v1::usr.b").toStdString()),
            Json::parse(R"(["7"])"))
      << "pile lists are merged, never re-keyed";
  EXPECT_FALSE(prefs->containsKey("orv_canvas_reference_library_v1::usr.b"));
  EXPECT_FALSE(NamespaceMigration::giornale()->prima.contains("orv_canvas_reference_library_v1::usr.b"));
}

TEST_F(NamespaceMigrationTest, TwoRunsOfOneJournalDoNotOverlap) {
  // More items than one batch between two journal writes, after which a run lets others in.
  for (int i = 0; i < 600; ++i) draft("dev.a", QString::number(i));
  std::optional<NamespaceMigrationEsito> first, second;
  auto a = runInto(first, "dev.a", "usr.b");
  auto b = runInto(second, "dev.a", "usr.b");
  EXPECT_FALSE(first) << "the first pauses between batches";
  waitTask(std::move(b));
  waitTask(std::move(a));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->cartelle, 600);
  EXPECT_EQ(*second, *first);
  EXPECT_TRUE(NamespaceMigration::giornale()->gia.isEmpty()) << "no item was taken for gone by a second run";
}

TEST_F(NamespaceMigrationTest, CandidatesAreOtherNamespacesWithContentThatMayBeProposed) {
  writeFile(kind(kDraftFolder, "dev.only-marker") / ".migrated-to", "x");
  writeFile(kind(kDraftFolder, "dev.only-marker") / ".DS_Store", "x");
  draft("dev.mine", "1");
  draft("dev.theirs", "1");
  draft("dev.sealed", "1");
  draft("usr.other", "1");
  draft("usr.admitted", "1");
  draft("usr.me", "1");
  writeFile(root() / "orv_canvas_portfolio" / "loose.json", "{}");
  PortfolioNamespace::registraSigillo("dev.sealed", "usr.me");
  ASSERT_TRUE(
      prefs->setStringList(kNamespacePossessionsKey, {"dev.mine", "dev.only-marker", "dev.sealed"}).ok());
  const auto candidates = [&] { return waitTask(NamespaceMigration::candidati({"usr.admitted"}, "usr.me")); };
  EXPECT_EQ(candidates(), (QStringList{"usr.admitted"})) << "no hook: no device namespace";
  bool token = true;
  NamespaceMigration::setPossessionProof([&token](QString ns) -> QCoro::Task<bool> {
    co_return token&& NamespaceMigration::possessoRegistrato(ns);
  });
  EXPECT_EQ(candidates(), (QStringList{"dev.mine", "usr.admitted"}));
  writeFile(root() / "orv_canvas_portfolio" / "old" / "p.json", "{}");
  EXPECT_EQ(candidates(), (QStringList{"dev.mine", "legacy", "usr.admitted"}))
      << "sorted, legacy by a folder";
  token = false;
  EXPECT_EQ(candidates(), (QStringList{"legacy", "usr.admitted"}));
}

TEST_F(NamespaceMigrationTest, SealsComeFromTheMirrorAndTheFilesAndNamesMayHoldDashes) {
  ASSERT_TRUE(prefs->setString(kNamespaceSealsKey, R"({"dev.m":"usr.x"})").ok());
  writeFile(root() / "_migrations" / "a--b--c.done", "broken");
  writeFile(root() / "_migrations" / "p--q--r.done", R"({"from":"p--q","to":"r"})");
  writeFile(root() / "_migrations" / "--b.done", "");
  writeFile(root() / "_migrations" / "a--.done", "");
  const std::map<QString, QString> seals = NamespaceMigration::caricaSigilli();
  EXPECT_EQ(seals, (std::map<QString, QString>{{"a", "b--c"}, {"dev.m", "usr.x"}, {"p--q", "r"}}));
  EXPECT_EQ(PortfolioNamespace::sigilloDi("p--q"), "r");
  EXPECT_EQ(Json::parse(stored(kNamespaceSealsKey).toStdString()),
            Json::parse(R"({"a":"b--c","dev.m":"usr.x","p--q":"r"})"));

  PortfolioNamespace::forgetSeals();
  prefs->remove(kNamespaceSealsKey).ok();
  fs::remove_all(root() / "_migrations");
  EXPECT_TRUE(NamespaceMigration::caricaSigilli().empty());
  EXPECT_FALSE(prefs->containsKey(kNamespaceSealsKey)) << "no seal anywhere: no mirror";
}

TEST_F(NamespaceMigrationTest, ThePossessionRegistryGrowsOnce) {
  NamespaceMigration::registraPossesso("dev.a");
  NamespaceMigration::registraPossesso("dev.a");
  NamespaceMigration::registraPossesso("");
  EXPECT_EQ(prefs->getStringList(kNamespacePossessionsKey), QStringList{"dev.a"});
  EXPECT_TRUE(NamespaceMigration::possessoRegistrato("dev.a"));
  ASSERT_TRUE(prefs->setString(kNamespacePossessionsKey, "rotto").ok());
  orv::testing::LogCapture logged;
  EXPECT_FALSE(NamespaceMigration::possessoRegistrato("dev.a"));
  EXPECT_FALSE(logged.lines.filter("possessi non leggibili").isEmpty());
}

// The crash test's child: runs the migration of the fixture under the given root and
// preference file and dies, as a killed process does, after the given journal write.
TEST(NamespaceMigrationCrashChild, RunsUntilKilled) {
  const QString where = qEnvironmentVariable("ORV_NS_CRASH_ROOT");
  if (where.isEmpty()) GTEST_SKIP() << "only as the crash test's child";
  CloudProvider::setCartellaDocumenti(where.toStdU16String());
  NamespaceMigration::usaPreferenze(std::make_shared<SettingsPreferences>(where + "/prefs.ini"));
  int left = qEnvironmentVariableIntValue("ORV_NS_CRASH_AFTER");
  NamespaceMigration::dopoOgniScrittura() = [&left] {
    if (--left == 0) std::raise(SIGKILL);
  };
  waitTask(NamespaceMigration::esegui("dev.a", "usr.b"));
}

class NamespaceMigrationCrashTest : public NamespaceMigrationTest {
 protected:
  // Drafts with and without collisions, outbox entries, an index and a plain preference.
  static void fixture(const fs::path& at, Preferences& store) {
    const auto drafts = [&at](const char* ns) { return at / "orv_canvas_drafts" / "namespaces" / ns; };
    for (const char* id : {"1", "2", "3"}) writeFile(drafts("dev.a") / id / "p.json", id);
    writeFile(drafts("usr.b") / "2" / "p.json", "theirs");
    writeFile(at / "_outbox" / "namespaces" / "dev.a" / "draft" / "2.json",
              R"({"kind":"draft","project_id":"2"})");
    writeFile(at / "_outbox" / "namespaces" / "usr.b" / "draft" / "9.json",
              R"({"kind":"draft","project_id":"9"})");
    writeFile(at / "_outbox_drive" / "namespaces" / "dev.a" / "draft" / "3.json",
              R"({"kind":"draft","project_id":"3","base_rev":2,"state":"done","last_try_at":"t"})");
    store.setString("orv_canvas_drafts_entries_v1::dev.a", R"([{"id":"2","title":"T"},{"id":"3"}])").ok();
    store.setString("orv_canvas_drafts_entries_v1::usr.b", R"([{"id":"2","title":"B"}])").ok();
    store.setString("orv_canvas_video_formato_v1::dev.a", "9:16").ok();
  }
  static std::map<std::string, std::string> prefsOf(const Preferences& store) {
    std::map<std::string, std::string> out;
    for (const QString& key : store.keys()) {
      if (key == kJournal) continue;
      const std::optional<Preferences::Value> value = store.read(key);
      out[key.toStdString()] = value && std::holds_alternative<QString>(*value)
                                   ? std::get<QString>(*value).toStdString()
                                   : "<other>";
    }
    return out;
  }
};

TEST_F(NamespaceMigrationCrashTest, AChildKilledAfterEachJournalWriteResumesToTheTreeOfAnUninterruptedRun) {
  fixture(root(), *prefs);
  run("dev.a", "usr.b");
  const std::map<std::string, std::string> tree = treeOf(root());
  const std::map<std::string, std::string> stores = prefsOf(*prefs);
  int killedRuns = 0;
  for (int killedAfter = 1; killedAfter <= 30; ++killedAfter) {
    QTemporaryDir crashed;
    const fs::path at = crashed.path().toStdU16String();
    {
      SettingsPreferences store(crashed.path() + "/prefs.ini");
      fixture(at, store);
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ORV_NS_CRASH_ROOT", crashed.path());
    env.insert("ORV_NS_CRASH_AFTER", QString::number(killedAfter));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=NamespaceMigrationCrashChild.RunsUntilKilled"});
    ASSERT_TRUE(child.waitForFinished(60'000));
    const bool killed = child.exitStatus() == QProcess::CrashExit;
    auto resumed = std::make_shared<SettingsPreferences>(crashed.path() + "/prefs.ini");
    CloudProvider::setCartellaDocumenti(at);
    NamespaceMigration::usaPreferenze(resumed);
    PortfolioNamespace::forgetSeals();
    const std::optional<NamespaceMigrationJournal> left = NamespaceMigration::giornale();
    ASSERT_TRUE(left) << killedAfter;
    if (!killed) {
      EXPECT_EQ(left->state, NamespaceMigrationState::done) << "fewer writes than " << killedAfter;
      break;
    }
    ++killedRuns;
    run("dev.a", "usr.b");
    const std::map<std::string, std::string> got = treeOf(at);
    EXPECT_EQ(got, tree) << "killed after write " << killedAfter;
    EXPECT_EQ(prefsOf(*resumed), stores) << "killed after write " << killedAfter;
    CloudProvider::setCartellaDocumenti(root());
    NamespaceMigration::usaPreferenze(prefs);
  }
  EXPECT_GE(killedRuns, 7) << "the plan, the states, the collided item, the outbox and prima each wrote";
}

}  // namespace
}  // namespace orv::ui
