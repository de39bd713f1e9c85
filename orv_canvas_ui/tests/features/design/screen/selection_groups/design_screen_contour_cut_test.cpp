#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_contour_cut.h"

#include <gtest/gtest.h>

#include <numbers>

#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_pointer.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_delete_ops.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selection_hud.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selezione_al_tocco.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"

namespace orv::ui {
namespace {

using testing::StrokeEditor;
using testing::strokeThrough;

// Ten points along y = 50, `inside` of them within the square (0, 0)-(100, 100).
DrawStrokePtr tenPoints(int inside) {
  auto s = std::make_shared<DrawStroke>();
  for (int i = 0; i < 10; ++i)
    s->points.emplace_back(QPointF(i < inside ? 10.0 * i + 5 : 200.0 + i, 50), 0.5);
  return s;
}

TEST(DesignScreenContourCut, StrokesGoWhenMoreThanHalfIsInsideImagesWhenWhollyInside) {
  StrokeEditor e;
  QPainterPath square;
  square.addRect(QRectF(0, 0, 100, 100));
  const DesignLayerPtr layer = e.layer();
  const DrawStrokePtr five = tenPoints(5);
  const DrawStrokePtr six = tenPoints(6);
  layer->strokes = {five, six, std::make_shared<DrawStroke>()};
  layer->machineStrokes = {
      std::make_shared<MachineStroke>(std::vector<MachineDot>{MachineDot{QPointF(50, 50)}}, 0u),
      std::make_shared<MachineStroke>(
          std::vector<MachineDot>{MachineDot{QPointF(50, 50)}, MachineDot{QPointF(500, 50)}}, 0u)};
  const auto image = [](QRectF r, bool decoded) {
    auto img = std::make_shared<ImageElement>();
    img->position = r.topLeft();
    img->size = r.size();
    if (decoded) img->image = QImage(2, 2, QImage::Format_ARGB32_Premultiplied);
    return img;
  };
  const ImageElementPtr inside = image(QRectF(10, 10, 20, 20), true);
  const ImageElementPtr across = image(QRectF(90, 10, 20, 20), true);
  const ImageElementPtr unloaded = image(QRectF(10, 10, 20, 20), false);
  layer->images = {inside, across, unloaded};
  DesignScreenContourCut(e.state)._removeVectorContentInsideContour(square);
  EXPECT_EQ(layer->strokes.size(), 2u);  // five of ten stays, as does a stroke without points
  EXPECT_EQ(layer->strokes[0], five);
  EXPECT_EQ(layer->machineStrokes.size(), 1u);  // one hit of two: exactly half stays
  EXPECT_EQ(layer->images, (std::vector<ImageElementPtr>{across, unloaded}));
  EXPECT_TRUE(e.state._layerRasterDirtyIds.contains(layer->id));

  const std::tuple<int, int, bool> table[] = {{0, 0, false}, {0, 3, false}, {1, 1, true},
                                              {1, 2, false}, {2, 3, true},  {3, 3, true}};
  for (auto [in, total, taken] : table) EXPECT_EQ(contourTakesPoints(in, total), taken) << in << "/" << total;
}

QImage solid(QSize size, QColor colour) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(colour);
  return image;
}

ImageElementPtr imageAt(QRectF rect, QColor colour, double rotation = 0) {
  auto e = std::make_shared<ImageElement>();
  e->position = rect.topLeft();
  e->size = rect.size();
  e->image = solid(rect.size().toSize(), colour);
  e->rotation = rotation;
  return e;
}

// An editor whose active layer holds `images`, with a closed finger contour around `r`.
struct ContourEditor : StrokeEditor {
  explicit ContourEditor(std::vector<ImageElementPtr> images, QRectF r = QRectF(20, 20, 40, 40))
      : StrokeEditor(false) {
    state._activeCanvasSize = QSizeF(400, 400);
    layer()->images = std::move(images);
    state._contourPoints = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
    state._contourClosed = true;
  }
  // Runs the work the editor left waiting on its timers.
  template <typename Done>
  bool settle(Done done) {
    for (int i = 0; i < 50 && !done(); ++i) timers.advance(1'000);
    return done();
  }
  bool cut() {
    DesignScreenImageHelpers(state)._enterObjectSelectMode();
    return settle([this] { return state._contourPieceId.has_value(); });
  }
  ImageElementPtr image(const QString& id) const {
    for (const ImageElementPtr& e : layer()->images)
      if (e->id == id) return e;
    return nullptr;
  }
};

QColor pixel(const ImageElementPtr& e, int x, int y) {
  return e->image->pixelColor(x, y);
}

TEST(DesignScreenContourCut, TheCutMakesASelectedPieceAndUndoBringsTheLayerBack) {
  const ImageElementPtr base = imageAt(QRectF(0, 0, 100, 100), Qt::red);
  ContourEditor e({base});
  e.layer()->strokes = {strokeThrough({{30, 30}, {40, 40}, {50, 50}}),
                        strokeThrough({{30, 30}, {300, 300}, {310, 310}})};
  const DrawStrokePtr outside = e.layer()->strokes[1];
  ASSERT_TRUE(e.cut());

  const QString pieceId = *e.state._contourPieceId;
  EXPECT_EQ(e.state._contourPieceBaseId, base->id);
  EXPECT_EQ(e.a._selectedImageId(), pieceId);
  EXPECT_EQ(e.a._tool(), DrawTool::select);
  EXPECT_TRUE(e.state._contourPoints.empty());
  EXPECT_FALSE(e.state._contourClosed);
  EXPECT_EQ(e.layer()->strokes, std::vector<DrawStrokePtr>{outside});
  const ImageElementPtr piece = e.image(pieceId);
  ASSERT_TRUE(piece && piece->image);
  EXPECT_EQ(piece->rect(), QRectF(20, 20, 40, 40));
  EXPECT_EQ(piece->image->size(), QSize(40, 40));
  EXPECT_EQ(pixel(piece, 20, 20), QColor(Qt::red));
  // The base keeps its pixels outside the contour only.
  EXPECT_EQ(pixel(base, 10, 10), QColor(Qt::red));
  EXPECT_EQ(pixel(base, 40, 40).alpha(), 0);

  DesignScreenLayersMgmt(e.state)._undoLast();
  EXPECT_FALSE(e.state._contourPieceId);
  EXPECT_FALSE(e.state._contourPieceBaseId);
  ASSERT_EQ(e.layer()->images.size(), 1u);
  EXPECT_EQ(e.layer()->images[0]->id, base->id);
  EXPECT_EQ(pixel(e.layer()->images[0], 40, 40), QColor(Qt::red));
  EXPECT_EQ(e.layer()->strokes.size(), 2u);

  DesignScreenLayersMgmt(e.state)._redoLast();
  EXPECT_EQ(e.state._contourPieceId, pieceId);
  EXPECT_EQ(e.a._selectedImageId(), pieceId);
}

TEST(DesignScreenContourCut, AToolChangeMergesThePieceIntoAnUnturnedBaseCoveringBoth) {
  // 200 x 100 turned a quarter: it shows over (50, -50)-(150, 150).
  const ImageElementPtr base = imageAt(QRectF(0, 0, 200, 100), Qt::red, std::numbers::pi / 2);
  ContourEditor e({base}, QRectF(60, 0, 40, 40));
  ASSERT_TRUE(e.cut());
  const QString pieceId = *e.state._contourPieceId;
  const ImageElementPtr piece = e.image(pieceId);
  EXPECT_EQ(pixel(piece, 20, 20), QColor(Qt::red));
  piece->position = QPointF(200, 0);  // moved by the user

  DesignScreenImageHelpers(e.state)._selectImageState(pieceId);  // the piece itself: no merge
  EXPECT_EQ(e.state._contourPieceId, pieceId);
  DesignScreenMetalPointer(e.state)._applyDrawTool(DrawTool::pen);
  ASSERT_TRUE(e.settle([&] { return e.layer()->images.size() == 1; }));

  const ImageElementPtr merged = e.layer()->images[0];
  EXPECT_EQ(merged->id, base->id);
  EXPECT_FALSE(e.state._contourPieceId);
  EXPECT_FALSE(e.a._selectedImageId());
  EXPECT_EQ(merged->rotation, 0);
  EXPECT_NEAR(merged->position.x(), 50, 1e-9);
  EXPECT_NEAR(merged->position.y(), -50, 1e-9);
  EXPECT_NEAR(merged->size.width(), 190, 1e-9);
  EXPECT_NEAR(merged->size.height(), 200, 1e-9);
  EXPECT_EQ(pixel(merged, 170, 70), QColor(Qt::red));  // the piece where it was moved to
  EXPECT_EQ(pixel(merged, 30, 70).alpha(), 0);         // the hole it was cut from
  EXPECT_EQ(pixel(merged, 20, 150), QColor(Qt::red));  // the turned base

  DesignScreenLayersMgmt(e.state)._undoLast();  // the piece is back, on its own, not pending
  EXPECT_EQ(e.layer()->images.size(), 2u);
  EXPECT_FALSE(e.state._contourPieceId);
}

TEST(DesignScreenContourCut, TheLaterOfTwoImagesIsTheBaseAndAPieceOverNothingStaysItsOwn) {
  const ImageElementPtr lower = imageAt(QRectF(0, 0, 100, 100), Qt::red);
  const ImageElementPtr upper = imageAt(QRectF(50, 0, 100, 100), Qt::blue);
  ContourEditor e({lower, upper}, QRectF(60, 20, 20, 20));
  ASSERT_TRUE(e.cut());
  EXPECT_EQ(e.state._contourPieceBaseId, upper->id);
  DesignScreenImageHelpers(e.state)._selectImageState(lower->id);  // another image merges
  ASSERT_TRUE(e.settle([&] { return e.layer()->images.size() == 2; }));
  EXPECT_EQ(e.layer()->images[1]->id, upper->id);
  EXPECT_EQ(e.a._selectedImageId(), lower->id);

  ContourEditor bare({}, QRectF(200, 200, 30, 30));
  bare.layer()->strokes = {strokeThrough({{210, 210}, {220, 220}})};
  ASSERT_TRUE(bare.cut());
  const QString pieceId = *bare.state._contourPieceId;
  EXPECT_FALSE(bare.state._contourPieceBaseId);
  DesignScreenMetalPointer(bare.state)._applyDrawTool(DrawTool::pen);
  bare.timers.advance(10'000);
  ASSERT_EQ(bare.layer()->images.size(), 1u);
  EXPECT_EQ(bare.layer()->images[0]->id, pieceId);
  EXPECT_FALSE(bare.state._contourPieceId);
}

// A select tap on a sheet takes the whole layer in use and deselects the image, so a piece
// waiting to go back into its base goes back, even when the tap lands on the piece itself.
// (A tap off the sheets selects the image under it; selecting the piece keeps it waiting.)
TEST(DesignScreenContourCut, ASelectTapOnTheSheetTakesTheLayerAndMergesThePieceBack) {
  for (const QPointF at : {QPointF(70, 30), QPointF(20, 50)}) {
    const ImageElementPtr lower = imageAt(QRectF(0, 0, 100, 100), Qt::red);
    const ImageElementPtr upper = imageAt(QRectF(50, 0, 100, 100), Qt::blue);
    ContourEditor e({lower, upper}, QRectF(60, 20, 20, 20));
    e.state._doc().motherZoneSheetIndices = {{WorkspaceMegaSection::editor, 0}};
    ASSERT_TRUE(e.cut());
    const QPointF origin = DesignScreenFloatingSheets(e.state)._activeSheetCraftOrigin();
    EXPECT_EQ(pixel(upper, 20, 30).alpha(), 0);  // the hole the piece left

    DesignScreenSelezioneAlTocco(e.state)._selezionaAlTocco(origin + at, true);
    ASSERT_TRUE(e.settle([&] { return e.layer()->images.size() == 2; })) << at.x();
    EXPECT_FALSE(e.state._contourPieceId);
    EXPECT_FALSE(e.a._selectedImageId()) << "the piece is not selected any more";
    EXPECT_EQ(e.layer()->images[1]->id, upper->id);
    EXPECT_EQ(pixel(e.layer()->images[1], 20, 30), QColor(Qt::blue));  // the piece is back in its base
  }
}

TEST(DesignScreenContourCut, TheRegionCopiedOrCutIsWhatTheNextPastePuts) {
  for (const bool cut : {false, true}) {
    const ImageElementPtr base = imageAt(QRectF(0, 0, 100, 100), Qt::red);
    ContourEditor e({base});
    const std::string before = e.layersJson();
    DesignScreenSelectionHud hud(e.state);
    cut ? hud._cutSelectedToClipboard() : hud._copySelectedToClipboard();
    ASSERT_TRUE(e.settle([&] { return e.state._contourPoints.empty(); })) << cut;
    EXPECT_EQ(pixel(base, 40, 40).alpha(), cut ? 0 : 255) << cut;
    EXPECT_EQ(e.state._history.undoEntriesForAudit().size(), cut ? 1u : 0u) << "a copy records nothing";

    hud._pasteFromClipboard();
    ASSERT_EQ(e.layer()->images.size(), 2u) << cut;
    const ImageElementPtr pasted = e.layer()->images[1];
    EXPECT_EQ(pasted->rect(), QRectF(40, 40, 40, 40)) << "the region, 20 right and down";
    EXPECT_EQ(pixel(pasted, 20, 20), QColor(Qt::red)) << cut;
    if (!cut) continue;
    DesignScreenLayersMgmt(e.state)._undoLast();
    DesignScreenLayersMgmt(e.state)._undoLast();
    EXPECT_EQ(e.layersJson(), before) << "undoing the paste and the cut gives the layer back";
    EXPECT_EQ(pixel(e.layer()->images[0], 40, 40), QColor(Qt::red));
    DesignScreenLayersMgmt(e.state)._redoLast();
    EXPECT_EQ(pixel(e.layer()->images[0], 40, 40).alpha(), 0) << "redo cuts the region again";
  }

  ContourEditor flat({imageAt(QRectF(0, 0, 100, 100), Qt::red)});
  flat.state._contourPoints = {{30, 10}, {30, 50}, {30, 80}};  // no width
  DesignScreenSelectionHud(flat.state)._copySelectedToClipboard();
  flat.settle([] { return false; });
  DesignScreenSelectionHud(flat.state)._pasteFromClipboard();
  EXPECT_EQ(flat.layer()->images.size(), 1u) << "nothing was copied";
}

TEST(DesignScreenContourCut, DeleteWithOnlyAContourErasesItsRegionAsOneStepAndCopiesNothing) {
  const ImageElementPtr base = imageAt(QRectF(0, 0, 100, 100), Qt::red);
  ContourEditor e({base});
  const std::string before = e.layersJson();
  DesignScreenImageDeleteOps(e.state)._deleteCurrentSelection();
  ASSERT_TRUE(e.settle([&] { return e.state._contourPoints.empty(); }));
  EXPECT_EQ(pixel(base, 40, 40).alpha(), 0);
  EXPECT_EQ(pixel(base, 10, 10), QColor(Qt::red));
  EXPECT_EQ(e.state._history.undoEntriesForAudit().size(), 1u);
  DesignScreenSelectionHud(e.state)._pasteFromClipboard();
  EXPECT_EQ(e.layer()->images.size(), 1u) << "the clipboard stays empty";
  DesignScreenLayersMgmt(e.state)._undoLast();
  EXPECT_EQ(e.layersJson(), before);
}

TEST(DesignScreenContourCut, ObjectSelectWithoutAContourOnlySwitchesToObjects) {
  ContourEditor e({imageAt(QRectF(0, 0, 100, 100), Qt::red)});
  e.state._contourPoints.resize(2);  // under three points: no contour to cut
  e.a._tool(DrawTool::pen);
  e.a._selectedImageId(e.layer()->images[0]->id);
  DesignScreenImageHelpers(e.state)._enterObjectSelectMode();
  e.timers.advance(10'000);
  EXPECT_EQ(e.a._tool(), DrawTool::select);
  EXPECT_EQ(e.a._selectionWorkflow(), SelectionWorkflowMode::objectSelect);
  EXPECT_FALSE(e.a._selectedImageId());
  EXPECT_TRUE(e.state._contourPoints.empty());
  EXPECT_EQ(e.layer()->images.size(), 1u);
  EXPECT_FALSE(e.state._contourPieceId);
}

}  // namespace
}  // namespace orv::ui
