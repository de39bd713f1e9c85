#include <gtest/gtest.h>

#include <cmath>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_zones.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"

namespace orv::ui {
namespace {

using Zone = WorkspaceMegaSection;

DesignCanvasSheetPtr sheetNamed(const QString& name) {
  auto s = std::make_shared<DesignCanvasSheet>();
  s->name = name;
  return s;
}

DesignCanvasSheetPtr floating(QPointF origin, QSizeF frame) {
  auto s = sheetNamed(QStringLiteral("F"));
  s->sceneOrigin = origin;
  s->frameSize = frame;
  return s;
}

void setSheets(DesignScreenState& state, std::vector<DesignCanvasSheetPtr> sheets) {
  state._doc().setSheets(std::make_shared<std::vector<DesignCanvasSheetPtr>>(std::move(sheets)));
}

TEST(SheetGeometry, ZoneCanvasSizesGrowWithTheSquareRootOfTheArea) {
  const QSizeF base(1000, 1000);
  const QSizeF a4 = fitMmIntoBase(base, 210, 297);
  const struct {
    Zone section;
    double w, h;
    QSizeF expected;
  } table[] = {
      {Zone::editor, 210, 297, a4},      {Zone::editor, 100, 100, a4},  // smaller zones keep the A4 canvas
      {Zone::editor, 420, 594, a4 * 2},  {Zone::editor, 5000, 5000, a4 * 4},
      {Zone::editor, 297, 210, a4},  // landscape still gets the portrait canvas
      {Zone::stencil, 420, 594, a4 * 2}, {Zone::genera, 297, 210, fitMmIntoBase(base, 297, 210)},
  };
  for (const auto& row : table) {
    const QSizeF got = zoneCanvasSizeForMm(row.section, base, row.w, row.h);
    EXPECT_NEAR(got.width(), row.expected.width(), 1e-9) << row.w << "x" << row.h;
    EXPECT_NEAR(got.height(), row.expected.height(), 1e-9) << row.w << "x" << row.h;
  }
  EXPECT_GT(fitMmIntoBase(base, 297, 210).width(), fitMmIntoBase(base, 297, 210).height());
  EXPECT_EQ(fitMmIntoBase(QSizeF(0, 500), 210, 297), QSizeF(210, 297));
  EXPECT_EQ(fitMmIntoBase(QSizeF(800, 0), 0.5, 20000), QSizeF(1, 9999));
}

TEST(SheetGeometry, HitTestsLeaveRightAndBottomEdgesOutside) {
  DesignScreenState state{DesignScreenServices{}};
  setSheets(state, {sheetNamed("Editor"), floating({0, 0}, {100, 100}), floating({50, 50}, {100, 100}),
                    floating({500, 0}, {5, 300})});
  DesignScreenFloatingSheets g(state);
  EXPECT_EQ(g._floatingSheetIndexAtCraftPoint({10, 10}), 1);
  EXPECT_EQ(g._floatingSheetIndexAtCraftPoint({60, 60}), 2);  // the later one wins
  EXPECT_EQ(g._floatingSheetIndexAtCraftPoint({149.999, 60}), 2);
  EXPECT_EQ(g._floatingSheetIndexAtCraftPoint({150, 60}), std::nullopt);
  EXPECT_EQ(g._floatingSheetIndexAtCraftPoint({502, 10}), 3);   // thin frames still hit
  EXPECT_EQ(g._sheetPaintSize(3, QSizeF(7, 7)), QSizeF(7, 7));  // but do not paint at their size

  state._zonePaintSizes[Zone::editor] = QSizeF(600, 800);
  EXPECT_EQ(g._motherZoneAtCraftPoint({3200, 3200}), Zone::editor);
  EXPECT_EQ(g._motherZoneAtCraftPoint({3799.9, 3999.9}), Zone::editor);
  EXPECT_EQ(g._motherZoneAtCraftPoint({3800, 3500}), std::nullopt);
  EXPECT_EQ(g._motherZoneAtCraftPoint({3500, 4000}), std::nullopt);

  EXPECT_FALSE(g._sheetToccabile(-1));
  EXPECT_TRUE(g._sheetToccabile(0));
  auto free = floating({-9600, -9600}, {25600, 25600});
  free->freeCanvas = true;
  state._doc().sheets()->add(free);
  EXPECT_TRUE(g._sheetToccabile(4));
  EXPECT_EQ(g._sheetCraftRectToccabile(4), std::nullopt);
  EXPECT_EQ(g._sheetCraftRectToccabile(0), QRectF(3200, 3200, 600, 800));
}

TEST(SheetGeometry, ANonEditorMotherSheetIsNotTouchable) {
  DesignScreenState state{DesignScreenServices{}};
  setSheets(state, {sheetNamed("Editor"), sheetNamed("Stencil")});
  state._doc().motherZoneSheetIndices = {{Zone::editor, 0}, {Zone::stencil, 1}};
  EXPECT_FALSE(DesignScreenFloatingSheets(state)._sheetToccabile(1));
}

TEST(SheetGeometry, MotherSheetMillimetresAreClampedAndTiersNamedInAnyCase) {
  DesignScreenState state{DesignScreenServices{}};
  DesignScreenFloatingSheets g(state);
  g._applyMotherSheetMm(Zone::editor, 5000, 5000);
  const DesignCanvasSheetPtr editor = state._doc().activeSheet();
  ASSERT_EQ(editor->name, QStringLiteral("Editor"));
  EXPECT_EQ(editor->docWidthMm, 2000);
  EXPECT_EQ(editor->docHeightMm, 4000);
  g._applyMotherPaperTier(Zone::editor, QStringLiteral("a2"));
  EXPECT_EQ(QSizeF(*editor->docWidthMm, *editor->docHeightMm), QSizeF(420, 594));
  g._applyMotherPaperTier(Zone::editor, QStringLiteral("Letter"));
  EXPECT_EQ(QSizeF(*editor->docWidthMm, *editor->docHeightMm), QSizeF(210, 297));
  // A section without a mother sheet changes nothing.
  g._applyMotherSheetMm(Zone::stencil, 100, 100);
  EXPECT_EQ(QSizeF(*editor->docWidthMm, *editor->docHeightMm), QSizeF(210, 297));
}

TEST(SheetGeometry, ADrawingGestureInTheEditorZoneBeatsAnOverlappingFloatingSheet) {
  DesignScreenState state{DesignScreenServices{}};
  setSheets(state, {sheetNamed("Editor"), floating({3300, 3300}, {200, 200})});
  state._doc().setActiveSheetIndex(1);
  DesignScreenBridgeZones(state)._ensureMotherZoneSheets();
  DesignScreenFloatingSheets g(state);
  g._unifiedFocusZoneForDrawDown({3350, 3350});
  EXPECT_EQ(state._doc().activeSheetIndex(), 0);
  // Nothing there: the free canvas is made and becomes the active sheet.
  g._unifiedFocusZoneForDrawDown({100, 100});
  EXPECT_EQ(state._doc().activeSheetIndex(), 2);
  EXPECT_TRUE((*state._doc().sheets())[2]->freeCanvas);
}

TEST(MotherZones, ANewDocumentGetsTheEditorSheetWithOneLayer) {
  DesignScreenState state{DesignScreenServices{}};
  DesignScreenBridgeZones(state)._ensureMotherZoneSheets();
  const auto& sheets = *state._doc().sheets();
  ASSERT_EQ(sheets.length(), 1u);  // the first plain sheet is renamed, none added
  EXPECT_EQ(sheets[0]->name, QStringLiteral("Editor"));
  ASSERT_EQ(sheets[0]->layers->length(), 1u);
  EXPECT_EQ((*sheets[0]->layers)[0]->name, QStringLiteral("Layer 1"));
  EXPECT_EQ(state._doc().activeSheetIndex(), 0);
  EXPECT_EQ(state._doc().motherZoneSheetIndices.at(Zone::editor), 0);
}

TEST(MotherZones, FocusClampsTheSheetsRememberedLayerAndIgnoresTheActiveSheet) {
  DesignScreenState state{DesignScreenServices{}};
  auto editor = sheetNamed("Editor");
  editor->layers = DesignLayerList::plain(
      {std::make_shared<DesignLayer>(), std::make_shared<DesignLayer>(), std::make_shared<DesignLayer>()});
  editor->activeLayerIndex = 5;
  setSheets(state, {floating({0, 0}, {100, 100}), editor});
  state._doc().motherZoneSheetIndices = {{Zone::editor, 1}};
  DesignScreenBridgeZones zones(state);
  zones._focusMotherZoneSheet(Zone::editor);
  EXPECT_EQ(state._doc().activeSheetIndex(), 1);
  EXPECT_EQ(state._doc().activeSheetLayerIndex(), 2);
  zones._focusMotherZoneSheet(Zone::stencil);  // no mother sheet: nothing
  EXPECT_EQ(state._doc().activeSheetIndex(), 1);
  EXPECT_EQ(DesignScreenBridgeZones::_sectionForName(QStringLiteral("testo")), Zone::testo);
  EXPECT_EQ(DesignScreenBridgeZones::_sectionForName(QStringLiteral("nope")), Zone::editor);
}

TEST(MotherZones, LoadRepairDropsOldSheetsGrowsFreeCanvasesAndRealigns) {
  DesignScreenState state{DesignScreenServices{}};
  auto small = floating({0, 0}, {1000, 1000});
  small->freeCanvas = true;
  setSheets(state, {sheetNamed("Editor"), sheetNamed("Stencil"), sheetNamed("AI"), small});
  state._doc().setActiveSheetIndex(2);
  state._doc().motherZoneSheetIndices = {{Zone::editor, 2}};
  DesignScreenBridgeZones zones(state);
  zones._togliFogliVecchi();
  zones._allargaFoglioLiberoDopoLoad();
  zones._riallineaZoneMadriDopoLoad();
  const auto& sheets = *state._doc().sheets();
  ASSERT_EQ(sheets.length(), 2u);
  EXPECT_EQ(sheets[0]->name, QStringLiteral("Editor"));
  EXPECT_EQ(state._doc().activeSheetIndex(), 0);
  EXPECT_TRUE(state._loadChangedSheets);
  EXPECT_TRUE(
      QRectF(*sheets[1]->sceneOrigin, *sheets[1]->frameSize).contains(QRectF(-9600, -9600, 25600, 25600)));
  EXPECT_EQ(state._doc().motherZoneSheetIndices.at(Zone::editor), 0);

  setSheets(state, {sheetNamed("Testo")});
  zones._togliFogliVecchi();
  ASSERT_EQ(state._doc().sheets()->length(), 1u);
  EXPECT_EQ((*state._doc().sheets())[0]->name, QStringLiteral("Editor"));
}

class CameraTest : public ::testing::Test {
 protected:
  CameraTest() {
    state._canvasBox = QRectF(100, 50, 1400, 900);
    state._activeCanvasSize = QSizeF(600, 800);
  }
  double scale() { return state._viewport().scale(); }
  // The view a new project is framed with in `box`; the state keeps its own box.
  ViewMatrix newProjectView(QRectF box) {
    const std::optional<QRectF> kept = state._canvasBox;
    state._canvasBox = box;
    state._viewport().transformController().setValue(identityViewMatrix());
    zones._centerCameraOnEditor();
    state._canvasBox = kept;
    return state._viewport().matrix();
  }
  void expectView(const ViewMatrix& expected) {
    for (std::size_t i = 0; i < 16; ++i) EXPECT_NEAR(state._viewport().matrix()[i], expected[i], 1e-9) << i;
  }
  DesignScreenState state{DesignScreenServices{}};
  DesignScreenBridgeZones zones{state};
};

TEST_F(CameraTest, PanningClampsTheScaleAndCentresThePoint) {
  zones._panViewportToScenePoint({1000, 500}, 10);
  EXPECT_DOUBLE_EQ(scale(), 4);
  EXPECT_EQ(zones._sceneToCanvasViewport(QPointF(1000, 500) - QPointF(3200, 3200)), QPointF(700, 450));
  zones._panViewportToScenePoint({1000, 500}, 0.01);
  EXPECT_DOUBLE_EQ(scale(), 0.15);
}

TEST_F(CameraTest, TheEditorFramingOnlyZoomsOut) {
  const QSizeF sheet(600, 800);
  EXPECT_DOUBLE_EQ(InquadraturaEditor::scala(sheet, {1400, 900}, 1), 1);
  EXPECT_NEAR(InquadraturaEditor::scala(sheet, {1400, 900}, 2), 1272.0 / 1042.0, 1e-12);
  EXPECT_DOUBLE_EQ(InquadraturaEditor::scala(sheet, {1400, 900}, 0.05), 0.15);
  EXPECT_DOUBLE_EQ(InquadraturaEditor::scala(sheet, {100, 900}, 1), 1) << "no room keeps the zoom";
  zones._panViewportToScenePoint({0, 0}, 2);
  zones._centerCameraOnEditor();
  EXPECT_NEAR(scale(), 1272.0 / 1042.0, 1e-12);
  // The sheet centre, one unit to the right, sits in the middle of the box.
  const QPointF centre = zones._sceneToCanvasViewport(QPointF(301, 400));
  EXPECT_NEAR(centre.x(), 700, 1e-9);
  EXPECT_NEAR(centre.y(), 450, 1e-9);
}

TEST_F(CameraTest, AFramingRedoneForANewSizeStartsFromTheZoomBeforeThePanThatPlacedTheView) {
  zones._panViewportToScenePoint({300, 400}, 1);
  EXPECT_TRUE(zones._viewAsLastFramed());
  // A narrow box: the framing zooms out, (800 - 128) / (600 + 442).
  state._canvasBox = QRectF(100, 50, 800, 600);
  zones._reframeForNewSize();
  EXPECT_NEAR(scale(), 672.0 / 1042.0, 1e-12);
  // Wide again: the zoom comes back to the one the placing pan started from.
  state._canvasBox = QRectF(100, 50, 1400, 900);
  zones._reframeForNewSize();
  EXPECT_DOUBLE_EQ(scale(), 1);
  const QPointF centre = zones._sceneToCanvasViewport(QPointF(301, 400));
  EXPECT_NEAR(centre.x(), 700, 1e-9);
  EXPECT_NEAR(centre.y(), 450, 1e-9);

  zones._traslaViewportDiSchermo({10, 0});
  EXPECT_FALSE(zones._viewAsLastFramed()) << "a view moved since is no longer the one placed";
}

// A saved view holds no canvas size. One the studio framed for another size is framed for
// this box, and resizes frame it again; a view the artist moved is shown as it was saved.
TEST_F(CameraTest, ARestoredViewFramedForAnotherSizeIsFramedForThisOne) {
  // Framed for a 800 x 600 canvas: zoomed out to (800 - 128) / (600 + 442).
  const ViewMatrix small = newProjectView(QRectF(0, 0, 800, 600));
  ViewMatrix moved = small;
  moved[12] -= 30;
  moved[13] += 25;
  const ViewMatrix here = newProjectView(*state._canvasBox);

  struct Case {
    const char* name;
    ViewMatrix saved;
    ViewMatrix shown;
    bool placed;
  };
  for (const Case& c :
       {Case{"framed for a smaller canvas", small, here, true},
        Case{"framed for this canvas", here, here, true}, Case{"moved by the artist", moved, moved, false}}) {
    SCOPED_TRACE(c.name);
    state._lastFraming.reset();
    state._viewport().transformController().setValue(identityViewMatrix());
    zones._restoreView(c.saved);
    expectView(c.shown);
    EXPECT_EQ(zones._viewAsLastFramed(), c.placed);
  }
  // A restored view placed by the studio follows a resize as any framing does.
  zones._restoreView(small);
  state._canvasBox = QRectF(0, 0, 800, 600);
  zones._reframeForNewSize();
  EXPECT_NEAR(scale(), 672.0 / 1042.0, 1e-12);
}

TEST_F(CameraTest, AViewRestoredBeforeTheLayoutIsPlacedAtTheFirstOne) {
  const QRectF box = *state._canvasBox;
  const ViewMatrix small = newProjectView(QRectF(0, 0, 800, 600));
  const ViewMatrix here = newProjectView(box);

  state._canvasBox.reset();
  state._viewport().transformController().setValue(identityViewMatrix());
  state._lastFraming.reset();
  zones._restoreView(small);
  EXPECT_EQ(state._viewport().matrix(), small) << "shown as saved until the canvas has a size";
  ASSERT_TRUE(state._restoredViewFromScale.has_value());
  state._canvasBox = box;
  zones._placeRestoredView(*state._restoredViewFromScale);
  EXPECT_FALSE(state._restoredViewFromScale.has_value());
  expectView(here);
}

TEST_F(CameraTest, BringingARectangleIntoView) {
  zones._panViewportToScenePoint({0, 0}, 1);
  const ViewMatrix before = state._viewport().matrix();
  zones._mostraRiquadroNelViewport(QRectF(200, 100, 300, 300));  // already inside
  EXPECT_EQ(state._viewport().matrix(), before);

  // Twice the visible area: half the scale, the corner aligned with the visible corner.
  const QRectF visible(112, 62, 1376, 876);
  zones._mostraRiquadroNelViewport(QRectF(300, 200, 2 * visible.width(), 2 * visible.height()));
  EXPECT_NEAR(scale(), 0.5, 1e-12);
  const ViewMatrix m = state._viewport().matrix();
  // The corner's scene point now maps onto the visible area's corner (local to the box).
  const QPointF sceneCorner(300 - 100 - before[12], 200 - 50 - before[13]);
  EXPECT_NEAR(m[0] * sceneCorner.x() + m[12], visible.left() - 100, 1e-9);
  EXPECT_NEAR(m[5] * sceneCorner.y() + m[13], visible.top() - 50, 1e-9);
}

TEST_F(CameraTest, NothingMovesBeforeTheLayout) {
  state._canvasBox.reset();
  const ViewMatrix before = state._viewport().matrix();
  zones._panViewportToScenePoint({10, 10}, 2);
  zones._centerCameraOnEditor();
  zones._mostraRiquadroNelViewport(QRectF(0, 0, 5000, 5000));
  EXPECT_EQ(state._viewport().matrix(), before);
}

}  // namespace
}  // namespace orv::ui

namespace orv::ui {
namespace {

TEST(InquadraturaEditor, BothLayoutsFitTheSheetWithoutZoomingInAndNeverBelowTheFloor) {
  const struct {
    const char* what;
    bool telefono;
    QSizeF sheet, view;
    double current, zoom;
  } cases[] = {
      {"wide, 2000 in 1280", false, {2000, 1000}, {1280, 800}, 1, 1152.0 / 2442.0},
      {"wide, the fit is above the zoom", false, {2000, 1000}, {1280, 800}, 0.3, 0.3},
      {"wide, a zoom below the floor", false, {2000, 1000}, {1280, 800}, 0.1, 0.15},
      {"wide, 128 px of viewport", false, {2000, 1000}, {128, 800}, 0.1, 0.1},
      {"phone, 2000 by 3000 in 390 by 844", true, {2000, 3000}, {390, 844}, 1, 0.15},
      {"phone, a small sheet", true, {200, 300}, {390, 844}, 1, 1},
      {"phone, 96 px of viewport", true, {200, 300}, {96, 844}, 0.05, 0.05},
      {"phone, no sheet", true, {0, 300}, {390, 844}, 2, 2},
  };
  for (const auto& c : cases) {
    const double zoom = c.telefono ? InquadraturaEditor::scalaTelefono(c.sheet, c.view, c.current)
                                   : InquadraturaEditor::scala(c.sheet, c.view, c.current);
    EXPECT_NEAR(zoom, c.zoom, 1e-12) << c.what;
  }
  EXPECT_NEAR(InquadraturaEditor::scala({2000, 1000}, {1280, 800}, 1), 0.472, 5e-4);
  EXPECT_EQ(InquadraturaEditor::centro({300, 400}), QPointF(301, 400));
}

}  // namespace
}  // namespace orv::ui
