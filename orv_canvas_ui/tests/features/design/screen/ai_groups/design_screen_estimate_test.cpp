#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_estimate.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "orv_canvas_ui/src/features/design/ai/attesa_immagine.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_componi.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/workspace/ai_panels/unified_estimate_side_panel.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/tests/api/standin_canvas_api.h"
#include "orv_canvas_ui/tests/features/design/project_codec_test_support.h"
#include "orv_canvas_ui/tests/features/design/screen/ai_groups/ai_editor_test_support.h"
#include "platform/src/json/json.h"
#include "platform/testing/wait_task.h"
#include "tools/backend_standin/backend_standin.h"

namespace orv::ui {
namespace {

using std::chrono::milliseconds;
using testing::waitUntil;

TEST(EstimateRows, EachRowTakesItsFirstKeyThenTheOtherAndADashWhenNeitherIsThere) {
  const struct {
    const char* reply;
    const char* price;
    const char* duration;
    const char* complexity;
  } cases[] = {
      {R"({"price": 150, "estimate_eur": 90, "duration_minutes": 120, "complexity": "alta"})", "€150",
       "120 min", "alta"},
      {R"({"price": null, "estimate_eur": 90.5, "duration_minutes": null, "session_minutes": 90})", "€90.5",
       "90 min", "—"},
      {R"({})", "€—", "— min", "—"},
      {R"({"price": "da 200", "complexity": 3})", "€da 200", "— min", "3"},
  };
  for (const auto& c : cases) {
    const EstimateRows rows = estimateRowsOf(Json::parse(c.reply));
    EXPECT_EQ(rows.price, QString::fromUtf8(c.price)) << c.reply;
    EXPECT_EQ(rows.duration, QString::fromUtf8(c.duration)) << c.reply;
    EXPECT_EQ(rows.complexity, QString::fromUtf8(c.complexity)) << c.reply;
  }
}

class EstimateTest : public testing::AiEditorTest {
 protected:
  EstimateTest()
      : AiEditorTest(kNowUs, [](standin::BackendStandin& backend) {
          return std::make_shared<testing::StandinDeviceApi>(backend);
        }) {}

  std::vector<standin::RecordedRequest> posts() const {
    return backend.requestsTo("POST", "/canvas/v1/tools/estimate");
  }
  static Json body(const standin::RecordedRequest& request) { return Json::parse(request.body); }

  static constexpr std::int64_t kNowUs = 1'766'200'000'123'000;
};

TEST_F(EstimateTest, APhotoOfTheSheetIsKeptAsAJpgFileSentAndItsAnswerShownInThePanel) {
  auto s = draftEditor(services(), QStringLiteral("1766200000000000"));
  const std::shared_ptr<EstimateRecord> record = EstimateRecord::of(*s);
  auto* panel = qobject_cast<UnifiedEstimateSidePanel*>(
      DesignScreenEstimate(*s)._buildUnifiedEstimateChromePanel(nullptr));
  ASSERT_TRUE(panel);
  std::unique_ptr<QWidget> owner(panel);
  EXPECT_FALSE(panel->expanded());
  EXPECT_TRUE(panel->findChild<QWidget*>(QStringLiteral("stima-zona")));

  // A canvas image tapped for the estimate: its pixels as PNG, under a ".jpg" name.
  auto element = std::make_shared<ImageElement>();
  element->size = QSizeF(60, 40);
  element->image = testing::filled(60, 40, Qt::blue);
  orv::testing::waitTask(DesignScreenEstimate(*s)._consumeEstimateCanvasImage(element));
  ASSERT_TRUE(record->photoPath);
  EXPECT_EQ(QFileInfo(*record->photoPath).fileName(), QStringLiteral("estimate_1766200000123.jpg"));
  QFile file(*record->photoPath);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().startsWith("\x89PNG"));
  EXPECT_TRUE(record->running);
  EXPECT_TRUE(panel->findChild<QWidget*>(QStringLiteral("stima-in-corso")));

  ASSERT_TRUE(waitUntil([&] { return !record->running; }));
  ASSERT_EQ(posts().size(), 1u);
  const Json sent = body(posts().front());
  EXPECT_EQ(sent["description"], "tattoo design");
  EXPECT_TRUE(sent.contains("style"));
  EXPECT_FALSE(sent["reference_image_base64"].get<std::string>().starts_with("data:"));
  ASSERT_TRUE(record->result);
  auto* price = panel->findChild<QLabel*>(QStringLiteral("stima-prezzo"));
  ASSERT_TRUE(price);
  EXPECT_EQ(price->text(), QStringLiteral("€180"));
  EXPECT_FALSE(panel->findChild<QWidget*>(QStringLiteral("stima-calcola")));

  // Clearing the photo folds the panel back to the drop zone.
  QTest::mouseClick(panel->findChild<QWidget*>(QStringLiteral("stima-togli-foto")), Qt::LeftButton);
  EXPECT_FALSE(record->photoPath);
  EXPECT_FALSE(panel->expanded());

  // Empty bytes are ignored; an element without pixels says so and sends nothing.
  DesignScreenEstimate(*s)._setEstimatePhotoBytes(QByteArray());
  orv::testing::waitTask(
      DesignScreenEstimate(*s)._consumeEstimateCanvasImage(std::make_shared<ImageElement>()));
  EXPECT_FALSE(record->photoPath);
  EXPECT_EQ(posts().size(), 1u);
}

// Two photos in a row: the first request's answer arrives last. Only the second photo's
// answer is shown, and the panel shows it running until that one is in.
TEST_F(EstimateTest, AnEarlierPhotosLateAnswerNeverReplacesTheLatestOrEndsItsRun) {
  auto s = draftEditor(services(), QStringLiteral("1766200000000000"));
  const std::shared_ptr<EstimateRecord> record = EstimateRecord::of(*s);
  backend.queueReply("POST", "/canvas/v1/tools/estimate", [] {
    standin::CannedReply slow(200, R"({"ok": true, "price": 1})");
    slow.delay = milliseconds(600);
    return slow;
  }());
  backend.queueReply("POST", "/canvas/v1/tools/estimate", [] {
    standin::CannedReply slower(200, R"({"ok": true, "price": 2})");
    slower.delay = milliseconds(300);
    return slower;
  }());
  DesignScreenEstimate(*s)._setEstimatePhotoBytes(testing::pngOf(testing::filled(8, 8, Qt::red)));
  ASSERT_TRUE(waitUntil([&] { return posts().size() == 1; }));
  DesignScreenEstimate(*s)._setEstimatePhotoBytes(testing::pngOf(testing::filled(8, 8, Qt::green)));
  ASSERT_TRUE(waitUntil([&] { return posts().size() == 2; }));
  ASSERT_TRUE(waitUntil([&] { return record->result.has_value(); }));
  EXPECT_EQ((**record->result)["price"], 2);
  EXPECT_FALSE(record->running);
  // The first answer comes in after it and changes nothing.
  QTest::qWait(500);
  EXPECT_EQ((**record->result)["price"], 2);
  EXPECT_FALSE(record->running);

  // A refused request leaves the photo, no answer, and the button to try again.
  backend.queueReply("POST", "/canvas/v1/tools/estimate", standin::CannedReply(500, R"({"error": "busy"})"));
  orv::testing::waitTask(DesignScreenEstimate(*s)._runEstimate());
  EXPECT_FALSE(record->running);
  EXPECT_FALSE(record->result);
  EXPECT_TRUE(record->photoPath);
}

// A tap on the panel's zone waits for a tap on a sheet image, and the zone says so; the
// tapped image is selected and estimated, and the wait is over.
TEST_F(EstimateTest, TheZonesTapWaitsForASheetImageWhichIsThenEstimated) {
  auto s = draftEditor(services(), QStringLiteral("1766200000000000"));
  const std::shared_ptr<EstimateRecord> record = EstimateRecord::of(*s);
  std::unique_ptr<QWidget> panel(DesignScreenEstimate(*s)._buildUnifiedEstimateChromePanel(nullptr));
  panel->resize(360, 400);
  panel->show();
  QCoreApplication::processEvents();
  auto* zone = panel->findChild<QWidget*>(QStringLiteral("stima-zona"));
  ASSERT_TRUE(zone);
  QTest::mouseClick(zone, Qt::LeftButton);
  const auto request = container->notifier(attesaImmagineProvider);
  EXPECT_EQ(request->state().destinatario, DestinatarioImmagine::stima);
  QLabel* hint = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    hint = panel->findChild<QLabel*>(QStringLiteral("stima-zona-testo"));
    return hint && hint->text() == S::current()->t(QStringLiteral("design.estimate_tap_canvas_image"));
  }));
  EXPECT_TRUE(posts().empty());

  auto image = std::make_shared<ImageElement>();
  image->position = QPointF(40, 40);
  image->size = QSizeF(30, 20);
  image->image = testing::filled(30, 20, Qt::darkGreen);
  CanvasStateAccessors(*s)._activeLayer()->images.push_back(image);
  DesignScreenComponi(*s)._consegnaAlTocco(ImageHit{image, 0, s->_doc().activeSheetIndex()});
  EXPECT_EQ(request->state().destinatario, DestinatarioImmagine::nessuno);
  EXPECT_EQ(s->_doc().selectedImageId(), image->id);
  ASSERT_TRUE(waitUntil([&] { return posts().size() == 1 && !record->running; }));
  ASSERT_TRUE(record->photoPath);
  EXPECT_TRUE(QFileInfo(*record->photoPath).fileName().startsWith(QStringLiteral("estimate_")));
  EXPECT_EQ(QImage::fromData(record->photoBytes).size(), QSize(30, 20));
  EXPECT_FALSE(body(posts().front())["reference_image_base64"].get<std::string>().empty());
}

}  // namespace
}  // namespace orv::ui
