#include "orv_canvas_ui/src/features/design/workspace/settings/unified_general_settings_popup.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <stdexcept>

#include "orv_canvas_ui/src/features/design/brushes/pennelli_importati_salvati.h"
#include "orv_canvas_ui/src/features/design/brushes/user_brush_prefs.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_chip.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_chip_row.h"
#include "orv_canvas_ui/src/features/portfolio/stores/library_stores.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_provider.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_provider_registry.h"
#include "orv_canvas_ui/src/storage/cloud/copia_sicurezza.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/tests/features/design/brush_registry_restore.h"
#include "orv_design_core/src/brushes/brush_registry.h"
#include "orv_design_core/src/brushes/design_brush_factory.h"
#include "platform/src/files/atomic_file.h"
#include "platform/src/frame_scheduler_provider.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences.h"
#include "platform/src/preferences_provider.h"
#include "platform/src/url_launcher.h"
#include "platform/testing/fake_file_picker.h"
#include "platform/testing/fake_file_save_dialog.h"
#include "platform/testing/stored_zip.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

// A second provider as a host would register it, switched by hand; it may be told to fail.
class TestProvider final : public CloudProvider {
 public:
  QString id() const override { return QStringLiteral("drive"); }
  QCoro::Task<bool> isEnabled() override { co_return on; }
  QCoro::Task<bool> isAvailable() override { co_return true; }
  QCoro::Task<void> setEnabled(bool value) override {
    if (noTenancy) throw TenancyNotResolvedError();
    on = value;
    co_return;
  }
  bool conservaCronologia() const override { return false; }

  bool on = false;
  bool noTenancy = false;
};

class GeneralSettingsPopupTest : public ::testing::Test {
 protected:
  GeneralSettingsPopupTest() {
    PortfolioNamespace::install({QStringLiteral("dev:prova"), CanvasPrincipalKind::device});
    // As an editor's start does, before anything saves the brush settings.
    UserBrushPrefs::_reset();
    QCoro::waitFor(UserBrushPrefs::loadAndApply(*preferences));
    CloudProviderRegistry::instance()._azzera();
    CopiaSicurezza::instance().dimenticaScelta();
  }
  ~GeneralSettingsPopupTest() override {
    host.reset();
    UrlLauncher::setOpenerForTest({});
    CloudProviderRegistry::instance()._azzera();
    CopiaSicurezza::instance().dimenticaScelta();
    UserBrushPrefs::_reset();
    PortfolioNamespace::clear();
  }

  void open() {
    host = std::make_unique<PortaAvvisi>();
    popup = new UnifiedGeneralSettingsPopup(container);
    host->setChild(popup);
    host->resize(336, 700);
    host->show();
    settle([this] { return !popup->providerId().isEmpty(); });
  }
  bool settle(const std::function<bool()>& done, int ms = 3000) {
    QElapsedTimer clock;
    clock.start();
    do {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (!done() && clock.elapsed() < ms);
    return done();
  }
  void settle() {
    settle([] { return false; }, 30);
  }
  SettingsChip* chip(const QString& label) {
    for (SettingsChip* c : popup->findChildren<SettingsChip*>())
      if (c->label() == label && c->isVisible()) return c;
    return nullptr;
  }
  TenantPrefs& tenant() { return container.read(libraryStoresProvider)->tenant(); }
  QString notice() { return host->pill() && host->pill()->isVisible() ? host->testo() : QString(); }
  std::shared_ptr<TestProvider> registerDrive() {
    auto drive = std::make_shared<TestProvider>();
    CloudProviderRegistry::instance().registra(drive);
    return drive;
  }

  // The saved brush settings as a JSON list, or none.
  std::optional<Json> savedBrushes() {
    const TenantRead<QString> text = tenant().getString(QStringLiteral("orv_canvas_brush_engine_configs_v1"));
    if (!text.value) return std::nullopt;
    return parseJson(text.value->toStdString());
  }
  static void setInkerFlow(double flow) {
    BrushRegistry& registry = BrushRegistry::instance();
    StampBrush::Changes edit;
    edit.flow = flow;
    registry.registerBrush(registry.byId(QStringLiteral("stamp.inker"))->copyWith(edit));
  }
  static double inkerFlow() { return BrushRegistry::instance().byId(QStringLiteral("stamp.inker"))->flow; }

  BrushRegistryRestore restore;
  ::orv::testing::TempDir dir;
  ManualFrameScheduler frames;
  ::orv::testing::FakeFilePicker picker;
  ::orv::testing::FakeFileSaveDialog saver;
  std::shared_ptr<MemoryPreferences> preferences = std::make_shared<MemoryPreferences>();
  ProviderContainer container{
      {frameSchedulerProvider.overrideWithValue(&frames),
       canvasHostConfigProvider.overrideWithValue(CanvasHostConfig{}),
       preferencesProvider.overrideWithValue(std::shared_ptr<Preferences>(preferences)),
       libraryDataRootProvider.overrideWithValue(dir.path()),
       filePickerProvider.overrideWithValue(static_cast<FilePicker*>(&picker)),
       fileSaveDialogProvider.overrideWithValue(static_cast<FileSaveDialog*>(&saver))}};
  std::shared_ptr<DesignScreenBridge> bridge = container.read(designScreenBridgeProvider);
  std::unique_ptr<PortaAvvisi> host;
  UnifiedGeneralSettingsPopup* popup = nullptr;
};

TEST_F(GeneralSettingsPopupTest, OpeningPutsADocumentOffA4BackAndLeavesOneWithinTwoMillimetres) {
  struct Case {
    std::optional<double> width, height;  // on the bridge
    std::optional<double> storedWidth;    // in the preferences
    bool applied;
  } const cases[] = {
      {200, 297, std::nullopt, true},          {210.5, 297.5, std::nullopt, false},
      {208.1, 295.1, std::nullopt, false},     {212, 297, std::nullopt, true},
      {std::nullopt, std::nullopt, 200, true}, {std::nullopt, std::nullopt, std::nullopt, false},
  };
  for (const Case& c : cases) {
    bridge->docWidthMm = c.width;
    bridge->docHeightMm = c.height;
    (void)preferences->remove(*tenant().scopedKey(QStringLiteral("orv_canvas_doc_width_mm")));
    if (c.storedWidth) {
      ASSERT_TRUE(tenant().setDouble(QStringLiteral("orv_canvas_doc_width_mm"), *c.storedWidth).ok());
    }
    std::optional<QSizeF> applied;
    bridge->applyDocSizeMm = [&applied](double w, double h) { applied = QSizeF(w, h); };
    open();
    EXPECT_EQ(applied.has_value(), c.applied) << c.width.value_or(-1) << " x " << c.height.value_or(-1);
    if (!c.applied) continue;
    EXPECT_EQ(*applied, QSizeF(210, 297));
    EXPECT_EQ(tenant().getDouble(QStringLiteral("orv_canvas_doc_width_mm")).value, 210.0);
    EXPECT_EQ(tenant().getDouble(QStringLiteral("orv_canvas_doc_height_mm")).value, 297.0);
  }
}

TEST_F(GeneralSettingsPopupTest, OpeningLeavesTheEssentialInterfaceAndHasTheEditorRepublishFirst) {
  int syncs = 0;
  std::optional<bool> essential;
  bridge->syncEditorSettings = [&syncs] { ++syncs; };
  bridge->essentialUi = true;
  bridge->setEssentialUi = [&essential](bool on) { essential = on; };
  open();
  EXPECT_EQ(syncs, 1);
  EXPECT_EQ(essential, false);
}

TEST_F(GeneralSettingsPopupTest, WithOnlyLocalThereAreNoProviderChipsAndNoBackupChoice) {
  open();
  EXPECT_EQ(popup->findChild<QWidget*>("provider-chips"), nullptr);
  EXPECT_FALSE(popup->cloudAvailable());
  EXPECT_EQ(popup->providerId(), QStringLiteral("local"));
  EXPECT_EQ(popup->backupChoice().value(), QStringLiteral("none"));
  EXPECT_EQ(popup->findChild<QWidget*>("sezione-copia"), nullptr);
}

TEST_F(GeneralSettingsPopupTest, SwitchingToASecondProviderAndBackShowsWhatHappened) {
  const std::shared_ptr<TestProvider> drive = registerDrive();
  open();
  ASSERT_TRUE(settle([this] { return popup->cloudAvailable(); }));
  const QString driveName = QStringLiteral("portfolio.cloud_provider_drive");
  const QString localName = QStringLiteral("portfolio.cloud_provider_local");
  ASSERT_TRUE(chip(localName) && chip(localName)->selected());
  EXPECT_EQ(popup->findChild<QWidget*>("nota-cronologia"), nullptr);

  QTest::mouseClick(chip(driveName), Qt::LeftButton);
  ASSERT_TRUE(settle([this] { return popup->providerId() == QLatin1String("drive") && !popup->busy(); }));
  EXPECT_TRUE(drive->on);
  EXPECT_EQ(preferences->getString(CloudProviderRegistry::kProviderKey), QStringLiteral("drive"));
  EXPECT_EQ(notice(), QStringLiteral("portfolio.replica_enabled"));
  EXPECT_FALSE(host->errore());
  settle();
  EXPECT_TRUE(chip(driveName)->selected());
  EXPECT_NE(popup->findChild<QWidget*>("nota-cronologia"), nullptr) << "its copy keeps no history";

  host->nascondi();
  QTest::mouseClick(chip(driveName), Qt::LeftButton);
  settle();
  EXPECT_EQ(notice(), QString()) << "the chosen provider again does nothing";

  QTest::mouseClick(chip(localName), Qt::LeftButton);
  ASSERT_TRUE(settle([this] { return popup->providerId() == QLatin1String("local"); }));
  EXPECT_FALSE(drive->on);
  EXPECT_EQ(preferences->getString(CloudProviderRegistry::kProviderKey), QStringLiteral("local"));
  EXPECT_EQ(notice(), QStringLiteral("portfolio.replica_disabled"));
}

TEST_F(GeneralSettingsPopupTest, AFailedProviderChangeShowsTheStateThatHoldsAfterIt) {
  const std::shared_ptr<TestProvider> drive = registerDrive();
  drive->on = true;
  ASSERT_TRUE(preferences->setString(CloudProviderRegistry::kProviderKey, QStringLiteral("drive")).ok());
  open();
  ASSERT_TRUE(settle([this] { return popup->providerId() == QLatin1String("drive"); }));
  // Drive goes off, then the choice of "local" cannot be stored.
  preferences->setWriteFailure(QStringLiteral("disco pieno"));
  QTest::mouseClick(chip(QStringLiteral("portfolio.cloud_provider_local")), Qt::LeftButton);
  ASSERT_TRUE(settle([this] { return !popup->busy() && host->errore(); }));
  EXPECT_EQ(notice(), QStringLiteral("portfolio.replica_error"));
  EXPECT_FALSE(drive->on);
  ASSERT_TRUE(settle([this] { return popup->providerId() == QLatin1String("local"); }))
      << "drive is off: showing it as chosen would say projects are still copied there";
}

TEST_F(GeneralSettingsPopupTest, AProviderChangeWithoutATenancyDisablesTheChipsUntilTheNextOpening) {
  const std::shared_ptr<TestProvider> drive = registerDrive();
  drive->noTenancy = true;
  open();
  ASSERT_TRUE(settle([this] { return popup->cloudAvailable(); }));
  QTest::mouseClick(chip(QStringLiteral("portfolio.cloud_provider_drive")), Qt::LeftButton);
  ASSERT_TRUE(settle([this] { return !popup->identityReady(); }));
  EXPECT_FALSE(popup->busy());
  EXPECT_EQ(popup->providerId(), QStringLiteral("local"));
  EXPECT_EQ(notice(), QStringLiteral("portfolio.cloud_waiting_identity"));
  EXPECT_FALSE(host->errore());
  settle();
  EXPECT_FALSE(chip(QStringLiteral("portfolio.cloud_provider_drive"))->tappable());
}

TEST_F(GeneralSettingsPopupTest, TheBrushResetAsksFirstAndOnlyAYesResets) {
  QCoro::waitFor(DesignBrushFactory::ensureDefaultsLoaded());
  BrushRegistry& registry = BrushRegistry::instance();
  setInkerFlow(0.3);
  ASSERT_TRUE(tenant().setString(QStringLiteral("orv_canvas_brush_engine_configs_v1"), QStringLiteral("[]")));
  open();
  // A dismissed question is hidden at once and deleted later.
  const auto question = [this]() -> QWidget* {
    for (QWidget* q : popup->findChildren<QWidget*>("pennelli-ripristina-domanda"))
      if (q->isVisible()) return q;
    return nullptr;
  };
  QTest::mouseClick(popup->findChild<QWidget*>("pennelli-ripristina"), Qt::LeftButton);
  ASSERT_NE(question(), nullptr);
  QTest::mouseClick(question()->findChild<QPushButton*>("pennelli-ripristina-annulla"), Qt::LeftButton);
  settle();
  EXPECT_EQ(question(), nullptr);
  EXPECT_EQ(registry.byId(QStringLiteral("stamp.inker"))->flow, 0.3);
  EXPECT_EQ(notice(), QString());

  QTest::mouseClick(popup->findChild<QWidget*>("pennelli-ripristina"), Qt::LeftButton);
  QTest::mouseClick(question()->findChild<QPushButton*>("pennelli-ripristina-conferma"), Qt::LeftButton);
  ASSERT_TRUE(settle([this] { return notice() == QLatin1String("design.brush_studio_reset_done"); }));
  EXPECT_EQ(registry.byId(QStringLiteral("stamp.inker"))->flow, 1);
  // The old saved settings are gone and the factory ones saved in their place.
  const std::optional<Json> saved = savedBrushes();
  ASSERT_TRUE(saved && saved->is_array());
  ASSERT_EQ(saved->size(), static_cast<std::size_t>(registry.size()));
  for (const Json& config : *saved) {
    if (config["id"] != "stamp.inker") continue;
    EXPECT_EQ(config["flow"], 1);
  }
}

TEST_F(GeneralSettingsPopupTest, AnExportedBrushPackIsWrittenOpenedAndImportsBack) {
  QCoro::waitFor(DesignBrushFactory::reloadBuiltInDefaults());
  setInkerFlow(0.3);
  std::vector<QUrl> opened;
  UrlLauncher::setOpenerForTest([&opened](const QUrl& url) {
    opened.push_back(url);
    return true;
  });
  open();
  const std::filesystem::path written = dir.path() / "mine.json";
  saver.answers.push_back(dir.path() / "mine");
  QTest::mouseClick(popup->findChild<QWidget*>("pennelli-esporta"), Qt::LeftButton);
  ASSERT_TRUE(settle([this] { return notice() == QLatin1String("design.exported"); }));
  ASSERT_EQ(saver.requests.size(), 1u);
  EXPECT_EQ(saver.requests[0].title, QStringLiteral("design.brush_studio_export_json"));
  EXPECT_EQ(saver.requests[0].suggestedName, QStringLiteral("orv_brush_pack.json"));
  EXPECT_EQ(saver.requests[0].extension, QStringLiteral("json"));
  ASSERT_TRUE(std::filesystem::exists(written)) << "\".json\" is added to a name without it";
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], QUrl::fromLocalFile(QString::fromStdU16String(written.u16string())));
  // The export saved the settings first, so the pack and the saved settings agree.
  ASSERT_TRUE(savedBrushes());
  EXPECT_EQ(savedBrushes()->size(), static_cast<std::size_t>(BrushRegistry::instance().size()));

  // A name already ending in ".json", in any case, is kept.
  saver.answers.push_back(dir.path() / "Pack.JSON");
  QTest::mouseClick(popup->findChild<QWidget*>("pennelli-esporta"), Qt::LeftButton);
  ASSERT_TRUE(settle([&opened] { return opened.size() == 2; }));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "Pack.JSON"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "Pack.JSON.json"));

  setInkerFlow(0.8);
  ASSERT_TRUE(tenant().setString(QStringLiteral("orv_canvas_brush_engine_configs_v1"), QStringLiteral("[]")));
  picker.answers.push_back(PickedFile{QStringLiteral("mine.json"), written, std::nullopt});
  QTest::mouseClick(popup->findChild<QWidget*>("pennelli-importa"), Qt::LeftButton);
  ASSERT_TRUE(settle([this] { return notice() == QLatin1String("design.brush_studio_import_ok"); }));
  ASSERT_EQ(picker.requests.size(), 1u);
  EXPECT_EQ(picker.requests[0].extension, QStringLiteral("json"));
  EXPECT_EQ(inkerFlow(), 0.3);
  EXPECT_FALSE(host->errore());
  EXPECT_EQ(savedBrushes()->size(), static_cast<std::size_t>(BrushRegistry::instance().size()))
      << "the imported settings are saved";
}

TEST_F(GeneralSettingsPopupTest, ABrushPackThatCannotBeUsedShowsOneErrorAndChangesNothing) {
  QCoro::waitFor(DesignBrushFactory::reloadBuiltInDefaults());
  setInkerFlow(0.4);
  open();
  struct Case {
    QByteArray bytes;
    const char* notice;
  };
  const std::vector<Case> cases{
      {QByteArray(), "design.brush_studio_import_err_parse"},
      {QByteArray("[1, 2]"), "design.brush_studio_import_err_empty"},
      {QByteArray("{\"format\": \"orv_canvas_brush_pack\", \"version\": 2, \"brushes\": []}"),
       "design.brush_studio_import_err_version"},
      {QByteArray("[{\"id\": \"stamp.inker\", \"displayName\": \"\xff\"}]"), "common.error: "},
  };
  for (const Case& c : cases) {
    const std::filesystem::path file = dir.path() / "pack.json";
    ASSERT_TRUE(writeFileAtomic(file, c.bytes));
    picker.answers.push_back(PickedFile{QStringLiteral("pack.json"), file, c.bytes});
    QTest::mouseClick(popup->findChild<QWidget*>("pennelli-importa"), Qt::LeftButton);
    EXPECT_TRUE(settle([this, &c] { return notice().startsWith(QLatin1String(c.notice)); })) << c.notice;
    EXPECT_TRUE(host->errore()) << c.notice;
    EXPECT_EQ(inkerFlow(), 0.4) << c.notice;
    EXPECT_FALSE(savedBrushes()) << c.notice;
    host->nascondi();
  }
  // A cancelled pick shows nothing.
  QTest::mouseClick(popup->findChild<QWidget*>("pennelli-importa"), Qt::LeftButton);
  settle();
  EXPECT_EQ(notice(), QString());
}

TEST_F(GeneralSettingsPopupTest, TheArchiveTileRegistersKeepsAndSavesEveryBrushAndSaysHowMany) {
  QImage tip(4, 4, QImage::Format_ARGB32);
  tip.fill(Qt::white);
  QByteArray shape;
  QBuffer buffer(&shape);
  buffer.open(QIODevice::WriteOnly);
  tip.save(&buffer, "PNG");
  const QByteArray one = orv::testing::storedZip({{QStringLiteral("shape.png"), shape}});
  const QByteArray set =
      orv::testing::storedZip({{QStringLiteral("Liner.brush"), one}, {QStringLiteral("Air.brush"), one}});
  open();
  const int before = BrushRegistry::instance().size();
  picker.answers.push_back(PickedFile{QStringLiteral("Mine.brushset"), std::nullopt, set});
  QTest::mouseClick(popup->findChild<QWidget*>("pennelli-archivio"), Qt::LeftButton);
  ASSERT_TRUE(settle([this] { return notice() == QLatin1String("design.brush_imported_ok"); }));
  ASSERT_EQ(BrushRegistry::instance().size(), before + 2);
  EXPECT_TRUE(picker.requests[0].withData);
  EXPECT_TRUE(picker.requests[0].extension.isEmpty()) << "any file may be picked";
  const std::optional<Json> saved = savedBrushes();
  ASSERT_TRUE(saved);
  int imported = 0;
  for (const Json& config : *saved) {
    const QString id = QString::fromStdString(config["id"].get<std::string>());
    if (!ePennelloImportato(id)) continue;
    ++imported;
    // Kept for the next start under the namespace, with the name from the archive.
    const std::filesystem::path folder = dir.path() / "zr_pennelli_importati" / "namespaces" /
                                         PortfolioNamespace::current().toStdU16String() / id.toStdU16String();
    EXPECT_EQ(readWholeFile(folder / "forma.png"), shape);
    EXPECT_FALSE(std::filesystem::exists(folder / "grana.png"));
    const QString name = QString::fromUtf8(readWholeFile(folder / "nome.txt").value_or(""));
    EXPECT_TRUE(name == QLatin1String("Liner") || name == QLatin1String("Air")) << name.toStdString();
  }
  EXPECT_EQ(imported, 2);

  // A file with no brush says so and saves nothing; a cancelled pick says nothing.
  host->nascondi();
  ASSERT_TRUE(tenant().setString(QStringLiteral("orv_canvas_brush_engine_configs_v1"), QStringLiteral("[]")));
  picker.answers.push_back(PickedFile{QStringLiteral("notes.txt"), std::nullopt, QByteArray("hello")});
  QTest::mouseClick(popup->findChild<QWidget*>("pennelli-archivio"), Qt::LeftButton);
  ASSERT_TRUE(settle([this] { return notice() == QLatin1String("design.brush_archive_no_shape"); }));
  EXPECT_EQ(savedBrushes(), Json::array());
  host->nascondi();
  QTest::mouseClick(popup->findChild<QWidget*>("pennelli-archivio"), Qt::LeftButton);
  settle();
  EXPECT_EQ(notice(), QString());
  EXPECT_EQ(BrushRegistry::instance().size(), before + 2);
}

}  // namespace
}  // namespace orv::ui
