#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_stencil_export.h"

#include <gtest/gtest.h>

#include <QImage>

#include "orv_canvas_ui/src/features/design/stencil/stencil_sorgente_su_bianco.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"
#include "orv_design_core/src/text/text_element.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

// Three stroked layers on the active sheet and four floating sheets after it, the pen in
// hand.
struct TickEditor : testing::StrokeEditor {
  TickEditor() {
    a._docLayers()->clear();
    a._docLayers()->addAll(testing::numberedLayers(3));
    for (int i = 0; i < 4; ++i) {
      auto sheet = std::make_shared<DesignCanvasSheet>();
      sheet->sceneOrigin = QPointF(1000.0 * (i + 1), 0);
      sheet->frameSize = QSizeF(300, 300);
      sheet->layers->addAll(testing::numberedLayers(2));
      a._canvasSheets()->add(sheet);
    }
    a._tool(DrawTool::pen);
  }
  DesignScreenStencilExport x() { return DesignScreenStencilExport(state); }
  QString id(int i) const { return layer(std::size_t(i))->id; }
};

TEST(DesignScreenStencilExport, KeysNameTheirSheets) {
  TickEditor e;
  ASSERT_EQ(e.a._canvasSheets()->length(), 5u);
  EXPECT_EQ(e.x()._sheetIndexForSelectionKey(QStringLiteral("float:3")), 3);
  EXPECT_EQ(e.x()._sheetIndexForSelectionKey(QStringLiteral("float:7")), std::nullopt);
  EXPECT_EQ(e.x()._sheetIndexForSelectionKey(QStringLiteral("float:x")), std::nullopt);
  EXPECT_EQ(e.x()._sheetIndexForSelectionKey(QStringLiteral("zone:stencil")), std::nullopt)
      << "no mother-zone sheet for that section";
  e.state._doc().motherZoneSheetIndices[WorkspaceMegaSection::editor] = 2;
  EXPECT_EQ(e.x()._sheetIndexForSelectionKey(QStringLiteral("zone:nothing")), 2)
      << "an unknown name is the editor";
  EXPECT_EQ(e.x()._sheetIndexForSelectionKey(QStringLiteral("active")), 0);
}

TEST(DesignScreenStencilExport, TicksOnAnotherSheetChangeOnlyTheirSet) {
  TickEditor e;
  const QString other = (*e.a._sheetLayers(2))[0]->id;
  e.x()._toggleLayerStencilSelection(QStringLiteral("float:2"), other, true);
  e.x()._toggleLayerStencilSelection(QStringLiteral("float:2"), (*e.a._sheetLayers(2))[1]->id, true);
  EXPECT_EQ(e.state._selectedLayerIdsByKey.value(QStringLiteral("float:2")).size(), 2);
  EXPECT_TRUE(e.state._selectedLayerIds.isEmpty());
  EXPECT_EQ(e.a._tool(), DrawTool::pen);
  e.x()._toggleLayerStencilSelection(QStringLiteral("float:2"), other, false);
  e.x()._toggleLayerStencilSelection(QStringLiteral("float:2"), (*e.a._sheetLayers(2))[1]->id, false);
  EXPECT_FALSE(e.state._selectedLayerIdsByKey.contains(QStringLiteral("float:2"))) << "an empty set goes";
}

TEST(DesignScreenStencilExport, ASecondTickOnTheActiveSheetSelectsAndFramesBoth) {
  TickEditor e;
  e.x()._toggleLayerStencilSelection(QStringLiteral("active"), e.id(0), true);
  EXPECT_EQ(e.a._tool(), DrawTool::pen);
  EXPECT_EQ(e.a._selectedLayerBounds(), std::nullopt);
  e.x()._toggleLayerStencilSelection(QStringLiteral("active"), e.id(2), true);
  EXPECT_EQ(e.a._tool(), DrawTool::select);
  EXPECT_EQ(e.a._selectionWorkflow(), SelectionWorkflowMode::objectSelect);
  EXPECT_EQ(e.state._selectedLayerIds, (QSet<QString>{e.id(0), e.id(2)}));
  ASSERT_TRUE(e.a._selectedLayerBounds());
  EXPECT_LE(e.a._selectedLayerBounds()->left(), 0.0);
  EXPECT_GE(e.a._selectedLayerBounds()->right(), 2.0) << "both strokes inside the frame";
  e.x()._toggleLayerStencilSelection(QStringLiteral("active"), e.id(0), false);
  EXPECT_EQ(e.a._selectedLayerBounds(), std::nullopt) << "one ticked layer has no frame";
}

TEST(DesignScreenStencilExport, SendingNothingDrawableKeepsTheTicks) {
  TickEditor e;
  e.state._selectedLayerIdsByKey[QStringLiteral("float:7")] = {e.id(0)};
  orv::testing::waitTask(e.x()._exportSelectedLayersToStencil(QStringLiteral("float:7")));
  EXPECT_TRUE(e.state._selectedLayerIdsByKey.contains(QStringLiteral("float:7")));
  for (int i = 0; i < 2; ++i) e.layer(std::size_t(i))->visible = false;
  e.state._selectedLayerIdsByKey[QStringLiteral("active")] = {e.id(0), e.id(1)};
  orv::testing::waitTask(e.x()._exportSelectedLayersToStencil(QStringLiteral("active")));
  EXPECT_TRUE(e.state._selectedLayerIdsByKey.contains(QStringLiteral("active")))
      << "hidden layers draw nothing";
  EXPECT_FALSE(e.state._stencilWorkshop);
}

TEST(DesignScreenStencilExport, ALayerWithTextGoesStraightToTheStencilSheet) {
  TickEditor e;
  e.layer(1)->name = QStringLiteral("Scritta");
  auto text = std::make_shared<TextElement>();
  text->text = QStringLiteral("Amore");
  text->position = QPointF(20, 20);
  e.layer(1)->texts.push_back(text);
  e.state._selectedLayerIdsByKey[QStringLiteral("active")] = {e.id(1)};
  orv::testing::waitTask(e.x()._exportSelectedLayersToStencil(QStringLiteral("active")));
  ASSERT_TRUE(e.state._stencilWorkshop);
  ASSERT_EQ(e.state._stencilWorkshop->placements.size(), 1u);
  EXPECT_EQ(e.state._stencilWorkshop->placements[0].name, QStringLiteral("Scritta"));
  EXPECT_EQ(e.state._stencilWorkshop->selectedPlacement, 0);
  EXPECT_FALSE(e.state._selectedLayerIdsByKey.contains(QStringLiteral("active")));
}

TEST(DesignScreenStencilExport, LabelsAndRastersOfTheTickedLayers) {
  TickEditor e;
  EXPECT_EQ(stencilSourceLabel({e.layer(1)}), QStringLiteral("L1"));
  EXPECT_EQ(stencilSourceLabel({e.layer(0), e.layer(1), e.layer(2)}), QStringLiteral("3 layers"));
  const std::optional<QImage> sheet =
      orv::testing::waitTask(e.x()._rasterizeSheetLayersImage(1, {(*e.a._sheetLayers(1))[0]->id}, 0.5));
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->size(), QSize(150, 150)) << "the floating sheet's frame at half scale";
  EXPECT_EQ(qAlpha(sheet->pixel(140, 140)), 0) << "transparent where nothing is drawn";
  EXPECT_FALSE(orv::testing::waitTask(e.x()._rasterizeSheetLayersImage(9, {e.id(0)})));
  EXPECT_FALSE(orv::testing::waitTask(e.x()._rasterizeSheetLayersImage(0, {})));
}

TEST(StencilSorgenteSuBianco, TransparentBecomesWhiteAtTheSizeAsked) {
  QImage clear(10, 10, QImage::Format_ARGB32_Premultiplied);
  clear.fill(Qt::transparent);
  const QImage white = stencilSorgenteSuBianco(clear);
  ASSERT_EQ(white.size(), QSize(10, 10));
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(white.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
  QImage half(2, 2, QImage::Format_ARGB32);
  half.fill(qRgba(0, 0, 0, 128));
  const QImage grey = stencilSorgenteSuBianco(half, 5, 20);
  EXPECT_EQ(grey.size(), QSize(5, 20));
  EXPECT_NEAR(qRed(grey.pixel(2, 10)), 127, 2) << "half black over white";
  EXPECT_EQ(qAlpha(grey.pixel(2, 10)), 255);
}

}  // namespace
}  // namespace orv::ui
