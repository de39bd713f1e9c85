#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSlider>
#include <QTest>
#include <tuple>

#include "orv_canvas_ui/src/features/design/canvas/canvas_stack_chrome.h"
#include "orv_canvas_ui/src/features/design/canvas/canvas_tool_sidebars.h"
#include "orv_canvas_ui/src/features/design/design_screen.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_share.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_typed.h"
#include "orv_canvas_ui/src/features/design/widgets/design_tool_sidebar.h"
#include "orv_canvas_ui/src/features/design/workspace/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/workspace_state_providers.h"
#include "orv_canvas_ui/tests/features/design/project_codec_test_support.h"
#include "orv_canvas_ui/tests/features/design/workspace/studio_fixture.h"

namespace orv::ui {
namespace {

std::size_t imagesOnSheet(DesignScreen& editor) {
  std::size_t n = 0;
  for (const DesignLayerPtr& layer : *CanvasStateAccessors(editor.state())._layers())
    n += layer->images.size();
  return n;
}

struct Mounted : Studio {
  std::shared_ptr<DesignScreenBridge> bridge;
  Mounted() {
    openNewProject();
    frames.pumpFrame();
    bridge = container->read(designScreenBridgeProvider);
  }
};

TEST(EditorCommandsForTheWorkspace, TheMeasuringLineWidthRunsFromOneToSixteenAndTheRulersSidebarShowsIt) {
  Mounted m;
  ASSERT_NE(m.editor(), nullptr);
  ASSERT_TRUE(m.bridge->setMeasureLineWidth);
  // The measure sidebar stands beside the sheet while the ruler is on, and shows each new width.
  DesignScreenLayersTyped(m.editor()->state())._toggleMeasuresRulerMode();
  const auto slider = [&]() -> QSlider* {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DesignToolSidebar* measure = m.editor()->canvasStackChrome().toolSidebars().measure();
    return measure ? measure->findChild<QSlider*>(QStringLiteral("cursore-dimensione")) : nullptr;
  };
  const std::tuple<double, double, int> cases[] = {
      {-1, 1, 0}, {0, 1, 0}, {0.5, 8.5, 500}, {1, 16, 1000}, {2, 16, 1000}};
  for (const auto& [t, width, position] : cases) {
    m.bridge->setMeasureLineWidth(t);
    EXPECT_DOUBLE_EQ(m.editor()->state()._measureLineWidth, width) << t;
    ASSERT_TRUE(slider()) << t;
    EXPECT_EQ(slider()->value(), position) << t;
  }
  // The sidebar's own slider goes through the same command.
  slider()->setValue(250);
  EXPECT_DOUBLE_EQ(m.editor()->state()._measureLineWidth, 4.75);
  ASSERT_TRUE(slider());
  EXPECT_EQ(slider()->value(), 250);
  DesignScreenLayersTyped(m.editor()->state())._toggleMeasuresRulerMode();
  EXPECT_FALSE(slider()) << "the ruler switched off takes its sidebar away";
}

TEST(EditorCommandsForTheWorkspace, TheViewMovesByAScreenOffsetAndAZeroOffsetLeavesIt) {
  Mounted m;
  ASSERT_TRUE(m.bridge->traslaViewportDiSchermo);
  const ViewMatrix before = m.editor()->state()._viewport().matrix();
  m.bridge->traslaViewportDiSchermo(QPointF(30, -20));
  const ViewMatrix after = m.editor()->state()._viewport().matrix();
  EXPECT_DOUBLE_EQ(after[12], before[12] + 30);
  EXPECT_DOUBLE_EQ(after[13], before[13] - 20);
  EXPECT_DOUBLE_EQ(after[0], before[0]) << "the scale stays";
  m.bridge->traslaViewportDiSchermo(QPointF());
  EXPECT_EQ(m.editor()->state()._viewport().matrix(), after);
}

TEST(EditorCommandsForTheWorkspace, APaperTierGivesTheSectionsMotherSheetItsSize) {
  Mounted m;
  ASSERT_TRUE(m.bridge->applyMotherPaperTier);
  m.bridge->applyMotherPaperTier(WorkspaceMegaSection::editor, QStringLiteral("A3"));
  m.settle([&] { return m.bridge->editorZonePaper == QStringLiteral("A3"); }, 1000);
  EXPECT_EQ(m.bridge->editorZonePaper, QStringLiteral("A3"));
  EXPECT_EQ(m.bridge->editorZonePages, 2);
  // The tool panel's export row names as many A4 sheets as the export prints.
  struct Case {
    const char* tier;
    int sheets;
  };
  for (const Case& c : {Case{"A3", 2}, Case{"A2", 4}, Case{"A4", 1}}) {
    m.bridge->applyMotherPaperTier(WorkspaceMegaSection::editor, QString::fromLatin1(c.tier));
    m.settle([&] { return m.bridge->editorZonePaper == QString::fromLatin1(c.tier); }, 1000);
    EXPECT_EQ(m.bridge->editorSheetTiles, c.sheets) << c.tier;
    EXPECT_EQ(m.bridge->editorSheetTiles,
              DesignScreenShare(m.editor()->state())._fogliA4DellaSezione(WorkspaceMegaSection::editor))
        << c.tier << ": the count of the export dialog";
  }
}

TEST(EditorCommandsForTheWorkspace, PngBytesBecomeADraftLayerAndUnreadableBytesAddNothing) {
  Mounted m;
  ASSERT_TRUE(m.bridge->addDraftLayerFromPngBytes);
  const std::size_t before = imagesOnSheet(*m.editor());
  QFuture<void> bad =
      m.bridge->addDraftLayerFromPngBytes(QByteArray("not a picture"), QStringLiteral("X"), {});
  ASSERT_TRUE(m.settle([&] { return bad.isFinished(); }));
  EXPECT_EQ(imagesOnSheet(*m.editor()), before);

  // The project's empty layer takes the first picture; the next one gets a layer of its own.
  for (const char* name : {"Foto", "Tigre"}) {
    QFuture<void> good =
        m.bridge->addDraftLayerFromPngBytes(testing::pngOf(testing::filled(40, 20, Qt::red)),
                                            QString::fromLatin1(name), QStringLiteral("file:///tmp/") + name);
    ASSERT_TRUE(m.settle([&] { return good.isFinished(); }));
  }
  EXPECT_EQ(imagesOnSheet(*m.editor()), before + 2);
  const DesignLayerPtr last = CanvasStateAccessors(m.editor()->state())._layers()->items().back();
  EXPECT_EQ(last->name, QStringLiteral("Tigre"));
  ASSERT_EQ(last->images.size(), 1u);
  EXPECT_EQ(last->images[0]->url, QStringLiteral("file:///tmp/Tigre")) << "the image keeps its address";
}

TEST(EditorCommandsForTheWorkspace, APictureOfAKnownSizeComesInAtThatSizeInMillimetres) {
  Mounted m;
  ASSERT_TRUE(m.bridge->addImageAtSizeMmFromPngBytes);
  const std::size_t before = imagesOnSheet(*m.editor());
  QFuture<void> bad = m.bridge->addImageAtSizeMmFromPngBytes(QByteArray("??"), QStringLiteral("X"), 50, 30,
                                                             false, std::nullopt);
  ASSERT_TRUE(m.settle([&] { return bad.isFinished(); }));
  EXPECT_EQ(imagesOnSheet(*m.editor()), before);
  QFuture<void> done =
      m.bridge->addImageAtSizeMmFromPngBytes(testing::pngOf(testing::filled(60, 60, Qt::black)),
                                             QStringLiteral("Rosa"), 50, 30, false, std::nullopt);
  ASSERT_TRUE(m.settle([&] { return done.isFinished(); }));
  ASSERT_EQ(imagesOnSheet(*m.editor()), before + 1);
  std::shared_ptr<ImageElement> placed;
  for (const DesignLayerPtr& layer : *CanvasStateAccessors(m.editor()->state())._layers())
    for (const auto& image : layer->images) placed = image;
  ASSERT_TRUE(placed);
  EXPECT_NEAR(placed->size.width() / placed->size.height(), 50.0 / 30.0, 1e-6)
      << "a square picture takes the size's shape";
}

TEST(EditorCommandsForTheWorkspace, AnAiResultThatCannotBeFetchedAddsNothingAndSaysNothing) {
  Mounted m;
  ASSERT_TRUE(m.bridge->addAiJobResultAsLayer) << "bound by the first publication";
  const std::size_t before = imagesOnSheet(*m.editor());
  // Outside the application's folders a file address is never read.
  QFuture<void> done = m.bridge->addAiJobResultAsLayer(QStringLiteral("file:///etc/hostname"), std::nullopt);
  ASSERT_TRUE(m.settle([&] { return done.isFinished(); }));
  EXPECT_EQ(imagesOnSheet(*m.editor()), before);
}

}  // namespace
}  // namespace orv::ui
