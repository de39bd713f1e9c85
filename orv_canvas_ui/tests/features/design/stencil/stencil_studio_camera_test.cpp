#include "orv_canvas_ui/src/features/design/stencil/stencil_studio_camera.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <memory>
#include <vector>

#include "platform/src/apertura_camera_di_prova.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/json/json.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace studio_camera_test {

constexpr std::int64_t kS = StencilStudioCamera::kSecondo;

class StencilStudioCameraTest : public ::testing::Test {
 protected:
  void make(CopioneCamera copione) {
    apertura = std::make_shared<AperturaCameraDiProva>(timers, std::move(copione));
    camera = std::make_shared<StencilStudioCamera>(apertura, timers);
  }
  // An opening whose answer is kept when it comes.
  void start(std::optional<StencilCameraAccessResult>& into, bool forza = false) {
    run(into, camera->open(
                  StencilCameraResolution::max, forza, std::nullopt,
                  [this](StencilCameraAccessResult r) { diagnosi.push_back(r); },
                  [this](std::int64_t micros) { tetti.push_back(micros); }));
  }
  static CopioneCamera twoCameras() {
    CopioneCamera copione = CopioneCamera::sviluppo();
    copione.inizi = {CopioneCamera::Inizio{1 * kS, {}}};
    copione.fotogrammi = false;
    return copione;
  }
  static QCoro::Task<> keep(std::optional<StencilCameraAccessResult>& into,
                            QCoro::Task<StencilCameraAccessResult> task) {
    into = co_await std::move(task);
  }
  void run(std::optional<StencilCameraAccessResult>& into, QCoro::Task<StencilCameraAccessResult> task) {
    tasks.push_back(keep(into, std::move(task)));
  }

  ManualTimerService timers{1'000 * kS};
  std::shared_ptr<AperturaCameraDiProva> apertura;
  std::shared_ptr<StencilStudioCamera> camera;
  std::vector<StencilCameraAccessResult> diagnosi;
  std::vector<std::int64_t> tetti;
  std::vector<QCoro::Task<>> tasks;
};

TEST_F(StencilStudioCameraTest, TwoOpensShareOneOpeningAndAForcedOneWinsOverIt) {
  make(twoCameras());
  std::optional<StencilCameraAccessResult> a, b, c;
  start(a);
  start(b);
  EXPECT_EQ(camera->generation(), 1) << "the second open waits on the first";
  timers.advance(1 * kS);
  EXPECT_EQ(a, StencilCameraAccessResult::granted);
  EXPECT_EQ(b, StencilCameraAccessResult::granted);
  EXPECT_EQ(apertura->conteggi().creati, 1);
  EXPECT_TRUE(camera->isReady());

  std::optional<StencilCameraAccessResult> older, newer;
  start(older);
  start(newer, true);
  EXPECT_EQ(camera->generation(), 3);
  timers.advance(1 * kS);
  EXPECT_EQ(older, StencilCameraAccessResult::unavailable) << "a superseded opening discards its handle";
  EXPECT_EQ(newer, StencilCameraAccessResult::granted);
  EXPECT_TRUE(camera->isReady());
  EXPECT_EQ(apertura->conteggi().chiusi, 2) << "the first adopted handle and the superseded one";

  orv::testing::waitTask(camera->dispose());
  start(c);
  EXPECT_EQ(c, StencilCameraAccessResult::unavailable);
  EXPECT_EQ(apertura->conteggi().elenchi, 3) << "an open after dispose asks nothing";
}

TEST_F(StencilStudioCameraTest, ABusyCameraIsReleasedAndTriedOnceMoreWithEightSeconds) {
  CopioneCamera copione = twoCameras();
  copione.inizi = {CopioneCamera::Inizio{std::nullopt, {}}};
  make(copione);
  std::optional<StencilCameraAccessResult> result;
  start(result);
  timers.advance(8 * kS - 1);
  EXPECT_TRUE(diagnosi.empty());
  timers.advance(1);
  EXPECT_EQ(diagnosi, std::vector<StencilCameraAccessResult>{StencilCameraAccessResult::busy});
  EXPECT_EQ(apertura->conteggi().liberazioni, 1) << "the native release is tried";
  EXPECT_EQ(apertura->conteggi().inizializzazioni, 2) << "the release fails at once; the retry follows";
  timers.advance(8 * kS - 1);
  EXPECT_FALSE(result);
  timers.advance(1);
  EXPECT_EQ(result, StencilCameraAccessResult::timeout);
  EXPECT_EQ(diagnosi.size(), 1u);
  EXPECT_EQ(apertura->conteggi().chiusi, 2) << "each handle that was not adopted is closed";

  // One slow first attempt and a quick retry: granted.
  copione.inizi = {CopioneCamera::Inizio{std::nullopt, {}}, CopioneCamera::Inizio{0, {}}};
  make(copione);
  std::optional<StencilCameraAccessResult> second;
  start(second);
  timers.advance(8 * kS);
  EXPECT_EQ(second, StencilCameraAccessResult::granted);
}

TEST_F(StencilStudioCameraTest, APendingPromptWidensTheBudgetAndAccessErrorsMapToResults) {
  CopioneCamera copione = twoCameras();
  copione.visioneRisponde = true;
  copione.permesso = StatoPermessoCamera::daChiedere;
  copione.inizi = {CopioneCamera::Inizio{59 * kS, {}}};
  make(copione);
  std::optional<StencilCameraAccessResult> result;
  start(result);
  EXPECT_EQ(tetti, std::vector<std::int64_t>{82 * kS});
  timers.advance(59 * kS);
  EXPECT_EQ(result, StencilCameraAccessResult::granted) << "60 s while the prompt shows";
  EXPECT_TRUE(diagnosi.empty());

  const std::vector<std::pair<QString, StencilCameraAccessResult>> rows{
      {QStringLiteral("CameraAccessDenied"), StencilCameraAccessResult::denied},
      {QStringLiteral("CameraAccessDeniedWithoutPrompt"), StencilCameraAccessResult::permanentlyDenied},
      {QStringLiteral("CameraAccessRestricted"), StencilCameraAccessResult::permanentlyDenied},
      {QStringLiteral("CameraNotReadable"), StencilCameraAccessResult::unavailable}};
  for (const auto& [code, expected] : rows) {
    CopioneCamera failing = twoCameras();
    failing.inizi = {CopioneCamera::Inizio{0, code}};
    make(failing);
    std::optional<StencilCameraAccessResult> answer;
    start(answer);
    EXPECT_EQ(answer, expected) << code.toStdString();
    EXPECT_EQ(apertura->conteggi().inizializzazioni, 1) << "only a time-out is tried again";
  }

  CopioneCamera none = twoCameras();
  none.cameras.clear();
  make(none);
  std::optional<StencilCameraAccessResult> answer;
  start(answer);
  EXPECT_EQ(answer, StencilCameraAccessResult::unavailable);
  EXPECT_EQ(apertura->conteggi().creati, 0) << "no handle without a camera";

  CopioneCamera silent = twoCameras();
  silent.elencoMicros.reset();
  make(silent);
  start(answer);
  timers.advance(5 * kS);
  EXPECT_EQ(answer, StencilCameraAccessResult::unavailable) << "a list that never comes: 5 s";
}

TEST_F(StencilStudioCameraTest, FlipSetterAndPicturesGoToTheAdoptedHandle) {
  CopioneCamera copione = twoCameras();
  copione.orientamenti = {6};
  copione.scatto = QSize(400, 300);
  make(copione);
  std::optional<StencilCameraAccessResult> result;
  start(result);
  timers.advance(1 * kS);
  ASSERT_EQ(result, StencilCameraAccessResult::granted);
  EXPECT_EQ(camera->lens(), CameraLensFacing::back);
  orv::testing::waitTask(camera->setTorch(true));
  EXPECT_TRUE(camera->torchOn());
  orv::testing::waitTask(camera->setFocusPoint(QPointF(1.4, -0.2)));
  EXPECT_EQ(apertura->conteggi().puntoFuoco, QPointF(1.0, 0.0));
  EXPECT_EQ(apertura->conteggi().puntoEsposizione, QPointF(1.0, 0.0));
  orv::testing::waitTask(camera->setExposureOffset(5));
  EXPECT_EQ(apertura->conteggi().esposizione, 2.0) << "clamped into the handle's range";
  EXPECT_EQ(orv::testing::waitTask(camera->exposureRange()), std::pair(-2.0, 2.0));
  EXPECT_FALSE(orv::testing::waitTask(camera->exposureLimits())) << "nothing answers the vision channel";

  const std::optional<QByteArray> picture = orv::testing::waitTask(camera->takePicture());
  ASSERT_TRUE(picture);
  QBuffer buffer;
  buffer.setData(*picture);
  QImageReader reader(&buffer);
  reader.setAutoTransform(true);
  EXPECT_EQ(reader.read().size(), QSize(400, 300)) << "a quarter-turned picture reads upright";

  std::optional<StencilCameraAccessResult> flipped;
  run(flipped, camera->flip());
  EXPECT_FALSE(camera->torchOn() && camera->isReady()) << "a new opening starts from no handle";
  timers.advance(1 * kS);
  EXPECT_EQ(flipped, StencilCameraAccessResult::granted);
  EXPECT_EQ(camera->lens(), CameraLensFacing::front);
  EXPECT_FALSE(camera->torchOn());

  CopioneCamera backOnly = twoCameras();
  backOnly.cameras.pop_back();
  make(backOnly);
  std::optional<StencilCameraAccessResult> onlyBack;
  run(onlyBack, camera->flip());
  timers.advance(1 * kS);
  EXPECT_EQ(onlyBack, StencilCameraAccessResult::granted);
  EXPECT_EQ(camera->lens(), CameraLensFacing::back) << "without a front camera the first one opens";
  EXPECT_EQ(apertura->conteggi().aperte, std::vector<QString>{QStringLiteral("prova-retro")});
}

TEST(StencilExposureLimits, EveryKeyFallsBackAlone) {
  const StencilExposureLimits none = StencilExposureLimits::fromMap(Json::object());
  EXPECT_EQ(none.minIso, 20);
  EXPECT_EQ(none.maxIso, 2000);
  EXPECT_DOUBLE_EQ(none.minShutter, 1.0 / 8000);
  EXPECT_EQ(none.maxShutter, 1);
  EXPECT_EQ(none.currentIso, 100);
  EXPECT_DOUBLE_EQ(none.currentShutter, 1.0 / 60);
  EXPECT_FALSE(none.supportsCustom);
  const StencilExposureLimits some =
      StencilExposureLimits::fromMap(Json::parse(R"({"minIso":50,"maxIso":"900","supportsCustom":1})"));
  EXPECT_EQ(some.minIso, 50);
  EXPECT_EQ(some.maxIso, 2000) << "a text is no number";
  EXPECT_FALSE(some.supportsCustom) << "only the boolean true";
  EXPECT_TRUE(StencilExposureLimits::fromMap(Json::parse(R"({"supportsCustom":true})")).supportsCustom);
}

}  // namespace studio_camera_test
}  // namespace orv::ui
