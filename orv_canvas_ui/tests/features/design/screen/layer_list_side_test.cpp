#include "orv_canvas_ui/src/features/design/screen/layer_list_side.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/screen/design_screen_layer_panel.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

TEST(LayerListSide, CopiesAreDeepAndKeepEveryElementsId) {
  DesignLayer layer;
  layer.strokes.push_back(testing::strokeThrough({{0, 0}, {4, 4}}));
  layer.images.push_back(std::make_shared<ImageElement>());
  auto text = std::make_shared<TextElement>();
  layer.texts.push_back(text);
  const DesignLayerPtr copy = copiaPerLaStoria(layer);
  EXPECT_EQ(copy->id, layer.id);
  EXPECT_NE(copy->strokes[0], layer.strokes[0]);
  EXPECT_NE(copy->images[0], layer.images[0]);
  EXPECT_EQ(copy->images[0]->id, layer.images[0]->id);
  EXPECT_EQ(copy->images[0]->position, layer.images[0]->position);
  EXPECT_NE(copy->texts[0], text);
  EXPECT_EQ(copy->texts[0]->id, text->id);
}

// An undo that puts copies back must leave later steps naming an image able to find it,
// whether the step is a recorded command or a pair of callbacks.
TEST(LayerListSide, UndoingAMergeDownKeepsTheIdsOfTheImages) {
  for (const bool typed : {true, false}) {
    testing::StrokeEditor e(typed);
    orv::testing::TempDir bundle;
    e.state._bundleFolder = bundle.path();
    e.a._docLayers()->clear();
    e.a._docLayers()->addAll(testing::numberedLayers(2));
    auto image = std::make_shared<ImageElement>();
    image->image = QImage(4, 4, QImage::Format_ARGB32_Premultiplied);
    image->image->fill(Qt::red);
    e.layer(1)->images.push_back(image);
    e.a._docActiveLayerIdx(1);
    DesignScreenLayerPanel(e.state)._mergeDown();
    ASSERT_EQ(e.a._docLayers()->length(), 1u) << typed;
    ASSERT_EQ(e.state._history.undoEntriesForAudit().size(), 1u) << typed;
    EXPECT_EQ(static_cast<bool>(e.state._history.undoEntriesForAudit()[0].command), typed);
    const QString merged = e.layer(0)->images.at(0)->id;
    DesignScreenLayersMgmt(e.state)._undoLast();
    ASSERT_EQ(e.a._docLayers()->length(), 2u) << typed;
    ASSERT_EQ(e.layer(1)->images.size(), 1u) << typed;
    EXPECT_EQ(e.layer(1)->images[0]->id, image->id) << typed;
    DesignScreenLayersMgmt(e.state)._redoLast();
    ASSERT_EQ(e.layer(0)->images.size(), 1u) << typed;
    EXPECT_EQ(e.layer(0)->images.at(0)->id, merged) << typed;
  }
}

}  // namespace
}  // namespace orv::ui
