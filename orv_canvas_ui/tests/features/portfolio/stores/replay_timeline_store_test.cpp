#include "orv_canvas_ui/src/features/portfolio/stores/replay_timeline_store.h"

#include <gtest/gtest.h>

#include <QFile>
#include <filesystem>

#include "platform/src/files/atomic_file.h"
#include "platform/src/preferences.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

namespace fs = std::filesystem;

// A store over drafts in a temporary folder, on a clock set by hand.
struct ReplayStoreTest : ::testing::Test {
  orv::testing::TempDir dir;
  std::int64_t now = 1'700'000'000'000;
  ReplayTimelineStore store{[this](const QString& id) { return dir.path() / id.toStdString(); },
                            [this] { return now; }};
  const QString draft = QStringLiteral("d1");
  const QByteArray png = QByteArray("\x89PNG frame", 10);

  fs::path folder() const { return store.replayDirectory(draft); }
  void write(const std::string& name, const QByteArray& bytes) {
    fs::create_directories(folder());
    ASSERT_TRUE(writeFileAtomic(folder() / name, bytes));
  }
  std::vector<std::int64_t> stamps() const {
    std::vector<std::int64_t> out;
    for (const ReplayFrame& f : store.listFrames(draft)) out.push_back(f.ms);
    return out;
  }
};

TEST_F(ReplayStoreTest, AFrameInATakenMillisecondTakesTheNextFreeOne) {
  ASSERT_TRUE(store.saveFrame(draft, png, 400));
  ASSERT_TRUE(store.saveFrame(draft, png, 400));
  write("f1700000000002.png", png);  // the one after is taken too
  ASSERT_TRUE(store.saveFrame(draft, png, 400));
  EXPECT_EQ(stamps(), (std::vector<std::int64_t>{now, now + 1, now + 2, now + 3}));
  EXPECT_TRUE(fs::exists(folder() / "f1700000000000.png"));
  EXPECT_EQ(store.replayDirectory(draft), dir.path() / "d1" / "replay");
}

TEST_F(ReplayStoreTest, EmptyBytesWriteNothingAndMakeNoFolder) {
  ASSERT_TRUE(store.saveFrame(draft, QByteArray(), 400));
  EXPECT_FALSE(fs::exists(folder()));
  EXPECT_FALSE(fs::exists(dir.path() / "d1"));
  EXPECT_EQ(store.frameCount(draft), 0);
  EXPECT_EQ(store.passo(draft), 1);
  EXPECT_TRUE(store.deleteAll(draft));
}

TEST_F(ReplayStoreTest, TheFrameOverTheCapHalvesTheSetKeepingTheNewestAndDoublesTheStep) {
  for (int i = 0; i < 399; ++i) write("f" + std::to_string(1000 + i) + ".png", png);
  ASSERT_TRUE(store.saveFrame(draft, png, 400));
  EXPECT_EQ(store.frameCount(draft), 400);
  EXPECT_FALSE(fs::exists(folder() / "passo.txt"));  // no thinning, no step file
  now += 10;
  ASSERT_TRUE(store.saveFrame(draft, png, 400));
  const std::vector<std::int64_t> kept = stamps();
  ASSERT_EQ(kept.size(), 201u);
  EXPECT_EQ(kept.front(), 1000);
  EXPECT_EQ(kept[1], 1002);
  EXPECT_EQ(kept[199], 1398);
  EXPECT_EQ(kept.back(), now);
  QFile step(QString::fromStdString((folder() / "passo.txt").string()));
  ASSERT_TRUE(step.open(QIODevice::ReadOnly));
  EXPECT_EQ(step.readAll(), QByteArray("2"));
  EXPECT_EQ(store.passo(draft), 2);
}

TEST_F(ReplayStoreTest, ACapBelowTwoThinsAboveTwoAndOneSaveMayHalveSeveralTimes) {
  for (int i = 0; i < 2; ++i) write("f" + std::to_string(10 + i) + ".png", png);
  ASSERT_TRUE(store.saveFrame(draft, png, 0));
  EXPECT_EQ(stamps(), (std::vector<std::int64_t>{10, now}));
  EXPECT_EQ(store.passo(draft), 2);
  for (int i = 0; i < 7; ++i) write("f" + std::to_string(20 + i) + ".png", png);  // 9 frames, then 10
  now += 1;
  ASSERT_TRUE(store.saveFrame(draft, png, 1));
  EXPECT_EQ(store.frameCount(draft), 2);
  EXPECT_EQ(store.passo(draft), 32);  // 10 → 6 → 4 → 3 → 2, from step 2
}

TEST_F(ReplayStoreTest, OnlyFAndANumberAndPngAreFramesAndTheThinningLeavesTheRestAlone) {
  write("fbozza.png", png);
  write("f12.jpg", png);
  write("notes.txt", "x");
  fs::create_directories(folder() / "f77.png");  // a folder is no frame
  for (int i = 0; i < 3; ++i) write("f" + std::to_string(i) + ".png", png);
  EXPECT_EQ(stamps(), (std::vector<std::int64_t>{0, 1, 2}));
  ASSERT_TRUE(store.saveFrame(draft, png, 2));
  EXPECT_TRUE(fs::exists(folder() / "fbozza.png"));
  EXPECT_TRUE(fs::exists(folder() / "f12.jpg"));
  EXPECT_TRUE(fs::exists(folder() / "notes.txt"));
  EXPECT_TRUE(ReplayTimelineStore::listFramesIn(dir.path() / "nowhere").empty());
}

TEST_F(ReplayStoreTest, TheStepFileReadsAtLeastOne) {
  const std::vector<std::pair<QByteArray, int>> cases = {{" 4 ", 4}, {"4\n", 4}, {"8", 8}, {"0", 1},
                                                         {"-3", 1},  {"x", 1},   {"", 1},  {"2.5", 1}};
  for (const auto& [text, step] : cases) {
    write("passo.txt", text);
    EXPECT_EQ(store.passo(draft), step) << text.toStdString();
  }
}

TEST_F(ReplayStoreTest, DeleteAllTakesTheFolderWithItsStepFileAndTheDraftStays) {
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(store.saveFrame(draft, png, 2));
  ASSERT_TRUE(fs::exists(folder() / "passo.txt"));
  write("../manifest.json", "{}");
  ASSERT_TRUE(store.deleteAll(draft));
  EXPECT_FALSE(fs::exists(folder()));
  EXPECT_TRUE(fs::exists(dir.path() / "d1" / "manifest.json"));
  EXPECT_EQ(store.passo(draft), 1);  // a new capture starts again at step 1
}

TEST(ReplayTiming, TheQuietTimeShortensOnceTheBurstIsFiveSecondsOld) {
  EXPECT_EQ(ReplayTimelineStore::attesaFoto(1000, 1000), 4'000'000);
  EXPECT_EQ(ReplayTimelineStore::attesaFoto(1000, 5999), 4'000'000);
  EXPECT_EQ(ReplayTimelineStore::attesaFoto(1000, 6000), 1'200'000);
}

TEST(ReplaySettingsPrefs, DefaultsPlainKeysInOrderAndCopyWith) {
  MemoryPreferences prefs;
  EXPECT_EQ(ReplayTimelineStore::loadSettings(prefs), (ReplaySettings{true, 3000, 400, 1080}));
  ASSERT_TRUE(prefs.setString("orv_replay_interval_ms", "fast"));  // another type reads as the default
  ASSERT_TRUE(prefs.setInt("orv_replay_max_frames", 0));           // stored values are used unchecked
  EXPECT_EQ(ReplayTimelineStore::loadSettings(prefs), (ReplaySettings{true, 3000, 0, 1080}));
  const ReplaySettings off = ReplayTimelineStore::loadSettings(prefs).copyWith(false);
  EXPECT_EQ(off, (ReplaySettings{false, 3000, 0, 1080}));
  MemoryPreferences written;
  ASSERT_TRUE(ReplayTimelineStore::saveSettings(written, off));
  EXPECT_EQ(written.keys(), (QStringList{"orv_replay_enabled", "orv_replay_interval_ms",
                                         "orv_replay_max_frames", "orv_replay_max_side"}));
  EXPECT_EQ(written.getBool("orv_replay_enabled"), false);
  EXPECT_EQ(written.getInt("orv_replay_max_side"), 1080);
  EXPECT_EQ(ReplayTimelineStore::loadSettings(written), off);
}

}  // namespace
}  // namespace orv::ui
