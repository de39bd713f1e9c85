#include <gtest/gtest.h>

#include <QImage>
#include <QRandomGenerator>

#include "orv_canvas_ui/src/features/design/ai/stencil_ai_prompt.h"
#include "orv_canvas_ui/src/features/design/records/workshop_inline_image.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_stencil.h"
#include "orv_canvas_ui/src/services/ai_job_service.h"
#include "orv_canvas_ui/tests/api/standin_canvas_api.h"
#include "orv_canvas_ui/tests/features/design/screen/ai_groups/ai_editor_test_support.h"
#include "platform/src/json/json.h"
#include "platform/testing/wait_task.h"
#include "tools/backend_standin/backend_standin.h"

namespace orv::ui {
namespace {

using testing::waitUntil;

TEST(StencilAiPrompt, EachValueChoosesItsSentenceByBand) {
  const QString opening = QStringLiteral(
      "Convert this exact artwork into a clean tattoo stencil. Preserve the same subject, composition, "
      "placement "
      "and proportions. Do not invent, redesign, replace or rearrange any element. ");
  const QString medium =
      QStringLiteral("Use medium-weight traceable outlines suitable for standard thermal stencil printing.");
  const QString professional = QStringLiteral(
      "Professional tattoo stencil: crisp black outlines plus light hatching only where the artwork is "
      "clearly in "
      "shadow.");
  EXPECT_EQ(buildStencilAiPrompt(0.33, 0.66), opening + medium + QLatin1Char(' ') + professional);
  EXPECT_TRUE(buildStencilAiPrompt(0.331, 0.661).endsWith(QStringLiteral("Still pure black line work.")));
  EXPECT_TRUE(buildStencilAiPrompt(0.2, 0.1).contains(QStringLiteral("very fine single-weight")));
  EXPECT_TRUE(buildStencilAiPrompt(7, -1).contains(QStringLiteral("bold clear outlines")));
  EXPECT_TRUE(buildStencilAiPrompt(7, -1).endsWith(QStringLiteral("no color.")));
  EXPECT_EQ(buildStencilAiPrompt(std::nan(""), std::nan("")),
            opening + medium + QLatin1Char(' ') + professional);
}

class StencilAiTest : public testing::AiEditorTest {
 protected:
  StencilAiTest()
      : AiEditorTest(kNowUs, [](standin::BackendStandin& backend) {
          return std::make_shared<testing::StandinDeviceApi>(backend);
        }) {}
  std::size_t polls() const { return backend.requestsTo("GET", "/canvas/v1/jobs/job-1").size(); }

  static inline const QString kDraft = QStringLiteral("1766100000000000");
  static constexpr std::int64_t kNowUs = 1'766'100'000'000'000;
};

TEST_F(StencilAiTest, TheSelectedPlacementGoesOutWithItsFieldsAndItsAiStencilTakesItsPlace) {
  auto s = draftEditor(services(), kDraft);
  StencilWorkshopRecord workshop;
  workshop.lineWeight = 0.8;
  workshop.realism = 0.2;
  QImage drawing(40, 30, QImage::Format_ARGB32);
  drawing.fill(Qt::transparent);
  for (int i = 0; i < 2; ++i) {
    StencilPlacementRecord p;
    p.id = QStringLiteral("stpl_%1").arg(i);
    p.name = QStringLiteral("Stencil %1").arg(i);
    p.scale = 0.5 + i;
    p.offsetDx = 10.0 * i;
    p.pngBase64 = encodeWorkshopInlineImage(drawing).base64;
    workshop.placements.push_back(p);
  }
  workshop.selectedPlacement = 7;  // past the list: the last one
  s->_stencilWorkshop = workshop;

  orv::testing::waitTask(DesignScreenSettingsStencil(*s)._applyStencilFromWorkspace());
  ASSERT_EQ(backend.requestsTo("POST", "/canvas/v1/jobs").size(), 1u);
  const Json payload = Json::parse(backend.requestsTo("POST", "/canvas/v1/jobs").at(0).body)["payload"];
  std::vector<std::string> keys;
  for (const auto& [key, value] : payload.items()) keys.push_back(key);
  ASSERT_GE(keys.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 5),
            (std::vector<std::string>{"prompt", "mode", "reference_image_base64", "stencil_line_weight",
                                      "stencil_realism"}));
  EXPECT_EQ(payload["prompt"].get<std::string>(), buildStencilAiPrompt(0.8, 0.2).toStdString());
  EXPECT_EQ(payload["mode"], "stencil");
  EXPECT_TRUE(payload["reference_image_base64"].get<std::string>().starts_with("data:image/"));
  EXPECT_EQ(payload["stencil_line_weight"], 0.8);
  EXPECT_TRUE(payload.contains("image_model")) << "the stencil request fields follow";

  // The job runs to its end; its picture replaces the second placement's, nothing else.
  for (int i = 0; i < 10 && s->_stencilWorkshop->placements[1].imageUrl == std::nullopt; ++i) {
    const std::size_t before = polls();
    timers.advance(2'000'000);
    waitUntil([&] { return polls() > before || s->_stencilWorkshop->placements[1].imageUrl.has_value(); });
    waitUntil([&] { return s->_stencilWorkshop->placements[1].imageUrl.has_value(); }, 200);
  }
  const StencilPlacementRecord& done = s->_stencilWorkshop->placements[1];
  ASSERT_TRUE(done.imageUrl);
  EXPECT_TRUE(done.imageUrl->startsWith(QString::fromStdString(backend.filesBaseUrl())));
  EXPECT_EQ(done.id, QStringLiteral("stpl_1"));
  EXPECT_EQ(done.name, QStringLiteral("Stencil 1"));
  EXPECT_EQ(done.scale, 1.5);
  EXPECT_EQ(done.offsetDx, 10.0);
  EXPECT_NE(done.pngBase64, workshop.placements[1].pngBase64);
  EXPECT_EQ(s->_stencilWorkshop->placements[0].imageUrl, std::nullopt) << "the other placement is left";
}

TEST_F(StencilAiTest, APlacementWhosePngIsOverTheInlineLimitStillGoesOutWithItsPixels) {
  auto s = draftEditor(services(), kDraft);
  // Noise does not compress: its PNG is over 2 MiB, too large for the project text.
  QImage noisy(1200, 1200, QImage::Format_ARGB32);
  QRandomGenerator random(11);
  for (int y = 0; y < noisy.height(); ++y) {
    auto* row = reinterpret_cast<quint32*>(noisy.scanLine(y));
    for (int x = 0; x < noisy.width(); ++x) row[x] = random.generate() | 0xFF000000u;
  }
  ASSERT_TRUE(encodeWorkshopInlineImage(noisy).tooLarge);
  DesignScreenSettingsStencil(*s)._setStencilPlacementFromImage(noisy, QStringLiteral("Big"), 10, 10);
  ASSERT_EQ(s->_stencilWorkshop->placements.size(), 1u);
  EXPECT_EQ(s->_stencilWorkshop->placements[0].image.size(), noisy.size());

  orv::testing::waitTask(DesignScreenSettingsStencil(*s)._applyStencilFromWorkspace());
  ASSERT_EQ(backend.requestsTo("POST", "/canvas/v1/jobs").size(), 1u);
  const Json payload = Json::parse(backend.requestsTo("POST", "/canvas/v1/jobs").at(0).body)["payload"];
  const std::string sent = payload["reference_image_base64"].get<std::string>();
  const QImage image =
      QImage::fromData(QByteArray::fromBase64(QByteArray::fromStdString(sent.substr(sent.find(',') + 1))));
  EXPECT_EQ(image.size(), noisy.size()) << "the stencil on white, from the placement's own pixels";
}

TEST_F(StencilAiTest, WithoutPlacementsNothingIsSent) {
  auto s = draftEditor(services(), kDraft);
  orv::testing::waitTask(DesignScreenSettingsStencil(*s)._applyStencilFromWorkspace());
  EXPECT_TRUE(backend.requestsTo("POST", "/canvas/v1/jobs").empty());
}

}  // namespace
}  // namespace orv::ui
