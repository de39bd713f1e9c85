#include "orv_canvas_ui/src/features/portfolio/portfolio_thumb_backfill.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <set>

#include "orv_canvas_ui/src/storage/cloud/cloud.h"
#include "orv_canvas_ui/tests/features/design/editor_stores_test_support.h"
#include "orv_canvas_ui/tests/features/portfolio/drawn_project.h"
#include "platform/testing/log_capture.h"
#include "platform/testing/test_support.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

// A cloud that holds the paths it is told to, and brings nothing down by itself.
class HeldCloud : public Cloud {
 public:
  bool exists(const std::filesystem::path& file) override { return held.contains(file); }
  void prefetchFiles(const std::vector<std::filesystem::path>& files) override {
    prefetches += files.empty() ? 0 : 1;
  }
  std::set<std::filesystem::path> held;
  int prefetches = 0;
};

class PortfolioThumbBackfillTest : public ::testing::Test {
 protected:
  orv::testing::TempDir dir;
  ManualTimerService timers{1'000'000};
  HeldCloud cloud;
  // By request key: "d:" or "p:" and the id.
  std::map<QString, QByteArray> projects;
  std::vector<QString> read;
  // Renders that throw, by id.
  std::set<QString> broken;
  PortfolioThumbBackfill backfill{
      timers,
      cloud,
      {[this](const QString& id, bool isDraft) { return dir / (isDraft ? "d" : "p") / id.toStdString(); },
       [this](const QString& id, bool isDraft) -> std::optional<QByteArray> {
         read.push_back((isDraft ? "d:" : "p:") + id);
         if (broken.contains(id)) throw std::runtime_error("guasto");
         const auto it = projects.find(PortfolioThumbBackfill::_key(id, isDraft));
         if (it == projects.end()) return std::nullopt;
         return it->second;
       }}};

  int revision() const { return PortfolioThumbBackfill::revision().value(); }
  std::filesystem::path thumb(const char* id, bool isDraft = true) {
    return backfill._thumbPath(id, isDraft);
  }
  void placeThumb(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    orv::testing::writeFileBytes(path, "png");
  }
  // Turns the event loop and the manual clock until the render loop is idle.
  bool rendersDone() {
    return testing::waitUntil([&] {
      timers.advance(PortfolioThumbBackfill::kRenderPauseMicros);
      return !backfill.rendering();
    });
  }
};

TEST_F(PortfolioThumbBackfillTest, AMissingThumbnailIsRenderedOncePerItemAt512) {
  projects["d:7"] = testing::drawnProject();
  const int before = revision();
  backfill.request("7", true);
  backfill.request("7", true);
  backfill.request("7", false);  // "p:7" is another item, with no project
  ASSERT_TRUE(rendersDone());
  EXPECT_EQ(read, (std::vector<QString>{"d:7", "p:7"})) << "one rendering per item";
  const QImage image(QString::fromStdString(thumb("7").string()));
  ASSERT_FALSE(image.isNull());
  // Cropped to the stroke at the scale of a 512-px sheet.
  EXPECT_GT(std::max(image.width(), image.height()), 256);
  EXPECT_LE(std::max(image.width(), image.height()), 512);
  EXPECT_EQ(revision(), before + 1) << "raised once, for the one thumbnail written";
  EXPECT_EQ(backfill.localThumbBytes("7", true)->left(4), QByteArray("\x89PNG"));
  EXPECT_FALSE(backfill.localThumbBytes("7", false));
}

TEST_F(PortfolioThumbBackfillTest, AThumbnailOnDiskIsOnlyAnnounced) {
  placeThumb(thumb("1"));
  const int before = revision();
  backfill.request("1", true);
  EXPECT_EQ(revision(), before + 1);
  EXPECT_TRUE(read.empty());
  EXPECT_FALSE(backfill.rendering());
}

TEST_F(PortfolioThumbBackfillTest, RendersRunInOrderApartAndAThrowingOneIsLogged) {
  for (const char* id : {"a", "b", "c"}) projects[QStringLiteral("d:") + id] = testing::drawnProject();
  broken.insert("b");
  orv::testing::LogCapture log;
  for (const char* id : {"a", "b", "c"}) backfill.request(id, true);
  ASSERT_TRUE(rendersDone());
  EXPECT_EQ(read, (std::vector<QString>{"d:a", "d:b", "d:c"}));
  EXPECT_TRUE(std::filesystem::exists(thumb("a")));
  EXPECT_FALSE(std::filesystem::exists(thumb("b")));
  EXPECT_TRUE(std::filesystem::exists(thumb("c"))) << "the loop goes on after a failure";
  EXPECT_TRUE(log.lines.contains("PortfolioThumbBackfill: render b fallito: guasto"))
      << log.lines.join("\n").toStdString();
  backfill.request("b", true);
  EXPECT_FALSE(backfill.rendering()) << "a failed item keeps its key";
}

TEST_F(PortfolioThumbBackfillTest, RendersArePacedBy50ms) {
  for (const char* id : {"a", "b"}) projects[QStringLiteral("d:") + id] = testing::drawnProject();
  backfill.request("a", true);
  backfill.request("b", true);
  // The first rendering runs at once; the second waits for the pause after it.
  ASSERT_TRUE(testing::waitUntil([&] { return std::filesystem::exists(thumb("a")); }));
  QCoreApplication::processEvents();
  EXPECT_EQ(read.size(), 1u);
  timers.advance(PortfolioThumbBackfill::kRenderPauseMicros - 1);
  EXPECT_EQ(read.size(), 1u);
  ASSERT_TRUE(rendersDone());
  EXPECT_EQ(read.size(), 2u);
}

TEST_F(PortfolioThumbBackfillTest, CloudCopiesAreWaitedForAndLandingsRaiseOncePerSweep) {
  for (const char* id : {"x", "y", "z"}) {
    cloud.held.insert(thumb(id));
    backfill.request(id, true);
    EXPECT_TRUE(backfill.isWatched(thumb(id)));
  }
  EXPECT_TRUE(read.empty()) << "a copy the cloud holds is not rendered";
  const int before = revision();
  for (const char* id : {"x", "y", "z"}) placeThumb(thumb(id));
  timers.advance(PortfolioThumbBackfill::kSweepMicros);
  EXPECT_EQ(revision(), before + 1) << "three landings in one sweep raise it once";
  EXPECT_EQ(timers.pendingCount(), 0) << "no sweep while nothing is watched";
}

TEST_F(PortfolioThumbBackfillTest, AWaitThatRunsOutFreesTheKey) {
  cloud.held.insert(thumb("w"));
  backfill.request("w", true);
  timers.advance(PortfolioThumbBackfill::kWatchMicros);
  EXPECT_TRUE(backfill.isHandled("w", true)) << "not yet past the deadline";
  timers.advance(PortfolioThumbBackfill::kSweepMicros);
  EXPECT_FALSE(backfill.isWatched(thumb("w")));
  EXPECT_FALSE(backfill.isHandled("w", true));
  // Asked again once the cloud no longer holds it: rendered.
  cloud.held.clear();
  projects["d:w"] = testing::drawnProject();
  backfill.request("w", true);
  ASSERT_TRUE(rendersDone());
  EXPECT_TRUE(std::filesystem::exists(thumb("w")));
}

TEST_F(PortfolioThumbBackfillTest, PrefetchAsksNothingOfACloudThatIsOff) {
  orv::testing::waitTask(backfill.prefetch({"1", "2"}, {"3"}));
  EXPECT_EQ(cloud.prefetches, 0);
  EXPECT_FALSE(backfill.isWatched(thumb("1")));
}

}  // namespace
}  // namespace orv::ui
