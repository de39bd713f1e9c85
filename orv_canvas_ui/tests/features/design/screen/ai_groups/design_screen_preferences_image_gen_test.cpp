#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/ai/image_gen_choices.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_preferences.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_canvas_ui/tests/api/local_canvas_api.h"
#include "orv_canvas_ui/tests/features/design/editor_stores_test_support.h"
#include "orv_design_core/src/device_export_tier.h"
#include "platform/src/json/json.h"
#include "platform/testing/wait_task.h"
#include "tools/backend_standin/backend_standin.h"

namespace orv::ui {
namespace {

// The canvas API over the stand-in, as a signed-in device: only `get` is used here.
class StandinCanvasApi final : public testing::LocalCanvasApi {
 public:
  explicit StandinCanvasApi(const standin::BackendStandin& backend)
      : LocalCanvasApi(QString::fromStdString(backend.baseUrl()) + QStringLiteral("/canvas/v1")) {}

  QCoro::Task<Json> get(QString path, HttpQuery) override {
    if (token_.isEmpty()) {
      const HttpReply device = co_await session_.send(httpRequest("POST", resolve("/auth/device"), "{}"));
      token_ = QString::fromStdString(device.json().value_or(Json::object()).value("token", ""));
      session_.setHeader("Authorization", "Bearer " + token_.toUtf8());
    }
    const HttpReply reply = co_await session_.send(httpRequest("GET", resolve(path)));
    co_return reply.json().value_or(Json());
  }

 private:
  QString token_;
};

// Stored model, size and quality, and what the editor should hold after loading them.
struct ChoiceRow {
  const char* model;
  const char* size;
  const char* quality;
  const char* wantModel;
  const char* wantSize;
  const char* wantQuality;
};

class ImageGenPrefsTest : public ::testing::Test, public testing::EditorStores {
 protected:
  ~ImageGenPrefsTest() override { HttpSession::closeIdleConnections(); }

  // An editor whose back end is the stand-in, or none.
  std::unique_ptr<DesignScreenState> editor(bool withBackEnd) {
    CanvasHostConfig config;
    if (withBackEnd) config.api = std::make_shared<StandinCanvasApi>(backend);
    container = std::make_unique<ProviderContainer>(
        std::vector<ProviderOverride>{canvasHostConfigProvider.overrideWithValue(config)});
    DesignScreenServices services;
    services.timers = &timers;
    services.container = container.get();
    auto s = std::make_unique<DesignScreenState>(std::move(services));
    s->_tenantPrefs = &tenant;
    return s;
  }
  void store(const char* key, const char* value) {
    ASSERT_TRUE(tenant.setString(QString::fromLatin1(key), QString::fromLatin1(value)).ok());
  }
  const EditorImageGenState& gen(DesignScreenState& s) {
    return s._container()->read(editorImageGenProvider);
  }
  QString stored(const char* key) {
    return tenant.getString(QString::fromLatin1(key)).value.value_or("(none)");
  }

  standin::BackendStandin backend{standin::StandinOptions{false, 0, {}}};
  ManualTimerService timers;
  std::unique_ptr<ProviderContainer> container;
};

TEST_F(ImageGenPrefsTest, TheBackEndsListsDecideWhichStoredChoicesStay) {
  const ChoiceRow table[] = {
      {"gpt-image-1", "1024x1024", "high", "gpt-image-1", "1024x1024", "high"},
      {"dall-e-3", "1792x1024", "hd", "gpt-image-2", "1024x1024", "low"},  // not listed: the default
      {"gpt-image-2", "1024x1536", "high", "gpt-image-2", "1024x1536", "high"},
  };
  for (const auto& row : table) {
    store("orv_canvas_image_model", row.model);
    store("orv_canvas_image_size", row.size);
    store("orv_canvas_image_quality", row.quality);
    auto s = editor(true);
    orv::testing::waitTask(DesignScreenPreferences(*s)._loadToolSettings());
    DesignScreenPreferences(*s)._loadImageGenPrefs();
    EXPECT_EQ(
        gen(*s).toolSettings.styles,
        (QStringList{QStringLiteral("fineline"), QStringLiteral("blackwork"), QStringLiteral("realism")}));
    EXPECT_EQ(gen(*s).imageGen.model, QString::fromLatin1(row.wantModel)) << row.model;
    EXPECT_EQ(gen(*s).imageGen.size, QString::fromLatin1(row.wantSize)) << row.model;
    EXPECT_EQ(gen(*s).imageGen.quality, QString::fromLatin1(row.wantQuality)) << row.model;
  }
}

TEST_F(ImageGenPrefsTest, WithoutAnAnswerTheBuiltInListsStayAndTheChoicesStillLoad) {
  backend.setReply("GET", "/canvas/v1/tool-settings",
                   standin::CannedReply{200, R"({"ok":true,"settings":[]})"});
  const struct {
    const char* style;
    const char* count;
    const char* wantStyle;
    int wantCount;
  } table[] = {{"natural", "3", "natural", 3},
               {"moody", "x", "vivid", 1},
               {"vivid", "9", "vivid", 4},
               {"vivid", "0", "vivid", 1}};
  for (const auto& row : table) {
    store("orv_canvas_image_style", row.style);
    store("orv_canvas_image_n", row.count);
    store("orv_canvas_image_size", "1792x1024");
    auto s = editor(true);
    orv::testing::waitTask(DesignScreenPreferences(*s)._loadToolSettings());
    DesignScreenPreferences(*s)._loadImageGenPrefs();
    EXPECT_EQ(gen(*s).toolSettings.styles.size(), 8);  // a "settings" that is no map changes nothing
    EXPECT_EQ(gen(*s).toolSettings.models, QStringList{QStringLiteral("gpt-image-2")});
    EXPECT_EQ(gen(*s).imageGen.style, QString::fromLatin1(row.wantStyle)) << row.style;
    EXPECT_EQ(gen(*s).imageGen.count, row.wantCount) << row.count;
    EXPECT_EQ(gen(*s).imageGen.size, QStringLiteral("1792x1024"));  // among the built-in sizes
    EXPECT_EQ(gen(*s).imageGen.quality, QStringLiteral("hd"));
  }
  // Not even a back end: the same lists.
  auto alone = editor(false);
  orv::testing::waitTask(DesignScreenPreferences(*alone)._loadToolSettings());
  EXPECT_EQ(gen(*alone).toolSettings.styles.size(), 8);
}

TEST_F(ImageGenPrefsTest, AtStartTheChoicesLoadOnceTheBackEndsListsAreIn) {
  store("orv_canvas_image_model", "gpt-image-1");  // listed by the back end only
  auto s = editor(true);
  DesignScreenPreferences(*s)._loadEditorPrefsAtStart();
  EXPECT_EQ(gen(*s).imageGen.model, QStringLiteral("gpt-image-2"));  // not read before the answer
  testing::waitUntil([&] { return gen(*s).imageGen.model == QStringLiteral("gpt-image-1"); });
  EXPECT_EQ(gen(*s).imageGen.model, QStringLiteral("gpt-image-1"));
  EXPECT_EQ(gen(*s).toolSettings.models.size(), 2);
}

TEST_F(ImageGenPrefsTest, ChoosingAModelKeepsItsSizeAndQualityAmongItsOwnAndWritesAllThree) {
  auto s = editor(true);
  orv::testing::waitTask(DesignScreenPreferences(*s)._loadToolSettings());
  DesignScreenPreferences(*s)._setImageGenSize(QStringLiteral("1024x1536"));
  DesignScreenPreferences(*s)._setImageGenModel(QStringLiteral("gpt-image-1"));
  EXPECT_EQ(gen(*s).imageGen.size, QStringLiteral("1024x1024"));
  EXPECT_EQ(gen(*s).imageGen.quality, QStringLiteral("high"));
  EXPECT_EQ(stored("orv_canvas_image_model"), QStringLiteral("gpt-image-1"));
  EXPECT_EQ(stored("orv_canvas_image_size"), QStringLiteral("1024x1024"));
  EXPECT_EQ(stored("orv_canvas_image_quality"), QStringLiteral("high"));
  // A model the back end lists nothing for keeps the built-in sizes.
  EditorImageGenState changed = gen(*s);
  changed.toolSettings.sizesByModel[QStringLiteral("empty")] = {};
  changed.imageGen.model = QStringLiteral("empty");
  container->notifier(editorImageGenProvider)->setState(changed);
  EXPECT_EQ(DesignScreenPreferences(*s)._imageGenSizesForCurrentModel().size(), 3);
  const Json fields = DesignScreenPreferences(*s)._imageGenApiFields();
  std::vector<std::string> keys;
  for (const auto& [key, value] : fields.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"image_model", "image_size", "image_quality", "image_style",
                                            "image_n"}));
  EXPECT_EQ(DesignScreenPreferences(*s)._stencilApiFields()["image_n"], 1);
}

TEST_F(ImageGenPrefsTest, StencilChoicesOutsideTheAcceptedOnesLoadAsTheirDefaults) {
  const ChoiceRow table[] = {
      {"gpt-image-2", "1792x1024", "standard", "gpt-image-2", "1792x1024", "standard"},
      {"gpt-image-1", "800x800", "low", "gpt-image-2", "1024x1024", "hd"},
  };
  for (const auto& row : table) {
    store("orv_canvas_stencil_image_model", row.model);
    store("orv_canvas_stencil_image_size", row.size);
    store("orv_canvas_stencil_image_quality", row.quality);
    auto s = editor(false);
    DesignScreenPreferences(*s)._loadStencilImagePrefs();
    EXPECT_EQ(gen(*s).stencilImage.model, QString::fromLatin1(row.wantModel));
    EXPECT_EQ(gen(*s).stencilImage.size, QString::fromLatin1(row.wantSize));
    EXPECT_EQ(gen(*s).stencilImage.quality, QString::fromLatin1(row.wantQuality));
  }
}

TEST_F(ImageGenPrefsTest, AStylePromptSavedByOneEditorIsReadByTheNext) {
  auto first = editor(false);
  DesignScreenPreferences(*first)._saveStylePrompt(QStringLiteral("blackwork"), QStringLiteral("bold lines"));
  DesignScreenPreferences(*first)._saveStylePrompt(QStringLiteral("unlisted"), QStringLiteral("kept apart"));
  EXPECT_EQ(stored("style_prompt_blackwork"), QStringLiteral("bold lines"));
  auto second = editor(false);
  DesignScreenPreferences(*second)._loadStylePrompts();
  // Only the styles of the list hold when the load starts are read.
  EXPECT_EQ(gen(*second).stylePrompts,
            (std::map<QString, QString>{{QStringLiteral("blackwork"), QStringLiteral("bold lines")}}));
}

TEST_F(ImageGenPrefsTest, ExportsRenderAtTheChosenDotsPerInchElseAtTheDevicesLongSide) {
  auto s = editor(false);
  s->_exportPixelScale = 2;
  EXPECT_EQ(DesignScreenPreferences(*s)._exportMaxSidePixels(),
            DeviceExportPolicy::exportLongSidePixels(2, DeviceExportTier::tablet));
  auto sheet = CanvasStateAccessors(*s)._activeCanvasSheet();
  ASSERT_TRUE(sheet);
  sheet->puntiPerPollice = 300;
  sheet->docWidthMm = 210;
  sheet->docHeightMm = 297;
  EXPECT_EQ(DesignScreenPreferences(*s)._exportMaxSidePixels(), 3508);  // 297 mm at 300 dpi
}

}  // namespace
}  // namespace orv::ui
