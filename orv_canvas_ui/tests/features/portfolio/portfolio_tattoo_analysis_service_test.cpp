#include "orv_canvas_ui/src/features/portfolio/portfolio_tattoo_analysis_service.h"

#include <gtest/gtest.h>

#include <QImage>

#include "orv_canvas_ui/src/api/ai_upload_image.h"
#include "orv_canvas_ui/tests/api/local_canvas_api.h"
#include "orv_canvas_ui/tests/api/standin_canvas_api.h"
#include "orv_design_core/src/painter_rules/design_raster_tools.h"
#include "platform/src/json/json.h"
#include "platform/testing/wait_task.h"
#include "tools/backend_standin/backend_standin.h"

namespace orv::ui {
namespace {

// Answers every post with `reply` and keeps what was sent.
class RecordingApi final : public testing::LocalCanvasApi {
 public:
  RecordingApi() : LocalCanvasApi(QStringLiteral("http://127.0.0.1:1/canvas/v1")) {}
  QCoro::Task<> ensureCanvasApiAuth() override {
    ++authChecks;
    co_return;
  }
  QCoro::Task<Json> post(QString path, Json body) override {
    paths << path;
    bodies.push_back(body);
    // A copy: g++ 12 moves a member named in co_return.
    Json answer = reply;
    co_return answer;
  }
  Json reply = Json::object();
  QStringList paths;
  std::vector<Json> bodies;
  int authChecks = 0;
};

std::vector<std::string> keysIn(const Json& map) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : map.items()) keys.push_back(key);
  return keys;
}

QByteArray png(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  return uiImageToPngBytes(image).value();
}

TEST(PortfolioTattooAnalysis, ReadingWithDefaultsRoundingAndTextForms) {
  const PortfolioTattooAnalysis empty = PortfolioTattooAnalysis::fromJson(Json::object());
  EXPECT_EQ(empty.originalityPercent, 75);
  EXPECT_EQ(empty.healingScore, 80);
  EXPECT_EQ(empty.complexity, "medium");
  EXPECT_TRUE(empty.isEmptyResult());
  const struct {
    double in;
    int out;
  } percents[] = {{104.6, 100}, {-3, 0}, {62.5, 63}, {62.4, 62}};
  for (const auto& c : percents)
    EXPECT_EQ(PortfolioTattooAnalysis::fromJson({{"originality_percent", c.in}}).originalityPercent, c.out)
        << c.in;
  const PortfolioTattooAnalysis read = PortfolioTattooAnalysis::fromJson(
      {{"highlights", Json::array({"linee pulite", "", 3})}, {"complexity", 2}});
  EXPECT_EQ(read.highlights, (QStringList{"linee pulite", "3"}));
  EXPECT_EQ(read.complexity, "2");
  EXPECT_FALSE(read.isEmptyResult()) << "one highlight is an answer";
  EXPECT_THROW(PortfolioTattooAnalysis::fromJson({{"healing_score", "alto"}}), std::exception);
  EXPECT_EQ(PortfolioTattooAnalysis::fromEntryMap({{"highlights", "x"}}), std::nullopt);
}

TEST(PortfolioTattooAnalysis, TheStoredFormAndThePlaceholder) {
  PortfolioTattooAnalysis placeholder{78,
                                      82,
                                      "medium",
                                      "Analisi non disponibile al momento.",
                                      "Disegno professionale pronto per la pelle.",
                                      {"any"}};
  EXPECT_TRUE(placeholder.isLegacyFallback());
  placeholder.originalityPercent = 77;
  EXPECT_FALSE(placeholder.isLegacyFallback());
  EXPECT_EQ(keysIn(placeholder.toJson()),
            (std::vector<std::string>{"originality_percent", "healing_score", "complexity", "style_summary",
                                      "client_pitch", "highlights"}));
  const Json stored = placeholder.toJson(QStringLiteral("3:94"), QStringLiteral("en"));
  EXPECT_EQ(keysIn(stored).size(), 8u);
  EXPECT_EQ(stored["preview_fingerprint"], "3:94");
  EXPECT_EQ(stored["lang"], "en");
  EXPECT_EQ(PortfolioTattooAnalysis::fromEntryMap(stored)->highlights, QStringList{"any"});
}

TEST(PortfolioTattooAnalysis, PreviewFingerprints) {
  EXPECT_EQ(portfolioPreviewFingerprint(QByteArray("\x01\x02\x03", 3)), "3:94");
  QByteArray hundred;
  for (int i = 0; i < 100; ++i) hundred.append(char(i));
  EXPECT_EQ(portfolioPreviewFingerprint(hundred), "100:2980651");
  EXPECT_EQ(portfolioPreviewFingerprint({}), "");
}

TEST(PortfolioTattooAnalysisService, TheRequestCarriesThePictureAndTheLanguage) {
  auto api = std::make_shared<RecordingApi>();
  api->reply = {{"ok", true}, {"client_pitch", "Un lavoro pulito."}, {"originality_percent", 90}};
  PortfolioTattooAnalysisService service(api);
  const QByteArray picture = png({64, 32});
  const PortfolioTattooAnalysis got =
      orv::testing::waitTask(service.analyze(QStringLiteral("it"), picture, std::nullopt));
  EXPECT_EQ(got.clientPitch, "Un lavoro pulito.");
  EXPECT_EQ(got.originalityPercent, 90);
  EXPECT_EQ(api->authChecks, 1);
  ASSERT_EQ(api->paths, QStringList{"/tools/analyze-tattoo"});
  EXPECT_EQ(keysIn(api->bodies[0]), (std::vector<std::string>{"reference_image_base64", "lang"}));
  EXPECT_EQ(api->bodies[0]["reference_image_base64"], picture.toBase64().toStdString())
      << "a small PNG goes as it is";

  orv::testing::waitTask(service.analyze(QStringLiteral("en"), picture, QStringLiteral("Rosa")));
  EXPECT_EQ(keysIn(api->bodies[1]), (std::vector<std::string>{"reference_image_base64", "title", "lang"}));

  api->reply = {{"ok", true}, {"style_summary", "  "}};
  try {
    orv::testing::waitTask(service.analyze(QStringLiteral("it"), picture, std::nullopt));
    ADD_FAILURE() << "an empty answer is an error";
  } catch (const CanvasApiException& e) {
    EXPECT_EQ(e.error(), "empty_analysis");
  }
}

TEST(PortfolioTattooAnalysisService, AnalysesAWorkOverTheBackEnd) {
  standin::BackendStandin backend{standin::StandinOptions{false, 0, {}}};
  PortfolioTattooAnalysisService service(std::make_shared<testing::StandinDeviceApi>(backend));
  const PortfolioTattooAnalysis got =
      orv::testing::waitTask(service.analyze(QStringLiteral("en"), png({64, 32}), QStringLiteral("Rosa")));
  EXPECT_EQ(got.clientPitch, "Rosa: a clean design.");
  EXPECT_EQ(got.styleSummary, "Fine line (en)");
  EXPECT_EQ(got.highlights, (QStringList{"clean lines", "even shading"}));
  EXPECT_EQ(got.healingScore, 91);
  ASSERT_EQ(backend.requestsTo("POST", "/canvas/v1/tools/analyze-tattoo").size(), 1u);
  try {
    orv::testing::waitTask(service.analyze(QStringLiteral("en"), QByteArray(), std::nullopt));
    ADD_FAILURE() << "a work without a picture is refused";
  } catch (const CanvasApiException& e) {
    EXPECT_EQ(e.error(), "reference_required");
  }
}

TEST(AiUploadImage, LargePicturesAreShrunkAndOthersGoAsTheyAre) {
  const QByteArray big = png({4096, 1024});
  const QImage sent = QImage::fromData(AiUploadImage::perInvio(big, QStringLiteral("t")));
  EXPECT_EQ(sent.size(), QSize(2048, 512));
  const QByteArray small = png({300, 200});
  EXPECT_EQ(AiUploadImage::perInvio(small, QStringLiteral("t")), small);
  EXPECT_EQ(AiUploadImage::perInvio("not a picture", QStringLiteral("t")), QByteArray("not a picture"));
}

}  // namespace
}  // namespace orv::ui
