#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QUrl>

#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_color_popup.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_finestra_riferimento.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_tavolozze.h"
#include "orv_canvas_ui/src/features/design/widgets/colour_cards/pannello_tavolozze.h"
#include "orv_canvas_ui/src/features/design/widgets/colour_cards/tavolozze_memoria.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/tests/features/design/workspace/studio_fixture.h"
#include "platform/src/url_launcher.h"

namespace orv::ui {
namespace {

struct Store {
  MemoryPreferences preferences;
  TenantPrefs prefs{preferences, [] { return std::optional<QString>(QStringLiteral("ns")); }};
  Store() { TavolozzeMemoria::_azzera(); }
  ~Store() { TavolozzeMemoria::_azzera(); }
  QStringList stored() {
    return prefs.getStringList(QString::fromLatin1(TavolozzeMemoria::kUltimiKey))
        .value.value_or(QStringList());
  }
};

TEST(TavolozzeMemoriaTest, RecentColoursKeepTheLastEightOpaqueAndWriteOnlyChanges) {
  Store store;
  for (quint32 i = 1; i <= 9; ++i) TavolozzeMemoria::usato(&store.prefs, 0x80000000u | i);
  const std::vector<quint32>& ultimi = TavolozzeMemoria::ultimi().value();
  ASSERT_EQ(ultimi.size(), 8u);
  EXPECT_EQ(ultimi.front(), 0xFF000009u);
  EXPECT_EQ(ultimi.back(), 0xFF000002u);
  EXPECT_EQ(store.stored().front(), QStringLiteral("#000009"));
  TavolozzeMemoria::usato(&store.prefs, 0xFF000004);
  EXPECT_EQ(TavolozzeMemoria::ultimi().value().front(), 0xFF000004u);
  EXPECT_EQ(TavolozzeMemoria::ultimi().value().size(), 8u);
  // The front colour again writes nothing.
  ASSERT_TRUE(store.prefs.setStringList(QString::fromLatin1(TavolozzeMemoria::kUltimiKey),
                                        {QStringLiteral("#ABCDEF")}));
  TavolozzeMemoria::usato(&store.prefs, 0xFF000004);
  EXPECT_EQ(store.stored(), QStringList{QStringLiteral("#ABCDEF")});
}

TEST(TavolozzeMemoriaTest, AnEmptySavedListStaysEmptyAndEditsNeverLoseWhatWasStored) {
  {
    Store store;
    for (const Tavolozza& t : TavolozzeMemoria::tavolozze().value())
      TavolozzeMemoria::togli(&store.prefs, t.id);
    EXPECT_TRUE(TavolozzeMemoria::tavolozze().value().empty());
    TavolozzeMemoria::_azzera();  // a restart
    EXPECT_FALSE(TavolozzeMemoria::tavolozze().value().empty());
    TavolozzeMemoria::carica(&store.prefs);
    EXPECT_TRUE(TavolozzeMemoria::tavolozze().value().empty());
  }
  Store store;
  ASSERT_TRUE(store.prefs.setString(QString::fromLatin1(TavolozzeMemoria::kTavolozzeKey),
                                    QStringLiteral(R"([{"id":"mia","nome":"Mia","colori":["#102030"]}])")));
  ASSERT_TRUE(store.prefs.setStringList(QString::fromLatin1(TavolozzeMemoria::kUltimiKey),
                                        {QStringLiteral("#FF0000")}));
  // A change before anything read the store keeps what was stored.
  TavolozzeMemoria::aggiungi(&store.prefs, {QStringLiteral("t1"), QStringLiteral("Nuova"), {0xFF00FF00}});
  TavolozzeMemoria::usato(&store.prefs, 0xFF0000FF);
  ASSERT_EQ(TavolozzeMemoria::tavolozze().value().size(), 2u);
  EXPECT_EQ(TavolozzeMemoria::tavolozze().value()[0].id, QStringLiteral("mia"));
  EXPECT_EQ(TavolozzeMemoria::nuova().value(), QStringLiteral("t1"));
  EXPECT_EQ(TavolozzeMemoria::ultimi().value(), (std::vector<quint32>{0xFF0000FF, 0xFFFF0000}));
  TavolozzeMemoria::_azzera();
  TavolozzeMemoria::carica(&store.prefs);
  EXPECT_EQ(TavolozzeMemoria::tavolozze().value().size(), 2u);
  // A malformed stored list leaves the starter palettes.
  ASSERT_TRUE(
      store.prefs.setString(QString::fromLatin1(TavolozzeMemoria::kTavolozzeKey), QStringLiteral("[{")));
  TavolozzeMemoria::_azzera();
  TavolozzeMemoria::carica(&store.prefs);
  EXPECT_EQ(TavolozzeMemoria::tavolozze().value(), tavolozzeDiPartenza());
}

TEST(TavolozzeMemoriaTest, SharedFileNames) {
  EXPECT_EQ(DesignScreenTavolozze::_nomeDelFile(QStringLiteral("Verde / Blu #2")),
            QStringLiteral("Verde_Blu_2"));
  EXPECT_EQ(DesignScreenTavolozze::_nomeDelFile(QStringLiteral("/ #")), QStringLiteral("_"));
  EXPECT_EQ(DesignScreenTavolozze::_nomeDelFile(QString()), QStringLiteral("tavolozza"));
}

TEST(TavolozzeMemoriaTest, ThePanelHighlightsTheNewestPaletteAndMarksTheCurrentColour) {
  Store store;
  TavolozzeMemoria::aggiungi(&store.prefs,
                             {QStringLiteral("t7"), QStringLiteral("Sette"), {0xFF123456, 0xFF654321}});
  PannelloTavolozze panel({.colore = 0xFF654321, .prefs = &store.prefs});
  auto* block = panel.findChild<QWidget*>(QStringLiteral("tavolozza_t7"));
  ASSERT_TRUE(block);
  EXPECT_TRUE(block->autoFillBackground());
  EXPECT_FALSE(panel.findChild<QWidget*>(QStringLiteral("tavolozza_bng"))->autoFillBackground());
  EXPECT_TRUE(panel.findChild<TavolozzaSwatch*>(QStringLiteral("tavolozza_t7_1"))->selected());
  EXPECT_FALSE(panel.findChild<TavolozzaSwatch*>(QStringLiteral("tavolozza_t7_0"))->selected());
  EXPECT_FALSE(panel.findChild<QWidget*>(QStringLiteral("tavolozza_da_foto_cliente")));
}

struct PaletteActionsTest : ::testing::Test {
  Studio studio;
  // The main window's notice door; the workspace goes back to the studio before it closes.
  PortaAvvisi notices;
  QString opened;
  void SetUp() override {
    TavolozzeMemoria::_azzera();
    UrlLauncher::setOpenerForTest([this](const QUrl& url) {
      opened = url.toLocalFile();
      return true;
    });
    notices.setChild(studio.workspace.get());
    notices.resize(1200, 800);
    notices.show();
    studio.clickNewProject();
    ASSERT_TRUE(studio.started());
  }
  void TearDown() override {
    studio.workspace->setParent(nullptr);
    UrlLauncher::setOpenerForTest(nullptr);
    TavolozzeMemoria::_azzera();
    if (!opened.isEmpty()) QFile::remove(opened);
  }
  DesignScreenState& s() { return studio.editor()->state(); }
  bool noticeShown(const QString& text) {
    return notices.pill() && notices.pill()->isVisible() && notices.testo().startsWith(text);
  }
  static QCoro::Task<void> finish(QCoro::Task<void> task, bool* done) {
    co_await std::move(task);
    *done = true;
  }
  void run(QCoro::Task<void> task) {
    bool done = false;
    QCoro::Task<void> waiting = finish(std::move(task), &done);
    ASSERT_TRUE(studio.settle([&] { return done; }));
  }
};

TEST_F(PaletteActionsTest, ASharedPaletteImportsBackAndTextFilesWithoutColoursAreRefused) {
  DesignScreenTavolozze palettes(s());
  run(palettes._condividiTavolozza(
      {QStringLiteral("t1"), QStringLiteral("Verde / Blu #2"), {0xFF00AA00, 0xFF0000BB}}));
  ASSERT_FALSE(opened.isEmpty());
  EXPECT_TRUE(QFileInfo(opened).fileName().startsWith(QStringLiteral("Verde_Blu_2_")));
  EXPECT_TRUE(opened.endsWith(QStringLiteral(".gpl")));
  EXPECT_TRUE(noticeShown(S::current()->t(QStringLiteral("design.exported")) + QStringLiteral(": ")));
  QFile file(opened);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();

  const std::size_t before = TavolozzeMemoria::tavolozze().value().size();
  studio.picker.answers.push_back(PickedFile{QStringLiteral("p.gpl"), std::nullopt, bytes});
  run(palettes._importaTavolozza());
  ASSERT_EQ(TavolozzeMemoria::tavolozze().value().size(), before + 1);
  const Tavolozza& back = TavolozzeMemoria::tavolozze().value().back();
  EXPECT_EQ(back.nome, QStringLiteral("Verde / Blu #2"));
  EXPECT_EQ(back.colori, (std::vector<quint32>{0xFF00AA00, 0xFF0000BB}));
  EXPECT_NE(back.id, QStringLiteral("t1"));

  studio.picker.answers.push_back(
      PickedFile{QStringLiteral("r.txt"), std::nullopt, QByteArray("255 0 0 Red\n")});
  run(palettes._importaTavolozza());
  EXPECT_EQ(TavolozzeMemoria::tavolozze().value().back().colori, std::vector<quint32>{0xFFFF0000});

  PortaAvvisi::nascondi();
  studio.picker.answers.push_back(
      PickedFile{QStringLiteral("x.txt"), std::nullopt, QByteArray("Name: x\n# nothing\n")});
  run(palettes._importaTavolozza());
  EXPECT_EQ(TavolozzeMemoria::tavolozze().value().size(), before + 2);
  EXPECT_TRUE(noticeShown(S::current()->t(QStringLiteral("design.tavolozza_non_letta"))));
}

TEST_F(PaletteActionsTest, APhotoGivesAPaletteOfItsMainColours) {
  QImage photo(640, 480, QImage::Format_RGB32);
  QPainter painter(&photo);
  painter.fillRect(0, 0, 320, 480, QColor(200, 30, 30));
  painter.fillRect(320, 0, 320, 480, QColor(30, 30, 200));
  painter.end();
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(photo.save(&buffer, "JPG", 92));
  studio.picker.imageAnswers.push_back({PickedFile{QStringLiteral("foto.jpg"), std::nullopt, jpeg}});
  const std::size_t before = TavolozzeMemoria::tavolozze().value().size();
  run(DesignScreenTavolozze(s())._tavolozzaDaFoto());
  ASSERT_EQ(TavolozzeMemoria::tavolozze().value().size(), before + 1);
  const Tavolozza& made = TavolozzeMemoria::tavolozze().value().back();
  EXPECT_EQ(made.nome, S::current()->t(QStringLiteral("design.tavolozza_da_foto")));
  ASSERT_GE(made.colori.size(), 2u);
  EXPECT_EQ(TavolozzeMemoria::nuova().value(), made.id);
  const auto near = [&](int r, int b) {
    for (const quint32 c : made.colori)
      if (std::abs(qRed(c) - r) < 24 && std::abs(qBlue(c) - b) < 24) return true;
    return false;
  };
  EXPECT_TRUE(near(200, 30));
  EXPECT_TRUE(near(30, 200));
}

TEST_F(PaletteActionsTest, TheClientsReferencePhotoGivesAPaletteWhenTheProjectHasOne) {
  const auto panelOffersIt = [&] {
    std::unique_ptr<PannelloTavolozze> panel(DesignScreenTavolozze(s())._pannelloTavolozze());
    return panel->findChild<QPushButton*>(QStringLiteral("tavolozza_da_foto_cliente")) != nullptr;
  };
  EXPECT_FALSE(DesignScreenFinestraRiferimento(s())._fotoClienteRiferimento());
  EXPECT_FALSE(panelOffersIt()) << "no client reference";

  QImage photo(80, 40, QImage::Format_RGB32);
  photo.fill(QColor(20, 160, 60));
  ClientReferenceItem web;
  web.id = QStringLiteral("r1");
  web.url = QStringLiteral("https://example.com/a.png");
  ClientReferenceItem broken;
  broken.id = QStringLiteral("r2");
  broken.image = QImage();
  ClientReferenceItem client;
  client.id = QStringLiteral("r3");
  client.image = photo;
  s()._clientReferences = {web, broken};
  EXPECT_FALSE(panelOffersIt()) << "references without a picture that decodes";
  s()._clientReferences.push_back(client);
  const std::optional<QImage> chosen = DesignScreenFinestraRiferimento(s())._fotoClienteRiferimento();
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->size(), QSize(80, 40));

  std::unique_ptr<PannelloTavolozze> panel(DesignScreenTavolozze(s())._pannelloTavolozze());
  auto* button = panel->findChild<QPushButton*>(QStringLiteral("tavolozza_da_foto_cliente"));
  ASSERT_TRUE(button);
  const std::size_t before = TavolozzeMemoria::tavolozze().value().size();
  button->click();
  ASSERT_EQ(TavolozzeMemoria::tavolozze().value().size(), before + 1);
  const Tavolozza& made = TavolozzeMemoria::tavolozze().value().back();
  EXPECT_EQ(made.nome, S::current()->t(QStringLiteral("design.tavolozza_da_foto_cliente")));
  ASSERT_FALSE(made.colori.empty());
  EXPECT_LT(std::abs(qGreen(made.colori.front()) - 160), 24);
}

}  // namespace
}  // namespace orv::ui
