#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_rail.h"

#include <gtest/gtest.h>

#include <numbers>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/tests/features/design/editor_test_support.h"
#include "orv_canvas_ui/tests/features/design/screen/pointer_canvas_test_support.h"

namespace orv::ui {
namespace {

void expectNear(const std::optional<QPointF>& got, QPointF want, const char* name) {
  ASSERT_TRUE(got.has_value()) << name;
  EXPECT_NEAR(got->x(), want.x(), 1e-9) << name;
  EXPECT_NEAR(got->y(), want.y(), 1e-9) << name;
}

// The fields the rail update leaves to the next full publication, set to values no
// publication would give together.
void markTheSelectionFields(DesignScreenBridge& bridge) {
  bridge.selectionKind = UnifiedSelectionBridgeKind::contour;
  bridge.railOutsideSheets = false;
  bridge.selectionImageId = QStringLiteral("marked");
  bridge.selectionOverImage = true;
  bridge.selectionAiJobId = QStringLiteral("job-marked");
}

void expectTheSelectionFieldsMarked(const DesignScreenBridge& bridge, const char* name) {
  EXPECT_EQ(bridge.selectionKind, UnifiedSelectionBridgeKind::contour) << name;
  EXPECT_FALSE(bridge.railOutsideSheets) << name;
  EXPECT_EQ(bridge.selectionImageId, QStringLiteral("marked")) << name;
  EXPECT_TRUE(bridge.selectionOverImage) << name;
  EXPECT_EQ(bridge.selectionAiJobId, QStringLiteral("job-marked")) << name;
}

// An editor sheet and a floating sheet at (5000, 200); an image on the floating one.
struct RailFixture {
  AppContainer app;
  DesignScreenState state{designScreenServicesOf(app.container)};
  CanvasStateAccessors a{state};
  std::shared_ptr<DesignScreenBridge> bridge = app.container.read(designScreenBridgeProvider);
  DesignCanvasSheetPtr floating = std::make_shared<DesignCanvasSheet>();
  ImageElementPtr image = std::make_shared<ImageElement>();

  RailFixture() {
    auto editor = std::make_shared<DesignCanvasSheet>();
    editor->frameSize = QSizeF(1000, 1000);
    floating->sceneOrigin = QPointF(5000, 200);
    floating->frameSize = QSizeF(300, 300);
    a._canvasSheets(std::make_shared<std::vector<DesignCanvasSheetPtr>>(std::vector{editor, floating}));
    state._doc().motherZoneSheetIndices = {{WorkspaceMegaSection::editor, 0}};
    image->position = QPointF(40, 60);
    image->size = QSizeF(100, 50);
    (*floating->layers)[0]->images.push_back(image);
  }
  int epoch() { return app.container.read(unifiedSelectionEpochProvider); }
};

TEST(DesignScreenBridgeRail, TheUpdateWritesOnlyTheRailOfAnImageOrOfLayerBounds) {
  using Setup = void (*)(RailFixture&);
  const struct {
    const char* name;
    Setup setup;
    bool writes;
  } cases[] = {
      {"a turned image on its own sheet",
       [](RailFixture& f) {
         f.image->rotation = std::numbers::pi / 2;
         f.a._selectedImageId(f.image->id);
       },
       true},
      {"layer bounds turned a quarter",
       [](RailFixture& f) {
         f.a._selectedLayerBounds(QRectF(100, 50, 200, 80));
         f.a._layerSelectionAngle(std::numbers::pi / 2);
       },
       true},
      {"a selected image that is gone",
       [](RailFixture& f) {
         f.a._selectedImageId(f.image->id);
         (*f.floating->layers)[0]->images.clear();
       },
       false},
      {"a contour",
       [](RailFixture& f) {
         f.state._contourPoints = {{0, 0}, {10, 30}, {4, 12}};
         f.state._contourClosed = true;
       },
       false},
      {"nothing selected", [](RailFixture&) {}, false},
  };
  for (const auto& c : cases) {
    RailFixture f;
    c.setup(f);
    markTheSelectionFields(*f.bridge);
    f.bridge->railSceneAnchor = QPointF(-1, -1);
    f.bridge->railHeight = -1;
    const int before = f.epoch();
    DesignScreenBridgeRail(f.state)._updateSelectionRailAnchor();
    expectTheSelectionFieldsMarked(*f.bridge, c.name);
    EXPECT_EQ(f.epoch(), before + (c.writes ? 1 : 0)) << c.name;
    if (!c.writes) {
      EXPECT_EQ(f.bridge->railSceneAnchor, QPointF(-1, -1)) << c.name;
      EXPECT_EQ(f.bridge->railHeight, -1) << c.name;
      continue;
    }
    EXPECT_DOUBLE_EQ(f.bridge->railAngle, std::numbers::pi / 2) << c.name;
    if (f.a._selectedImageId()) {
      // The right edge's middle (140, 85) turned a quarter about the centre (90, 85).
      expectNear(f.bridge->railSceneAnchor, QPointF(5090, 335), c.name);
      EXPECT_EQ(f.bridge->railHeight, 50);
      EXPECT_EQ(f.bridge->selectionImageRect, QRectF(5040, 260, 100, 50));
      EXPECT_DOUBLE_EQ(f.bridge->selectionImageRotation, std::numbers::pi / 2);
    } else {
      // The right edge's middle (300, 90) turned a quarter about the centre (200, 90).
      const QPointF origin = DesignScreenFloatingSheets(f.state)._activeSheetCraftOrigin();
      expectNear(f.bridge->railSceneAnchor, origin + QPointF(200, 190), c.name);
      EXPECT_EQ(f.bridge->railHeight, 80);
    }
  }
}

// A drag of a layer's frame moves the rail with the frame at every move and leaves the rest
// of the selection's publication as it was.
TEST(DesignScreenBridgeRail, TheRailFollowsADraggedLayerFrameAtEveryMove) {
  testing::Canvas c;
  c.state._activeCanvasSize = QSizeF(1000, 1000);
  c.a._tool(DrawTool::pen);
  c.drag(1, {100, 100}, {300, 100}, PointerDeviceKind::mouse);
  c.a._tool(DrawTool::select);
  c.drag(1, {90, 90}, {310, 110}, PointerDeviceKind::mouse);
  ASSERT_TRUE(c.a._selectedLayerBounds());
  const QRectF frame = *c.a._selectedLayerBounds();
  const auto bridge = c.app.container.read(designScreenBridgeProvider);
  const QPointF origin = DesignScreenFloatingSheets(c.state)._activeSheetCraftOrigin();
  c.down(1, frame.center(), PointerDeviceKind::mouse);
  markTheSelectionFields(*bridge);
  for (int i = 1; i <= 4; ++i) {
    const QPointF shift(10 * i, 5 * i);
    const int before = c.app.container.read(unifiedSelectionEpochProvider);
    c.move(1, frame.center() + shift, PointerDeviceKind::mouse);
    const QRectF moved = frame.translated(shift);
    ASSERT_EQ(c.a._selectedLayerBounds(), moved) << i;
    expectNear(bridge->railSceneAnchor, origin + QPointF(moved.right(), moved.center().y()), "move");
    EXPECT_EQ(bridge->railHeight, moved.height());
    EXPECT_EQ(c.app.container.read(unifiedSelectionEpochProvider), before + 1);
  }
  expectTheSelectionFieldsMarked(*bridge, "during the drag");
  c.up(1, frame.center() + QPointF(40, 20), PointerDeviceKind::mouse);
}

}  // namespace
}  // namespace orv::ui
