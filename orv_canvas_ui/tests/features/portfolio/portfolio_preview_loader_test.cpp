#include "orv_canvas_ui/src/features/portfolio/portfolio_preview_loader.h"

#include <gtest/gtest.h>

#include <QImage>

#include "orv_canvas_ui/src/features/portfolio/portfolio_thumb_backfill.h"
#include "orv_canvas_ui/src/storage/cloud/cloud.h"
#include "orv_canvas_ui/tests/features/design/bundle_test_support.h"
#include "orv_canvas_ui/tests/features/design/editor_stores_test_support.h"
#include "orv_canvas_ui/tests/features/portfolio/drawn_project.h"
#include "orv_design_core/src/painter_rules/design_raster_tools.h"
#include "platform/src/json/json.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

QByteArray pngOf(QSize size, QColor fill, int inkedPixels = 0) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(fill);
  for (int i = 0; i < inkedPixels; ++i) image.setPixel(i % size.width(), i / size.width(), qRgb(0, 0, 0));
  return uiImageToPngBytes(image).value();
}

class PortfolioPreviewLoaderTest : public ::testing::Test, public testing::EditorStores {
 protected:
  void SetUp() override { PortfolioPreviewLoader::clearCache(); }
  void TearDown() override { PortfolioPreviewLoader::clearCache(); }

  ManualTimerService timers;
  PortfolioThumbBackfill backfill{
      timers,
      Cloud::instance(),
      {[this](const QString& id, bool isDraft) {
         return isDraft ? drafts.draftDirectory(id) : portfolio.projectDirectory(id);
       },
       [this](const QString& id, bool isDraft) {
         return isDraft ? drafts.loadProjectJson(id) : portfolio.loadProjectJson(id);
       }}};
  PortfolioPreviewLoader loader{portfolio, backfill};

  void file(const std::filesystem::path& folder, const char* name, const QByteArray& bytes) {
    std::filesystem::create_directories(folder);
    orv::testing::writeFileBytes(folder / name, bytes.toStdString());
  }
  std::optional<QByteArray> preview(const QString& id, std::optional<int> side = std::nullopt) {
    return orv::testing::waitTask(loader.portfolioPreview(id, side));
  }
};

TEST_F(PortfolioPreviewLoaderTest, GridThumbnailsComeFromTheFileOrTheBackfill) {
  const QByteArray thumb = pngOf({64, 64}, Qt::red);
  file(portfolio.projectDirectory("1"), "thumb.png", thumb);
  EXPECT_EQ(preview("1"), thumb);
  EXPECT_EQ(PortfolioPreviewLoader::cachedKeys(), std::vector<QString>{"v8:portfolio:1:256"});
  EXPECT_EQ(preview("1", 256), thumb) << "256 shares the default's key";
  EXPECT_EQ(PortfolioPreviewLoader::cachedKeys().size(), 1u);
  EXPECT_EQ(PortfolioPreviewLoader::inMemoria("1", false), thumb);
  EXPECT_EQ(PortfolioPreviewLoader::inMemoria("1", true), std::nullopt);

  // A draft without its file: nothing now, the backfill asked, the bytes after it wrote them.
  EXPECT_EQ(orv::testing::waitTask(loader.draftPreview("7")), std::nullopt);
  EXPECT_TRUE(backfill.isHandled("7", true));
  file(drafts.draftDirectory("7"), "thumb.png", thumb);
  EXPECT_EQ(orv::testing::waitTask(loader.draftPreview("7")), thumb);
  EXPECT_TRUE(PortfolioPreviewLoader::inMemoria("7", true));
}

TEST_F(PortfolioPreviewLoaderTest, ABlankStoredPreviewIsReplacedByARender) {
  const std::filesystem::path folder = portfolio.projectDirectory("2");
  file(folder, "preview.png", pngOf({400, 400}, Qt::white));
  file(folder, "project.json", testing::drawnProject());
  const std::optional<QByteArray> detail = preview("2", 257);
  ASSERT_TRUE(detail);
  const QImage picture = QImage::fromData(*detail, "PNG");
  EXPECT_FALSE(PortfolioPreviewLoader::_isMostlyBlank(*detail));
  EXPECT_LE(std::max(picture.width(), picture.height()), 257);
  EXPECT_EQ(QByteArray::fromStdString(orv::testing::readFileBytes(folder / "preview.png")), *detail)
      << "the render is stored as the preview";
  EXPECT_EQ(PortfolioPreviewLoader::cachedKeys(), std::vector<QString>{"v8:portfolio:2:257"});
}

TEST_F(PortfolioPreviewLoaderTest, AProjectThatCannotBeDrawnShowsItsThumbnail) {
  const std::filesystem::path folder = portfolio.projectDirectory("3");
  const QByteArray thumb = pngOf({64, 64}, Qt::blue);
  file(folder, "project.json", "not a project");
  file(folder, "thumb.png", thumb);
  EXPECT_EQ(preview("3", 2048), thumb);
  EXPECT_EQ(preview("absent", 2048), std::nullopt);
}

TEST_F(PortfolioPreviewLoaderTest, TheBlankTest) {
  EXPECT_TRUE(PortfolioPreviewLoader::_isMostlyBlank(pngOf({2048, 1024}, Qt::white)));
  EXPECT_TRUE(PortfolioPreviewLoader::_isMostlyBlank(pngOf({100, 100}, QColor(0, 0, 0, 10))));
  EXPECT_TRUE(PortfolioPreviewLoader::_isMostlyBlank(pngOf({100, 100}, QColor(250, 246, 255))));
  EXPECT_FALSE(PortfolioPreviewLoader::_isMostlyBlank(pngOf({100, 100}, QColor(250, 240, 255))));
  // 48 × 48 decoded: one dark pixel of 2304 is 0.04 %, eleven are 0.48 %.
  EXPECT_TRUE(PortfolioPreviewLoader::_isMostlyBlank(pngOf({48, 48}, Qt::white, 11)));
  EXPECT_FALSE(PortfolioPreviewLoader::_isMostlyBlank(pngOf({48, 48}, Qt::white, 12)));
  EXPECT_FALSE(PortfolioPreviewLoader::_isMostlyBlank("not a picture"));
}

TEST_F(PortfolioPreviewLoaderTest, TheCacheKeepsThe96LastUsed) {
  for (int i = 0; i < PortfolioPreviewLoader::kCacheSize; ++i)
    PortfolioPreviewLoader::_cachePut(PortfolioPreviewLoader::cacheKey(QString::number(i), false, 256), "x");
  ASSERT_TRUE(PortfolioPreviewLoader::inMemoria("0", false)) << "read: now the newest";
  PortfolioPreviewLoader::_cachePut(PortfolioPreviewLoader::cacheKey("96", false, 256), "x");
  EXPECT_TRUE(PortfolioPreviewLoader::inMemoria("0", false));
  EXPECT_FALSE(PortfolioPreviewLoader::inMemoria("1", false)) << "the least recently used went";
  EXPECT_EQ(PortfolioPreviewLoader::cachedKeys().size(), 96u);
}

TEST_F(PortfolioPreviewLoaderTest, AlignmentDropsThePicturesOfChangedRows) {
  const auto put = [](const char* id) {
    PortfolioPreviewLoader::_cachePut(PortfolioPreviewLoader::cacheKey(id, false, 256), "p");
    PortfolioPreviewLoader::_cachePut(PortfolioPreviewLoader::cacheKey(id, false, 2048), "p");
    PortfolioPreviewLoader::_cachePut(PortfolioPreviewLoader::cacheKey(id, true, 256), "d");
  };
  PortfolioPreviewLoader::allineaFirme("ns", {{"a", "1||true"}, {"b", "1||true"}, {"c", "1||true"}});
  for (const char* id : {"a", "b", "c", "new"}) put(id);
  PortfolioPreviewLoader::allineaFirme("ns", {{"a", "1||true"}, {"b", "2||true"}, {"new", "1||true"}});
  std::vector<QString> keys = PortfolioPreviewLoader::cachedKeys();
  const auto of = [&keys](const char* id) {
    return std::count_if(keys.begin(), keys.end(),
                         [id](const QString& k) { return PortfolioPreviewLoader::cacheKeyMatchesId(k, id); });
  };
  EXPECT_EQ(of("a"), 3) << "unchanged";
  EXPECT_EQ(of("b"), 0) << "changed: every kind and size";
  EXPECT_EQ(of("c"), 0) << "gone";
  EXPECT_EQ(of("new"), 3) << "new in the map, untouched";
  PortfolioPreviewLoader::allineaFirme("other", {});
  EXPECT_TRUE(PortfolioPreviewLoader::cachedKeys().empty()) << "another namespace empties the cache";
  EXPECT_FALSE(PortfolioPreviewLoader::cacheKeyMatchesId("v8:portfolio:a", "a"));
}

TEST(PortfolioReloadPolicy, Signatures) {
  EXPECT_EQ(
      PortfolioReloadPolicy::signatureOf({{"updatedAt", "2024-05-01T10:00:00.000"}, {"hasProject", true}}),
      "2024-05-01T10:00:00.000||true");
  EXPECT_EQ(PortfolioReloadPolicy::signatureOf({{"createdAt", "c"}, {"hasProject", "true"}}), "|c|false");
  const std::map<QString, QString> all = PortfolioReloadPolicy::signatures(
      {{{"id", "x"}, {"updatedAt", "1"}}, {{"id", ""}}, {{"id", 5}}, {{"id", "x"}, {"updatedAt", "2"}}});
  EXPECT_EQ(all, (std::map<QString, QString>{{"x", "2||false"}}));
}

}  // namespace
}  // namespace orv::ui
