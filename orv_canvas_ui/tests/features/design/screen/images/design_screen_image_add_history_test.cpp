#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_delete_ops.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_typed.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_tela_grande.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"
#include "platform/src/json/json.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

QImage pixels(QColor colour = Qt::red) {
  QImage image(40, 20, QImage::Format_ARGB32_Premultiplied);
  image.fill(colour);
  return image;
}

// An editor whose active sheet is 1000 x 700 and holds one stroked draft layer.
struct ImageEditor : testing::StrokeEditor {
  orv::testing::TempDir bundle;

  explicit ImageEditor(bool typed = true, bool withBundle = true) : StrokeEditor(typed) {
    if (withBundle) state._bundleFolder = bundle.path();
    state._doc().activeSheet()->frameSize = QSizeF(1000, 700);
    a._docLayers()->clear();
    a._docLayers()->addAll(testing::numberedLayers(1));
    layer()->layerKind = DesignLayerKind::draft;
  }
  DesignScreenLayersMgmt mgmt() { return DesignScreenLayersMgmt(state); }
  DesignScreenLayersTyped typed() { return DesignScreenLayersTyped(state); }
  std::size_t layers() const { return a._docLayers()->length(); }
  CanvasCommandPtr lastCommand() const {
    const std::vector<CanvasHistEntry> steps = state._history.undoEntriesForAudit();
    return steps.empty() ? nullptr : steps.back().command;
  }
};

TEST(ImageAddHistory, APlacedImageOnANewLayerIsOneStepWhateverTheHistoryKeeps) {
  const struct {
    bool typed;
    bool bundle;
    bool command;
  } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
  for (const auto& c : cases) {
    ImageEditor e(c.typed, c.bundle);
    const std::string before = e.layersJson();
    e.typed()._addDraftLayerWithImage(pixels(), {.name = QStringLiteral("Foto")});
    ASSERT_EQ(e.layers(), 2u) << "the stroked layer cannot take it as it is";
    const DesignLayerPtr target = e.layer(1);
    EXPECT_EQ(target->name, "Foto");
    EXPECT_EQ(e.a._docActiveLayerIdx(), 1);
    ASSERT_EQ(target->images.size(), 1u);
    const ImageElementPtr placed = target->images[0];
    EXPECT_EQ(placed->size, QSizeF(40, 20)) << "never enlarged";
    EXPECT_EQ(placed->position, QPointF(480, 340)) << "centred on the sheet";
    const std::string after = e.layersJson();
    ASSERT_EQ(e.state._history.undoEntriesForAudit().size(), 1u);
    const CanvasCommandPtr command = e.lastCommand();
    EXPECT_EQ(static_cast<bool>(command), c.command) << c.typed << c.bundle;
    if (command) {
      EXPECT_EQ(command->t(), "image.add");
      EXPECT_EQ(command->p().at("prunesLayer"), true);
      EXPECT_EQ(command->p().at("layerIndex"), 1);
      EXPECT_EQ(command->p().at("image").at("id"), placed->id.toStdString());
      EXPECT_TRUE(command->p().at("image").contains("file"));
      EXPECT_EQ(e.state._history.undoEntriesForAudit()[0].layerId, target->id);
    }
    for (int round = 0; round < 2; ++round) {
      e.mgmt()._undoLast();
      EXPECT_EQ(e.layersJson(), before) << c.typed << c.bundle << round;
      e.mgmt()._redoLast();
      EXPECT_EQ(e.layersJson(), after) << c.typed << c.bundle << round;
      ASSERT_EQ(e.layer(1)->images.size(), 1u);
      ASSERT_TRUE(e.layer(1)->images[0]->image) << "the pixels come back";
      EXPECT_EQ(e.layer(1)->images[0]->image->pixel(3, 3), pixels().pixel(3, 3));
    }
  }
}

TEST(ImageAddHistory, UndoKeepsALayerMadeForTheImageOnceItHoldsMore) {
  for (const bool typed : {true, false}) {
    ImageEditor e(typed);
    e.typed()._addDraftLayerWithImage(pixels());
    ASSERT_EQ(e.layers(), 2u);
    e.layer(1)->strokes.push_back(testing::strokeThrough({{1, 1}, {5, 5}}));
    e.mgmt()._undoLast();
    EXPECT_EQ(e.layers(), 2u) << typed;
    EXPECT_TRUE(e.layer(1)->images.empty()) << typed;
  }
}

TEST(ImageAddHistory, WhereAPlacedImageGoes) {
  {
    ImageEditor e;
    e.layer()->strokes.clear();  // an empty, unlocked draft takes it
    e.typed()._addDraftLayerWithImage(pixels());
    EXPECT_EQ(e.layers(), 1u);
    EXPECT_EQ(e.layer()->images.size(), 1u);
    e.mgmt()._undoLast();
    EXPECT_EQ(e.layers(), 1u) << "a layer it did not make stays";
    EXPECT_TRUE(e.layer()->images.empty());
  }
  {
    ImageEditor e;
    e.layer()->strokes.clear();
    e.layer()->alphaLock = true;
    e.layer()->name = QStringLiteral("Layer 2");
    e.typed()._addDraftLayerWithImage(pixels());
    ASSERT_EQ(e.layers(), 2u);
    EXPECT_EQ(e.layer(1)->name, "Layer 3") << "the count plus 1, or the next free number";
  }
  {
    ImageEditor e;
    const int cap = DesignScreenTelaGrande(e.state)._livelliPossibiliAdesso();
    std::vector<DesignLayerPtr> full{std::make_shared<DesignLayer>()};
    full[0]->layerKind = DesignLayerKind::draft;  // empty: it would take the image
    for (int i = 1; i < cap; ++i) full.push_back(std::make_shared<DesignLayer>());
    e.a._docLayers()->clear();
    e.a._docLayers()->addAll(full);
    e.a._docActiveLayerIdx(0);
    e.typed()._addDraftLayerWithImage(pixels());
    EXPECT_TRUE(e.layer(0)->images.empty()) << "refused at the cap";
    EXPECT_FALSE(e.state._history.canUndo());
  }
  {
    ImageEditor e;
    e.state._doc().activeSheet()->frameSize = QSizeF(4, 700);
    e.state._spazioDeiFogli = QSizeF(4, 4);
    e.typed()._addImageToMotherZoneLayer(pixels());
    const ImageElementPtr placed = e.layer(1)->images.at(0);
    EXPECT_EQ(placed->size, QSizeF(14, 7)) << "35 % of its pixels on a sheet with no paint size";
    EXPECT_EQ(placed->position, QPointF(50, 50));
  }
}

TEST(ImageAddHistory, AMotifInMillimetresIsPlacedAtTheDocumentsScale) {
  ImageEditor e;
  e.state._docWidthMm = 200;
  e.typed()._importExtractedTattooMm(pixels(), QStringLiteral("Motivo"), 100, 50, true);
  const ImageElementPtr placed = e.layer(1)->images.at(0);
  EXPECT_EQ(placed->size, QSizeF(500, 250));
  ASSERT_TRUE(placed->artoStesoCm);
  EXPECT_EQ(*placed->artoStesoCm, QSizeF(10, 5));
  EXPECT_FALSE(placed->artoCono) << "no valid cone was given";
}

TEST(ImageRemovalHistory, UndoPutsTheImageAndItsPrunedLayerBackWhereTheyWere) {
  for (const bool typed : {true, false}) {
    ImageEditor e(typed);
    e.a._docLayers()->addAll(testing::numberedLayers(2));
    const DesignLayerPtr owner = e.layer(1);
    owner->strokes.clear();
    auto first = std::make_shared<ImageElement>();
    first->image = pixels(Qt::blue);
    auto second = std::make_shared<ImageElement>();
    second->image = pixels(Qt::green);
    owner->images = {first, second};
    const std::string before = e.layersJson();
    // The first image goes, then its layer, left empty by a second removal before it.
    owner->images.erase(owner->images.begin());
    e.mgmt()._commitImageRemovalHistory(0, first, owner, 1, false, e.a._docLayers());
    owner->images.clear();
    e.a._docLayers()->remove(owner);
    e.mgmt()._commitImageRemovalHistory(0, second, owner, 1, true, e.a._docLayers());
    ASSERT_EQ(e.layers(), 2u);
    const CanvasCommandPtr command = e.lastCommand();
    EXPECT_EQ(static_cast<bool>(command), typed);
    if (command) {
      EXPECT_EQ(command->t(), "image.remove");
      EXPECT_FALSE(second->image) << "the pixels wait for their blob, not on the removed element";
    }
    const std::string after = e.layersJson();
    for (int round = 0; round < 2; ++round) {
      e.mgmt()._undoLast();
      e.mgmt()._undoLast();
      ASSERT_EQ(e.layers(), 3u) << typed;
      EXPECT_EQ(e.layer(1)->id, owner->id) << typed;
      EXPECT_EQ(e.layersJson(), before) << typed << round;
      ASSERT_EQ(e.layer(1)->images.size(), 2u);
      ASSERT_TRUE(e.layer(1)->images[1]->image) << typed;
      EXPECT_EQ(e.layer(1)->images[1]->image->pixel(0, 0), pixels(Qt::green).pixel(0, 0));
      e.mgmt()._redoLast();
      e.mgmt()._redoLast();
      EXPECT_EQ(e.layersJson(), after) << typed << round;
    }
  }
}

TEST(ImageAddHistory, DeletingAnImageOfAMannequinLayerIsOneStepThatUndoes) {
  ImageEditor e(false);
  auto image = std::make_shared<ImageElement>();
  image->size = QSizeF(40, 20);
  image->image = pixels();
  auto mannequinLayer = std::make_shared<DesignLayer>();
  mannequinLayer->images = {image};
  e.a._mannequinLayers(
      std::make_shared<std::vector<DesignLayerPtr>>(std::vector<DesignLayerPtr>{mannequinLayer}));
  e.a._selectedImageId(image->id);
  DesignScreenImageDeleteOps(e.state)._deleteSelectedImage();
  EXPECT_TRUE(mannequinLayer->images.empty());
  EXPECT_FALSE(e.a._selectedImageId());
  ASSERT_EQ(e.state._history.undoEntriesForAudit().size(), 1u) << "the removal is recorded";
  e.mgmt()._undoLast();
  ASSERT_EQ(mannequinLayer->images.size(), 1u);
  EXPECT_EQ(mannequinLayer->images[0], image);
  EXPECT_EQ(e.layer(0)->images.size(), 0u) << "the sheets are left alone";
}

}  // namespace
}  // namespace orv::ui
