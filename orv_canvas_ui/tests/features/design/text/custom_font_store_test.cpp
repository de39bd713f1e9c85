#include "orv_canvas_ui/src/features/design/text/custom_font_store.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFontInfo>
#include <filesystem>

#include "orv_canvas_ui/src/storage/cloud/cloud_provider.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_settings_sync.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "orv_canvas_ui/tests/features/design/project_codec_test_support.h"
#include "platform/src/file_picker.h"
#include "platform/src/files/atomic_file.h"
#include "platform/src/http_session.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences.h"
#include "platform/testing/test_support.h"
#include "platform/testing/wait_task.h"
#include "tools/backend_standin/local_http_server.h"

namespace orv::ui {
namespace {

namespace fs = std::filesystem;
using ::orv::testing::waitTask;

const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
const char* kSerif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";

// A black picture of the size, as PNG bytes.
QByteArray blackPng(QSize size) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(Qt::black);
  return testing::pngOf(image);
}

void write(const fs::path& file, const QByteArray& bytes) {
  fs::create_directories(file.parent_path());
  QFile out(QString::fromStdString(file.string()));
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(bytes);
}

// A picker that hands over one file under the name it is given.
class OneFilePicker : public FilePicker {
 public:
  OneFilePicker(QString name, fs::path path) : name_(std::move(name)), path_(std::move(path)) {}
  QCoro::Task<std::optional<PickedFile>> pickFile(FilePickRequest request) override {
    asked = request.extension;
    co_return PickedFile{name_, path_, std::nullopt};
  }
  QString asked;

 private:
  QString name_;
  fs::path path_;
};

// A store over a temporary data root and preferences in memory, in one namespace.
struct FontStoreTest : ::testing::Test {
  FontStoreTest() { PortfolioNamespace::install({QStringLiteral("dev:fonts"), CanvasPrincipalKind::device}); }
  ~FontStoreTest() override { PortfolioNamespace::clear(); }
  CustomFontStore makeStore(FilePicker* picker = nullptr) {
    return CustomFontStore({.preferences = prefs,
                            .dataRoot = [this] { return root.path(); },
                            .cloud = nullptr,
                            .picker = picker,
                            .dataRootPrecedente = {}});
  }
  fs::path fontsDir() {
    return PortfolioNamespace::namespaceSubdir(root.path(),
                                               QString::fromLatin1(CustomFontStore::kFontsFolder));
  }
  QStringList index() {
    return TenantPrefs(*prefs)
        .getStringList(QString::fromLatin1(CloudSettingsSync::kCustomFontsKey))
        .value.value_or(QStringList());
  }
  void setIndex(const QStringList& items) {
    ASSERT_TRUE(TenantPrefs(*prefs)
                    .setStringList(QString::fromLatin1(CloudSettingsSync::kCustomFontsKey), items)
                    .ok());
  }
  ::orv::testing::TempDir root;
  std::shared_ptr<MemoryPreferences> prefs = std::make_shared<MemoryPreferences>();
};

TEST_F(FontStoreTest, InitLoadsTheIndexedVectorAndBitmapFontsOnceAndSkipsBadGlyphFiles) {
  setIndex({QStringLiteral("Gothic"), QStringLiteral("bitmap:Brush"), QStringLiteral("Missing")});
  QFile sans(QString::fromLatin1(kSans));
  ASSERT_TRUE(sans.open(QIODevice::ReadOnly));
  write(fontsDir() / "Gothic.ttf", sans.readAll());
  const fs::path chars = fontsDir() / "Brush" / "chars";
  write(chars / "65.png", blackPng({100, 50}));
  write(chars / "66.png", blackPng({100, 50}));
  write(chars / "67.PNG", blackPng({100, 50}));
  write(chars / "x.png", blackPng({100, 50}));
  write(chars / "68.png", "not a picture");

  CustomFontStore store = makeStore();
  QCoro::Task<void> first = store.init();
  QCoro::Task<void> second = store.init();
  EXPECT_TRUE(second.isReady()) << "a second init returns at once, also mid-load";
  waitTask(std::move(first));
  EXPECT_EQ(store.allFamilies(), (QStringList{"Inter", "Serif", "Monospace", "Gothic", "Brush"}));
  EXPECT_FALSE(store.isBitmapFamily(QStringLiteral("Gothic")));
  EXPECT_TRUE(store.isBitmapFamily(QStringLiteral("Brush")));
  const BitmapGlyphs* glyphs = store.glyphsFor(QStringLiteral("Brush"));
  ASSERT_TRUE(glyphs);
  std::vector<char16_t> codes;
  for (const auto& [code, image] : *glyphs) codes.push_back(code);
  EXPECT_EQ(codes, (std::vector<char16_t>{65, 66}));
  EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Gothic"))).family(), QStringLiteral("DejaVu Sans Mono"));
  waitTask(store.init());
  EXPECT_EQ(store.fonts().size(), 2u) << "nothing loaded twice";
  EXPECT_EQ(index().size(), 3) << "a missing file keeps its item";
}

TEST_F(FontStoreTest, AnImportedFontIsNamedAfterItsFileStoredAsTtfAndIndexedOnce) {
  OneFilePicker picker(QStringLiteral("Fancy Script.OTF"), fs::path(kSerif));
  CustomFontStore store = makeStore(&picker);
  for (int i = 0; i < 2; ++i) {
    const std::optional<QString> family = waitTask(store.pickAndImport());
    ASSERT_TRUE(family);
    EXPECT_EQ(*family, QStringLiteral("Fancy_Script"));
  }
  EXPECT_EQ(picker.asked, QStringLiteral("ttf otf"));
  EXPECT_TRUE(fs::exists(fontsDir() / "Fancy_Script.ttf"));
  EXPECT_EQ(index(), QStringList{"Fancy_Script"});
  EXPECT_EQ(store.fonts().size(), 1u);
  EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Fancy_Script"))).family(), QStringLiteral("DejaVu Serif"));
  EXPECT_EQ(CustomFontStore::_sanitizeName(QStringLiteral(" My  Font!(v2) ")), QStringLiteral("My__Fontv2"));
}

// The fonts follow the cloud provider's data root; those kept beside the library's folders
// before are copied there once and load as before.
TEST_F(FontStoreTest, TheFontsFolderIsUnderTheProvidersDataRootAndEarlierFontsAreBroughtThere) {
  ::orv::testing::TempDir provider;
  CloudProvider::setCartellaDocumenti(provider.path());
  const auto folderUnder = [](const fs::path& dataRoot) {
    return dataRoot / CustomFontStore::kFontsFolder / "namespaces" /
           PortfolioNamespace::current().toStdU16String();
  };
  setIndex({QStringLiteral("Gothic"), QStringLiteral("bitmap:Brush")});
  QFile sans(QString::fromLatin1(kSans));
  ASSERT_TRUE(sans.open(QIODevice::ReadOnly));
  const QByteArray font = sans.readAll();
  write(fontsDir() / "Gothic.ttf", font);
  write(fontsDir() / "Brush" / "chars" / "65.png", blackPng({100, 50}));

  OneFilePicker picker(QStringLiteral("Fancy Script.otf"), fs::path(kSerif));
  CustomFontStore store({.preferences = prefs,
                         .dataRoot = {},
                         .cloud = nullptr,
                         .picker = &picker,
                         .dataRootPrecedente = [this] { return root.path(); }});
  waitTask(store.init());
  EXPECT_EQ(store.allFamilies(), (QStringList{"Inter", "Serif", "Monospace", "Gothic", "Brush"}));
  ASSERT_TRUE(store.glyphsFor(QStringLiteral("Brush")));
  const fs::path moved = folderUnder(provider.path());
  EXPECT_EQ(readWholeFile(moved / "Gothic.ttf"), std::optional<QByteArray>(font));
  EXPECT_TRUE(fs::exists(moved / "Brush" / "chars" / "65.png"));
  EXPECT_EQ(store.fonts().front().path.toStdString(), (moved / "Gothic.ttf").string());
  EXPECT_TRUE(fs::exists(fontsDir() / "Gothic.ttf")) << "the earlier copy is left where it was";

  EXPECT_EQ(waitTask(store.pickAndImport()), std::optional<QString>(QStringLiteral("Fancy_Script")));
  EXPECT_TRUE(fs::exists(moved / "Fancy_Script.ttf"));
  EXPECT_FALSE(fs::exists(fontsDir() / "Fancy_Script.ttf"));
  CloudProvider::setCartellaDocumenti({});
}

TEST_F(FontStoreTest, ABitmapFontIsDownloadedStoredAndNamedClearOfBuiltInAndVectorFamilies) {
  standin::LocalHttpServer server([](httplib::Server& s) {
    s.Get("/a.png", [](const httplib::Request&, httplib::Response& r) {
      const QByteArray png = blackPng({40, 80});
      r.set_content(png.toStdString(), "image/png");
    });
    s.Get("/broken", [](const httplib::Request&, httplib::Response& r) { r.status = 500; });
  });
  HttpSession http;
  CustomFontStore store = makeStore();
  const Json glyphs = Json::array({Json{{"char", "A"}, {"image_url", server.url("/a.png")}},
                                   Json{{"char", "B"}, {"image_url", server.url("/broken")}},
                                   Json{{"char", ""}, {"image_url", server.url("/a.png")}}});
  const QString custom = waitTask(store.saveBitmapFont(http, glyphs, QString()));
  EXPECT_EQ(custom, QStringLiteral("Custom_Font"));
  EXPECT_TRUE(fs::exists(fontsDir() / "Custom_Font" / "chars" / "65.png"));
  ASSERT_TRUE(store.glyphsFor(custom));
  EXPECT_EQ(store.glyphsFor(custom)->size(), 1u);

  // A bitmap font named like a built-in family would turn every such text into bitmaps.
  EXPECT_EQ(waitTask(store.saveBitmapFont(http, glyphs, QStringLiteral("Inter"))), QStringLiteral("Inter_2"));
  EXPECT_FALSE(store.isBitmapFamily(QStringLiteral("Inter")));
  EXPECT_EQ(waitTask(store.saveBitmapFont(http, glyphs, QStringLiteral("Custom Font"))), custom)
      << "a bitmap family of the same name gets its glyphs replaced";
  EXPECT_EQ(index(), (QStringList{"bitmap:Custom_Font", "bitmap:Inter_2"}));

  const QStringList before = index();
  const Json failing = Json::array({Json{{"char", "C"}, {"image_url", server.url("/broken")}}});
  try {
    waitTask(store.saveBitmapFont(http, failing, QStringLiteral("Nope")));
    ADD_FAILURE() << "no glyph came down";
  } catch (const CustomFontError& e) {
    EXPECT_STREQ(e.what(), "no_glyphs_downloaded");
  }
  EXPECT_EQ(index(), before);
  EXPECT_FALSE(store.isBitmapFamily(QStringLiteral("Nope")));
  HttpSession::closeIdleConnections();
}

}  // namespace
}  // namespace orv::ui
