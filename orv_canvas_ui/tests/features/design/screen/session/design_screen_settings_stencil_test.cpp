#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_stencil.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/panels/editor_side_record.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/appunti_dell_editor.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_section_state.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/tests/features/design/editor_test_support.h"
#include "orv_canvas_ui/tests/features/design/project_codec_test_support.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/http_session.h"
#include "platform/src/json/json.h"
#include "platform/testing/wait_task.h"
#include "tools/backend_standin/backend_standin.h"

namespace orv::ui {
namespace {

using orv::testing::waitTask;

TEST(StencilA4Grid, WholeSheetsCoverTheSizeAtOneToTwelveASide) {
  const struct {
    StencilPrintFormat format;
    double w, h;
    int columns, rows;
    double totalW, totalH;
  } cases[] = {
      {StencilPrintFormat::a4, 10, 14, 1, 1, 21, 29.7},
      {StencilPrintFormat::a4, 40, 50, 2, 2, 42, 59.4},
      {StencilPrintFormat::a3, 40, 50, 2, 2, 59.4, 84},
      {StencilPrintFormat::a4, 21.06, 29.7, 2, 1, 42, 29.7},
      {StencilPrintFormat::a4, 500, 500, 12, 12, 252, 356.4},
  };
  for (const auto& c : cases) {
    const StencilA4Grid grid = StencilA4Grid::fromTotalCm(c.format, c.w, c.h);
    EXPECT_EQ(grid.columns, c.columns) << c.w;
    EXPECT_EQ(grid.rows, c.rows) << c.h;
    EXPECT_NEAR(grid.totalWidthCm, c.totalW, 1e-9) << c.w;
    EXPECT_NEAR(grid.totalHeightCm, c.totalH, 1e-9) << c.h;
  }
  EXPECT_EQ(stencilWorkspaceSceneSize(StencilA4Grid::fromTotalCm(StencilPrintFormat::a4, 21, 29.7)),
            QSizeF(280, 396));
  const QSizeF twoByTwo =
      stencilWorkspaceSceneSize(StencilA4Grid::fromTotalCm(StencilPrintFormat::a4, 40, 50));
  EXPECT_NEAR(twoByTwo.width(), 560, 1e-9);
  EXPECT_NEAR(twoByTwo.height(), 792, 1e-9);
}

// A 210 mm document on an 840 px canvas (40 px/cm) with one empty draft layer, and a host
// that serves stencil pictures.
struct StencilPlacing : ::testing::Test {
  standin::BackendStandin images{standin::StandinOptions{false, 0, {}}};
  AppContainer app;
  ManualTimerService timers{1'700'000'000'000'000};
  std::unique_ptr<DesignScreenState> s;

  StencilPlacing() {
    DesignScreenServices services = designScreenServicesOf(app.container);
    services.timers = &timers;
    s = std::make_unique<DesignScreenState>(services);
    s->_docWidthMm = 210;
    s->_activeCanvasSize = QSizeF(840, 1188);
    CanvasStateAccessors(*s)._docLayers()->clear();
    CanvasStateAccessors(*s)._docLayers()->add(std::make_shared<DesignLayer>());
  }
  ~StencilPlacing() override { HttpSession::closeIdleConnections(); }

  DesignScreenSettingsStencil stencil() { return DesignScreenSettingsStencil(*s); }
  const StencilWorkshopRecord& workshop() { return *s->_stencilWorkshop; }
  QString served(const char* path, int status = 200,
                 const QByteArray& bytes = testing::pngOf(testing::filled(100, 200, Qt::black))) {
    images.setReply("GET", path, standin::CannedReply{status, bytes.toStdString()});
    return QString::fromStdString(images.baseUrl()) + QString::fromLatin1(path);
  }
  StencilReadyItemRecord ready(const char* id, const QString& url) {
    StencilReadyItemRecord item;
    item.id = QString::fromLatin1(id);
    item.label = QStringLiteral("Stencil ") + item.id;
    item.imageUrl = url;
    item.sourceLayerId = QStringLiteral("layer-") + item.id;
    return item;
  }
};

TEST_F(StencilPlacing, TheEstimateTakesTheSelectionElseTheLayerElseTheImageShape) {
  const QImage wide(1000, 500, QImage::Format_ARGB32_Premultiplied);
  const QSizeF shape = stencil()._estimateStencilArtworkSizeCm(wide);
  EXPECT_NEAR(shape.width(), 11.55, 1e-9) << "nothing on the canvas to measure";
  EXPECT_NEAR(shape.height(), 5.775, 1e-9);

  CanvasStateAccessors a(*s);
  a._activeLayer()->strokes.push_back(testing::strokeThrough({{0, 0}, {396, 796}}));
  const QSizeF layer = stencil()._estimateStencilArtworkSizeCm(wide);
  EXPECT_GT(layer.width(), 10) << "the active layer's content, about 400 px wide";
  EXPECT_LT(layer.width(), 11);

  auto image = std::make_shared<ImageElement>();
  image->id = QStringLiteral("img");
  image->size = QSizeF(8000, 20000);
  image->image = QImage(2, 2, QImage::Format_ARGB32_Premultiplied);
  a._activeLayer()->images.push_back(image);
  a._selectedImageId(image->id);
  const QSizeF selected = stencil()._estimateStencilArtworkSizeCm(wide);
  EXPECT_DOUBLE_EQ(selected.width(), 200) << "the selected image, 8000 px at 40 px/cm";
  EXPECT_DOUBLE_EQ(selected.height(), 356.4) << "at most 12 A4 sheets high";

  auto copied = std::make_shared<ImageElement>();
  copied->size = QSizeF(400, 80);
  copied->image = QImage(2, 2, QImage::Format_ARGB32_Premultiplied);
  editorSideRecord<AppuntiDellEditor>(*s)->_immagineCopiata = copied;
  EXPECT_EQ(stencil()._estimateStencilArtworkSizeCm(wide), QSizeF(10, 2)) << "the copied image comes first";

  s->_activeCanvasSize.reset();
  EXPECT_EQ(stencil()._estimateStencilArtworkSizeCm(wide), QSizeF(10.5, 14.85)) << "before the first layout";
}

TEST_F(StencilPlacing, APlacementSizesTheGridCentresOnTheFirstSheetAndIsSelected) {
  const QImage image(100, 200, QImage::Format_ARGB32_Premultiplied);
  stencil()._setStencilPlacementFromImage(image, QStringLiteral("Rosa"), 10, 14,
                                          QStringLiteral("https://x/r.png"), QStringLiteral("layer-1"));
  EXPECT_EQ(workshop().totalWidthCm, 21);
  EXPECT_EQ(workshop().totalHeightCm, 29.7);
  EXPECT_EQ(workshop().printFormat, QStringLiteral("a4"));
  ASSERT_EQ(workshop().placements.size(), 1u);
  const StencilPlacementRecord& p = workshop().placements[0];
  // min(10 x 280 / 21 / 100, 14 x 396 / 29.7 / 200) = min(1.333, 0.933).
  EXPECT_NEAR(p.scale, 14.0 * 396 / 29.7 / 200, 1e-9);
  EXPECT_NEAR(p.offsetDx, (280 - 100 * p.scale) / 2, 1e-9);
  EXPECT_NEAR(p.offsetDy, (396 - 200 * p.scale) / 2, 1e-9);
  EXPECT_EQ(p.name, QStringLiteral("Rosa"));
  EXPECT_EQ(p.imageUrl, QStringLiteral("https://x/r.png"));
  EXPECT_EQ(p.sourceLayerId, QStringLiteral("layer-1"));
  EXPECT_EQ(p.rotation, 0);
  EXPECT_TRUE(p.pngBase64) << "the pixels are kept with the placement";
  EXPECT_TRUE(p.id.startsWith(QStringLiteral("stpl_")));

  s->_stencilWorkshop->printFormat = QStringLiteral("a3");
  stencil()._setStencilPlacementFromImage(image, QStringLiteral("Big"), 40, 50);
  EXPECT_EQ(workshop().printFormat, QStringLiteral("a3")) << "offered once the stencil outgrows A4";
  EXPECT_NEAR(workshop().totalWidthCm, 59.4, 1e-9);
  EXPECT_NEAR(workshop().totalHeightCm, 84, 1e-9);
  ASSERT_EQ(workshop().placements.size(), 2u);
  EXPECT_EQ(workshop().selectedPlacement, 1);

  stencil()._setStencilPlacementFromImage(image, QStringLiteral("Edge"), 21.05, 29.75);
  EXPECT_EQ(workshop().totalWidthCm, 21) << "still one A4 sheet";
  EXPECT_EQ(workshop().printFormat, QStringLiteral("a4"));
  EXPECT_EQ(workshop().selectedPlacement, 2);
}

TEST_F(StencilPlacing, OpeningAReadyStencilPlacesItOnTheStencilSheetAndTakesItFromTheQueue) {
  const QString url = served("/s/b.png");
  s->_stencilReadyItems = {ready("a", served("/s/a.png")), ready("b", url)};
  s->_thumbnailStale = false;
  waitTask(stencil()._openStencilReadyItem(1));
  ASSERT_EQ(s->_stencilReadyItems.size(), 1u);
  EXPECT_EQ(s->_stencilReadyItems[0].id, QStringLiteral("a"));
  ASSERT_TRUE(s->_stencilWorkshop);
  ASSERT_EQ(workshop().placements.size(), 1u);
  const StencilPlacementRecord& p = workshop().placements[0];
  EXPECT_EQ(p.name, QStringLiteral("Stencil b"));
  EXPECT_EQ(p.imageUrl, url);
  EXPECT_EQ(p.sourceLayerId, QStringLiteral("layer-b"));
  EXPECT_EQ(app.container.read(workspaceSectionProvider).active, WorkspaceMegaSection::stencil);
  EXPECT_TRUE(s->_thumbnailStale) << "the autosave is asked for";

  waitTask(stencil()._openStencilReadyItem(5));
  waitTask(stencil()._openStencilReadyItem(-1));
  EXPECT_EQ(s->_stencilReadyItems.size(), 1u) << "an index outside the queue does nothing";
}

TEST_F(StencilPlacing, AStencilThatCannotBeHadStaysQueuedAndTheUserIsTold) {
  const std::shared_ptr<const S> strings = S::current();
  S::makeCurrent(
      std::make_shared<S>(QStringLiteral("en"), Json{{"common", {{"error", "Error"}}}}, std::vector<Json>{}));
  PortaAvvisi host;
  auto* screen = new QWidget;
  host.setChild(screen);
  host.show();
  s->_screenWidget = screen;
  s->_stencilReadyItems = {ready("gone", served("/s/gone.png", 404, {}))};
  waitTask(stencil()._openStencilReadyItem(0));
  EXPECT_EQ(s->_stencilReadyItems.size(), 1u);
  EXPECT_FALSE(s->_stencilWorkshop && !s->_stencilWorkshop->placements.empty());
  EXPECT_TRUE(host.errore());
  EXPECT_EQ(app.container.read(workspaceSectionProvider).active, WorkspaceMegaSection::editor);
  S::makeCurrent(strings);
}

}  // namespace
}  // namespace orv::ui
