#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_style_vision.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QToolButton>

#include "orv_canvas_ui/src/api/canvas_api_exception.h"
#include "orv_canvas_ui/src/features/design/ai/image_gen_choices.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_genera_chrome.h"
#include "orv_canvas_ui/src/features/design/workspace/genera/styles_sheet.h"
#include "orv_canvas_ui/src/features/portfolio/stores/reference_library_store.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/tests/api/local_canvas_api.h"
#include "orv_canvas_ui/tests/features/design/editor_stores_test_support.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/file_picker.h"
#include "platform/src/frame_scheduler_provider.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences_provider.h"
#include "platform/testing/fake_file_picker.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

using orv::testing::waitTask;
namespace fs = std::filesystem;

// A back end whose style-prompt posts answer the set reply, or fail with the set error.
class StylePromptApi : public testing::LocalCanvasApi {
 public:
  StylePromptApi() : LocalCanvasApi(QStringLiteral("http://127.0.0.1:9/canvas/v1")) {}
  QCoro::Task<Json> post(QString path, Json body) override {
    posts.emplace_back(path, body);
    if (refusal) throw CanvasApiException(*refusal);
    co_return reply;
  }
  Json reply = Json::object();
  std::optional<QString> refusal;
  std::vector<std::pair<QString, Json>> posts;
};

QString textOf(const char* key, const StringParams& params = {}) {
  return S::current()->t(QString::fromLatin1(key), params);
}

QString pathText(const fs::path& path) {
  return QString::fromStdU16String(path.u16string());
}

class StyleVisionTest : public ::testing::Test, public testing::EditorStores {
 protected:
  StyleVisionTest() {
    CanvasHostConfig host;
    host.api = api;
    container = std::make_unique<ProviderContainer>(std::vector<ProviderOverride>{
        frameSchedulerProvider.overrideWithValue(&frames), canvasHostConfigProvider.overrideWithValue(host),
        preferencesProvider.overrideWithValue(
            std::shared_ptr<Preferences>(std::make_shared<MemoryPreferences>())),
        filePickerProvider.overrideWithValue(static_cast<FilePicker*>(&picker))});
    notices.setChild(screen);
    notices.resize(900, 700);
    notices.show();
    s = std::make_unique<DesignScreenState>(
        DesignScreenServices{.container = container.get(), .timers = &timers});
    attach(*s);
    s->_tenantPrefs = &tenant;
    s->_referenceStore = &references;
    s->_screenWidget = screen;
  }
  ~StyleVisionTest() override {
    s.reset();
    PortaAvvisi::nascondi();
  }

  DesignScreenStyleVision vision() { return DesignScreenStyleVision(*s); }
  fs::path folder(const char* style) { return *vision()._styleVisionFolder(QString::fromLatin1(style)); }
  std::optional<QString> stored(const QString& style) {
    return tenant.getString(QStringLiteral("style_vision_paths_") + style).value;
  }
  // A small picture file outside the vision folders.
  QString picture(const char* name, QColor colour = Qt::red) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = pathText(root / name);
    image.save(path);
    return path;
  }
  void pickBytes(const QByteArray& bytes) {
    picker.imageAnswers.push_back({PickedFile{QStringLiteral("photo.jpg"), std::nullopt, bytes}});
  }

  std::shared_ptr<StylePromptApi> api = std::make_shared<StylePromptApi>();
  ManualFrameScheduler frames;
  ManualTimerService timers{1'700'000'000'123'000};
  orv::testing::FakeFilePicker picker;
  std::unique_ptr<ProviderContainer> container;
  ReferenceLibraryStore references{{root, QStringLiteral("ns"), &prefs, &bundles}};
  PortaAvvisi notices;
  QWidget* screen = new QWidget;
  std::unique_ptr<DesignScreenState> s;
};

TEST_F(StyleVisionTest, APickedPhotoIsCopiedIntoTheStylesOwnFolderAndTheListIsStored) {
  pickBytes("jpeg bytes");
  waitTask(vision()._addStyleVisionImage(QStringLiteral("../odd/id")));
  const fs::path expected = root / "style_vision" / "namespaces" / "ns" / "___odd_id" / "1700000000123.jpg";
  ASSERT_EQ(vision()._styleVisionPaths(QStringLiteral("../odd/id")), QStringList{pathText(expected)});
  QFile copy(pathText(expected));
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  EXPECT_EQ(copy.readAll(), QByteArray("jpeg bytes"));
  const Json list = Json::parse(stored(QStringLiteral("../odd/id")).value_or(QString()).toStdString());
  EXPECT_EQ(list, Json::array({pathText(expected).toStdString()}));

  // A cancelled pick adds nothing.
  waitTask(vision()._addStyleVisionImage(QStringLiteral("../odd/id")));
  EXPECT_EQ(vision()._styleVisionPaths(QStringLiteral("../odd/id")).size(), 1);
}

TEST_F(StyleVisionTest, RemovingAnImageDeletesOnlyFilesOfTheStylesFolder) {
  pickBytes("own");
  waitTask(vision()._addStyleVisionImage(QStringLiteral("blackwork")));
  const QString own = vision()._styleVisionPaths(QStringLiteral("blackwork")).front();
  const QString reference = picture("reference.png");
  vision()._saveStyleVisionPaths(QStringLiteral("blackwork"), {own, reference});

  vision()._removeStyleVisionImage(QStringLiteral("blackwork"), 1);
  EXPECT_TRUE(QFile::exists(reference)) << "an imported reference stays in the portfolio";
  EXPECT_EQ(vision()._styleVisionPaths(QStringLiteral("blackwork")), QStringList{own});
  vision()._removeStyleVisionImage(QStringLiteral("blackwork"), 0);
  EXPECT_FALSE(QFile::exists(own));
  EXPECT_TRUE(vision()._styleVisionPaths(QStringLiteral("blackwork")).isEmpty());
  EXPECT_EQ(stored(QStringLiteral("blackwork")), QStringLiteral("[]"));

  ASSERT_TRUE(tenant.remove(QStringLiteral("style_vision_paths_blackwork")).ok());
  vision()._removeStyleVisionImage(QStringLiteral("blackwork"), 4);
  EXPECT_EQ(stored(QStringLiteral("blackwork")), QStringLiteral("[]")) << "saved also when nothing went";
}

TEST_F(StyleVisionTest, AnImportAddsTheStylesNewReferencesAndReportsAllTheLibraryFound) {
  ASSERT_TRUE(references.addReference("png-1", QStringLiteral("blackwork"), std::nullopt).ok());
  QThread::usleep(1500);
  ASSERT_TRUE(references.addReference("png-2", QStringLiteral("blackwork"), std::nullopt).ok());
  ASSERT_TRUE(references.addReference("png-3", QStringLiteral("fineline"), std::nullopt).ok());
  const QString mine = picture("mine.png");
  vision()._saveStyleVisionPaths(QStringLiteral("blackwork"), {mine});

  waitTask(vision()._importPortfolioReferencesForStyle(QStringLiteral("blackwork")));
  const QStringList once = vision()._styleVisionPaths(QStringLiteral("blackwork"));
  ASSERT_EQ(once.size(), 3);
  EXPECT_EQ(once.front(), mine);
  EXPECT_EQ(notices.testo(), textOf("design.style_vision_refs_imported", {{QStringLiteral("count"), "2"}}));
  EXPECT_FALSE(notices.errore());

  PortaAvvisi::nascondi();
  waitTask(vision()._importPortfolioReferencesForStyle(QStringLiteral("blackwork")));
  EXPECT_EQ(vision()._styleVisionPaths(QStringLiteral("blackwork")), once) << "nothing twice";
  EXPECT_EQ(notices.testo(), textOf("design.style_vision_refs_imported", {{QStringLiteral("count"), "2"}}));

  waitTask(vision()._importPortfolioReferencesForStyle(QStringLiteral("dotwork")));
  EXPECT_EQ(notices.testo(), textOf("design.style_vision_no_refs"));
  EXPECT_TRUE(vision()._styleVisionPaths(QStringLiteral("dotwork")).isEmpty());
}

TEST_F(StyleVisionTest, TheStartKeepsOnlyTheFilesThatStillExist) {
  const QString kept = picture("kept.png");
  const Json list = Json::array({kept.toStdString(), pathText(root / "gone.png").toStdString()});
  ASSERT_TRUE(
      tenant.setString(QStringLiteral("style_vision_paths_fineline"), QString::fromStdString(list.dump()))
          .ok());
  ASSERT_TRUE(
      tenant.setString(QStringLiteral("style_vision_paths_blackwork"), QStringLiteral("not json")).ok());
  vision()._loadStyleVisionPaths();
  EXPECT_EQ(vision()._styleVisionPaths(QStringLiteral("fineline")), QStringList{kept});
  EXPECT_DOUBLE_EQ(vision()._styleAccuracy(QStringLiteral("fineline")), 0.125);
  EXPECT_TRUE(vision()._styleVisionPaths(QStringLiteral("blackwork")).isEmpty());
}

TEST_F(StyleVisionTest, TheBackEndsPromptFillsTheFieldAndAFailureLeavesItAsItWas) {
  const std::shared_ptr<StyleVisionRecord> record = StyleVisionRecord::of(*s);
  EXPECT_NO_THROW(waitTask(vision()._generateStylePromptFromVision(QStringLiteral("blackwork"))));
  EXPECT_TRUE(api->posts.empty()) << "no images, no request";

  vision()._saveStyleVisionPaths(QStringLiteral("blackwork"), {picture("a.png"), picture("b.png", Qt::blue)});
  api->reply = Json{{"prompt", "  heavy black fills  "}};
  QCoro::Task<> asking = vision()._generateStylePromptFromVision(QStringLiteral("blackwork"));
  EXPECT_TRUE(record->generatingPrompt);
  waitTask(std::move(asking));
  EXPECT_FALSE(record->generatingPrompt);
  EXPECT_EQ(record->stylePrompt->text(), QStringLiteral("heavy black fills"));
  ASSERT_EQ(api->posts.size(), 1u);
  const auto& [path, body] = api->posts[0];
  EXPECT_EQ(path, QStringLiteral("/tools/style-prompt"));
  EXPECT_EQ(body["style"], "blackwork");
  ASSERT_EQ(body["images_base64"].size(), 2u);
  for (const Json& url : body["images_base64"])
    EXPECT_TRUE(url.get<std::string>().starts_with("data:image/png;base64,"));
  EXPECT_NE(body["images_base64"][0], body["images_base64"][1]) << "each image in list order";

  const struct {
    Json reply;
    std::optional<QString> refusal;
    bool notice;
  } unchanged[] = {{Json::object(), std::nullopt, false},
                   {Json{{"prompt", "   "}}, std::nullopt, false},
                   {Json::object(), QStringLiteral("rate_limited"), true}};
  for (const auto& c : unchanged) {
    PortaAvvisi::nascondi();
    api->reply = c.reply;
    api->refusal = c.refusal;
    waitTask(vision()._generateStylePromptFromVision(QStringLiteral("blackwork")));
    EXPECT_EQ(record->stylePrompt->text(), QStringLiteral("heavy black fills")) << c.reply.dump();
    EXPECT_FALSE(record->generatingPrompt);
    EXPECT_EQ(notices.testo().contains(QStringLiteral("rate_limited")), c.notice)
        << notices.testo().toStdString();
  }

  // A file gone since the start fails the request before it is sent.
  api->refusal.reset();
  vision()._saveStyleVisionPaths(QStringLiteral("blackwork"), {pathText(root / "gone.png")});
  const std::size_t sent = api->posts.size();
  waitTask(vision()._generateStylePromptFromVision(QStringLiteral("blackwork")));
  EXPECT_EQ(api->posts.size(), sent);
  EXPECT_TRUE(notices.errore());
  EXPECT_FALSE(record->generatingPrompt);
}

TEST_F(StyleVisionTest, TheSheetSelectsAStyleAndItsPageSavesThePromptAndComesBack) {
  container->notifier(designSelectedStyleProvider)->setState(QStringLiteral("fineline"));
  DesignScreenGeneraChrome(*s)._openWorkspaceStylesSheet();
  auto* sheet = notices.findChild<StylesSheet*>(QStringLiteral("stili-foglio"));
  ASSERT_TRUE(sheet);
  QWidget* row = sheet->findChild<QWidget*>(QStringLiteral("stile-riga-oldschool"));
  ASSERT_TRUE(row);
  QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, 10));
  EXPECT_EQ(container->notifier(designSelectedStyleProvider)->state(), QStringLiteral("oldschool"));
  EXPECT_TRUE(notices.findChild<StylesSheet*>(QStringLiteral("stili-foglio"))) << "the sheet stays open";

  StyleVisionRecord::of(*s)->stylePrompt->setText(QStringLiteral("left from another style"));
  sheet->findChild<QToolButton*>(QStringLiteral("stile-modifica-lettering"))->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  auto* field = sheet->findChild<QPlainTextEdit*>(QStringLiteral("stile-prompt"));
  ASSERT_TRUE(field);
  EXPECT_TRUE(field->toPlainText().isEmpty()) << "a style without a saved prompt starts empty";
  field->setPlainText(QStringLiteral("  bold serif letters "));
  sheet->findChild<QPushButton*>(QStringLiteral("stile-salva"))->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(container->notifier(editorImageGenProvider)->state().stylePrompts.at(QStringLiteral("lettering")),
            QStringLiteral("bold serif letters"));
  EXPECT_EQ(tenant.getString(QStringLiteral("style_prompt_lettering")).value,
            QStringLiteral("bold serif letters"));
  EXPECT_EQ(notices.testo(), textOf("design.style_saved"));
  EXPECT_FALSE(notices.errore());
  EXPECT_FALSE(sheet->editing());
  QWidget* lettering = sheet->findChild<QWidget*>(QStringLiteral("stile-riga-lettering"));
  ASSERT_TRUE(lettering);
  EXPECT_TRUE(lettering->findChild<QWidget*>(QStringLiteral("stile-prompt-proprio")));

  // A page left with back saves nothing; a rebuild of the editor reaches the open page.
  sheet->findChild<QToolButton*>(QStringLiteral("stile-modifica-lettering"))->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  sheet->findChild<QPlainTextEdit*>(QStringLiteral("stile-prompt"))->setPlainText(QStringLiteral("dropped"));
  vision()._saveStyleVisionPaths(QStringLiteral("lettering"), {picture("l.png")});
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(sheet->findChild<QWidget*>(QStringLiteral("stile-immagine-0")));
  EXPECT_EQ(sheet->findChild<QPlainTextEdit*>(QStringLiteral("stile-prompt"))->toPlainText(),
            QStringLiteral("dropped"));
  sheet->findChild<QToolButton*>(QStringLiteral("stile-indietro"))->click();
  EXPECT_EQ(container->notifier(editorImageGenProvider)->state().stylePrompts.at(QStringLiteral("lettering")),
            QStringLiteral("bold serif letters"));
}

}  // namespace
}  // namespace orv::ui
