#include "orv_canvas_ui/src/features/design/widgets/brush_cards/astuccio_view.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "orv_canvas_ui/src/features/design/brushes/pennelli_miei.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/astuccio_memoria.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/astuccio_menu.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/design_brush_stroke_preview.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "orv_canvas_ui/src/widgets/popups/rinomina_livello_dialog.h"
#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"
#include "orv_canvas_ui/tests/features/design/brush_registry_restore.h"
#include "orv_design_core/src/brushes/brush_registry.h"
#include "orv_design_core/src/brushes/design_brush_factory.h"
#include "orv_design_core/src/brushes/impostazioni_base_pennello.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences.h"

namespace orv::ui {
namespace {

struct Memory {
  MemoryPreferences preferences;
  TenantPrefs prefs{preferences, [] { return std::optional<QString>(QStringLiteral("ns")); }};
  Memory() {
    AstuccioMemoria::_azzera();
    PennelliMiei::_azzera();
  }
  ~Memory() {
    AstuccioMemoria::_azzera();
    PennelliMiei::_azzera();
  }
  QStringList stored(const char* key) {
    return prefs.getStringList(QString::fromLatin1(key))
        .value.value_or(QStringList{QStringLiteral("<none>")});
  }
};

TEST(AstuccioMemoriaTest, RecentsKeepTheFiveNewestAndUsingTheFrontBrushWritesNothing) {
  Memory m;
  for (const char* id : {"a", "b", "c", "d", "e", "f"})
    AstuccioMemoria::usato(&m.prefs, QString::fromLatin1(id));
  const QStringList five{"f", "e", "d", "c", "b"};
  EXPECT_EQ(AstuccioMemoria::recenti().value(), five);
  EXPECT_EQ(m.stored(AstuccioMemoria::kRecentiKey), five);
  AstuccioMemoria::usato(&m.prefs, QStringLiteral("d"));
  EXPECT_EQ(AstuccioMemoria::recenti().value(), (QStringList{"d", "f", "e", "c", "b"}));
  ASSERT_TRUE(
      m.prefs.setStringList(QString::fromLatin1(AstuccioMemoria::kRecentiKey), {QStringLiteral("marker")}));
  AstuccioMemoria::usato(&m.prefs, QStringLiteral("d"));
  AstuccioMemoria::usato(&m.prefs, QString());
  EXPECT_EQ(m.stored(AstuccioMemoria::kRecentiKey), QStringList{QStringLiteral("marker")});
  EXPECT_EQ(astuccioConRecente({"x"}, QString()), QStringList{"x"});
}

TEST(AstuccioMemoriaTest, FavouritesToggleForgettingDropsBothAndAChangeBeforeAnyReadKeepsWhatWasStored) {
  Memory m;
  ASSERT_TRUE(m.prefs.setStringList(QString::fromLatin1(AstuccioMemoria::kPreferitiKey), {"a", "b", "a"}));
  ASSERT_TRUE(m.prefs.setStringList(QString::fromLatin1(AstuccioMemoria::kRecentiKey), {"b", "c"}));
  // Nothing read the memory yet: the change reads it first.
  AstuccioMemoria::cambiaPreferito(&m.prefs, QStringLiteral("c"));
  EXPECT_EQ(AstuccioMemoria::preferiti().value(), (QStringList{"a", "b", "c"}));
  EXPECT_EQ(AstuccioMemoria::recenti().value(), (QStringList{"b", "c"}));
  AstuccioMemoria::cambiaPreferito(&m.prefs, QStringLiteral("a"));
  EXPECT_EQ(m.stored(AstuccioMemoria::kPreferitiKey), (QStringList{"b", "c"}));
  AstuccioMemoria::togli(&m.prefs, QStringLiteral("b"));
  EXPECT_EQ(m.stored(AstuccioMemoria::kPreferitiKey), QStringList{"c"});
  EXPECT_EQ(m.stored(AstuccioMemoria::kRecentiKey), QStringList{"c"});
  // A restart reads what was kept.
  AstuccioMemoria::_azzera();
  AstuccioMemoria::carica(&m.prefs);
  EXPECT_EQ(AstuccioMemoria::preferiti().value(), QStringList{"c"});
  EXPECT_EQ(AstuccioMemoria::recenti().value(), QStringList{"c"});
}

TEST(AstuccioCorrispondeTest, FoldsCaseAndAccentsAndNeedsEveryWordInAnyOrder) {
  struct Case {
    const char* query;
    QStringList texts;
    bool match;
  };
  const std::vector<Case> cases{
      {"CARBONE", {QStringLiteral("carboncino"), QStringLiteral("Tratto granuloso")}, false},
      {"granul", {QStringLiteral("Carboncino"), QStringLiteral("Tratto granuloso")}, true},
      {"facon", {QStringLiteral("Façon")}, true},
      {"NINO", {QStringLiteral("Niño")}, true},
      {"velature", {QStringLiteral("Acquerello"), QStringLiteral("Velàture trasparenti")}, true},
      {"trasparenti velature", {QStringLiteral("Acquerello"), QStringLiteral("Velature trasparenti")}, true},
      {"acquerello pelle", {QStringLiteral("Acquerello"), QStringLiteral("Velature trasparenti")}, false},
      {"   ", {QStringLiteral("anything")}, true},
      {"", {}, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(astuccioCorrisponde(QString::fromUtf8(c.query), c.texts), c.match) << c.query;
}

TEST(AstuccioMenuTest, EntriesDependOnTheOwnBrushActionAndTheBrush) {
  BrushRegistryRestore restore;
  QCoro::waitFor(DesignBrushFactory::ensureDefaultsLoaded());
  StampBrush own = *BrushRegistry::instance().byId(QStringLiteral("stamp.inker"));
  own.id = QStringLiteral("stamp.inker#mio1");
  BrushRegistry::instance().registerBrush(std::make_shared<StampBrush>(own));
  using V = VoceAstuccio;
  struct Case {
    QString id;
    std::optional<AstuccioGruppo> group;
    bool settings;
    bool action;
    std::vector<V> voci;
  };
  const std::vector<Case> cases{
      {QStringLiteral("stamp.inker"),
       AstuccioGruppo::linee,
       true,
       true,
       {V::impostazioni, V::duplica, V::preferito}},
      {QStringLiteral("stamp.inker"), AstuccioGruppo::linee, true, false, {V::impostazioni, V::preferito}},
      {own.id,
       AstuccioGruppo::miei,
       true,
       true,
       {V::impostazioni, V::duplica, V::rinomina, V::cartella, V::preferito, V::elimina}},
      {own.id, AstuccioGruppo::miei, true, false, {V::impostazioni, V::preferito}},
      {QStringLiteral("stamp.secchiello"), AstuccioGruppo::riempire, false, true, {V::preferito}},
      {QStringLiteral("pen.tip.rl3"), AstuccioGruppo::aghi, true, true, {V::impostazioni, V::preferito}},
  };
  for (const Case& c : cases) {
    DesignBrushTileData tile;
    tile.id = c.id;
    tile.group = c.group;
    tile.hasSettings = c.settings;
    EXPECT_EQ(vociDelMenuAstuccio(tile, c.action), c.voci) << c.id.toStdString() << " " << c.action;
  }
}

DesignBrushTileData tileOf(const char* id, const char* label, std::optional<AstuccioGruppo> group,
                           std::optional<QString> description = std::nullopt) {
  DesignBrushTileData t;
  t.id = QString::fromLatin1(id);
  t.label = QString::fromUtf8(label);
  t.group = group;
  t.description = std::move(description);
  t.icon = QStringLiteral("✒");
  t.hasSettings = true;
  return t;
}

class AstuccioViewTest : public ::testing::Test {
 protected:
  AstuccioViewTest() {
    QCoro::waitFor(DesignBrushFactory::ensureDefaultsLoaded());
    PennelliMiei::_useClock(&clock);
    ImpostazioniBasePennello::instance().installaSalvataggio({});
    window.resize(420, 900);
    window.show();
  }
  ~AstuccioViewTest() override {
    delete view;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PennelliMiei::_useClock(nullptr);
  }

  std::vector<DesignBrushTileData> tiles() {
    std::vector<DesignBrushTileData> t{
        tileOf("stamp.inker", "Inker", AstuccioGruppo::linee, QStringLiteral("Linee nette")),
        tileOf("stamp.charcoal", "Carboncino", AstuccioGruppo::ombre, QStringLiteral("Tratto granuloso")),
        tileOf("stamp.airbrush", "Aerografo", AstuccioGruppo::ombre, QStringLiteral("Sfumature morbide")),
        tileOf("pen.tip.rl3", "RL 3 · 0,35 mm", AstuccioGruppo::aghi, QStringLiteral("Punta tonda")),
    };
    for (DesignBrushTileData& tile : t) tile.onTap = [this, id = tile.id] { tapped << id; };
    return t;
  }

  AstuccioView* open(std::vector<DesignBrushTileData> t, bool ownAction = true,
                     std::shared_ptr<AstuccioView::Stato> stato = nullptr) {
    delete view;
    AstuccioView::Props props;
    props.stato = std::move(stato);
    props.tiles = std::move(t);
    props.onOpenSettings = [this](const QString& id) { settings << id; };
    if (ownAction) props.onOwnBrushesChanged = [this] { ++ownChanges; };
    props.prefs = &memory.prefs;
    view = new AstuccioView(std::move(props), &window);
    view->setGeometry(0, 0, 400, 880);
    view->show();
    return view;
  }
  template <typename T = QWidget>
  T* find(const QString& name) {
    return window.findChild<T*>(name);
  }
  QStringList cards() {
    QStringList names;
    for (AstuccioScheda* card : window.findChildren<AstuccioScheda*>()) names << card->objectName();
    return names;
  }
  void search(const QString& text) { view->campoRicerca()->setText(text); }

  Memory memory;
  BrushRegistryRestore restore;
  ManualClock clock{1'700'000'000'000'000};
  QWidget window;
  AstuccioView* view = nullptr;
  QStringList tapped;
  QStringList settings;
  int ownChanges = 0;
};

TEST_F(AstuccioViewTest, SearchFindsLabelsAndDescriptionsAndSpacesShowTheGroups) {
  std::vector<DesignBrushTileData> t = tiles();
  t.push_back(tileOf("stamp.x", "Façade Niño", AstuccioGruppo::texture));
  open(std::move(t));
  search(QStringLiteral("GRANULOSO"));
  EXPECT_EQ(cards(), QStringList{QStringLiteral("astuccio-scheda-stamp.charcoal")});
  EXPECT_FALSE(find(QStringLiteral("astuccio-gruppo-preferiti"))) << "no chips while searching";
  search(QStringLiteral("nino facade"));
  EXPECT_EQ(cards(), QStringList{QStringLiteral("astuccio-scheda-stamp.x")});
  search(QStringLiteral("zzz"));
  EXPECT_TRUE(cards().isEmpty());
  EXPECT_TRUE(find(QStringLiteral("astuccio-nessuno")));
  search(QStringLiteral("   "));
  EXPECT_TRUE(find(QStringLiteral("astuccio-gruppo-preferiti")));
  EXPECT_EQ(view->gruppo(), AstuccioGruppo::linee);
  EXPECT_EQ(cards(), QStringList{QStringLiteral("astuccio-scheda-stamp.inker")});
}

TEST_F(AstuccioViewTest, ChipsFollowTheTilesAndFavouritesAlwaysHaveAChip) {
  open(tiles());
  for (const char* present : {"preferiti", "linee", "ombre", "aghi"})
    EXPECT_TRUE(find(QStringLiteral("astuccio-gruppo-") + QString::fromLatin1(present))) << present;
  for (const char* absent : {"riempire", "texture", "miei"})
    EXPECT_FALSE(find(QStringLiteral("astuccio-gruppo-") + QString::fromLatin1(absent))) << absent;
  QTest::mouseClick(find(QStringLiteral("astuccio-gruppo-preferiti")), Qt::LeftButton);
  EXPECT_EQ(view->gruppo(), AstuccioGruppo::preferiti);
  EXPECT_TRUE(cards().isEmpty());
  EXPECT_TRUE(find(QStringLiteral("astuccio-preferiti-vuoto")));
  AstuccioMemoria::cambiaPreferito(&memory.prefs, QStringLiteral("stamp.airbrush"));
  EXPECT_EQ(cards(), QStringList{QStringLiteral("astuccio-scheda-stamp.airbrush")});
  EXPECT_TRUE(find<AstuccioScheda>(QStringLiteral("astuccio-scheda-stamp.airbrush"))->preferito());
  // A selected tile opens the case on its group.
  std::vector<DesignBrushTileData> t = tiles();
  t[3].selected = true;
  open(std::move(t));
  EXPECT_EQ(view->gruppo(), AstuccioGruppo::aghi);
}

TEST_F(AstuccioViewTest, ACaseBuiltAgainInTheSamePopupKeepsItsGroupAndSearch) {
  auto stato = std::make_shared<AstuccioView::Stato>();
  open(tiles(), true, stato);
  view->setGruppo(AstuccioGruppo::aghi);
  open(tiles(), true, stato);
  EXPECT_EQ(view->gruppo(), AstuccioGruppo::aghi);
  search(QStringLiteral("aero"));
  open(tiles(), true, stato);
  EXPECT_EQ(view->campoRicerca()->text(), QStringLiteral("aero"));
  EXPECT_EQ(cards(), QStringList{QStringLiteral("astuccio-scheda-stamp.airbrush")});
  // A new popup starts afresh.
  open(tiles(), true, std::make_shared<AstuccioView::Stato>());
  EXPECT_EQ(view->gruppo(), AstuccioGruppo::linee);
  EXPECT_TRUE(view->ricerca().isEmpty());
}

TEST_F(AstuccioViewTest, ATapRecordsTheBrushFirstAndTheRecentsRowShowsCompactCardsWithoutStars) {
  open(tiles());
  AstuccioMemoria::cambiaPreferito(&memory.prefs, QStringLiteral("stamp.inker"));
  auto* card = find<AstuccioScheda>(QStringLiteral("astuccio-scheda-stamp.inker"));
  ASSERT_TRUE(card);
  EXPECT_TRUE(card->preferito());
  EXPECT_TRUE(card->findChild<DesignBrushStrokePreview*>()) << "a registered brush shows its stroke";
  QTest::mouseClick(card, Qt::LeftButton);
  EXPECT_EQ(tapped, QStringList{QStringLiteral("stamp.inker")});
  EXPECT_EQ(AstuccioMemoria::recenti().value(), QStringList{QStringLiteral("stamp.inker")});
  auto* recent = find<AstuccioScheda>(QStringLiteral("astuccio-scheda-stamp.inker-r"));
  ASSERT_TRUE(recent);
  EXPECT_TRUE(recent->compatta());
  EXPECT_FALSE(recent->preferito());
  EXPECT_EQ(recent->height(), AstuccioScheda::kAltezzaCompatta);
  EXPECT_FALSE(recent->findChild<QToolButton*>()) << "no settings wheel in the recents row";
  // An unregistered id in the recents is skipped.
  AstuccioMemoria::usato(&memory.prefs, QStringLiteral("stamp.gone"));
  EXPECT_FALSE(find(QStringLiteral("astuccio-scheda-stamp.gone-r")));
  // The wheel opens the settings.
  QTest::mouseClick(find(QStringLiteral("astuccio-rotella-stamp.inker")), Qt::LeftButton);
  EXPECT_EQ(settings, QStringList{QStringLiteral("stamp.inker")});
}

TEST_F(AstuccioViewTest, ALongPressWithoutTheOwnBrushActionOffersOnlySettingsAndFavourite) {
  open(tiles(), false);
  auto* card = find<AstuccioScheda>(QStringLiteral("astuccio-scheda-stamp.inker"));
  QTest::mousePress(card, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return find(QStringLiteral("canvas_menu")) != nullptr; }, 30000));
  QTest::mouseRelease(card, Qt::LeftButton);
  EXPECT_TRUE(tapped.isEmpty()) << "a long press is no tap";
  QWidget* menu = find(QStringLiteral("canvas_menu"));
  QStringList keys;
  for (QToolButton* b : menu->findChildren<QToolButton*>()) keys << b->objectName();
  EXPECT_EQ(keys, (QStringList{QStringLiteral("astuccio-menu-imp"), QStringLiteral("astuccio-menu-pref")}));
  QTest::mouseClick(menu->findChild<QToolButton*>(QStringLiteral("astuccio-menu-pref")), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return AstuccioMemoria::preferiti().value().size() == 1; }, 30000));
  EXPECT_EQ(memory.stored(AstuccioMemoria::kPreferitiKey), QStringList{QStringLiteral("stamp.inker")});
}

TEST_F(AstuccioViewTest, DuplicatingRenamingFilingAndDeletingAnOwnBrush) {
  open(tiles());
  find<AstuccioScheda>(QStringLiteral("astuccio-scheda-stamp.inker"))->_menu();
  QTest::mouseClick(find<QToolButton>(QStringLiteral("astuccio-menu-dup")), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ownChanges == 1; }, 30000));
  ASSERT_EQ(PennelliMiei::copie().value().size(), 1u);
  const QString id = PennelliMiei::copie().value()[0].id;
  EXPECT_TRUE(id.startsWith(QStringLiteral("stamp.inker#mio")));

  // The host lists the copy among the tiles; a brush in no folder cannot be taken out of one.
  std::vector<DesignBrushTileData> t = tiles();
  t.push_back(tileOf(id.toUtf8().constData(), "Copia", AstuccioGruppo::miei));
  open(std::move(t));
  view->setGruppo(AstuccioGruppo::miei);
  const auto card = [&] { return find<AstuccioScheda>(QStringLiteral("astuccio-scheda-") + id); };
  ASSERT_TRUE(card());
  QCoreApplication::processEvents();
  card()->_menu();
  QTest::mouseClick(find<QToolButton>(QStringLiteral("astuccio-menu-cartella")), Qt::LeftButton);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return find(QStringLiteral("astuccio-cartella-nuova")) != nullptr; }, 30000));
  EXPECT_FALSE(find(QStringLiteral("astuccio-cartella-fuori")));
  QTest::mouseClick(find<QToolButton>(QStringLiteral("astuccio-cartella-nuova")), Qt::LeftButton);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return find<RinominaLivelloDialog>(QStringLiteral("astuccio-nome")); }, 30000));
  auto* dialog = find<RinominaLivelloDialog>(QStringLiteral("astuccio-nome"));
  dialog->field()->setText(QStringLiteral("  Linee  "));
  QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ownChanges == 2; }, 30000));
  EXPECT_EQ(PennelliMiei::cartelle().value().value(id), QStringLiteral("Linee"));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(find(QStringLiteral("astuccio-cartella-Linee"))) << "the folder heads its brushes";

  // Now in a folder, it can leave it.
  card()->_menu();
  QTest::mouseClick(find<QToolButton>(QStringLiteral("astuccio-menu-cartella")), Qt::LeftButton);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return find(QStringLiteral("astuccio-cartella-fuori")) != nullptr; }, 30000));
  QTest::mouseClick(find<QToolButton>(QStringLiteral("astuccio-cartella-fuori")), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ownChanges == 3; }, 30000));
  EXPECT_FALSE(PennelliMiei::cartelle().value().contains(id));

  // Deleting forgets it in recents and favourites, stored lists included.
  AstuccioMemoria::usato(&memory.prefs, id);
  AstuccioMemoria::cambiaPreferito(&memory.prefs, id);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  card()->_menu();
  QTest::mouseClick(find<QToolButton>(QStringLiteral("astuccio-menu-via")), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ownChanges == 4; }, 30000));
  EXPECT_FALSE(BrushRegistry::instance().byId(id));
  EXPECT_FALSE(AstuccioMemoria::recenti().value().contains(id));
  EXPECT_FALSE(memory.stored(AstuccioMemoria::kRecentiKey).contains(id));
  EXPECT_FALSE(memory.stored(AstuccioMemoria::kPreferitiKey).contains(id));
}

TEST_F(AstuccioViewTest, ACaseBuiltAgainShowsTheChangeOfSelectionAndEndsOnTheNewLook) {
  const auto stato = std::make_shared<AstuccioView::Stato>();
  const auto withSelected = [this](const char* id) {
    std::vector<DesignBrushTileData> t = tiles();
    for (DesignBrushTileData& tile : t) tile.selected = tile.id == QLatin1String(id);
    return t;
  };
  const auto look = [this](const char* id) {
    return find<AstuccioScheda>(QStringLiteral("astuccio-scheda-") + QString::fromLatin1(id))->aspetto();
  };
  open(withSelected("stamp.charcoal"), true, stato);
  // First shown: at rest.
  EXPECT_EQ(look("stamp.charcoal"), 1.0);
  EXPECT_EQ(look("stamp.airbrush"), 0.0);
  open(withSelected("stamp.airbrush"), true, stato);
  EXPECT_EQ(look("stamp.charcoal"), 1.0) << "the old selection starts from its old look";
  EXPECT_EQ(look("stamp.airbrush"), 0.0);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return look("stamp.charcoal") == 0.0 && look("stamp.airbrush") == 1.0; }, 30000));
  // Without a kept state every case starts at rest.
  open(withSelected("stamp.charcoal"));
  EXPECT_EQ(look("stamp.charcoal"), 1.0);
  EXPECT_EQ(look("stamp.airbrush"), 0.0);
}

}  // namespace
}  // namespace orv::ui
