#include "orv_canvas_ui/src/storage/cloud/cloud_index_merge.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QPromise>
#include <QTemporaryDir>

#include "orv_canvas_ui/src/features/portfolio/stores/library_place.h"
#include "orv_canvas_ui/src/storage/cloud/cloud.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_index_prefs.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_index_pull.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_provider_registry.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "orv_canvas_ui/tests/storage/cloud/test_replica_provider.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences.h"
#include "platform/testing/log_capture.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

constexpr std::int64_t kDay = 86'400'000'000LL;

class CloudIndexMergeTest : public ::testing::Test {
 protected:
  CloudIndexMergeTest() { CloudIndexMerge::setClock(&clock); }
  ~CloudIndexMergeTest() override { CloudIndexMerge::setClock(nullptr); }

  QString daysAgo(int days) const { return CloudIndexMerge::adessoIso(clock.nowMicros() - days * kDay); }

  // 2026-03-01T09:30:00.123Z
  ManualClock clock{1'772'357'400'123'000LL};
};

Json parsed(const std::optional<QString>& text) {
  return Json::parse(text.value().toStdString());
}

TEST_F(CloudIndexMergeTest, InstantsAreWrittenInUtcWithMillisecondsAndReadInEveryIsoForm) {
  EXPECT_EQ(CloudIndexMerge::adessoIso(), "2026-03-01T09:30:00.123Z");
  EXPECT_EQ(CloudIndexMerge::adessoIso(clock.nowMicros() + 456), "2026-03-01T09:30:00.123456Z");
  const std::int64_t now = clock.nowMicros();
  EXPECT_EQ(CloudIndexMerge::istante(QStringLiteral("2026-03-01T09:30:00.123Z")), now);
  EXPECT_EQ(CloudIndexMerge::istante(QStringLiteral("2026-03-01T10:30:00.123+01:00")), now);
  EXPECT_EQ(CloudIndexMerge::istante(QStringLiteral("2026-03-01T09:30:00.123456Z")), now + 456);
  for (const char* bad : {"", "ieri", "2026-13-01T00:00:00Z", "2026-03-01T09:30:00Zx"})
    EXPECT_FALSE(CloudIndexMerge::istante(QString::fromLatin1(bad))) << bad;
}

TEST_F(CloudIndexMergeTest, TheLaterInstantWinsThenTheTombstoneThenTheGreaterCanonicalText) {
  const std::string t = CloudIndexMerge::adessoIso().toStdString();
  const Json live = {{"id", "a"}, {"updatedAt", t}, {"title", "z"}};
  const Json tomb = {{"id", "a"}, {"updatedAt", t}, {"deletedAt", t}};
  const Json other = {{"id", "a"}, {"title", "b"}, {"updatedAt", t}};
  const Json older = {{"id", "a"}, {"updatedAt", daysAgo(1).toStdString()}, {"title", "zzz"}};
  const Json garbled = {{"id", "a"}, {"updatedAt", "ieri"}, {"title", "zzzz"}};
  struct Case {
    Json local, remote, winner;
  } const cases[] = {
      {live, tomb, tomb},    {tomb, live, tomb},      {live, other, live},     {other, live, live},
      {older, other, other}, {garbled, older, older}, {older, garbled, older},
  };
  for (const Case& c : cases) {
    const std::vector<Json> merged = CloudIndexMerge::mergeRows({c.local}, {c.remote});
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(merged[0], c.winner) << c.local.dump() << " + " << c.remote.dump();
  }
}

TEST_F(CloudIndexMergeTest, RemoteOnlyIdsComeFirstThenLocalIdsThenLocalRowsWithoutId) {
  const std::string t = CloudIndexMerge::adessoIso().toStdString();
  const std::vector<Json> local = {{{"id", "l1"}, {"updatedAt", t}},
                                   {{"title", "orfana"}},
                                   {{"id", "both"}, {"updatedAt", t}},
                                   {{"id", 7}, {"updatedAt", t}}};
  const std::vector<Json> remote = {{{"id", "r1"}, {"updatedAt", t}},
                                    {{"title", "remota senza id"}},
                                    {{"id", "both"}, {"updatedAt", t}},
                                    {{"id", "r2"}, {"updatedAt", t}}};
  std::vector<QString> ids;
  for (const Json& row : CloudIndexMerge::mergeRows(local, remote))
    ids.push_back(CloudIndexMerge::idDi(row).value_or(QStringLiteral("-")));
  EXPECT_EQ(ids, (std::vector<QString>{"r1", "r2", "l1", "both", "7", "-"}));
}

TEST_F(CloudIndexMergeTest, OldTombstonesAndStampRowsArePrunedAndLiveProjectRowsNever) {
  const std::vector<Json> rows = {
      {{"id", "t91"}, {"deletedAt", daysAgo(91).toStdString()}},
      {{"id", "t89"}, {"deletedAt", daysAgo(89).toStdString()}},
      {{"id", "live"}, {"updatedAt", daysAgo(400).toStdString()}},
      {{"id", "bad"}, {"deletedAt", "ieri"}},
  };
  const auto ids = [](const std::vector<Json>& kept) {
    std::vector<QString> out;
    for (const Json& row : kept) out.push_back(*CloudIndexMerge::idDi(row));
    return out;
  };
  EXPECT_EQ(ids(CloudIndexMerge::potaLapidi(rows, false)), (std::vector<QString>{"t89", "live", "bad"}));
  EXPECT_EQ(ids(CloudIndexMerge::potaLapidi(rows, true)), (std::vector<QString>{"t89", "bad"}));
}

TEST_F(CloudIndexMergeTest, TextsMergeByKindListsOfTextsObjectsAndAnUnreadableSide) {
  EXPECT_EQ(
      parsed(CloudIndexMerge::mergeJson(QStringLiteral(R"(["a","b","a"])"), QStringLiteral(R"(["b","c"])"))),
      Json::parse(R"(["a","b","a","c"])"));
  EXPECT_EQ(parsed(CloudIndexMerge::mergeJson(QStringLiteral(R"({"b":"x","a":"1"})"),
                                              QStringLiteral(R"({"a":"2"})"))),
            Json::parse(R"({"a":"2","b":"x"})"));
  testing::LogCapture logged;
  EXPECT_EQ(CloudIndexMerge::mergeJson(QStringLiteral("[1]"), QStringLiteral("{rotto")), "[1]");
  EXPECT_EQ(CloudIndexMerge::mergeJson(std::nullopt, QStringLiteral("[2]")), "[2]");
  EXPECT_EQ(CloudIndexMerge::mergeJson(QStringLiteral("[3]"), QStringLiteral("{}")), "[3]")
      << "list against object";
  EXPECT_FALSE(logged.lines.filter("CloudIndexMerge: JSON illeggibile, ignorato (").isEmpty());
}

TEST_F(CloudIndexMergeTest, PileNamesAreDecidedByTheirStampsBeforeTheirTexts) {
  const QString localNames = R"({"p":"Zeta"})";
  const QString remoteNames = R"({"p":"Alfa"})";
  const QString localStamps = QStringLiteral(R"([{"id":"p","updatedAt":"%1"}])").arg(daysAgo(2));
  const QString remoteStamps = QStringLiteral(R"([{"id":"p","updatedAt":"%1"}])").arg(daysAgo(1));
  const RigheAffiancate stamps(localStamps, remoteStamps);
  EXPECT_EQ(parsed(CloudIndexMerge::mergeJson(localNames, remoteNames, false, &stamps))["p"], "Alfa")
      << "renamed remotely later: wins with the smaller text";
  EXPECT_EQ(parsed(CloudIndexMerge::mergeJson(localNames, remoteNames))["p"], "Zeta")
      << "no stamps: greater text";

  // Two rows of one id in a list: the first row's instant decides, on either side.
  const QString twiceLocal = QStringLiteral(R"([{"id":"p","updatedAt":"%1"},{"id":"p","updatedAt":"%2"}])")
                                 .arg(daysAgo(3), daysAgo(0));
  const QString twiceRemote = QStringLiteral(R"([{"id":"p","updatedAt":"%1"},{"id":"p","updatedAt":"%2"}])")
                                  .arg(daysAgo(1), daysAgo(5));
  const RigheAffiancate twice(twiceLocal, twiceRemote);
  EXPECT_EQ(twice.istanteLocale("p"), CloudIndexMerge::istante(daysAgo(3)));
  EXPECT_EQ(twice.istanteRemoto("p"), CloudIndexMerge::istante(daysAgo(1)));
  EXPECT_EQ(parsed(CloudIndexMerge::mergeJson(localNames, remoteNames, false, &twice))["p"], "Alfa");
}

TEST_F(CloudIndexMergeTest, CanonicalTextsSortMembersAndIgnoreWhiteSpace) {
  EXPECT_EQ(CloudIndexMerge::canonica(Json::parse(R"({ "b": [1, {"d":2,"c":null}], "a": "x" })")),
            R"({"a":"x","b":[1,{"c":null,"d":2}]})");
  EXPECT_EQ(CloudIndexMerge::_formaCanonica(QStringLiteral(R"([{"id":"b"},{"id":"a"}])")),
            CloudIndexMerge::_formaCanonica(QStringLiteral(R"([{"id":"a"},{"id":"b"}])")));
}

class CloudIndexPrefsTest : public CloudIndexMergeTest {
 protected:
  std::vector<QString> storedIds(const QString& key) {
    std::vector<QString> ids;
    for (const Json& row : index.loadRows(key, true)) ids.push_back(CloudIndexMerge::idDi(row).value_or("-"));
    return ids;
  }

  MemoryPreferences store;
  QObject context;
  CloudIndexPrefs index{TenantPrefs(store, [] { return std::optional<QString>("ns"); })};
  const QString key = QString::fromLatin1(CloudIndexPrefs::kDraftsEntries);
};

TEST_F(CloudIndexPrefsTest, SavingKeepsTheStoredTombstonesAndWhatIsLaterThanTheCallersRow) {
  const std::string t = CloudIndexMerge::adessoIso().toStdString();
  const std::string earlier = daysAgo(1).toStdString();
  const Json stored = Json::array({
      {{"id", "gone"}, {"updatedAt", t}, {"deletedAt", t}},
      {{"id", "newer"}, {"updatedAt", t}, {"title", "stored"}},
      {{"id", "dropped"}, {"updatedAt", t}},
      {{"id", "old-tomb"}, {"deletedAt", daysAgo(91).toStdString()}},
  });
  ASSERT_TRUE(store.setString("orv_canvas_drafts_entries_v1::ns", QString::fromStdString(stored.dump())));
  const TenantRead<QString> saved =
      index.saveRows(key, {
                              {{"id", "gone"}, {"updatedAt", t}, {"title", "vivo"}},
                              {{"id", "newer"}, {"updatedAt", earlier}},
                              {{"id", "fresh"}, {"updatedAt", t}},
                          });
  ASSERT_TRUE(saved.status.ok());
  EXPECT_EQ(store.getString("orv_canvas_drafts_entries_v1::ns"), saved.value);
  const std::vector<Json> rows = index.loadRows(key, true);
  ASSERT_EQ(rows.size(), 3u) << "the dropped live row and the 91-day tombstone are gone";
  EXPECT_TRUE(CloudIndexMerge::eLapide(rows[0])) << "a stored tombstone beats a live row of the same instant";
  EXPECT_EQ(rows[1]["title"], "stored");
  EXPECT_EQ(rows[2]["id"], "fresh");
  EXPECT_EQ(index.deadIds(key), QSet<QString>{"gone"});
  EXPECT_EQ(index.loadRows(key).size(), 2u);
}

// The save that follows a load merges with the text stored at the save, not the one loaded.
TEST_F(CloudIndexPrefsTest, ARowWrittenElsewhereBetweenThisLoadAndThisSaveStillCounts) {
  const std::string t = CloudIndexMerge::adessoIso().toStdString();
  const std::string earlier = daysAgo(1).toStdString();
  const QString stored = QStringLiteral("orv_canvas_drafts_entries_v1::ns");
  ASSERT_TRUE(store.setString(
      stored, QString::fromStdString(
                  Json::array({{{"id", "d"}, {"updatedAt", earlier}, {"title", "mine"}}}).dump())));
  std::vector<Json> rows = index.loadRows(key);
  ASSERT_EQ(rows.size(), 1u);
  ASSERT_TRUE(store.setString(
      stored, QString::fromStdString(Json::array({{{"id", "d"}, {"updatedAt", t}, {"title", "theirs"}},
                                                  {{"id", "e"}, {"updatedAt", t}, {"deletedAt", t}}})
                                         .dump())));
  rows.push_back({{"id", "f"}, {"updatedAt", t}});
  ASSERT_TRUE(index.saveRows(key, rows).status.ok());
  const std::vector<Json> after = index.loadRows(key, true);
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[0]["title"], "theirs") << "the later row stored meanwhile wins over the loaded one";
  EXPECT_EQ(after[1]["id"], "f");
  EXPECT_TRUE(CloudIndexMerge::eLapide(after[2])) << "a tombstone stored meanwhile is kept";
}

TEST_F(CloudIndexPrefsTest, StampsReplaceTheIdsRowsAndLiveStampsAgeOut) {
  const QString tomb = QString::fromLatin1(CloudIndexPrefs::kPileNamesTomb);
  ASSERT_TRUE(index.writeAlive(tomb, "p1").status.ok());
  ASSERT_TRUE(index.writeTombstone("p1").status.ok());
  EXPECT_EQ(storedIds(tomb), std::vector<QString>{"p1"});
  EXPECT_EQ(index.deadIds(tomb), QSet<QString>{"p1"});
  ASSERT_TRUE(index.writeAlive(tomb, "p2").status.ok());
  clock.advance(91 * kDay);
  ASSERT_TRUE(index.writeAlive(tomb, "p3").status.ok());
  EXPECT_EQ(storedIds(tomb), std::vector<QString>{"p3"}) << "live stamp rows are pruned too";
}

TEST_F(CloudIndexPrefsTest, TwoCallersThatWaitBetweenLoadAndSaveKeepBothRowsInTheKeysTurn) {
  QPromise<void> gate;
  gate.start();
  bool secondStarted = false;
  QFuture<Status> first = index.inFila<Status>(key, [&] {
    std::vector<Json> rows = index.loadRows(key);
    return gate.future().then(&context, [this, rows]() mutable {
      rows.push_back({{"id", "a"}, {"updatedAt", CloudIndexMerge::adessoIso().toStdString()}});
      return index.saveRows(key, rows).status;
    });
  });
  QFuture<Status> second = index.inFila<Status>(key, [&] {
    secondStarted = true;
    std::vector<Json> rows = index.loadRows(key);
    rows.push_back({{"id", "b"}, {"updatedAt", CloudIndexMerge::adessoIso().toStdString()}});
    return QtFuture::makeReadyFuture(index.saveRows(key, rows).status);
  });
  QCoreApplication::processEvents();
  EXPECT_FALSE(secondStarted) << "the second load waits for the first save";
  gate.finish();
  while (!second.isFinished()) QCoreApplication::processEvents();
  EXPECT_TRUE(first.result().ok());
  EXPECT_EQ(storedIds(key), (std::vector<QString>{"a", "b"}));
}

// Two devices: two preference stores sharing one replica's index folder.
class IndexPullTest : public CloudIndexMergeTest {
 protected:
  struct Device {
    explicit Device(const std::filesystem::path& shared) : replica("drive", shared, &tenant) {
      replica.on = true;
    }
    MemoryPreferences store;
    TenantPrefs tenant{store, [] { return std::optional<QString>("usr.ada"); }};
    CloudIndexPrefs index{tenant};
    TestReplicaProvider replica;
  };

  void saveDraft(Device& device, const char* id) {
    std::vector<Json> rows = device.index.loadRows(key);
    rows.push_back({{"id", id}, {"updatedAt", CloudIndexMerge::adessoIso().toStdString()}});
    const TenantRead<QString> saved = device.index.saveRows(key, rows);
    orv::testing::waitTask(device.replica.writeIndex(key, *saved.value, "usr.ada"));
  }
  void pull(Device& device) { orv::testing::waitTask(device.replica.pullIndexes({key})); }
  std::vector<QString> ids(Device& device) {
    std::vector<QString> out;
    for (const Json& row : device.index.loadRows(key)) out.push_back(*CloudIndexMerge::idDi(row));
    return out;
  }

  // A replica over a's preferences, switched on, as the registry's chosen provider until
  // the test ends.
  std::shared_ptr<TestReplicaProvider> chosenReplica() {
    auto replica = std::make_shared<TestReplicaProvider>("drive", shared.path().toStdU16String(), &a.tenant);
    CloudProviderRegistry& registry = CloudProviderRegistry::instance();
    registry._azzera();
    registry.registra(replica);
    EXPECT_TRUE(
        registryPrefs.setString(QString::fromLatin1(CloudProviderRegistry::kProviderKey), "drive").ok());
    registry.resolve(registryPrefs);
    replica->on = true;
    return replica;
  }
  ~IndexPullTest() override { CloudProviderRegistry::instance()._azzera(); }

  QTemporaryDir shared;
  MemoryPreferences registryPrefs;
  Device a{shared.path().toStdU16String()}, b{shared.path().toStdU16String()};
  const QString key = QString::fromLatin1(CloudIndexPrefs::kDraftsEntries);
};

TEST_F(IndexPullTest, EachDeviceEndsWithTheRowsOfBothAndWritesBackOnlyWhatTheReplicaLacks) {
  saveDraft(a, "da");
  saveDraft(b, "db");  // b overwrites the replica's file with its own rows
  a.replica.written.clear();
  b.replica.written.clear();
  pull(a);
  EXPECT_EQ(ids(a), (std::vector<QString>{"db", "da"}));
  EXPECT_EQ(a.replica.written, std::vector<QString>{key}) << "the merge adds da, which the replica lacks";
  pull(b);
  EXPECT_EQ(ids(b), (std::vector<QString>{"da", "db"}));
  EXPECT_TRUE(b.replica.written.empty()) << "the same rows, only in another order: nothing written back";
}

TEST_F(IndexPullTest, WithMergingOffAPullReplacesTheLocalTextAndNeverWritesBack) {
  saveDraft(a, "da");
  ASSERT_TRUE(b.tenant.setBool(QString::fromLatin1(CloudIndexPrefs::kMergeSwitch), false).ok());
  ASSERT_TRUE(
      b.index.saveRows(key, {{{"id", "local"}, {"updatedAt", "2026-02-01T00:00:00.000Z"}}}).status.ok());
  pull(b);
  EXPECT_EQ(ids(b), std::vector<QString>{"da"});
  EXPECT_TRUE(b.replica.written.empty());
}

TEST_F(IndexPullTest, APullOfAReplicaThatIsOffOrWithoutTenancyDoesNothing) {
  saveDraft(a, "da");
  b.replica.on = false;
  pull(b);
  EXPECT_TRUE(ids(b).empty());
  MemoryPreferences store;
  TenantPrefs none(store, [] { return std::optional<QString>(); });
  TestReplicaProvider replica("drive", shared.path().toStdU16String(), &none);
  replica.on = true;
  testing::LogCapture logged;
  orv::testing::waitTask(CloudIndexPull::pullIndexes(replica, none, {key}));
  EXPECT_FALSE(logged.lines.filter("CloudProvider.pullIndexes: tenancy non risolta, salto").isEmpty());
  EXPECT_EQ(replica.reads, 0);
}

TEST_F(IndexPullTest, TheDoorPullsTheEightKeysInTheirOrder) {
  const std::shared_ptr<TestReplicaProvider> recording = chosenReplica();
  orv::testing::waitTask(Cloud::instance().pullIndexes());
  EXPECT_EQ(recording->reads, 8);
  EXPECT_EQ(CloudIndexPrefs::chiavi()[3], "orv_canvas_portfolio_categories_tomb_v1");
  EXPECT_EQ(CloudIndexPrefs::chiavi()[7], "orv_canvas_draft_pile_names_v1");
}

TEST_F(IndexPullTest, APullKeepsToTheLibraryItStartedWithWhenItsOwnerChangesMeanwhile) {
  saveDraft(a, "da");  // the account's index on the replica
  MemoryPreferences store;
  std::optional<QString> owner = QStringLiteral("dev.c");
  TenantPrefs tenant(store, [&owner] { return owner; });
  TestReplicaProvider replica("drive", shared.path().toStdU16String(), &tenant);
  replica.on = true;
  orv::testing::waitTask(replica.writeIndex(
      key, QStringLiteral(R"([{"id":"dd","updatedAt":"2026-02-01T00:00:00.000Z"}])"), "dev.c"));
  // The device's owner signs in while the pull waits for the replica's answer.
  replica.afterRead = [&owner] { owner = QStringLiteral("usr.ada"); };
  orv::testing::waitTask(replica.pullIndexes({key}));
  CloudIndexPrefs index(tenant);
  owner = QStringLiteral("dev.c");
  ASSERT_EQ(index.loadRows(key).size(), 1u);
  EXPECT_EQ(index.loadRows(key)[0]["id"], "dd") << "merged into the library it was read for";
  owner = QStringLiteral("usr.ada");
  EXPECT_TRUE(index.loadRows(key).empty()) << "nothing of the device's library in the account's";
  QFile accounts(replica.fileOf(key, QStringLiteral("usr.ada")));
  ASSERT_TRUE(accounts.open(QIODevice::ReadOnly));
  const QByteArray text = accounts.readAll();
  EXPECT_TRUE(text.contains(R"("da")") && !text.contains(R"("dd")"))
      << "the account's index is not replaced: " << text.toStdString();
}

TEST_F(IndexPullTest, ASavedIndexIsMirroredToTheNamespaceItWasSavedUnder) {
  const std::shared_ptr<TestReplicaProvider> replica = chosenReplica();
  // The library of another namespace than the one installed now (a device library saving
  // while its owner signs in).
  PortfolioNamespace::install({QStringLiteral("usr:ada"), CanvasPrincipalKind::studioUser});
  CloudIndexPrefs device(TenantPrefs(a.store, [] { return std::optional<QString>("dev.a"); }));
  ASSERT_TRUE(saveAndMirror(device, key, {{{"id", "dd"}, {"updatedAt", "2026-02-01T00:00:00.000Z"}}}).ok());
  QCoreApplication::processEvents();
  EXPECT_TRUE(QFile::exists(replica->fileOf(key, QStringLiteral("dev.a"))));
  EXPECT_FALSE(QFile::exists(replica->fileOf(key))) << "nothing written over the account's index";
  PortfolioNamespace::clear();
}

}  // namespace
}  // namespace orv::ui
