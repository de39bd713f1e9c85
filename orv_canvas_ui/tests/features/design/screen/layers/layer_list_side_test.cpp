#include "orv_canvas_ui/src/features/design/screen/layers/layer_list_side.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layer_panel.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_typed_history.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"
#include "platform/testing/test_support.h"
#include "platform/testing/wait_task.h"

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

// Two layers, the upper one holding a red image, merged down; `upper` receives its id.
ImageElementPtr mergeDownAnImage(testing::StrokeEditor& e, const std::filesystem::path& bundle,
                                 QString* upper = nullptr) {
  e.state._bundleFolder = bundle;
  e.a._docLayers()->clear();
  e.a._docLayers()->addAll(testing::numberedLayers(2));
  auto image = std::make_shared<ImageElement>();
  image->image = QImage(4, 4, QImage::Format_ARGB32_Premultiplied);
  image->image->fill(Qt::red);
  e.layer(1)->images.push_back(image);
  if (upper) *upper = e.layer(1)->id;
  e.a._docActiveLayerIdx(1);
  DesignScreenLayerPanel(e.state)._mergeDown();
  return image;
}

// An undo that puts copies back must leave later steps naming an image able to find it,
// whether the step is a recorded command or a pair of callbacks.
TEST(LayerListSide, UndoingAMergeDownKeepsTheIdsOfTheImages) {
  for (const bool typed : {true, false}) {
    testing::StrokeEditor e(typed);
    orv::testing::TempDir bundle;
    const ImageElementPtr image = mergeDownAnImage(e, bundle.path());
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

// The same through the project's command log: a merge down undone after the project was
// opened again brings the image back with its id and its pixels from the bundle.
TEST(LayerListSide, AMergeDownUndoneAfterReopeningKeepsTheImagesIdAndPixels) {
  orv::testing::TempDir bundle;
  testing::StrokeEditor e(true);
  QString upper;
  const ImageElementPtr image = mergeDownAnImage(e, bundle.path(), &upper);
  e.state._historyLogTimer.cancel();
  orv::testing::waitTask(DesignScreenTypedHistory(e.state)._flushHistoryLog());

  testing::StrokeEditor reopened(false);
  reopened.state._bundleFolder = bundle.path();
  reopened.a._docLayers()->clear();
  for (const DesignLayerPtr& layer : *e.a._docLayers())
    reopened.a._docLayers()->add(copiaPerLaStoria(*layer));
  orv::testing::waitTask(DesignScreenTypedHistory(reopened.state)._restorePersistedHistory());
  ASSERT_EQ(reopened.state._history.undoEntriesForAudit().size(), 1u);
  DesignScreenLayersMgmt(reopened.state)._undoLast();
  ASSERT_EQ(reopened.a._docLayers()->length(), 2u);
  EXPECT_EQ(reopened.layer(1)->id, upper);
  ASSERT_EQ(reopened.layer(1)->images.size(), 1u);
  EXPECT_EQ(reopened.layer(1)->images[0]->id, image->id);
  ASSERT_TRUE(reopened.layer(1)->images[0]->image) << "read back from the bundle";
  EXPECT_EQ(reopened.layer(1)->images[0]->image->pixel(1, 1), image->image->pixel(1, 1));
}

}  // namespace
}  // namespace orv::ui
