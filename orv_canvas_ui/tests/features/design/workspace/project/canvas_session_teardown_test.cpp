#include "orv_canvas_ui/src/features/design/workspace/project/canvas_session_teardown.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_section_state.h"
#include "orv_canvas_ui/src/features/design/workspace/canvas_back_controller.h"
#include "orv_canvas_ui/src/features/mannequin/manichino_session_state.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"

namespace orv::ui {
namespace {

TEST(CanvasSessionTeardown, TheListNamesThirtySevenProvidersAndTheFourASwitchKeeps) {
  const auto& lista = CanvasSessionTeardown::_lista();
  ASSERT_EQ(lista.size(), 37u);
  EXPECT_EQ(lista.front().nome, QStringLiteral("stencilLiveCameraProvider"));
  EXPECT_EQ(lista[35].nome, QStringLiteral("designScreenBridgeProvider"));
  EXPECT_EQ(lista.back().nome, QStringLiteral("canvasBackControllerProvider"));
  std::vector<QString> kept;
  for (const CanvasTeardownVoce& v : lista) {
    if (!v.cambioProgetto) kept.push_back(v.nome);
  }
  EXPECT_EQ(kept, (std::vector<QString>{"workspaceSectionProvider", "workspaceOverlayRequestProvider",
                                        "workspaceModeProvider", "canvasBackControllerProvider"}));
}

TEST(CanvasSessionTeardown, ASwitchResetsTheSessionButKeepsTheSectionAndABoundBackController) {
  ProviderContainer c{{canvasHostConfigProvider.overrideWithValue(CanvasHostConfig{})}};
  c.notifier(workspaceSectionProvider)->select(WorkspaceMegaSection::stencil);
  c.notifier(unifiedSelectionEpochProvider)->setState(9);
  const auto bridge = c.read(designScreenBridgeProvider);
  const auto back = c.read(canvasBackControllerProvider);
  const auto handler = std::make_shared<const std::function<bool()>>([] { return false; });
  back->bind(handler, nullptr);
  c.notifier(manichinoSessionProvider)
      ->setState(ManichinoSessionState().copyWith({.meshUsdzPath = QStringLiteral("memoria:/m.usdz")}));

  CanvasSessionTeardown::runCambioProgetto(c);
  EXPECT_EQ(c.read(manichinoSessionProvider), ManichinoSessionState())
      << "the next project does not inherit the mannequin session";
  EXPECT_EQ(c.read(workspaceSectionProvider).active, WorkspaceMegaSection::stencil);
  EXPECT_EQ(c.read(unifiedSelectionEpochProvider), 0);
  EXPECT_NE(c.read(designScreenBridgeProvider), bridge) << "a new, empty bridge";

  CanvasSessionTeardown::run(c);
  EXPECT_EQ(c.read(workspaceSectionProvider).active, WorkspaceMegaSection::editor);
  EXPECT_EQ(c.read(canvasBackControllerProvider), back) << "a bound workspace keeps its controller";
  back->unbind(handler);
  CanvasSessionTeardown::run(c);
  EXPECT_NE(c.read(canvasBackControllerProvider), back);
}

TEST(CanvasSessionTeardown, AFailingResetIsLoggedAndTheOthersStillRun) {
  ProviderContainer c{{canvasHostConfigProvider.overrideWithValue(CanvasHostConfig{})}};
  int ran = 0;
  CanvasSessionTeardown::_azzera(
      c, {{QStringLiteral("a"), true, [&](ProviderContainer&) { ++ran; }},
          {QStringLiteral("b"), true, [](ProviderContainer&) { throw std::runtime_error("b"); }},
          {QStringLiteral("c"), true, {}},
          {QStringLiteral("d"), true, [&](ProviderContainer&) { ++ran; }}});
  EXPECT_EQ(ran, 2);
}

TEST(CanvasSessionTeardown, NothingIsResetWhereTheHostConfigurationCannotBeRead) {
  ProviderContainer unconfigured;
  EXPECT_FALSE(CanvasSessionTeardown::_abilitato(unconfigured));
  CanvasSessionTeardown::run(unconfigured);
  ProviderContainer configured{{canvasHostConfigProvider.overrideWithValue(CanvasHostConfig{})}};
  EXPECT_TRUE(CanvasSessionTeardown::_abilitato(configured));
}

}  // namespace
}  // namespace orv::ui
