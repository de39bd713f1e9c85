#include "orv_canvas_ui/src/features/design/screen/session/design_screen_stencil_queue.h"

#include <gtest/gtest.h>

#include <QImage>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_stencil_export.h"
#include "orv_canvas_ui/tests/api/standin_canvas_api.h"
#include "orv_canvas_ui/tests/features/design/screen/ai_groups/ai_editor_test_support.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"
#include "platform/src/json/json.h"
#include "platform/testing/wait_task.h"
#include "tools/backend_standin/backend_standin.h"

namespace orv::ui {
namespace {

using testing::waitUntil;

class StencilQueueTest : public testing::AiEditorTest {
 protected:
  StencilQueueTest()
      : AiEditorTest(kNowUs, [](standin::BackendStandin& backend) {
          return std::make_shared<testing::StandinDeviceApi>(backend);
        }) {}

  // A draft editor on an A4 canvas with three stroked layers, all ticked on the active sheet.
  std::unique_ptr<DesignScreenState> threeTicked() {
    auto s = draftEditor(services(), QStringLiteral("1766100000000000"));
    s->_docWidthMm = 210;
    s->_activeCanvasSize = QSizeF(840, 1188);
    CanvasStateAccessors a(*s);
    a._docLayers()->clear();
    a._docLayers()->addAll(testing::numberedLayers(3));
    for (const DesignLayerPtr& layer : a._docLayers()->items())
      s->_selectedLayerIdsByKey[QStringLiteral("active")].insert(layer->id);
    return s;
  }
  std::vector<standin::RecordedRequest> posts() const {
    return backend.requestsTo("POST", "/canvas/v1/jobs");
  }

  static constexpr std::int64_t kNowUs = 1'766'100'000'000'000;
};

TEST_F(StencilQueueTest, ThreeLayersBecomeOneJobWhoseStencilWaitsInTheReadyList) {
  auto s = threeTicked();
  orv::testing::waitTask(
      DesignScreenStencilExport(*s)._exportSelectedLayersToStencil(QStringLiteral("active")));
  ASSERT_EQ(posts().size(), 1u);
  const Json body = Json::parse(posts().at(0).body);
  const Json& payload = body["payload"];
  std::vector<std::string> keys;
  for (const auto& [key, value] : payload.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"prompt", "mode", "reference_image_base64", "stencil_line_weight",
                                            "stencil_realism", "image_model", "image_size", "image_quality",
                                            "image_n"}));
  EXPECT_EQ(payload["mode"], "stencil");
  EXPECT_EQ(payload["stencil_line_weight"], 0.5);
  EXPECT_EQ(payload["stencil_realism"], 0.35);
  EXPECT_EQ(payload["image_model"], "gpt-image-2");
  EXPECT_EQ(payload["image_size"], "1024x1024");
  EXPECT_EQ(payload["image_quality"], "hd");
  EXPECT_EQ(payload["image_n"], 1);
  EXPECT_FALSE(s->_selectedLayerIdsByKey.contains(QStringLiteral("active"))) << "the ticks went with the job";

  for (int i = 0; i < 10 && s->_stencilReadyItems.empty(); ++i) {
    timers.advance(2'000'000);
    waitUntil([&] { return !s->_stencilReadyItems.empty(); }, 300);
  }
  ASSERT_EQ(s->_stencilReadyItems.size(), 1u);
  EXPECT_EQ(s->_stencilReadyItems[0].label, QStringLiteral("3 layers"));
  EXPECT_TRUE(s->_stencilReadyItems[0].id.startsWith(QStringLiteral("stencil_ready_")));
  EXPECT_TRUE(s->_stencilReadyItems[0].readyAtMs);
}

TEST_F(StencilQueueTest, APostTheBackEndRefusesKeepsTheTicksAndQueuesNothing) {
  auto s = threeTicked();
  backend.setReply("POST", "/canvas/v1/jobs", standin::CannedReply(500, R"({"error":"down"})"));
  orv::testing::waitTask(
      DesignScreenStencilExport(*s)._exportSelectedLayersToStencil(QStringLiteral("active")));
  EXPECT_EQ(s->_selectedLayerIdsByKey.value(QStringLiteral("active")).size(), 3);
  EXPECT_TRUE(s->_stencilReadyItems.empty());
}

TEST_F(StencilQueueTest, ReadyItemsGoInFrontAndOnlyWithAnImage) {
  auto s = draftEditor(services(), QStringLiteral("1766100000000000"));
  DesignScreenStencilQueue queue(*s);
  AiJobState job;
  job.imageUrl = QString();
  queue._addStencilReadyItem(job, QStringLiteral("vuoto"), std::nullopt);
  EXPECT_TRUE(s->_stencilReadyItems.empty());
  job.imageUrl = QStringLiteral("https://example.test/a.png");
  queue._addStencilReadyItem(job, QStringLiteral("primo"), 2);
  timers.advance(1000);
  job.imageUrl = QStringLiteral("https://example.test/b.png");
  queue._addStencilReadyItem(job, QStringLiteral("secondo"), std::nullopt);
  ASSERT_EQ(s->_stencilReadyItems.size(), 2u);
  EXPECT_EQ(s->_stencilReadyItems[0].label, QStringLiteral("secondo"));
  EXPECT_EQ(s->_stencilReadyItems[1].sheetIndex, 2);
  EXPECT_NE(s->_stencilReadyItems[0].id, s->_stencilReadyItems[1].id);
}

}  // namespace
}  // namespace orv::ui
