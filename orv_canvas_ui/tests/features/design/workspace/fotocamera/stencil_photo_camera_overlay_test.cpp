#include "orv_canvas_ui/src/features/design/workspace/fotocamera/stencil_photo_camera_overlay.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_state_providers.h"
#include "orv_canvas_ui/src/features/design/workspace/foto/instagram_foto_gallery.h"
#include "orv_canvas_ui/src/features/design/workspace/fotocamera/fotocamera_pannelli.h"
#include "orv_canvas_ui/src/features/design/workspace/fotocamera/stencil_live_camera_layer.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/services/ai_mesh_job_controller.h"
#include "orv_canvas_ui/src/services/stencil_photo_ai_gallery.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/tests/api/standin_canvas_api.h"
#include "orv_canvas_ui/tests/i18n/i18n_test_support.h"
#include "platform/src/apertura_camera_di_prova.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/haptics.h"
#include "platform/src/preferences.h"
#include "platform/src/preferences_provider.h"
#include "platform/testing/test_support.h"
#include "platform/testing/wait_task.h"
#include "tools/backend_standin/backend_standin.h"

namespace orv::ui {
namespace camera_overlay_test {

constexpr std::int64_t kS = StencilStudioCamera::kSecondo;

void settle() {
  for (int i = 0; i < 10; ++i) {
    QCoreApplication::processEvents();
    QTest::qWait(2);
  }
}

// A camera overlay in a notice host, over the scripted camera and hand-driven timers.
struct Camera {
  testing::AssetRootScope assets{testing::sourceAssets()};
  std::shared_ptr<const S> previousStrings = S::current();
  ManualTimerService timers{1'800'000'000LL * kS};
  RecordingHaptics haptics;
  std::shared_ptr<AperturaCameraDiProva> apertura;
  std::shared_ptr<MemoryPreferences> prefs = std::make_shared<MemoryPreferences>();
  // Scan sets go to a real mesh job on the stand-in.
  standin::BackendStandin backend{standin::StandinOptions{false, 0, {}}};
  std::unique_ptr<ProviderContainer> container;
  // As in the studio, the notice host sits inside the window the popups float in.
  QWidget top;
  PortaAvvisi& host = *new PortaAvvisi(&top);
  StencilPhotoCameraOverlay* overlay = nullptr;
  int closed = 0;
  std::vector<std::optional<ModoScansione>> methods;

  explicit Camera(CopioneCamera copione = quick(), std::optional<QString> preferred = std::nullopt) {
    S::makeCurrent(QCoro::waitFor(S::read(QStringLiteral("it"))));
    apertura = std::make_shared<AperturaCameraDiProva>(timers, std::move(copione));
    container = std::make_unique<ProviderContainer>(std::vector<ProviderOverride>{
        canvasHostConfigProvider.overrideWithValue(CanvasHostConfig{}),
        aperturaCameraProvider.overrideWithValue(std::shared_ptr<AperturaCamera>(apertura)),
        preferencesProvider.overrideWithValue(std::shared_ptr<Preferences>(prefs)),
        stencilPhotoAiServicesProvider.overrideWithValue(StencilPhotoAiServices{nullptr, &timers}),
        aiMeshServicesProvider.overrideWith([this](ProviderRef&) {
          AiMeshServices mesh;
          mesh.api = std::make_shared<testing::StandinDeviceApi>(backend);
          mesh.timers = &timers;
          mesh.prefs = [] { return nullptr; };
          mesh.documentsFolder = [] { return std::optional<std::filesystem::path>(); };
          return mesh;
        })});
    if (preferred) container->notifier(preferredStencilCameraModeProvider)->setState(preferred);
    host.setTimers(&timers);
    overlay = new StencilPhotoCameraOverlay(
        {*container, timers, haptics}, [this] { ++closed; }, &host);
    overlay->_chooseCaptureMethodForTest = [this]() -> QCoro::Task<std::optional<ModoScansione>> {
      const std::optional<ModoScansione> next = methods.empty() ? std::nullopt : methods.front();
      if (!methods.empty()) methods.erase(methods.begin());
      co_return next;
    };
    host.setChild(overlay);
    top.resize(800, 700);
    host.resize(800, 700);
    top.show();
    timers.flush();
  }
  ~Camera() {
    host.setChild(nullptr);
    if (container->exists(aiMeshJobProvider)) container->notifier(aiMeshJobProvider)->distacca();
    HttpSession::closeIdleConnections();
    S::makeCurrent(previousStrings);
  }
  static CopioneCamera quick() {
    CopioneCamera copione = CopioneCamera::sviluppo();
    copione.inizi = {CopioneCamera::Inizio{100'000, {}}};
    copione.fotogrammi = false;
    copione.scatto = QSize(320, 240);
    return copione;
  }
  void boot() { timers.advance(100'000); }
  std::shared_ptr<StencilPhotoAiGalleryNotifier> gallery() {
    return container->notifier(stencilPhotoAiGalleryProvider);
  }
  QToolButton* button(const char* key) { return overlay->findChild<QToolButton*>(QString::fromLatin1(key)); }
  void shutter() {
    orv::testing::waitTask(overlay->_onShutter());
    settle();
  }
};

TEST(StencilPhotoCameraOverlay, ThePreferredModeIsReadOnceAndTheBootAnswersBeforeItsWatchdog) {
  Camera camera(Camera::quick(), QStringLiteral(" finalPhoto "));
  EXPECT_EQ(camera.overlay->mode(), StencilArToolMode::finalPhoto);
  EXPECT_TRUE(camera.overlay->settings().fotoFinale);
  EXPECT_FALSE(camera.container->read(preferredStencilCameraModeProvider)) << "the provider is cleared";
  camera.boot();
  EXPECT_TRUE(camera.overlay->studio()->isReady());
  camera.timers.advance(40 * kS);
  EXPECT_FALSE(camera.overlay->error()) << "once answered, the watchdog stays silent";

  Camera photo(Camera::quick(), QStringLiteral("photo"));
  EXPECT_EQ(photo.overlay->mode(), StencilArToolMode::guides);
  EXPECT_FALSE(photo.container->read(preferredStencilCameraModeProvider));

  // A pending permission prompt widens the watchdog; the camera's own budgets answer first.
  CopioneCamera prompt = Camera::quick();
  prompt.visioneRisponde = true;
  prompt.permesso = StatoPermessoCamera::daChiedere;
  prompt.inizi = {CopioneCamera::Inizio{std::nullopt, {}}};
  Camera slow(prompt);
  EXPECT_EQ(slow.overlay->watchdogBudget(), 82 * kS);
  slow.timers.advance(60 * kS);
  EXPECT_EQ(slow.overlay->error(), S::current()->t(QStringLiteral("design.camera_busy"))) << "retrying";
  slow.timers.advance(8 * kS);
  EXPECT_EQ(slow.overlay->error(), S::current()->t(QStringLiteral("design.camera_timeout")));
  EXPECT_FALSE(slow.overlay->booting());

  CopioneCamera hanging = Camera::quick();
  hanging.elencoMicros.reset();
  hanging.cameras.clear();
  Camera stuck(hanging);
  stuck.timers.advance(5 * kS);
  EXPECT_EQ(stuck.overlay->error(), S::current()->t(QStringLiteral("design.camera_unavailable")));
  ASSERT_TRUE(stuck.overlay->findChild<QWidget*>(QStringLiteral("fotocamera-riprova")));
  EXPECT_FALSE(stuck.overlay->findChild<QWidget*>(QStringLiteral("fotocamera-torcia"))->isVisible())
      << "with an error the header's controls leave an empty space";
}

TEST(StencilPhotoCameraOverlay, LeavingTheFinalPhotoResetsTheLookAndAResolutionChangeWaitsForTheCapture) {
  CopioneCamera slow = Camera::quick();
  slow.scattoMicros = 1 * kS;
  Camera camera(slow, QStringLiteral("finalPhoto"));
  camera.boot();
  StencilCameraManualState look = camera.overlay->settings().manuale;
  look.brightness = 0.4;
  look.blackPoint = 0.2;
  look.bokeh = 0.6;
  look.autoFocus = false;
  FotocameraRegolazioniStato settings = camera.overlay->settings();
  settings.manuale = look;
  camera.overlay->settingsHolder().setValue(settings);
  EXPECT_TRUE(camera.overlay->_livePreviewFilter());
  // A capture runs: the resolution stays.
  [[maybe_unused]] QCoro::Task<> capture = camera.overlay->_onShutter();
  EXPECT_TRUE(camera.overlay->busy());
  orv::testing::waitTask(camera.overlay->_setResolution(StencilCameraResolution::high));
  EXPECT_EQ(camera.overlay->settings().risoluzione, StencilCameraResolution::max);
  camera.timers.advance(1 * kS);
  settle();
  EXPECT_FALSE(camera.overlay->busy());
  ASSERT_EQ(camera.gallery()->state().size(), 1u);
  EXPECT_EQ(camera.gallery()->state().front().bokeh, 0.6);

  camera.overlay->_selectMode(StencilArToolMode::guides);
  const StencilCameraManualState reset = camera.overlay->settings().manuale;
  EXPECT_EQ(reset.brightness, 0);
  EXPECT_EQ(reset.blackPoint, 0);
  EXPECT_EQ(reset.bokeh, 0);
  EXPECT_TRUE(reset.autoFocus);
  EXPECT_FALSE(camera.overlay->settings().fotoFinale);
  EXPECT_FALSE(camera.overlay->_livePreviewFilter());
  [[maybe_unused]] QCoro::Task<> reopen = camera.overlay->_setResolution(StencilCameraResolution::high);
  EXPECT_EQ(camera.prefs->getString(QStringLiteral("orv_camera_resolution")), QStringLiteral("high"));
  EXPECT_FALSE(camera.overlay->studio()->isReady()) << "the camera opens again at the new size";
  camera.timers.advance(100'000);
  EXPECT_TRUE(camera.overlay->studio()->isReady());
  EXPECT_EQ(camera.overlay->studio()->preset(), StencilCameraResolution::high);
}

TEST(StencilPhotoCameraOverlay, TheSocialShotOpensTheSocialPhotoSectionWithThePhoto) {
  Camera camera(Camera::quick(), QStringLiteral("instagramShot"));
  camera.boot();
  std::vector<std::optional<WorkspaceMegaSection>> asked;
  ProviderSubscription watch =
      camera.container->watch(workspaceOverlayRequestProvider,
                              [&](const std::optional<WorkspaceMegaSection>& s) { asked.push_back(s); });
  camera.shutter();
  EXPECT_EQ(camera.closed, 1) << "the camera closes";
  ASSERT_EQ(camera.container->read(instagramFotoGalleryProvider).size(), 1u);
  EXPECT_FALSE(camera.container->read(instagramFotoGalleryProvider).front().bytes.isEmpty());
  EXPECT_EQ(asked, (std::vector<std::optional<WorkspaceMegaSection>>{WorkspaceMegaSection::fotoInstagram}));
  EXPECT_TRUE(camera.gallery()->state().empty()) << "a social shot is not a gallery item";
}

TEST(StencilPhotoCameraOverlay, TheGallerysNoticesShowOverTheCamera) {
  Camera camera;
  camera.boot();
  StencilPhotoAiItem guides;
  guides.id = QStringLiteral("photo_1");
  guides.kind = StencilPhotoAiKind::guides;
  guides.originalBytes = scriptedCameraJpeg(QSize(40, 30), 0, 1, CameraLensFacing::back);
  camera.gallery()->restorePersisted({guides});
  camera.overlay->_openGallery();
  settle();
  auto* cell = camera.host.window()->findChild<QToolButton*>(QStringLiteral("fotocamera-galleria-guida-0"));
  ASSERT_TRUE(cell) << "the gallery opens in its popup";
  cell->click();
  settle();
  auto* save = camera.host.window()->findChild<QPushButton*>(QStringLiteral("fotocamera-azione-salva"));
  ASSERT_TRUE(save);
  save->click();
  settle();
  auto* pill = camera.host.findChild<PillolaAvviso*>();
  ASSERT_TRUE(pill) << "the popup floats outside the notice host: its notice still shows";
  EXPECT_EQ(pill->messaggio(), S::current()->t(QStringLiteral("design.fotocamera_nessun_progetto")));
  camera.overlay->_openGallery();
}

TEST(StencilPhotoCameraOverlay, GuidesAndTattooLiveShotsAndTheBadge) {
  Camera camera;
  camera.boot();
  camera.shutter();
  ASSERT_EQ(camera.gallery()->state().size(), 1u);
  EXPECT_EQ(camera.gallery()->state().front().kind, StencilPhotoAiKind::guides);
  EXPECT_EQ(camera.haptics.impacts.back(), HapticImpact::medium);
  // Without a back end the job fails once its photo is encoded (off the UI thread, so not
  // within a fixed number of turns on a loaded machine): processing ends.
  EXPECT_TRUE(QTest::qWaitFor([&] { return camera.gallery()->processingCount() == 0; }, 10000));
  camera.overlay->_selectMode(StencilArToolMode::tattooLive);
  camera.shutter();
  EXPECT_EQ(camera.gallery()->state().size(), 1u) << "a live view keeps nothing";
}

TEST(StencilPhotoCameraOverlay, TheFourthScanPhotoHandsTheSetOnAndLeavingTheScanDropsThePhotos) {
  Camera camera;
  camera.boot();
  camera.methods = {ModoScansione::foto};
  camera.overlay->_selectMode(StencilArToolMode::scan3d);
  settle();
  ASSERT_TRUE(camera.overlay->scanning());
  camera.shutter();
  camera.shutter();
  EXPECT_EQ(camera.overlay->scanShots().size(), 2u);
  camera.overlay->_selectMode(StencilArToolMode::guides);
  EXPECT_TRUE(camera.overlay->scanShots().empty());
  EXPECT_TRUE(camera.gallery()->state().empty()) << "leaving the scan keeps nothing";

  camera.methods = {ModoScansione::foto};
  camera.overlay->_selectMode(StencilArToolMode::scan3d);
  settle();
  for (int i = 0; i < 4; ++i) camera.shutter();
  EXPECT_EQ(camera.closed, 1) << "the camera closes after the 4th photo";
  ASSERT_EQ(camera.gallery()->state().size(), 1u);
  EXPECT_EQ(camera.gallery()->state().front().shots.size(), 4u);
  EXPECT_FALSE(camera.overlay->scanning());
  EXPECT_EQ(camera.container->read(aiMeshJobProvider).status, AiMeshJobStatus::running) << "runScan started";

  // A scan video's frames make the set; a clip without frames keeps nothing.
  Camera video;
  video.boot();
  video.methods = {ModoScansione::video};
  video.overlay->_selectMode(StencilArToolMode::scan3d);
  settle();
  ASSERT_TRUE(video.overlay->recording());
  orv::testing::waitTask(video.overlay->_recordScanVideo());
  EXPECT_EQ(video.closed, 1);
  ASSERT_EQ(video.gallery()->state().size(), 1u);
  EXPECT_EQ(video.gallery()->state().front().shots.size(), 4u);
  CopioneCamera blind = Camera::quick();
  blind.clipSenzaFotogrammi = true;
  Camera noFrames(blind);
  noFrames.boot();
  noFrames.methods = {ModoScansione::video};
  noFrames.overlay->_selectMode(StencilArToolMode::scan3d);
  settle();
  orv::testing::waitTask(noFrames.overlay->_recordScanVideo());
  EXPECT_EQ(noFrames.closed, 0);
  EXPECT_TRUE(noFrames.gallery()->state().empty());
  EXPECT_FALSE(noFrames.overlay->busy());

  // A closed method choice starts nothing.
  Camera other;
  other.boot();
  other.overlay->_selectMode(StencilArToolMode::scan3d);
  settle();
  EXPECT_FALSE(other.overlay->scanning());
}

TEST(StencilPhotoCameraOverlay, AClipStoppedWithoutAPathAddsNothingAndClearsBusy) {
  CopioneCamera noPath = Camera::quick();
  noPath.clipSenzaPercorso = true;
  Camera camera(noPath, QStringLiteral("finalPhoto"));
  camera.boot();
  orv::testing::waitTask(camera.overlay->_toggleFinalVideo());
  EXPECT_TRUE(camera.overlay->recording());
  orv::testing::waitTask(camera.overlay->_toggleFinalVideo());
  EXPECT_FALSE(camera.overlay->recording());
  EXPECT_FALSE(camera.overlay->busy());
  EXPECT_TRUE(camera.gallery()->state().empty());

  Camera clip(Camera::quick(), QStringLiteral("finalPhoto"));
  clip.boot();
  orv::testing::waitTask(clip.overlay->_toggleFinalVideo());
  orv::testing::waitTask(clip.overlay->_toggleFinalVideo());
  ASSERT_EQ(clip.gallery()->state().size(), 1u);
  EXPECT_EQ(clip.gallery()->state().front().kind, StencilPhotoAiKind::videoClip);
  settle();
  EXPECT_TRUE(clip.gallery()->state().front().thumbBytes) << "the clip's first frame is its thumbnail";
  clip.gallery()->removeItem(clip.gallery()->state().front().id);
}

TEST(StencilPhotoCameraOverlay, TheLiveLookMatchesTheStoredPhotoAndTheLayerHoldsTheCameraWhileOn) {
  EXPECT_EQ(StencilPhotoCameraOverlay::_lookValue(128, 0, 0), 128);
  EXPECT_EQ(StencilPhotoCameraOverlay::_lookValue(10, 0.95, 0),
            StencilPhotoCameraOverlay::_lookValue(10, 0.9, 0))
      << "a black point past 0.9 acts as 0.9";
  EXPECT_EQ(StencilPhotoCameraOverlay::_lookValue(0, 0.2, 0.5), int(std::lround(0.09 * 255)));

  testing::AssetRootScope assets{testing::sourceAssets()};
  ManualTimerService timers;
  NoHaptics haptics;
  ProviderContainer container({canvasHostConfigProvider.overrideWithValue(CanvasHostConfig{}),
                               aperturaCameraProvider.overrideWithValue(std::shared_ptr<AperturaCamera>(
                                   std::make_shared<AperturaCameraDiProva>(timers, Camera::quick())))});
  StencilLiveCameraLayer layer({container, timers, haptics},
                               [&] { container.notifier(stencilLiveCameraProvider)->setState(false); });
  EXPECT_FALSE(layer.overlay());
  container.notifier(stencilLiveCameraProvider)->setState(true);
  ASSERT_TRUE(layer.overlay());
  QToolButton* close = layer.overlay()->findChild<QToolButton*>(QStringLiteral("fotocamera-chiudi"));
  ASSERT_TRUE(close);
  close->click();
  EXPECT_FALSE(layer.overlay());
  settle();
}

}  // namespace camera_overlay_test
}  // namespace orv::ui
