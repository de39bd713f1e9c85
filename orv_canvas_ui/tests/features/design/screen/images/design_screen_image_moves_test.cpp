#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_moves.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"

namespace orv::ui {
namespace {

using testing::StrokeEditor;

// The editor's mother sheet (1000 × 1000 at the editor zone, 3200, 3200) and whatever else a
// case adds; images are 100 × 100.
struct Moves {
  StrokeEditor e;
  DesignScreenImageMoves moves{e.state};

  Moves() {
    auto editor = std::make_shared<DesignCanvasSheet>();
    editor->name = QStringLiteral("Editor");
    editor->frameSize = QSizeF(1000, 1000);
    e.a._canvasSheets(std::make_shared<std::vector<DesignCanvasSheetPtr>>(std::vector{editor}));
    e.state._doc().motherZoneSheetIndices = {{WorkspaceMegaSection::editor, 0}};
    e.state._zonePaintSizes[WorkspaceMegaSection::editor] = QSizeF(1000, 1000);
  }
  DesignCanvasSheetPtr sheet(int i) { return (*e.a._canvasSheets())[static_cast<size_t>(i)]; }
  int addSheet(DesignCanvasSheetPtr sheet) {
    e.a._canvasSheets()->add(std::move(sheet));
    return static_cast<int>(e.a._canvasSheets()->length()) - 1;
  }
  // A selected image at a sheet-local position.
  ImageElementPtr place(int sheetIndex, QPointF local) {
    auto image = std::make_shared<ImageElement>();
    image->position = local;
    image->size = QSizeF(100, 100);
    (*sheet(sheetIndex)->layers)[0]->images.push_back(image);
    e.a._selectedImageId(image->id);
    return image;
  }
  int ownerOfSelected() { return moves._findImageOwner(*e.a._selectedImageId())->first; }
};

DesignCanvasSheetPtr floatingAt(QPointF origin) {
  auto sheet = std::make_shared<DesignCanvasSheet>();
  sheet->sceneOrigin = origin;
  sheet->frameSize = QSizeF(300, 300);
  return sheet;
}

TEST(DesignScreenImageMoves, LeavingTheEditorSheetTakes60PercentOutside) {
  Moves m;
  const ImageElementPtr half = m.place(0, QPointF(950, 450));  // 50 % outside, centre on the edge
  EXPECT_FALSE(m.moves._tryAdoptSelectedImageAcrossSheetsOnDrop());
  EXPECT_EQ(m.ownerOfSelected(), 0);

  half->position = QPointF(960, 450);  // 60 % outside
  EXPECT_TRUE(m.moves._tryAdoptSelectedImageAcrossSheetsOnDrop());
  const int free = m.ownerOfSelected();
  EXPECT_TRUE(m.sheet(free)->freeCanvas);
  const ImageElementPtr moved = m.moves._selectedImage();
  EXPECT_NE(moved->id, half->id);
  EXPECT_EQ(moved->position, QPointF(960 + 3200 + 9600, 450 + 3200 + 9600));  // same scene place
  EXPECT_EQ((*m.sheet(free)->layers)[0]->images.back(), moved);
  EXPECT_TRUE((*m.sheet(0)->layers)[0]->images.empty());
}

TEST(DesignScreenImageMoves, JoiningTheEditorFromTheFreeCanvasAllowsAtMost40PercentOutside) {
  const std::pair<double, bool> cases[] = {{4140, true}, {4141, false}};
  for (auto [sceneX, joins] : cases) {
    Moves m;
    m.moves._releaseImageToFreeWorkspace(m.place(0, QPointF(0, 0)), 0);  // makes the free canvas
    const ImageElementPtr image = m.moves._selectedImage();
    image->position = QPointF(sceneX + 9600, 3500 + 9600);
    EXPECT_EQ(m.moves._tryAdoptSelectedImageAcrossSheetsOnDrop(), joins) << sceneX;
    EXPECT_EQ(m.ownerOfSelected() == 0, joins) << sceneX;
  }
}

TEST(DesignScreenImageMoves, AFloatingSheetTakesAnImageByItsCentreAndEmptiedLayersGo) {
  Moves m;
  const int floating = m.addSheet(floatingAt(QPointF(6000, 6000)));
  (*m.sheet(0)->layers)[0]->name = QStringLiteral("Kept");
  m.sheet(0)->layers->add(std::make_shared<DesignLayer>());
  m.place(0, QPointF(0, 0));
  // Only the image's layer holds it: move the image into the second layer of the editor.
  const ImageElementPtr image = (*m.sheet(0)->layers)[0]->images.back();
  (*m.sheet(0)->layers)[0]->images.clear();
  (*m.sheet(0)->layers)[1]->images.push_back(image);
  image->position = QPointF(6100 - 3200 - 50, 6100 - 3200 - 50);  // centre at (6100, 6100)
  EXPECT_TRUE(m.moves._tryAdoptSelectedImageAcrossSheetsOnDrop());
  EXPECT_EQ(m.ownerOfSelected(), floating);
  EXPECT_EQ(m.e.a._activeCanvasSheetIdx(), floating);
  EXPECT_EQ(m.sheet(floating)->activeLayerIndex, static_cast<int>(m.sheet(floating)->layers->length()) - 1);
  EXPECT_EQ(m.moves._selectedImage()->position, QPointF(50, 50));
  // The emptied second layer went; the editor kept its other layer.
  ASSERT_EQ(m.sheet(0)->layers->length(), 1u);
  EXPECT_EQ((*m.sheet(0)->layers)[0]->name, QStringLiteral("Kept"));

  // Out of every sheet, a floating sheet lets its image go to the free canvas whatever
  // is still on it.
  m.moves._selectedImage()->position = QPointF(200, 100);  // centre still inside
  EXPECT_FALSE(m.moves._tryAdoptSelectedImageAcrossSheetsOnDrop());
  EXPECT_EQ(m.ownerOfSelected(), floating);
  m.moves._selectedImage()->position = QPointF(255, 100);  // centre at 305, 45 % still on it
  EXPECT_TRUE(m.moves._tryAdoptSelectedImageAcrossSheetsOnDrop());
  EXPECT_TRUE(m.sheet(m.ownerOfSelected())->freeCanvas);
}

TEST(DesignScreenImageMoves, TheStencilSheetTakesAnImageFrom35PercentOverItsZone) {
  for (auto [inside, joins] : {std::pair{34.0, false}, std::pair{35.0, true}}) {
    Moves m;
    auto stencil = std::make_shared<DesignCanvasSheet>();
    stencil->name = QStringLiteral("Stencil");
    const int p = m.addSheet(stencil);
    m.e.state._doc().motherZoneSheetIndices[WorkspaceMegaSection::stencil] = p;
    const QRectF zone = m.moves._stencilZoneCraftRect();
    ASSERT_GT(zone.height(), 300);
    // Scene x from zone.left - (100 - inside): `inside` units of its width over the zone.
    const QPointF scene(zone.left() - (100 - inside), zone.top() + 100);
    const ImageElementPtr image = m.place(0, scene - QPointF(3200, 3200));
    EXPECT_EQ(m.moves._tryAdoptImageIntoStencilSheetOnDrop(), joins) << inside;
    EXPECT_EQ(m.ownerOfSelected() == p, joins);
    if (joins) {
      EXPECT_EQ(m.moves._selectedImage()->position, scene - zone.topLeft());
      EXPECT_EQ(m.e.a._activeCanvasSheetIdx(), p);
    }
  }
  // Without a stencil mother sheet nothing joins it.
  Moves m;
  m.place(0, QPointF(-2800, 100));
  EXPECT_FALSE(m.moves._tryAdoptImageIntoStencilSheetOnDrop());
  EXPECT_FALSE(m.moves._stencilSheetGestureRelevant());
}

}  // namespace
}  // namespace orv::ui
