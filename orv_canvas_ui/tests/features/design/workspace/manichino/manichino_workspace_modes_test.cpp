#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_workspace_modes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace orv::ui {
namespace {

using Mode = ManichinoInteractMode;
using Tool = ManichinoTool;

TEST(ManichinoWorkspaceModes, EachToolGivesBothZonesTheirModeAndAPlacedDecalMakesItsZoneTattoo) {
  struct Case {
    Tool tool;
    Mode rig;
    Mode mesh;
  };
  for (const Case c :
       {Case{Tool::select, Mode::draw, Mode::draw}, Case{Tool::orbit, Mode::orbit3d, Mode::orbit3d},
        Case{Tool::light, Mode::orbit3d, Mode::orbit3d}, Case{Tool::articulate, Mode::pose, Mode::orbit3d},
        Case{Tool::brush, Mode::draw, Mode::draw}, Case{Tool::eraser, Mode::draw, Mode::draw},
        Case{Tool::addImage, Mode::draw, Mode::draw}}) {
    EXPECT_EQ(manichinoRigInteract(c.tool), c.rig) << int(c.tool);
    EXPECT_EQ(manichinoMeshInteract(c.tool), c.mesh) << int(c.tool) << ": the mesh is never posed";
  }
  const auto rig = ManichinoMotherZone::rig;
  const auto mesh = ManichinoMotherZone::mesh;
  EXPECT_EQ(manichinoEffectiveInteract(Mode::pose, true, rig, rig), Mode::tattoo);
  EXPECT_EQ(manichinoEffectiveInteract(Mode::pose, true, mesh, rig), Mode::pose)
      << "the decal is on the other zone";
  EXPECT_EQ(manichinoEffectiveInteract(Mode::draw, false, rig, rig), Mode::draw);
  EXPECT_EQ(manichinoMotherZoneText(rig), QStringLiteral("ManichinoMotherZone.rig"));
  EXPECT_EQ(manichinoMotherZoneText(mesh), QStringLiteral("ManichinoMotherZone.mesh"));
}

TEST(ManichinoWorkspaceModes, APhotoOnThePageTakesFiftyFivePercentOfItsWidthAlongItsLongerSide) {
  const QRectF landscape = manichinoImageOnPage(1600, 900);
  EXPECT_DOUBLE_EQ(landscape.width(), 451);
  EXPECT_DOUBLE_EQ(landscape.height(), 253.6875);
  EXPECT_DOUBLE_EQ(landscape.left(), 184.5);
  EXPECT_DOUBLE_EQ(landscape.top(), 413.15625);
  const QRectF portrait = manichinoImageOnPage(900, 1800);
  EXPECT_DOUBLE_EQ(portrait.height(), 451);
  EXPECT_DOUBLE_EQ(portrait.width(), 225.5);
  EXPECT_DOUBLE_EQ(portrait.center().x(), 410);
  EXPECT_DOUBLE_EQ(portrait.center().y(), 540);
  const QRectF flat = manichinoImageOnPage(300, 0);
  EXPECT_DOUBLE_EQ(flat.width(), 451) << "a height of 0 counts as 1";
  EXPECT_DOUBLE_EQ(flat.height(), 451.0 / 300);
}

TEST(ManichinoWorkspaceModes, TheStillPageFitsThePageInTheZoneAreaLeftOfTheLayerColumn) {
  const ManichinoPageLayout wide = manichinoPageLayout(1000, 800);
  EXPECT_FALSE(wide.narrow);
  EXPECT_EQ(wide.zoneArea, QRectF(QPointF(52, 52), QPointF(796, 716)));
  EXPECT_DOUBLE_EQ(wide.scale, std::min(744.0 / 820, 664.0 / 1080));
  EXPECT_NEAR(wide.scale, 0.6148, 1e-4);
  EXPECT_DOUBLE_EQ(wide.pageBox.width(), 820 * wide.scale);
  EXPECT_DOUBLE_EQ(wide.pageBox.top(), 52);
  EXPECT_DOUBLE_EQ(wide.pageBox.center().x(), wide.zoneArea.center().x());
  EXPECT_EQ(wide.layerColumn, QRectF(800, 52, 196, 800 - 84 - 52));

  const ManichinoPageLayout narrow = manichinoPageLayout(600, 500);
  EXPECT_TRUE(narrow.narrow);
  EXPECT_EQ(narrow.zoneArea, QRectF(QPointF(52, 52), QPointF(592, 492))) << "a short page keeps 8 below";
  EXPECT_DOUBLE_EQ(manichinoPageLayout(40, 800).zoneArea.right(), 53) << "never narrower than 1 px";
  EXPECT_DOUBLE_EQ(manichinoPageLayout(800, 800).zoneArea.right(), 596);
  EXPECT_DOUBLE_EQ(manichinoPageLayout(1000, 800, true).zoneArea.top(), 132) << "under the AI bar";
}

TEST(ManichinoWorkspaceModes, TheToolbarsSideElementLinesUpWithItsButtonsRow) {
  EXPECT_EQ(manichinoToolOrder(true).size(), 7u);
  EXPECT_EQ(manichinoToolOrder(false), (std::vector<Tool>{Tool::select, Tool::orbit, Tool::light, Tool::brush,
                                                          Tool::eraser, Tool::addImage}));
  EXPECT_EQ(manichinoExpandTopOffset(Tool::select, false, true), 369)
      << "the sections button, mesh zone active";
  EXPECT_EQ(manichinoExpandTopOffset(Tool::select, true, true), 410);
  EXPECT_EQ(manichinoExpandTopOffset(Tool::light, true, false), 123);
  EXPECT_EQ(manichinoExpandTopOffset(Tool::light, false, false), 123);
  EXPECT_EQ(manichinoExpandTopOffset(Tool::articulate, true, false), 164);
  EXPECT_EQ(manichinoExpandTopOffset(Tool::articulate, false, false), 41) << "absent: the first row";
  EXPECT_EQ(manichinoExpandTopOffset(Tool::addImage, false, false), 6 * 41);
}

TEST(ManichinoWorkspaceModes, TheMeshOverlayShrinksWithDepthAndItsGestureStaysInBounds) {
  EXPECT_DOUBLE_EQ(manichinoDepthScale(0), 1.08);
  EXPECT_DOUBLE_EQ(manichinoDepthScale(1), 0.62);
  EXPECT_DOUBLE_EQ(manichinoDepthScale(-3), 1.08);
  EXPECT_DOUBLE_EQ(manichinoDepthScale(7), 0.62);

  const ManichinoOverlayPlacement start{QPointF(0.5, 0.5), 0.5, 0.25};
  const auto far = manichinoOverlayStep(start, start, QPointF(5000, -5000), QSizeF(400, 600), 100, 0.5);
  ASSERT_TRUE(far);
  EXPECT_EQ(far->center, QPointF(1.5, -0.5));
  EXPECT_DOUBLE_EQ(far->scale, 3.0);
  EXPECT_DOUBLE_EQ(far->rotation, 0.75);
  const auto small = manichinoOverlayStep(start, *far, QPointF(-40, 60), QSizeF(400, 600), 0.001, 0);
  ASSERT_TRUE(small);
  EXPECT_EQ(small->center, QPointF(1.4, -0.4));
  EXPECT_DOUBLE_EQ(small->scale, 0.05);

  // A card with no size, or one that is not a number, changes nothing: a NaN would reach
  // the session, which could not be saved after it.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (const QSizeF size :
       {QSizeF(nan, 600), QSizeF(400, nan), QSizeF(inf, 600), QSizeF(0, 600), QSizeF(400, -1)})
    EXPECT_FALSE(manichinoOverlayStep(start, start, QPointF(4, 4), size, 1.2, 0)) << size.width();
  EXPECT_FALSE(manichinoOverlayStep(start, start, QPointF(nan, 4), QSizeF(400, 600), 1.2, 0));
  EXPECT_FALSE(manichinoOverlayStep(start, start, QPointF(4, 4), QSizeF(400, 600), nan, 0));
}

TEST(ManichinoWorkspaceModes, AMeshPathOpensTheLimbPartBesideItWhenThereIsOneElseItsGlb) {
  std::set<QString> files;
  const auto exists = [&](const QString& path) { return files.count(path) > 0; };
  EXPECT_EQ(manichinoMeshGlbToOpen(QStringLiteral("/a/b/mesh.usdz"), exists),
            QStringLiteral("/a/b/mesh.glb"));
  files.insert(QStringLiteral("/a/b/mesh-parte.glb"));
  EXPECT_EQ(manichinoMeshGlbToOpen(QStringLiteral("/a/b/mesh.usdz"), exists),
            QStringLiteral("/a/b/mesh-parte.glb"));
  EXPECT_EQ(manichinoMeshGlbToOpen(QStringLiteral("/a.b/mesh"), exists), std::nullopt)
      << "no dot after the /";
  EXPECT_EQ(manichinoMeshGlbToOpen(QString(), exists), std::nullopt);
  EXPECT_EQ(manichinoMeshGlbToOpen(std::nullopt, exists), std::nullopt);
}

}  // namespace
}  // namespace orv::ui
