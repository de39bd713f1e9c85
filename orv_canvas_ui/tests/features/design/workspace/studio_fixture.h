#pragma once

// The workspace on a real library in a temporary folder, with frames and timers by hand:
// the fixture of the workspace's tests.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include "orv_canvas_ui/src/features/design/bundle/project_bundle_gc.h"
#include "orv_canvas_ui/src/features/design/canvas/design_canvas_area.h"
#include "orv_canvas_ui/src/features/design/design_screen.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_zones.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_section_state.h"
#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_workspace.h"
#include "orv_canvas_ui/src/features/design/workspace/shell/unified_canvas_workspace.h"
#include "orv_canvas_ui/src/features/design/workspace/shell/workspace_nav_controller.h"
#include "orv_canvas_ui/src/features/portfolio/stores/library_stores.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/storage/cloud/canvas_storage_bootstrap.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "platform/src/frame_scheduler_provider.h"
#include "platform/src/haptics.h"
#include "platform/src/preferences.h"
#include "platform/src/preferences_provider.h"
#include "platform/testing/fake_file_picker.h"
#include "platform/testing/test_support.h"

namespace orv::ui {

struct Studio {
  ::orv::testing::TempDir dir;
  ManualFrameScheduler frames;
  ManualTimerService timers{1'700'000'000'000'000};
  RecordingHaptics haptics;
  ::orv::testing::FakeFilePicker picker;
  std::unique_ptr<ProviderContainer> container;
  std::unique_ptr<UnifiedCanvasWorkspace> workspace;

  std::shared_ptr<MemoryPreferences> preferences = std::make_shared<MemoryPreferences>();

  // `seed` fills the preference store before the workspace starts; `api` is the back end,
  // none without one.
  explicit Studio(const std::function<void(Preferences&)>& seed = {},
                  std::shared_ptr<CanvasApi> api = nullptr) {
    if (seed) seed(*preferences);
    CanvasHostConfig config;
    config.api = std::move(api);
    ProjectBundleGc::clearRefCache();
    // The library is ready, as the start-up leaves it before the workspace is built.
    const CanvasTenancy tenancy{QStringLiteral("dev:prova"), CanvasPrincipalKind::device};
    PortfolioNamespace::install(tenancy);
    CanvasStorageBootstrap::_pubblica(CanvasStorageState::ready(tenancy));
    container = std::make_unique<ProviderContainer>(std::vector<ProviderOverride>{
        frameSchedulerProvider.overrideWithValue(&frames), canvasHostConfigProvider.overrideWithValue(config),
        preferencesProvider.overrideWithValue(std::shared_ptr<Preferences>(preferences)),
        libraryDataRootProvider.overrideWithValue(dir.path()),
        filePickerProvider.overrideWithValue(static_cast<FilePicker*>(&picker))});
    UnifiedCanvasWorkspaceOptions options{.frames = &frames, .timers = &timers, .haptics = &haptics};
    options.editorMounted = [](DesignScreen& editor) {
      CanvasStateAccessors(editor.state())._tool(DrawTool::pen);
    };
    workspace = std::make_unique<UnifiedCanvasWorkspace>(*container, nullptr, std::move(options));
    workspace->resize(1200, 800);
    // The start-up's frames.
    frames.flushMicrotasks();
    frames.pumpFrame();
    frames.pumpFrame();
  }
  ~Studio() {
    workspace.reset();
    settle([] { return false; }, 200);
    CanvasStorageBootstrap::reset();
  }

  UnifiedCanvasWorkspaceState& s() { return workspace->state(); }
  DesignScreen* editor() { return workspace->mountedEditor(); }
  WorkspaceMegaSection section() { return container->read(workspaceSectionProvider).active; }
  // A layer not made yet is not shown either.
  bool shown(WorkspaceStackLayer layer) {
    const QWidget* widget = workspace->layer(layer);
    return widget && !widget->isHidden();
  }
  bool editorHostIgnoresPointers() {
    return workspace->layer(WorkspaceStackLayer::editor)->testAttribute(Qt::WA_TransparentForMouseEvents);
  }

  // Frames, timers and worker results until the condition holds or the time is up. The time
  // is generous: a loaded test machine can be many times slower than a quiet one.
  bool settle(const std::function<bool()>& done, int ms = 30000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
      frames.pumpFrame();
      frames.flushMicrotasks();
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return done();
  }
  // The editor mounted by the last click on New project is past its first frame, and the
  // portfolio has finished opening it (until then it takes no other click). The mount's
  // generation tells the new editor from the one before: a new editor can be given the address
  // the old one had.
  bool started() {
    return settle([&] {
      return s()._progettoMontato.value().generazione > generationAtClick_ && editor() &&
             editor()->state()._draftId.has_value() && !workspace->portfolio()->aperturaInCorso();
    });
  }
  // The opening most tests take: the workspace shown and exposed, then a new project started
  // from the portfolio.
  ::testing::AssertionResult openNewProject() {
    workspace->show();
    if (!QTest::qWaitForWindowExposed(workspace.get()))
      return ::testing::AssertionFailure() << "the workspace was never exposed";
    clickNewProject();
    if (!started()) return ::testing::AssertionFailure() << "the new project never started";
    return ::testing::AssertionSuccess();
  }
  void clickNewProject() {
    generationAtClick_ = s()._progettoMontato.value().generazione;
    QTest::mouseClick(workspace->portfolio()->findChild<QPushButton*>("portfolio_nuovo_disegno"),
                      Qt::LeftButton);
  }
  std::size_t strokes() { return (*CanvasStateAccessors(editor()->state())._layers())[0]->strokes.size(); }
  void drag() {
    DesignCanvasArea& area = editor()->canvasArea();
    DesignScreenBridgeZones zones(editor()->state());
    const QPoint from = zones._sceneToCanvasViewport(QPointF(80, 200)).toPoint();
    const QPoint to = zones._sceneToCanvasViewport(QPointF(300, 260)).toPoint();
    QTest::mousePress(&area, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 12; ++i) QTest::mouseMove(&area, from + (to - from) * i / 12, 5);
    QTest::mouseRelease(&area, Qt::LeftButton, {}, to);
  }
  void openPortfolio() { WorkspaceNavController(s())._flyToSection(WorkspaceMegaSection::portfolio); }

 private:
  int generationAtClick_ = -1;
};

}  // namespace orv::ui
