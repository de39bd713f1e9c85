#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "orv_canvas_ui/src/features/design/workspace/canvas_back_controller.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_chip.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_chip_row.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_nav_row.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_canvas_ui/src/theme/chrome_fonts.h"
#include "orv_canvas_ui/src/widgets/popups/copre_la_finestra.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "platform/src/asset_store.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/json/json.h"
#include "platform/src/licence_registry.h"
#include "platform/src/preferences.h"
#include "platform/src/preferences_provider.h"
#include "platform/testing/test_support.h"
#include "platform/testing/wait_task.h"
#include "zr_design/src/core/api/api_client_provider.h"
#include "zr_design/src/core/api/strumenti_sviluppo_provider.h"
#include "zr_design/src/core/auth/canvas_auth_provider.h"
#include "zr_design/src/core/i18n/app_localizations.h"
#include "zr_design/src/core/i18n/canvas_i18n.h"
#include "zr_design/src/core/i18n/locale_provider.h"
#include "zr_design/src/core/impronta/impronta_design.h"
#include "zr_design/src/core/legal/licenza_carattere.h"
#include "zr_design/src/design_host_config.h"
#include "zr_design/src/features/settings/canvas_popup_account_section.h"
#include "zr_design/src/features/settings/canvas_popup_system_section.h"
#include "zr_design/src/features/settings/canvas_settings_popup_scope.h"
#include "zr_design/src/features/settings/velmora_link_screen.h"
#include "zr_design/tests/core/api/standin_fixture.h"
#include "zr_design/tests/core/auth/auth_test_support.h"

namespace zr {
namespace {

using orv::testing::waitTask;

using testing::waitUntil;

QString ct(const char* key) {
  return CanvasI18n::instance().t(QString::fromLatin1(key));
}

class PopupSectionsTest : public ::testing::Test, public testing::StandinClient {
 protected:
  void SetUp() override {
    orv::AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
    S::makeCurrent(waitTask(S::read(QStringLiteral("it"))));
    waitTask(CanvasI18n::load(QStringLiteral("it")));
    testing::fixedAppVersion();
    server.addAccount("ada@inchiostro.it", "password1", "studio-ada", "dash-ada");
    waitTask(api->init());
    server.clearRequests();
    host.resize(500, 900);
    host.show();
    CanvasPopupAccountSection::setQuitForTest([this] { ++quits; });
  }
  void TearDown() override {
    CanvasPopupAccountSection::setQuitForTest({});
    host.setChild(nullptr);
    waitTask(CanvasI18n::load(QStringLiteral("it")));
    orv::AssetStore::instance().setRoot(previousAssets);
    S::makeCurrent(previousStrings);
    VersioneApp::instance().resetForTest();
  }

  // The settings rows are plain widgets without their own meta-objects, so they are
  // told apart by dynamic_cast rather than findChildren's type filter.
  template <typename W>
  static std::vector<W*> all(QWidget* root, const QString& key = {}) {
    std::vector<W*> found;
    for (QWidget* widget : root->findChildren<QWidget*>(key)) {
      if (auto* typed = dynamic_cast<W*>(widget); typed && widget->isVisibleTo(root)) found.push_back(typed);
    }
    return found;
  }
  template <typename W>
  static W* shown(QWidget* root, const char* key) {
    const std::vector<W*> found = all<W>(root, QString::fromLatin1(key));
    return found.empty() ? nullptr : found.front();
  }
  QStringList chipLabels(QWidget* root, QString* selected) const {
    QStringList labels;
    for (auto* chip : all<orv::ui::SettingsChip>(root)) {
      labels << chip->label();
      if (chip->selected()) *selected = chip->label();
    }
    return labels;
  }
  QPushButton* dialogButton(const char* key) const {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (auto* button = top->findChild<QPushButton*>(QString::fromLatin1(key))) {
        if (button->isVisible()) return button;
      }
    }
    return nullptr;
  }
  CanvasPopupAccountSection* openAccount() {
    auto* section = new CanvasPopupAccountSection(container);
    scope = new CanvasSettingsPopupScope(section);
    host.setChild(scope);
    return section;
  }
  int deletions(const char* path) const { return static_cast<int>(server.requestsTo("DELETE", path).size()); }

  std::shared_ptr<ApiClient> api{makeClient()};
  // The application lock, switched off until a test turns it on.
  std::shared_ptr<orv::impronta::AutenticazioneDiProva> prompt =
      std::make_shared<orv::impronta::AutenticazioneDiProva>();
  orv::ManualTimerService lockTimers;
  std::shared_ptr<orv::impronta::ImprontaController> lock =
      std::make_shared<orv::impronta::ImprontaController>(
          std::make_unique<orv::impronta::SbloccoDiSistema>(prompt, lockTimers), lockTimers.clock());
  orv::ProviderContainer container{{
      improntaAccessoDesignControllerProvider.overrideWithValue(lock),
      apiClientProvider.overrideWithValue(api),
      orv::preferencesProvider.overrideWithValue(std::shared_ptr<orv::Preferences>(prefs)),
      orv::secureStoreProvider.overrideWithValue(std::shared_ptr<orv::SecureStore>(secure)),
      designHostConfigOverride(),
      testing::authOverClient(api),
  }};
  const std::filesystem::path previousAssets = orv::AssetStore::instance().root();
  const std::shared_ptr<const S> previousStrings = S::current();
  orv::ui::PortaAvvisi host;
  QPointer<CanvasSettingsPopupScope> scope;
  int quits = 0;
};

TEST_F(PopupSectionsTest, TheSystemSectionOffersSixLanguagesAndShowsTheInstalledVersion) {
  auto* section = new CanvasPopupSystemSection(container);
  host.setChild(section);
  ASSERT_TRUE(waitUntil([&] { return container.read(localeProvider) == "it"; }));
  QString selected;
  EXPECT_EQ(chipLabels(section, &selected), QStringList({"IT", "EN", "ES", "DE", "FR", "PT"}));
  EXPECT_EQ(selected, "IT");
  auto* version = shown<orv::ui::SettingsNavRow>(section, "impostazioni_versione");
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version->subtitleLabel()->text(), ct("settings.version_installed") + ": 2.4.0+88 (cb1424c1bb)");

  // A tap on a chip makes that language the application's; the same chips follow.
  auto* chipRow = shown<orv::ui::SettingsChipRow<QString>>(section, "impostazioni_lingua");
  ASSERT_NE(chipRow, nullptr);
  for (auto* chip : all<orv::ui::SettingsChip>(section)) {
    if (chip->label() == "EN") QTest::mouseClick(chip, Qt::LeftButton);
  }
  ASSERT_TRUE(waitUntil([&] { return container.read(localeProvider) == "en"; }));
  ASSERT_TRUE(waitUntil([&] {
    QString now;
    chipLabels(section, &now);
    return now == "EN";
  }));
  // The rows are rebuilt in the new language; the version row follows once it shows again.
  EXPECT_TRUE(waitUntil([&] {
    auto* row = shown<orv::ui::SettingsNavRow>(section, "impostazioni_versione");
    return row && row->subtitleLabel()->text() == "Installed: 2.4.0+88 (cb1424c1bb)";
  }));
  EXPECT_EQ(shown<orv::ui::SettingsChipRow<QString>>(section, "impostazioni_lingua"), chipRow);
}

// Windows has no icon theme: every icon of the rows is the studio's own, drawn from its
// shipped fonts, so none is left an empty square when the system offers no theme.
TEST_F(PopupSectionsTest, EveryRowIconIsDrawnWithoutAnIconThemeOfTheSystem) {
  orv::ui::loadChromeFonts();
  const QStringList searchPaths = QIcon::themeSearchPaths();
  const QStringList fallbackPaths = QIcon::fallbackSearchPaths();
  const QString themeName = QIcon::themeName();
  QIcon::setThemeSearchPaths({});
  QIcon::setFallbackSearchPaths({});
  QIcon::setThemeName(QStringLiteral("none-installed"));
  const auto blankIcons = [](QWidget* section) {
    QStringList blank;
    for (QWidget* row : section->findChildren<QWidget*>()) {
      const QString name = row->objectName();
      if (!name.startsWith("impostazioni_") || !row->isVisibleTo(section)) continue;
      for (QLabel* label : row->findChildren<QLabel*>()) {
        const bool iconSquare =
            label->text().isEmpty() && label->minimumSize() == label->maximumSize() && label->width() <= 16;
        if (iconSquare && label->pixmap().isNull() && !blank.contains(name)) blank << name;
      }
      if (auto* button = qobject_cast<QPushButton*>(row); button && button->icon().isNull()) blank << name;
    }
    return blank.join(' ').toStdString();
  };
  auto* system = new CanvasPopupSystemSection(container);
  host.setChild(system);
  EXPECT_EQ(blankIcons(system), "");
  EXPECT_EQ(blankIcons(openAccount()), "");
  waitTask(container.notifier(canvasAuthProvider)
               ->accediAlloStudio("ada@inchiostro.it", "password1", "studio-ada"));
  ASSERT_TRUE(api->isVelmoraLinked());
  CanvasPopupAccountSection* linked = openAccount();
  ASSERT_NE(shown<orv::ui::SettingsNavRow>(linked, "impostazioni_account_collegato"), nullptr);
  EXPECT_EQ(blankIcons(linked), "");
  QIcon::setThemeSearchPaths(searchPaths);
  QIcon::setFallbackSearchPaths(fallbackPaths);
  QIcon::setThemeName(themeName);
}

TEST_F(PopupSectionsTest, AnUnreadVersionShowsAnEllipsis) {
  VersioneApp::instance().resetForTest();
  VersioneApp::instance().setReader([]() -> VersioneLetta { throw std::runtime_error("no package"); });
  EXPECT_EQ(CanvasPopupSystemSection::etichettaVersioneInstallata(), std::nullopt);
  auto* section = new CanvasPopupSystemSection(container);
  host.setChild(section);
  EXPECT_EQ(shown<orv::ui::SettingsNavRow>(section, "impostazioni_versione")->subtitleLabel()->text(),
            ct("settings.version_installed") + ": …");
}

TEST_F(PopupSectionsTest, ADeviceOnlyInstallationDeletesItsDeviceAfterTheConfirmationThenCloses) {
  CanvasPopupAccountSection* section = openAccount();
  ASSERT_TRUE(api->hasDeviceToken());
  EXPECT_NE(shown<orv::ui::SettingsNavRow>(section, "impostazioni_account_accedi"), nullptr);
  EXPECT_EQ(shown<orv::ui::SettingsNavRow>(section, "impostazioni_account_collegato"), nullptr);

  // Cancelled: nothing is sent.
  QTest::mouseClick(section->deleteButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return dialogButton("elimina_account_annulla") != nullptr; }));
  QTest::mouseClick(dialogButton("elimina_account_annulla"), Qt::LeftButton);
  QTest::qWait(50);
  EXPECT_EQ(deletions("/canvas/v1/me"), 0);
  EXPECT_FALSE(section->deleting());

  const std::optional<QString> deviceToken = api->authCredential();
  QTest::mouseClick(section->deleteButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return dialogButton("elimina_account_conferma") != nullptr; }));
  QTest::mouseClick(dialogButton("elimina_account_conferma"), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return quits == 1; }));
  ASSERT_EQ(deletions("/canvas/v1/me"), 1);
  EXPECT_NE(api->authCredential(), deviceToken) << "the deleted device's token is gone";
  EXPECT_EQ(host.testo(), ct("settings.delete_account_done"));
  EXPECT_FALSE(section->deleting());
}

TEST_F(PopupSectionsTest, AFailedDeletionSaysWhyAndLeavesTheButtonUsable) {
  CanvasPopupAccountSection* section = openAccount();
  server.setReply("DELETE", "/canvas/v1/me", standin::CannedReply{500, R"({"error": "down"})"});
  QTest::mouseClick(section->deleteButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return dialogButton("elimina_account_conferma") != nullptr; }));
  QTest::mouseClick(dialogButton("elimina_account_conferma"), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return host.errore() && !host.testo().isEmpty(); }));
  EXPECT_TRUE(host.testo().startsWith(S::current()->t(QStringLiteral("common.error")) + ": "));
  ASSERT_TRUE(waitUntil([&] { return !section->deleting() && section->deleteButton()->isEnabled(); }));
  EXPECT_TRUE(api->hasDeviceToken()) << "nothing is wiped when the server refused";
  EXPECT_EQ(quits, 0);
}

TEST_F(PopupSectionsTest, WithTheLockOnARefusedDeviceCheckDeletesNothing) {
  waitTask(lock->carica(std::make_shared<orv::MemoryPreferences>()));
  ASSERT_TRUE(waitTask(lock->accendi(QStringLiteral("accendi"))));
  lockTimers.advance(orv::impronta::kGraziaMicros);
  prompt->setRisposta(false);
  CanvasPopupAccountSection* section = openAccount();
  QTest::mouseClick(section->deleteButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return dialogButton("elimina_account_conferma") != nullptr; }));
  QTest::mouseClick(dialogButton("elimina_account_conferma"), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return prompt->motivi().size() == 2; }));
  QTest::qWait(50);
  EXPECT_EQ(prompt->motivi().last(), CanvasI18n::instance().t(QStringLiteral("impronta.motivo_azione")));
  EXPECT_EQ(deletions("/canvas/v1/me"), 0);
  EXPECT_TRUE(api->hasDeviceToken());
  EXPECT_FALSE(section->deleting());
  EXPECT_TRUE(section->deleteButton()->isEnabled());
  EXPECT_EQ(quits, 0);
}

TEST_F(PopupSectionsTest, ALinkedAccountShowsItsAddressAndOpensTheLinkPanelInsideTheScope) {
  waitTask(container.notifier(canvasAuthProvider)
               ->accediAlloStudio("ada@inchiostro.it", "password1", "studio-ada"));
  ASSERT_TRUE(api->isVelmoraLinked());
  CanvasPopupAccountSection* section = openAccount();
  auto* row = shown<orv::ui::SettingsNavRow>(section, "impostazioni_account_collegato");
  ASSERT_NE(row, nullptr);
  EXPECT_NE(row->findChild<QLabel*>(), nullptr);
  bool showsAddress = false;
  for (QLabel* label : row->findChildren<QLabel*>())
    showsAddress = showsAddress || label->text() == "ada@inchiostro.it";
  EXPECT_TRUE(showsAddress);
  QTest::mouseClick(row, Qt::LeftButton);
  ASSERT_NE(scope->panelContent(), nullptr);
  EXPECT_NE(dynamic_cast<VelmoraLinkScreen*>(scope->panelContent()), nullptr);

  // Outside a scope the row opens nothing.
  auto* bare = new CanvasPopupAccountSection(container);
  host.setChild(bare);
  QTest::mouseClick(shown<orv::ui::SettingsNavRow>(bare, "impostazioni_account_collegato"), Qt::LeftButton);
  EXPECT_EQ(bare->findChild<VelmoraLinkScreen*>(), nullptr);
}

TEST_F(PopupSectionsTest, DeveloperToolsOpenOnlyToASuperAdministrator) {
  EXPECT_FALSE(container.read(strumentiSviluppoProvider)) << "a device identity alone has no role";
  waitTask(container.notifier(canvasAuthProvider)
               ->accediAlloStudio("ada@inchiostro.it", "password1", "studio-ada"));
  for (const auto& [reply, expected] : std::vector<std::pair<const char*, bool>>{
           {R"({"role": "super_admin"})", true}, {R"({"role": "artist"})", false}, {"not json", false}}) {
    server.setReply("GET", "/dash/auth/me", standin::CannedReply{200, reply});
    container.invalidate(strumentiSviluppoProvider);
    EXPECT_FALSE(container.read(strumentiSviluppoProvider)) << "false while the answer is on its way";
    EXPECT_TRUE(waitUntil([&] { return container.read(strumentiSviluppoProvider) == expected; })) << reply;
    QTest::qWait(20);
    EXPECT_EQ(container.read(strumentiSviluppoProvider), expected) << reply;
  }
}

TEST_F(PopupSectionsTest, TheLicencesRowOpensAPageWithTheFontsLicencesOverTheWindow) {
  container.notifier(orv::ui::canvasTenancyProvider)->setState(orv::ui::CanvasTenancy{"dev:1"});
  orv::LicenceRegistry::resetForTest();
  registraLicenzaCarattere();
  registraLicenzaCarattere();
  ASSERT_EQ(orv::LicenceRegistry::collect().size(), 2u) << "a second registration adds nothing";

  CanvasPopupAccountSection* section = openAccount();
  auto* row = shown<orv::ui::SettingsNavRow>(section, "impostazioni_licenze");
  ASSERT_NE(row, nullptr);
  QTest::mouseClick(row, Qt::LeftButton);
  auto* page = host.window()->findChild<QWidget*>(QStringLiteral("pagina_licenze"));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->geometry(), host.window()->rect()) << "the page covers the window";
  EXPECT_TRUE(orv::ui::finestraCoperta(*host.window()))
      << "while it shows, the editor's undo and redo under it are not the keys'";
  auto* list = page->findChild<QListWidget*>(QStringLiteral("licenze_elenco"));
  ASSERT_NE(list, nullptr);
  QStringList packages;
  for (int i = 0; i < list->count(); ++i) packages << list->item(i)->text();
  EXPECT_EQ(packages, (QStringList{"DejaVu Sans", "Inter", "Symbola"}));
  list->setCurrentRow(1);
  const QString text = page->findChild<QPlainTextEdit*>(QStringLiteral("licenze_testo"))->toPlainText();
  EXPECT_TRUE(text.startsWith(QStringLiteral("Copyright (c) 2016-2022 The Inter Project Authors")));
  EXPECT_TRUE(text.contains(QStringLiteral("SIL OPEN FONT LICENSE Version 1.1")));

  QPointer<QWidget> open(page);
  QTest::keyClick(list, Qt::Key_Escape);
  ASSERT_TRUE(waitUntil([&] { return open.isNull(); }));

  // Under the workspace, back closes the page before anything under it.
  QTest::mouseClick(row, Qt::LeftButton);
  open = host.window()->findChild<QWidget*>(QStringLiteral("pagina_licenze"));
  ASSERT_FALSE(open.isNull());
  const std::shared_ptr<orv::ui::CanvasBackController> back =
      container.read(orv::ui::canvasBackControllerProvider);
  EXPECT_TRUE(back->handleBack());
  ASSERT_TRUE(waitUntil([&] { return open.isNull(); }));
  EXPECT_FALSE(back->_closeTopOverlay()) << "the closed page left no overlay behind";
  orv::LicenceRegistry::resetForTest();
}

TEST_F(PopupSectionsTest, TheHostContractCarriesTheDeveloperToolsAndBuildsBothSections) {
  container.notifier(orv::ui::canvasTenancyProvider)->setState(orv::ui::CanvasTenancy{"dev:1"});
  EXPECT_FALSE(container.read(orv::ui::canvasHostConfigProvider).chrome.devTools);
  server.setReply("GET", "/dash/auth/me", standin::CannedReply{200, R"({"role": "super_admin"})"});
  waitTask(container.notifier(canvasAuthProvider)
               ->accediAlloStudio("ada@inchiostro.it", "password1", "studio-ada"));
  container.invalidate(strumentiSviluppoProvider);
  ASSERT_TRUE(waitUntil([&] { return container.read(orv::ui::canvasHostConfigProvider).chrome.devTools; }));

  const orv::ui::CanvasHostCallbacks& callbacks = container.read(orv::ui::canvasHostConfigProvider).callbacks;
  ASSERT_TRUE(callbacks.buildSystemSection && callbacks.buildAccountSection);
  QWidget parent;
  EXPECT_NE(dynamic_cast<CanvasPopupSystemSection*>(callbacks.buildSystemSection(&parent)), nullptr);
  auto* account = dynamic_cast<CanvasSettingsPopupScope*>(callbacks.buildAccountSection(&parent));
  ASSERT_NE(account, nullptr) << "the account section comes inside its scope";
  EXPECT_NE(account->findChild<CanvasPopupAccountSection*>(), nullptr);
}

}  // namespace
}  // namespace zr
