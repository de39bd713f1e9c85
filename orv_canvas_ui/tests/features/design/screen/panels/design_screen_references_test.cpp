#include <gtest/gtest.h>

#include <QCursor>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_zones.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_color_puck.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_finestra_riferimento.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_client_references.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_personal_references.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_session_persistence.h"
#include "orv_canvas_ui/src/features/design/widgets/colour_cards/tavolozze_memoria.h"
#include "orv_canvas_ui/src/features/design/widgets/finestra_riferimento.h"
#include "orv_canvas_ui/src/features/design/widgets/pannello_riferimenti.h"
#include "orv_canvas_ui/src/features/design/widgets/pillola_riferimento.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/portfolio/stores/library_place.h"
#include "orv_canvas_ui/src/features/portfolio/stores/reference_library_store.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_canvas_ui/tests/features/design/project_codec_test_support.h"
#include "orv_canvas_ui/tests/features/design/workspace/studio_fixture.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

using testing::filled;
using testing::pngOf;

PickedFile picked(const QImage& picture, const QString& name = QStringLiteral("p.png")) {
  return PickedFile{name, std::nullopt, pngOf(picture)};
}

TEST(ReferencePanelPlace, BesideItsButtonElseAtTheRightAndAlwaysInsideTheWindow) {
  struct Case {
    const char* what;
    QSizeF window;
    std::optional<QPointF> stored;
    std::optional<QRectF> button;
    QPointF expected;
  };
  const QSizeF big(1200, 800);
  const std::vector<Case> cases = {
      {"left of the button, 8 px off", big, std::nullopt, QRectF(900, 200, 44, 44), {628, 200}},
      {"no room on the left: right of it", big, std::nullopt, QRectF(30, 200, 44, 44), {82, 200}},
      {"no button", big, std::nullopt, std::nullopt, {920, 90}},
      {"a dragged place past the right edge", big, QPointF(1100, 500), std::nullopt, {932, 336}},
      {"a window too narrow: the left edge wins",
       QSizeF(200, 800),
       std::nullopt,
       QRectF(150, 100, 40, 40),
       {4, 100}},
      {"a dragged place in a narrow window", QSizeF(200, 800), QPointF(50, 10), std::nullopt, {4, 10}},
  };
  for (const Case& c : cases) {
    const QRectF at = riferimentiPannelloRect(c.window, 0.6, 280, 460, c.stored, c.button, 90);
    EXPECT_EQ(at.topLeft(), c.expected) << c.what;
    EXPECT_EQ(at.width(), 264) << c.what;
  }
  EXPECT_EQ(riferimentiPannelloRect(QSizeF(1200, 300), 0.6, 280, 460, {}, {}, 90).height(), 280);
  EXPECT_EQ(riferimentiPannelloRect(QSizeF(1200, 2000), 0.6, 280, 460, {}, {}, 90).height(), 460);
  EXPECT_EQ(riferimentiPannelloRect(QSizeF(1200, 1000), 0.62, 300, 500, {}, {}, 120),
            QRectF(920, 120, 264, 500));
}

TEST(ReferenceWindowPlace, WidthAndPlaceStayInsideTheCanvasArea) {
  EXPECT_EQ(finestraRiferimentoRect(QSizeF(1000, 800), 300, std::nullopt), QRectF(676, 280, 300, 306));
  // A 150-px area still shows the window 180 wide, at left 8.
  const QRectF narrow = finestraRiferimentoRect(QSizeF(150, 800), 300, std::nullopt);
  EXPECT_EQ(narrow.width(), 180);
  EXPECT_EQ(narrow.left(), 8);
  // Dragged past the right edge: its right edge 8 px inside.
  EXPECT_EQ(finestraRiferimentoRect(QSizeF(1000, 800), 300, QPointF(950, 100)).right(), 992);
  EXPECT_EQ(finestraRiferimentoRect(QSizeF(1000, 800), 620, std::nullopt).width(), 620);
  EXPECT_EQ(finestraRiferimentoRect(QSizeF(400, 800), 620, std::nullopt).width(), 384);
}

TEST(ClientReferenceSave, ASingleFileProjectLeavesOutPicturesOverTwoMebibytes) {
  const auto recordOf = [](qsizetype bytes) {
    ClientReferenceRecord record;
    record.id = QStringLiteral("cref_%1").arg(bytes);
    record.pngBase64 = QString::fromLatin1(QByteArray(bytes, 'x').toBase64());
    return record;
  };
  const std::vector<ClientReferenceRecord> records = {recordOf(kClientReferenceInlineCap),
                                                      recordOf(kClientReferenceInlineCap + 1), recordOf(10)};
  const std::vector<ClientReferenceRecord> single = clientReferencesForSave(records, false);
  EXPECT_TRUE(single[0].pngBase64);
  EXPECT_FALSE(single[1].pngBase64);
  EXPECT_TRUE(single[2].pngBase64);
  for (const ClientReferenceRecord& record : clientReferencesForSave(records, true))
    EXPECT_TRUE(record.pngBase64) << "a bundle has no cap";
}

TEST(PersonalReferenceChips, TheSortedUnionCaseExact) {
  EXPECT_EQ(
      personalRefChips({QStringLiteral("fineline"), QStringLiteral("blackwork")},
                       {QStringLiteral("Acquerello"), QStringLiteral("fineline")}, QStringLiteral("mio")),
      (std::vector<QString>{QStringLiteral("Acquerello"), QStringLiteral("blackwork"),
                            QStringLiteral("fineline"), QStringLiteral("mio")}));
}

struct ReferencesTest : ::testing::Test {
  Studio studio;
  void SetUp() override {
    TavolozzeMemoria::_azzera();
    ASSERT_TRUE(studio.openNewProject());
  }
  void TearDown() override { TavolozzeMemoria::_azzera(); }
  DesignScreenState& s() { return studio.editor()->state(); }
  static QCoro::Task<void> finish(QCoro::Task<void> task, bool* done) {
    co_await std::move(task);
    *done = true;
  }
  void run(QCoro::Task<void> task) {
    bool done = false;
    QCoro::Task<void> waiting = finish(std::move(task), &done);
    ASSERT_TRUE(studio.settle([&] { return done; }));
  }
  void importClient(const QImage& picture) {
    studio.picker.imageAnswers.push_back({picked(picture)});
    run(DesignScreenClientReferences(s())._importClientReference());
  }
  PannelloRiferimenti* panel(const char* name) {
    for (auto* p : studio.workspace->window()->findChildren<PannelloRiferimenti*>(QString::fromLatin1(name)))
      if (p->isVisible()) return p;
    return nullptr;
  }
  DesignScreenBridge& bridge() { return *studio.container->read(designScreenBridgeProvider); }
  // The global point of a point on the active sheet.
  QPointF globalOf(QPointF onSheet) {
    DesignCanvasArea& area = studio.editor()->canvasArea();
    return QPointF(area.mapToGlobal(DesignScreenBridgeZones(s())._sceneToCanvasViewport(onSheet).toPoint()));
  }
  ImageElementPtr lastImage() {
    const DesignLayerPtr layer = CanvasStateAccessors(s())._activeLayer();
    return layer && !layer->images.empty() ? layer->images.back() : nullptr;
  }
};

TEST_F(ReferencesTest, ClientPhotosAreLabelledInOrderSavedAndBackAfterReopening) {
  Json plain =
      Json::parse(DesignScreenSessionPersistence(s())._encodeProjectJson(nullptr).json.toStdString());
  EXPECT_FALSE(plain.contains("clientReferences"));
  importClient(filled(40, 30, Qt::red));
  importClient(filled(20, 20, Qt::green));
  // A pick cancelled, and a file that is no picture, add nothing.
  run(DesignScreenClientReferences(s())._importClientReference());
  studio.picker.imageAnswers.push_back(
      {PickedFile{QStringLiteral("x.png"), std::nullopt, QByteArray("nope")}});
  run(DesignScreenClientReferences(s())._importClientReference());
  importClient(filled(10, 50, Qt::blue));
  ASSERT_EQ(s()._clientReferences.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(s()._clientReferences[std::size_t(i)].label, QStringLiteral("Ref %1").arg(i + 1));
    EXPECT_TRUE(s()._clientReferences[std::size_t(i)].id.startsWith(QStringLiteral("cref_")));
  }
  EXPECT_NE(s()._clientReferences[0].id, s()._clientReferences[1].id) << "imports in one millisecond";
  EXPECT_TRUE(s()._autosaveTimer.isActive());

  std::vector<std::pair<QString, QByteArray>> blobs;
  BlobWriter writer = [&](const QString& ref, const QByteArray& bytes) {
    blobs.emplace_back(ref, bytes);
    return BlobWrite{Status::success(), ref};
  };
  const Json bundle =
      Json::parse(DesignScreenSessionPersistence(s())._encodeProjectJson(&writer).json.toStdString());
  ASSERT_EQ(bundle["clientReferences"].size(), 3u);
  const Json& first = bundle["clientReferences"][0];
  std::vector<std::string> keys;
  for (const auto& [key, value] : first.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "label", "visibleOnCanvas", "file"}));
  const QString file = QString::fromStdString(first["file"].get<std::string>());
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^refs/cref_\\d+(_\\d+)?-[0-9a-f]{12}\\.png$"))
                  .match(file)
                  .hasMatch())
      << file.toStdString();
  plain = Json::parse(DesignScreenSessionPersistence(s())._encodeProjectJson(nullptr).json.toStdString());
  ASSERT_TRUE(plain["clientReferences"][0].contains("pngBase64"));

  // Reopened: the records come back, pictures decoded, and the next import is Ref 4.
  const std::vector<ClientReferenceRecord> records =
      DesignScreenClientReferences(s())._encodeClientReferenceRecords();
  DesignScreenClientReferences(s())._restoreClientReferences(records);
  ASSERT_EQ(s()._clientReferences.size(), 3u);
  EXPECT_EQ(s()._clientReferences[0].image->size(), QSize(40, 30));
  EXPECT_EQ(s()._clientReferences[0].image->pixelColor(5, 5), QColor(Qt::red));
  EXPECT_FALSE(s()._clientReferences[0].localPath);
  importClient(filled(8, 8, Qt::black));
  EXPECT_EQ(s()._clientReferences.back().label, QStringLiteral("Ref 4"));
}

TEST_F(ReferencesTest, AClientPhotoDraggedOutLandsCentredUnderTheDragPictureAndCanBeUndone) {
  importClient(filled(2000, 1000, Qt::red));
  importClient(filled(40, 20, Qt::green));
  bridge().toggleClientRefPopup();
  PannelloRiferimenti* shown = panel("pannello_riferimenti_cliente");
  ASSERT_TRUE(shown);
  auto* tile = shown->findChild<QWidget*>(QStringLiteral("riferimento_tessera_0"));
  ASSERT_TRUE(tile);

  // Grabbed off its centre: the drop point is the centre of the 80 x 80 drag picture.
  const QPoint grab(10, 10);
  const QPoint hotSpot(int(std::lround(10.0 * 80 / tile->width())),
                       int(std::lround(10.0 * 80 / tile->height())));
  const QPointF target = globalOf(QPointF(300, 400));
  QCursor::setPos(target.toPoint() - QPoint(40, 40) + hotSpot);
  const std::size_t imagesBefore = CanvasStateAccessors(s())._activeLayer()->images.size();
  // Where a drag runs its own loop until the button is let go, it is let go.
  QTimer::singleShot(50, tile, [tile] { QTest::mouseRelease(tile->window(), Qt::LeftButton); });
  QTest::mousePress(tile, Qt::LeftButton, {}, grab);
  QTest::mouseMove(tile, grab + QPoint(30, 30));
  studio.settle([&] { return CanvasStateAccessors(s())._activeLayer()->images.size() > imagesBefore; }, 3000);
  const ImageElementPtr placed = lastImage();
  ASSERT_TRUE(placed);
  const QSizeF sheet = *s()._activeCanvasSize;
  // 72 % of the sheet's width at most, its shape kept.
  EXPECT_NEAR(placed->size.width(), std::min(0.72 * sheet.width(), 0.72 * sheet.height() * 2), 0.01);
  EXPECT_NEAR(placed->size.width() / placed->size.height(), 2, 0.001);
  const QPointF centre = placed->position + QPointF(placed->size.width() / 2, placed->size.height() / 2);
  const QPointF cursorOnSheet = *DesignScreenColorPuck(s())._canvasLocalSceneFromGlobal(
      QPointF(QCursor::pos() - hotSpot + QPoint(40, 40)));
  EXPECT_NEAR(centre.x(), cursorOnSheet.x(), 1.5);
  EXPECT_NEAR(centre.y(), cursorOnSheet.y(), 1.5);
  EXPECT_EQ(CanvasStateAccessors(s())._selectedImageId(), placed->id);
  EXPECT_TRUE(s()._autosaveTimer.isActive()) << "a placed picture is saved";

  // A small picture is never enlarged.
  DesignScreenClientReferences(s())._placeClientRefAtScreenPos(1, globalOf(QPointF(100, 100)));
  ASSERT_TRUE(lastImage());
  EXPECT_EQ(lastImage()->size, QSizeF(40, 20));
  EXPECT_NEAR(lastImage()->position.x(), 80, 1);
  EXPECT_NEAR(lastImage()->position.y(), 90, 1);

  // Recorded for undo: both placements go back one at a time.
  const std::size_t withBoth = CanvasStateAccessors(s())._activeLayer()->images.size();
  DesignScreenLayersMgmt(s())._undoLast();
  EXPECT_EQ(CanvasStateAccessors(s())._activeLayer()->images.size(), withBoth - 1);
  DesignScreenLayersMgmt(s())._undoLast();
  EXPECT_EQ(CanvasStateAccessors(s())._activeLayer()->images.size(), imagesBefore);
  DesignScreenLayersMgmt(s())._redoLast();
  EXPECT_EQ(CanvasStateAccessors(s())._activeLayer()->images.size(), imagesBefore + 1);
}

TEST_F(ReferencesTest, ADropOnAnEmptyLayerListMakesALayerNamedAfterTheReference) {
  importClient(filled(30, 30, Qt::red));
  CanvasStateAccessors a(s());
  a._docLayers(DesignLayerList::Lista{});
  ASSERT_TRUE(a._docLayers()->isEmpty());
  DesignScreenClientReferences(s())._placeClientRefAtScreenPos(0, globalOf(QPointF(200, 200)));
  ASSERT_EQ(a._docLayers()->length(), 1u);
  EXPECT_EQ((*a._docLayers())[0]->name, QStringLiteral("Ref 1"));
  ASSERT_EQ((*a._docLayers())[0]->images.size(), 1u);
  EXPECT_EQ(a._selectedImageId(), (*a._docLayers())[0]->images[0]->id);
  // An index outside the list, or a reference without a picture, places nothing.
  ClientReferenceItem without;
  without.id = QStringLiteral("cref_x");
  without.label = QStringLiteral("Ref 2");
  s()._clientReferences.push_back(without);
  DesignScreenClientReferences(s())._placeClientRefAtScreenPos(1, globalOf(QPointF(200, 200)));
  DesignScreenClientReferences(s())._placeClientRefAtScreenPos(7, globalOf(QPointF(200, 200)));
  EXPECT_EQ((*a._docLayers())[0]->images.size(), 1u);
}

TEST_F(ReferencesTest, TheClientPanelReopensAtItsPlaceAndKeepOnTopOpensTheWindowOnTheZoomedPhoto) {
  bridge().toggleClientRefPopup();
  PannelloRiferimenti* shown = panel("pannello_riferimenti_cliente");
  ASSERT_TRUE(shown);
  EXPECT_TRUE(shown->findChild<QWidget*>(QStringLiteral("riferimenti_vuoto")));
  const QRectF home = shown->placedAt();
  QWidget* header = shown->findChild<QWidget*>(QStringLiteral("riferimenti_testata"));
  ASSERT_TRUE(header);
  QTest::mousePress(header, Qt::LeftButton, {}, QPoint(20, 10));
  QTest::mouseMove(header, QPoint(60, 50));
  QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(60, 50));
  EXPECT_EQ(shown->placedAt().topLeft(), home.topLeft() + QPointF(40, 40));
  bridge().toggleClientRefPopup();
  EXPECT_FALSE(panel("pannello_riferimenti_cliente"));
  bridge().toggleClientRefPopup();
  ASSERT_TRUE(panel("pannello_riferimenti_cliente"));
  EXPECT_EQ(panel("pannello_riferimenti_cliente")->placedAt(), home);

  // Grid mode with no photo: the window opens on the sheet.
  panel("pannello_riferimenti_cliente")
      ->findChild<QToolButton*>(QStringLiteral("riferimento_tieni_sopra"))
      ->click();
  EXPECT_FALSE(panel("pannello_riferimenti_cliente"));
  EXPECT_TRUE(s()._statoRiferimento.aperta);
  EXPECT_EQ(s()._statoRiferimento.fonte, FonteRiferimento::foglio);

  for (const QColor c : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)})
    importClient(filled(12, 12, c));
  s()._clientReferences[1].image.reset();
  bridge().toggleClientRefPopup();
  s()._clientRefZoomIndex = 2;
  DesignScreenClientReferences(s())._rebuildClientRefPanel();
  auto* keep = panel("pannello_riferimenti_cliente")
                   ->findChild<QToolButton*>(QStringLiteral("riferimento_tieni_sopra"));
  ASSERT_TRUE(keep);
  keep->click();
  DesignScreenFinestraRiferimento finestra(s());
  EXPECT_EQ(s()._statoRiferimento.fonte, FonteRiferimento::cliente);
  EXPECT_EQ(finestra._immagineRiferimento()->pixelColor(0, 0), QColor(Qt::blue));
  // Later openings keep preferring it; one that lost its picture gives way to the first.
  finestra._apriFinestraRiferimento();
  EXPECT_EQ(finestra._immagineRiferimento()->pixelColor(0, 0), QColor(Qt::blue));
  s()._statoRiferimento.indiceCliente = 1;
  EXPECT_EQ(finestra._immagineRiferimento()->pixelColor(0, 0), QColor(Qt::red));
}

TEST_F(ReferencesTest, TheWindowsEyedropperGivesThePenTheColourAndShrinkingStopsTheRefresh) {
  DesignScreenFinestraRiferimento finestra(s());
  // No photo anywhere: the sheet, the other chips dimmed.
  finestra._apriFinestraRiferimento();
  EXPECT_EQ(s()._statoRiferimento.fonte, FonteRiferimento::foglio);
  EXPECT_EQ(finestra._fontiRiferimentoPronte(), std::set<FonteRiferimento>{FonteRiferimento::foglio});
  EXPECT_TRUE(s()._riferimentoTimer.isActive());
  QWidget* window = studio.workspace->window()->findChild<QWidget*>(QStringLiteral("finestra_riferimento"));
  ASSERT_TRUE(window);
  EXPECT_FALSE(window->findChild<QToolButton*>(QStringLiteral("riferimento_fonte_cliente"))->isEnabled());
  EXPECT_TRUE(window->findChild<QToolButton*>(QStringLiteral("riferimento_fonte_foglio"))->isEnabled());
  EXPECT_TRUE(studio.settle([&] { return s()._statoRiferimento.immagineFoglio.has_value(); }, 10000))
      << "the sheet rendered at once";

  // A photo half transparent red on the left, opaque red on the right.
  QImage photo(20, 10, QImage::Format_ARGB32);
  photo.fill(QColor(255, 0, 0, 128));
  for (int y = 0; y < 10; ++y)
    for (int x = 10; x < 20; ++x) photo.setPixelColor(x, y, QColor(255, 0, 0));
  importClient(photo);
  finestra._onFonte(FonteRiferimento::cliente);
  EXPECT_FALSE(s()._riferimentoTimer.isActive()) << "another source stops the refresh";
  const quint32 penBefore = CanvasStateAccessors(s())._toolState().penColor;
  // With the eyedropper off a tap picks nothing.
  QWidget* picture = nullptr;
  const auto tapAt = [&](QPointF fraction) {
    picture = nullptr;
    for (QWidget* w : studio.workspace->window()->findChildren<QWidget*>(QStringLiteral("riferimento_foto")))
      if (w->isVisible()) picture = w;
    ASSERT_TRUE(picture);
    // The picture is letterboxed: map the fraction through its shown rectangle.
    const double sc = std::min(picture->width() / 20.0, picture->height() / 10.0);
    const QPointF at((picture->width() - 20 * sc) / 2 + fraction.x() * 20 * sc,
                     (picture->height() - 10 * sc) / 2 + fraction.y() * 10 * sc);
    QTest::mouseClick(picture, Qt::LeftButton, {}, at.toPoint());
  };
  tapAt({0.75, 0.5});
  EXPECT_EQ(CanvasStateAccessors(s())._toolState().penColor, penBefore);
  finestra._onContagocce();
  tapAt({0.75, 0.5});
  EXPECT_EQ(CanvasStateAccessors(s())._toolState().penColor, 0xFFFF0000u);
  ASSERT_FALSE(TavolozzeMemoria::ultimi().value().empty());
  EXPECT_EQ(TavolozzeMemoria::ultimi().value().front(), 0xFFFF0000u);
  // A half-transparent red pixel is red too, not a dark red.
  CanvasStateAccessors(s())._penColor(0xFF000000u);
  tapAt({0.25, 0.5});
  EXPECT_EQ(CanvasStateAccessors(s())._toolState().penColor, 0xFFFF0000u);

  finestra._onFonte(FonteRiferimento::foglio);
  EXPECT_TRUE(s()._riferimentoTimer.isActive());
  finestra._onRiduci();
  EXPECT_FALSE(s()._riferimentoTimer.isActive()) << "shrinking stops the refresh";
  studio.settle([] { return false; }, 50);
  auto* pill =
      studio.workspace->window()->findChild<PillolaRiferimento*>(QStringLiteral("riferimento_pillola"));
  ASSERT_TRUE(pill);
  EXPECT_EQ(pill->swatchColour(), QColor(Qt::red));
  QTest::mouseClick(pill, Qt::LeftButton);
  EXPECT_FALSE(s()._statoRiferimento.ridotta);
  EXPECT_TRUE(s()._riferimentoTimer.isActive()) << "restored on the sheet: the refresh again";

  // Two fingers: x3 is 620 at most, x0.1 is 180 at least.
  s()._statoRiferimento.larghezzaAllInizio = 300;
  finestra._onScala(3);
  EXPECT_EQ(s()._statoRiferimento.larghezza, 620);
  finestra._onScala(0.1);
  EXPECT_EQ(s()._statoRiferimento.larghezza, 180);
}

TEST_F(ReferencesTest, ThePersonalPanelShowsOneStyleAndAnImportComesFirstTitledAfterIt) {
  ReferenceLibraryStore& store = *s()._referenceStore;
  ASSERT_TRUE(store
                  .addReference(pngOf(filled(10, 10, Qt::red)), QStringLiteral("fineline"),
                                QStringLiteral("  Rosa  "))
                  .ok());
  ASSERT_TRUE(
      store.addReference(pngOf(filled(10, 10, Qt::green)), QStringLiteral("Fineline"), std::nullopt).ok());
  ASSERT_TRUE(store.addReference(QByteArray("broken"), QStringLiteral("fineline"), std::nullopt).ok());
  studio.container->notifier(designSelectedStyleProvider)->setState(QString());
  DesignScreenPersonalReferences refs(s());
  EXPECT_EQ(refs._personalRefActiveStyle(), QStringLiteral("fineline")) << "no selected style";
  bridge().togglePersonalRefPopup();
  PannelloRiferimenti* shown = panel("pannello_riferimenti_personali");
  ASSERT_TRUE(shown);
  // Case exact: "Fineline" is another style, with a chip of its own.
  ASSERT_EQ(s()._personalReferences.size(), 2u);
  EXPECT_FALSE(s()._personalReferences[0].image) << "bytes that do not decode: a placeholder";
  EXPECT_EQ(s()._personalReferences[1].title, QStringLiteral("Rosa"));
  EXPECT_TRUE(shown->findChild<QWidget*>(QStringLiteral("riferimenti_stile_Fineline")));
  EXPECT_TRUE(shown->findChild<QWidget*>(QStringLiteral("riferimenti_stile_oldschool")));

  // A picture placed on an empty document's list takes its title as the layer's name.
  CanvasStateAccessors(s())._docLayers(DesignLayerList::Lista{});
  refs._placePersonalRefAtScreenPos(1, globalOf(QPointF(100, 100)));
  ASSERT_EQ(CanvasStateAccessors(s())._docLayers()->length(), 1u);
  EXPECT_EQ((*CanvasStateAccessors(s())._docLayers())[0]->name, QStringLiteral("Rosa"));
  EXPECT_FALSE((*CanvasStateAccessors(s())._docLayers())[0]->images[0]->url);

  // A chip, then an import under it.
  panel("pannello_riferimenti_personali")
      ->findChild<QToolButton*>(QStringLiteral("riferimenti_stile_geometric"))
      ->click();
  EXPECT_TRUE(s()._personalReferences.empty());
  studio.picker.imageAnswers.push_back({picked(filled(6, 6, Qt::blue))});
  run(refs._importPersonalReference());
  const std::vector<Json> rows = store.loadEntries();
  EXPECT_EQ(rowText(rows.front(), "style"), QStringLiteral("geometric"));
  EXPECT_EQ(rowText(rows.front(), "title"), QStringLiteral("geometric"));
  ASSERT_EQ(s()._personalReferences.size(), 1u);
  EXPECT_EQ(s()._personalReferences[0].image->pixelColor(0, 0), QColor(Qt::blue));
  // The window's library source is that first picture.
  EXPECT_EQ(DesignScreenFinestraRiferimento(s())._referenceRiferimento()->pixelColor(0, 0), QColor(Qt::blue));

  // Closed and reopened: the last chip chosen, and the place it was dragged to.
  s()._personalRefPanelPos = QPointF(300, 200);
  bridge().togglePersonalRefPopup();
  bridge().togglePersonalRefPopup();
  ASSERT_TRUE(panel("pannello_riferimenti_personali"));
  EXPECT_EQ(refs._personalRefActiveStyle(), QStringLiteral("geometric"));
  EXPECT_EQ(panel("pannello_riferimenti_personali")->placedAt().topLeft(), QPointF(300, 200));
  // Opening one panel closes the other.
  bridge().toggleClientRefPopup();
  EXPECT_FALSE(panel("pannello_riferimenti_personali"));
  EXPECT_TRUE(panel("pannello_riferimenti_cliente"));
}

}  // namespace
}  // namespace orv::ui
