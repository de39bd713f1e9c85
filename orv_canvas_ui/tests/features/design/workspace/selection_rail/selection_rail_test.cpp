#include <gtest/gtest.h>

#include <QStringList>
#include <limits>

#include "orv_canvas_ui/src/features/design/workspace/project/canvas_session_teardown.h"
#include "orv_canvas_ui/src/features/design/workspace/selection_rail/selection_rail_actions.h"
#include "orv_canvas_ui/src/features/design/workspace/selection_rail/selection_rail_geometry.h"
#include "orv_canvas_ui/src/features/design/workspace/selection_rail/selection_rail_providers.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"

namespace orv::ui {
namespace {

TEST(SelectionRailGeometry, HeightFollowsTheSelectionWithinTheCanvas) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    std::optional<double> natural, selection;
    double zoom, canvasHeight, height;
  } const cases[] = {
      {"zoom 1", 476, 400, 1, 1000, 360},
      {"zoom 0.2 keeps three quarters", 476, 400, 0.2, 1000, 357},
      {"unknown selection height", 476, std::nullopt, 3, 1000, 340},
      {"no natural height yet", std::nullopt, 100, 1, 1000, 150},
      {"a bad zoom counts as 1", 476, 400, nan, 1000, 360},
      {"the canvas cap wins when they cross", 476, 400, 1, 300, 255},
      {"no canvas height: the target", 100, 400, 1, 0, 360},
  };
  for (const Case& c : cases) {
    const auto g = SelectionRailGeometry::compute(c.natural, QPointF(500, 500), false, 0.2, c.selection,
                                                  QPointF(0, 0), c.zoom, QSizeF(1200, c.canvasHeight));
    EXPECT_DOUBLE_EQ(g.height, c.height) << c.what;
  }
}

TEST(SelectionRailGeometry, ThePlaceStaysInsideTheCanvasWithRoomForTheRail) {
  const QPointF origin(100, 50);
  const QSizeF canvas(1000, 800);
  // Height 340 (no selection height), ratio 0.25.
  const auto at = [&](QPointF anchor, bool edit = false, std::optional<double> ratio = std::nullopt) {
    return SelectionRailGeometry::compute(476, anchor, edit, ratio, std::nullopt, origin, 1, canvas);
  };
  EXPECT_DOUBLE_EQ(at(QPointF(5000, 400)).left, 100 + 1000 - 0.25 * 340 - 66);
  EXPECT_DOUBLE_EQ(at(QPointF(5000, 400), true).left, 100 + 1000 - 0.70 * 340 - 66);
  EXPECT_DOUBLE_EQ(at(QPointF(0, 400)).left, 108);
  EXPECT_DOUBLE_EQ(at(QPointF(500, -100)).top, 50 + 170 + 8);
  EXPECT_DOUBLE_EQ(at(QPointF(500, 5000)).top, 50 + 800 - 170 - 8);
  EXPECT_EQ(at(QPointF(500, 400)).left, 500);
  // A canvas too small for the rail leaves the anchor alone.
  const auto tiny = SelectionRailGeometry::compute(476, QPointF(-40, -40), false, 0.25, std::nullopt, origin,
                                                   1, QSizeF(100, 100));
  EXPECT_EQ(QPointF(tiny.left, tiny.top), QPointF(-40, -40));
}

TEST(SelectionRailGeometry, NaturalSizeAndScale) {
  EXPECT_EQ(railNaturalHeight(6), 476);
  EXPECT_DOUBLE_EQ(railScale(300, 476), 0.75);
  EXPECT_DOUBLE_EQ(railScale(714, 476), 1.5);
  EXPECT_DOUBLE_EQ(railWidthRatio(6, false, true, true), (72.0 + 216) / 476);
  EXPECT_DOUBLE_EQ(railWidthRatio(6, false, false, true), (72.0 + 208) / 476);
  EXPECT_DOUBLE_EQ(railWidthRatio(2, true, false, false), (72.0 + 78) / 172);
}

QStringList ids(const std::vector<RailAction>& actions) {
  QStringList out;
  for (const RailAction& a : actions) out << a.id;
  return out;
}

TEST(SelectionRailActions, WhatEachKindOfSelectionOffers) {
  using K = UnifiedSelectionKind;
  const RailAvailability all{
      .pixelCut = false, .outsideSheets = true, .stencil = true, .edit = true, .remove = true};
  struct Case {
    const char* what;
    K kind;
    RailAvailability available;
    QStringList actions;
  } const cases[] = {
      {"image outside the sheets",
       K::image,
       all,
       {"rail-duplica", "rail-trasforma", "rail-stencil", "rail-modifica", "rail-nuovo-livello",
        "rail-elimina"}},
      {"image on a sheet, no stencil tool",
       K::image,
       {.outsideSheets = false, .stencil = false, .edit = true, .remove = true},
       {"rail-duplica", "rail-trasforma", "rail-modifica", "rail-elimina"}},
      {"layer",
       K::layer,
       all,
       {"rail-duplica", "rail-trasforma", "rail-modifica", "rail-nuovo-livello", "rail-elimina"}},
      {"layer cut from pixels",
       K::layer,
       {.pixelCut = true, .stencil = true},
       {"rail-duplica", "rail-trasforma", "rail-stencil"}},
      {"contour", K::contour, all, {"rail-elimina"}},
      {"contour cut from pixels",
       K::contour,
       {.pixelCut = true, .stencil = true, .edit = true},
       {"rail-stencil", "rail-modifica"}},
      {"nothing", K::none, all, {"rail-elimina"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ids(railActions(c.kind, c.available)), c.actions) << c.what;
  EXPECT_EQ(railSecondBar(K::contour).size(), 4u);
  EXPECT_TRUE(railSecondBar(K::image).empty());
}

TEST(SelectionRailActions, TheTransformCardFollowsTheGridAndAContourBecomingAnImage) {
  using K = UnifiedSelectionKind;
  const RailCardState closed{};
  const RailCardState open{RailCard::transform, false};
  const RailCardState pending{RailCard::none, true};
  struct Case {
    const char* what;
    RailCardState before;
    K kind;
    bool edit, grid;
    RailCardState after;
  } const cases[] = {
      {"the grid opens it though it was closed", closed, K::image, false, true, open},
      {"a contour closes it", open, K::contour, false, false, closed},
      {"the contour is still being converted", pending, K::contour, false, false, pending},
      {"nothing selected yet", pending, K::none, false, false, pending},
      {"it became an image", pending, K::image, false, false, open},
      {"it became a layer: never opens", pending, K::layer, false, false, closed},
      {"the edit card changes nothing", pending, K::image, true, true, pending},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tieniApertaTrasforma(c.before, c.kind, c.edit, c.grid), c.after) << c.what;
}

TEST(SelectionRailProviders, StartEmptyAndAProjectSwitchEmptiesThem) {
  ProviderContainer container({canvasHostConfigProvider.overrideWithValue(CanvasHostConfig{})});
  EXPECT_FALSE(container.read(railAltezzaNaturaleProvider).has_value());
  container.notifier(railAltezzaNaturaleProvider)->setState(476.0);
  container.notifier(railLarghezzaPerAltezzaProvider)->setState(0.2);
  CanvasSessionTeardown::runCambioProgetto(container);
  EXPECT_FALSE(container.read(railAltezzaNaturaleProvider).has_value());
  EXPECT_FALSE(container.read(railLarghezzaPerAltezzaProvider).has_value());
}

}  // namespace
}  // namespace orv::ui
