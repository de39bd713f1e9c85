#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/unified_hud_state.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_section_state.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_state_providers.h"
#include "orv_canvas_ui/src/features/design/workspace/canvas_back_controller.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"

namespace orv::ui {
namespace {

TEST(WorkspaceSectionState, CopiesKeepTheSectionAndHideTheChips) {
  const WorkspaceSectionState shown{.active = WorkspaceMegaSection::stencil, .navVisible = true};
  EXPECT_EQ(shown.copyWith(), (WorkspaceSectionState{WorkspaceMegaSection::stencil, false}));
  EXPECT_EQ(shown.copyWith(WorkspaceMegaSection::portfolio),
            (WorkspaceSectionState{WorkspaceMegaSection::portfolio, false}));
  WorkspaceSectionNotifier notifier;
  EXPECT_EQ(notifier.state().active, WorkspaceMegaSection::editor);
  EXPECT_EQ(notifier.select(WorkspaceMegaSection::manichino).active, WorkspaceMegaSection::manichino);
  EXPECT_EQ(notifier.hideNav().active, WorkspaceMegaSection::manichino);
}

TEST(CanvasBackController, OverlaysCloseNewestFirstAndRemoversTakeOnlyTheirOwn) {
  CanvasBackController back;
  std::vector<int> closed;
  auto removeFirst = back.registerOverlay([&] { closed.push_back(1); });
  back.registerOverlay([&] { closed.push_back(2); });
  back.registerOverlay([&] { closed.push_back(3); });
  removeFirst();
  removeFirst();  // twice is harmless
  EXPECT_TRUE(back._closeTopOverlay());
  EXPECT_TRUE(back._closeTopOverlay());
  EXPECT_FALSE(back._closeTopOverlay());
  EXPECT_EQ(closed, (std::vector<int>{3, 2}));

  CanvasBackController::Step late;
  {
    CanvasBackController gone;
    late = gone.registerOverlay([] {});
  }
  late();  // the controller is gone: nothing to remove
}

TEST(WorkspaceSectionState, EveryPublicationIsANewRecordEvenForTheSameSection) {
  WorkspaceSectionNotifier notifier;
  int heard = 0;
  notifier.addListener([&] { ++heard; });
  notifier.select(WorkspaceMegaSection::editor);
  notifier.hideNav();
  EXPECT_EQ(heard, 2);
  EXPECT_EQ(notifier.state().active, WorkspaceMegaSection::editor);
}

TEST(WorkspaceSectionState, ZoneOriginsSitAroundTheEditorZone) {
  using S = WorkspaceMegaSection;
  const struct {
    S section;
    QPointF origin;
  } table[] = {
      {S::editor, {3200, 3200}},    {S::stencil, {400, 3200}},      {S::genera, {6000, 3200}},
      {S::testo, {3200, 400}},      {S::simulazione, {3200, 6000}}, {S::scuola, {-2400, 400}},
      {S::portfolio, {8800, 3200}}, {S::manichino, {400, 400}},     {S::fotoInstagram, {8800, 6000}},
      {S::stima, {400, 6000}},
  };
  for (const auto& row : table) {
    EXPECT_EQ(WorkspaceSectionNotifier::zoneOrigin(row.section), row.origin) << static_cast<int>(row.section);
  }
  // The double product, bit for bit.
  const QPointF clientPhotos = WorkspaceSectionNotifier::zoneOrigin(S::clientPhotos);
  EXPECT_EQ(clientPhotos.x(), 400.0);
  EXPECT_EQ(clientPhotos.y(), 1659.9999999999998);
  EXPECT_NE(clientPhotos.y(), 1660.0);
  EXPECT_EQ(WorkspaceSectionNotifier::sceneCenter(S::genera, QSizeF(600, 800)), QPointF(6300, 3600));
}

struct WorkspaceContainer {
  ProviderContainer container{{canvasHostConfigProvider.overrideWithValue(CanvasHostConfig{})}};
};

TEST(WorkspaceStateProviders, StartFromTheirInitialStates) {
  WorkspaceContainer app;
  ProviderContainer& c = app.container;
  EXPECT_EQ(c.read(workspaceSectionProvider), (WorkspaceSectionState{WorkspaceMegaSection::editor, false}));
  EXPECT_FALSE(c.read(workspaceOverlayRequestProvider).has_value());
  EXPECT_EQ(c.read(unifiedSelectionEpochProvider), 0);
  EXPECT_EQ(c.read(unifiedHudProvider).toolOrbPosition, QPointF(28, 280));
  EXPECT_FALSE(c.read(unifiedHudProvider).halfMoonVisible);
  EXPECT_TRUE(c.read(unifiedReferenceProvider).items.empty());
  EXPECT_FALSE(c.read(workspaceSnapshotProvider).has_value());
  EXPECT_EQ(c.read(workspaceModeProvider), WorkspaceMode::explore);
  EXPECT_FALSE(c.read(stencilLiveCameraProvider));
  EXPECT_FALSE(c.read(fotocameraTornaAllOspiteProvider));
  EXPECT_TRUE(c.read(stencilLiveCameraSnapshotsProvider).empty());
  EXPECT_EQ(c.read(manichinoArScanHandoffProvider), nullptr);
  c.read(unifiedSelectProvider);
  c.read(quickEditMenuProvider);
}

TEST(WorkspaceStateProviders, InvalidatingTheStateStartsItAgain) {
  WorkspaceContainer app;
  ProviderContainer& c = app.container;
  c.notifier(unifiedSelectionEpochProvider)->setState(5);
  c.notifier(unifiedHudProvider)->setOrbPosition(QPointF(28, 400));
  c.invalidate(unifiedSelectionEpochProvider);
  c.invalidate(unifiedHudProvider);
  EXPECT_EQ(c.read(unifiedSelectionEpochProvider), 0);
  EXPECT_EQ(c.read(unifiedHudProvider).toolOrbPosition, QPointF(28, 280));
}

TEST(WorkspaceStateProviders, ReferencesAppendWithoutChangingAnEarlierRecord) {
  UnifiedReferenceNotifier references;
  references.add({QStringLiteral("a"), QStringLiteral("a.png")});
  const UnifiedReferenceState first = references.state();
  references.add({QStringLiteral("b"), QStringLiteral("b.png")});
  ASSERT_EQ(first.items.size(), 1u);
  ASSERT_EQ(references.state().items.size(), 2u);
  EXPECT_EQ(references.state().items[0].id, QStringLiteral("a"));
  EXPECT_EQ(references.state().items[1].id, QStringLiteral("b"));
}

TEST(WorkspaceStateProviders, ClosingTheCameraAnswersWhereItReturns) {
  for (const bool tornava : {false, true}) {
    StateNotifier<bool> live(true);
    StateNotifier<bool> ospite(tornava);
    EXPECT_EQ(chiudiFotocamera(live, ospite), tornava);
    EXPECT_FALSE(live.state());
    EXPECT_FALSE(ospite.state());
  }
}

}  // namespace
}  // namespace orv::ui
