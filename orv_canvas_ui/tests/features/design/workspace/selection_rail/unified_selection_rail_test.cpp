#include "orv_canvas_ui/src/features/design/workspace/selection_rail/unified_selection_rail.h"

#include <gtest/gtest.h>

#include <QLayout>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "orv_canvas_ui/src/features/design/workspace/ai_panels/spia_scheda_modifica.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/selection_rail/selection_rail_button.h"
#include "orv_canvas_ui/src/features/design/workspace/selection_rail/trasforma_misure.h"
#include "orv_canvas_ui/src/features/design/workspace/selection_rail/trasforma_scheda.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_slider_row.h"
#include "orv_canvas_ui/src/widgets/popups/carta_popup.h"
#include "orv_canvas_ui/src/widgets/popups/manico_popup_spostabile.h"

namespace orv::ui {
namespace {

using K = UnifiedSelectionKind;

struct RailTest : ::testing::Test {
  ManualFrameScheduler frames;
  RecordingHaptics haptics;
  QStringList calls;
  std::vector<double> ratios;
  std::vector<double> heights;
  std::unique_ptr<UnifiedSelectionRail> rail;

  // Every operation set and recording its call.
  UnifiedSelectionRailInputs inputs(K kind) {
    const auto record = [this](const char* name) {
      return [this, name] { calls << QString::fromLatin1(name); };
    };
    UnifiedSelectionRailInputs in;
    in.kind = kind;
    in.onWidthRatio = [this](double v) { ratios.push_back(v); };
    in.onNaturalHeight = [this](double v) { heights.push_back(v); };
    in.onCut = record("cut");
    in.onCopy = record("copy");
    in.onDuplicate = record("duplicate");
    in.onObject = record("object");
    in.onCloseEditCard = record("closeEditCard");
    in.onStencil = [this](const std::shared_ptr<WidgetKey>& key) {
      calls << (key->widget() ? key->widget()->objectName() : QStringLiteral("stencil-without-anchor"));
    };
    in.onAddLayer = record("addLayer");
    in.onEdit = record("edit");
    in.onDelete = record("delete");
    in.onFlipX = record("flipX");
    return in;
  }
  void make(UnifiedSelectionRailInputs in) {
    rail = std::make_unique<UnifiedSelectionRail>(std::move(in), frames, haptics);
    rail->show();
  }
  QStringList shown() const {
    QStringList ids;
    for (auto* button : rail->findChildren<SelectionRailButton*>())
      if (button->isVisibleTo(rail.get())) ids << button->objectName();
    return ids;
  }
  void tap(const char* id) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SelectionRailButton* button = rail->button(QString::fromLatin1(id));
    ASSERT_NE(button, nullptr) << id;
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
  }
};

TEST_F(RailTest, ShowsTheActionsOfItsKindAndATapRunsEach) {
  auto in = inputs(K::image);
  in.outsideSheets = true;
  make(in);
  EXPECT_EQ(shown(), (QStringList{"rail-duplica", "rail-trasforma", "rail-stencil", "rail-modifica",
                                  "rail-nuovo-livello", "rail-elimina"}));
  for (const char* id :
       {"rail-duplica", "rail-stencil", "rail-modifica", "rail-nuovo-livello", "rail-elimina"})
    tap(id);
  EXPECT_EQ(calls, (QStringList{"duplicate", "rail-stencil", "edit", "addLayer", "delete"}));
  EXPECT_EQ(haptics.impacts.size(), 5u);

  auto contour = inputs(K::contour);
  contour.onEdit = nullptr;
  rail->setInputs(contour);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(shown(), (QStringList{"rail-elimina", "rail-taglia", "rail-copia", "rail-oggetto",
                                  "rail-trasforma-contorno"}));
  calls.clear();
  for (const char* id : {"rail-taglia", "rail-copia", "rail-oggetto"}) tap(id);
  EXPECT_EQ(calls, (QStringList{"cut", "copy", "object"}));
}

TEST_F(RailTest, AnActionWithoutItsOperationIsDrawnDisabledAndDoesNothing) {
  auto in = inputs(K::layer);
  in.onDuplicate = nullptr;
  make(in);
  ASSERT_NE(rail->button(QStringLiteral("rail-duplica")), nullptr);
  EXPECT_FALSE(rail->button(QStringLiteral("rail-duplica"))->enabled());
  tap("rail-duplica");
  EXPECT_TRUE(calls.isEmpty());
  EXPECT_TRUE(haptics.impacts.empty());
}

TEST_F(RailTest, TransformTogglesItsCardAndLightsTheButton) {
  make(inputs(K::image));
  tap("rail-trasforma");
  ASSERT_NE(rail->transformCard(), nullptr);
  EXPECT_TRUE(rail->button(QStringLiteral("rail-trasforma"))->lit());
  // The card survives a rebuild with new inputs.
  rail->setInputs(inputs(K::image));
  EXPECT_NE(rail->transformCard(), nullptr);
  EXPECT_TRUE(rail->button(QStringLiteral("rail-trasforma"))->lit());
  tap("rail-trasforma");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(rail->transformCard(), nullptr);
  EXPECT_FALSE(rail->button(QStringLiteral("rail-trasforma"))->lit());
}

TEST_F(RailTest, TransformingAContourOpensTheCardOnceItIsAnImageAndALayerCancelsIt) {
  make(inputs(K::contour));
  tap("rail-trasforma-contorno");
  EXPECT_EQ(calls, QStringList{"object"});
  EXPECT_TRUE(rail->cardState().contourTransformPending);
  rail->setInputs(inputs(K::contour));
  EXPECT_EQ(rail->transformCard(), nullptr);
  rail->setInputs(inputs(K::image));
  EXPECT_NE(rail->transformCard(), nullptr);
  EXPECT_FALSE(rail->cardState().contourTransformPending);

  make(inputs(K::contour));
  tap("rail-trasforma-contorno");
  rail->setInputs(inputs(K::layer));
  rail->setInputs(inputs(K::image));
  EXPECT_EQ(rail->transformCard(), nullptr);
}

TEST_F(RailTest, TheEditCardReplacesTheTransformCardAndTransformClosesTheEditPanel) {
  make(inputs(K::image));
  tap("rail-trasforma");
  auto withCard = inputs(K::image);
  withCard.editCard = [] {
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("edit-card"));
    return card;
  };
  rail->setInputs(withCard);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(rail->transformCard(), nullptr);
  ASSERT_NE(rail->editCard(), nullptr);
  EXPECT_EQ(rail->cardState().card, RailCard::none);

  tap("rail-trasforma");
  EXPECT_EQ(calls, QStringList{"closeEditCard"});
  // The panel closed: the next publication comes without the edit card.
  rail->setInputs(inputs(K::image));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(rail->editCard(), nullptr);
  EXPECT_NE(rail->transformCard(), nullptr);
}

TEST_F(RailTest, AGridInProgressKeepsTheTransformCardOpen) {
  auto in = inputs(K::image);
  in.piegaInCorso = true;
  make(in);
  EXPECT_NE(rail->transformCard(), nullptr);
  tap("rail-trasforma");
  rail->setInputs(in);
  EXPECT_NE(rail->transformCard(), nullptr);
}

TEST_F(RailTest, ReportsItsNaturalSizeAfterTheFrameOnlyWhenItChanges) {
  make(inputs(K::image));
  EXPECT_TRUE(heights.empty());
  frames.pumpFrame();
  // Five actions: inside the sheets there is no new-layer button.
  ASSERT_EQ(heights, std::vector<double>{5 * 76.0 + 20});
  ASSERT_EQ(ratios.size(), 1u);
  EXPECT_DOUBLE_EQ(ratios[0], 72.0 / 400);
  rail->setInputs(inputs(K::image));
  frames.pumpFrame();
  EXPECT_EQ(heights.size(), 1u);
  tap("rail-trasforma");
  frames.pumpFrame();
  ASSERT_EQ(ratios.size(), 2u);
  EXPECT_DOUBLE_EQ(ratios[1], (72.0 + 208) / 400);
  EXPECT_EQ(heights.size(), 1u);

  auto in = inputs(K::image);
  in.outsideSheets = true;
  rail->setInputs(in);
  rail.reset();
  frames.pumpFrame();
  EXPECT_EQ(heights.size(), 1u);
}

TEST_F(RailTest, NeverDrawnBelowThreeQuartersOfItsNaturalSize) {
  auto in = inputs(K::image);
  in.outsideSheets = true;
  in.height = 300;
  make(in);
  EXPECT_DOUBLE_EQ(rail->naturalHeight(), 476);
  EXPECT_DOUBLE_EQ(rail->scale(), 0.75);
  in.height = 952;
  rail->setInputs(in);
  EXPECT_DOUBLE_EQ(rail->scale(), 2.0);
}

TEST_F(RailTest, TheStencilButtonIsLitWhileTheStencilPopupIsOpen) {
  make(inputs(K::image));
  EXPECT_FALSE(rail->button(QStringLiteral("rail-stencil"))->lit());
  ManicoPopupSpostabile::aperti().setValue({QStringLiteral("stencil")});
  EXPECT_TRUE(rail->button(QStringLiteral("rail-stencil"))->lit());
  ManicoPopupSpostabile::aperti().setValue({});
  EXPECT_FALSE(rail->button(QStringLiteral("rail-stencil"))->lit());
}

TEST(SpiaSchedaModifica, MeasuresTheCardAndLeavesANewerWatchersMeasure) {
  auto bridge = std::make_shared<DesignScreenBridge>();
  auto first = std::make_unique<SpiaSchedaModifica>(bridge, new QWidget);
  first->resize(208, 120);
  first->show();
  ASSERT_TRUE(bridge->misuraSchedaModifica);
  const std::optional<QRectF> measured = bridge->misuraSchedaModifica();
  ASSERT_TRUE(measured);
  EXPECT_EQ(measured->size(), QSizeF(208, 120));
  auto second = std::make_unique<SpiaSchedaModifica>(bridge, new QWidget);
  first.reset();
  ASSERT_TRUE(bridge->misuraSchedaModifica);
  second->resize(0, 0);
  EXPECT_FALSE(bridge->misuraSchedaModifica());
  second.reset();
  EXPECT_FALSE(bridge->misuraSchedaModifica);
}

TEST(TrasformaScheda, ChipsSwitchTheScalingAndMirrorShowsTheFlips) {
  QStringList calls;
  TrasformaScheda card({.onUniform = [&](bool on) { calls << QStringLiteral("uniform:%1").arg(on); },
                        .onDistort = [&](bool on) { calls << QStringLiteral("distort:%1").arg(on); },
                        .onFlipX = [&] { calls << QStringLiteral("flipX"); }});
  card.show();
  EXPECT_EQ(card.highlighted(), ModoTrasforma::uniforme);
  const auto click = [&](const char* name) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* widget = card.findChild<QWidget*>(QString::fromLatin1(name));
    ASSERT_NE(widget, nullptr) << name;
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
  };
  click("trasforma-modo-distorci");
  EXPECT_EQ(card.highlighted(), ModoTrasforma::uniforme) << "the lit chip is the editor's mode";
  card.setInputs({.distortOn = true,
                  .onUniform = [&](bool on) { calls << QStringLiteral("uniform:%1").arg(on); },
                  .onDistort = [&](bool on) { calls << QStringLiteral("distort:%1").arg(on); },
                  .onFlipX = [&] { calls << QStringLiteral("flipX"); }});
  EXPECT_EQ(card.highlighted(), ModoTrasforma::distorci);
  click("trasforma-modo-specchia");
  click("trasforma-specchia-h");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(card.findChild<QWidget*>(QStringLiteral("trasforma-specchia-v")), nullptr);
  EXPECT_EQ(calls, (QStringList{"distort:1", "flipX"}));
}

// However long their labels, the chips of a row go on in another run rather than overlap
// each other or run past the card the rail gives them (200 wide).
TEST(TrasformaScheda, ChipsGoOnInANewRunInsteadOfOverlappingOrLeavingTheCard) {
  const auto all = [](std::optional<GestoModella> gesture) {
    TrasformaScheda::Inputs in{.imageModes = true,
                               .onFlipX = [] {},
                               .onLibera = [](bool) {},
                               .onGrid = [] {},
                               .onWrap = [](ParteDelCorpo, double) {},
                               .onModella = [](GestoModella) {},
                               .gestoModella = gesture};
    return in;
  };
  const struct {
    const char* what;
    TrasformaScheda::Inputs inputs;
    const char* prefix;
    int chips;
  } cases[] = {{"the seven modes", all(std::nullopt), "trasforma-modo-", 7},
               {"the five shaping gestures", all(GestoModella::spingi), "trasforma-gesto-", 5}};
  for (const auto& c : cases) {
    CartaPopupOptions frame;
    frame.width = 200;
    auto* card = new TrasformaScheda(c.inputs);
    CartaPopup box(card, std::move(frame));
    box.show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    box.layout()->activate();
    QCoreApplication::processEvents();
    std::vector<QRect> placed;
    for (QWidget* chip : card->findChildren<QWidget*>()) {
      if (!chip->objectName().startsWith(QLatin1String(c.prefix)) || chip->isHidden()) continue;
      placed.emplace_back(chip->mapTo(&box, QPoint()), chip->size());
    }
    ASSERT_EQ(int(placed.size()), c.chips) << c.what;
    for (std::size_t i = 0; i < placed.size(); ++i) {
      EXPECT_GE(placed[i].left(), 0) << c.what;
      EXPECT_LE(placed[i].right(), box.width() - 1) << c.what << ": chip " << i << " leaves the card";
      for (std::size_t j = i + 1; j < placed.size(); ++j)
        EXPECT_FALSE(placed[i].intersects(placed[j])) << c.what << ": chips " << i << " and " << j;
    }
  }
}

TEST(TrasformaScheda, FreeComesFirstAndTheLitChipFollowsTheEditorInItsOrder) {
  QStringList calls;
  std::vector<bool> proportions;
  TrasformaScheda::Inputs in{
      .onUniform = [&](bool on) { calls << QStringLiteral("uniform:%1").arg(on); },
      .onFlipX = [&] {},
      .libera = true,
      .onLibera = [&](bool on) { calls << QStringLiteral("free:%1").arg(on); },
      .misure =
          [] {
            return std::optional<MisureSelezione>(MisureSelezione{4, 0, 6});
          },
      .impostaMisure =
          [&](std::optional<double>, std::optional<double>, std::optional<double>, bool p) {
            proportions.push_back(p);
            return true;
          }};
  TrasformaScheda card(in);
  card.show();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  auto* free = card.findChild<QWidget*>(QStringLiteral("trasforma-modo-libera"));
  auto* uniform = card.findChild<QWidget*>(QStringLiteral("trasforma-modo-uniforme"));
  ASSERT_TRUE(free && uniform);
  const QPoint freeAt = free->mapTo(&card, QPoint()), uniformAt = uniform->mapTo(&card, QPoint());
  EXPECT_TRUE(freeAt.y() < uniformAt.y() || (freeAt.y() == uniformAt.y() && freeAt.x() < uniformAt.x()))
      << "the free chip comes first";
  EXPECT_EQ(card.highlighted(), ModoTrasforma::libera);
  ASSERT_NE(card.misure(), nullptr) << "free scaling shows the measures";
  card.misure()->larghezza()->setText(QStringLiteral("8"));
  emit card.misure()->larghezza()->editingFinished();
  EXPECT_EQ(proportions, std::vector<bool>{false});
  // The chain switches to uniform as its chip would.
  card.misure()->findChild<QToolButton*>(QStringLiteral("trasforma-catena"))->click();
  EXPECT_EQ(calls, QStringList{"uniform:1"});

  const struct {
    const char* what;
    bool distort, libera, pending;
    std::optional<GestoModella> gesture;
    ModoTrasforma lit;
  } order[] = {
      {"shaping over everything", true, true, true, GestoModella::gira, ModoTrasforma::modella},
      {"a pending grid over the scaling", true, true, true, std::nullopt, ModoTrasforma::griglia},
      {"distort over free", true, true, false, std::nullopt, ModoTrasforma::distorci},
      {"free over uniform", false, true, false, std::nullopt, ModoTrasforma::libera},
      {"uniform last", false, false, false, std::nullopt, ModoTrasforma::uniforme},
  };
  for (const auto& o : order) {
    in.distortOn = o.distort;
    in.libera = o.libera;
    in.piegaInCorso = o.pending;
    in.gestoModella = o.gesture;
    card.setInputs(in);
    EXPECT_EQ(card.highlighted(), o.lit) << o.what;
  }
  in.piegaInCorso = false;
  in.gestoModella.reset();
  in.distortOn = false;
  in.libera = true;
  card.setInputs(in);
  in.misure = [] { return std::optional<MisureSelezione>(MisureSelezione{5, 0, 7}); };
  TrasformaMisure* fields = card.misure();
  card.setInputs(in);
  EXPECT_EQ(card.misure(), fields) << "new measures keep the fields";
  EXPECT_TRUE(fields->larghezza()->text().startsWith(QStringLiteral("7")));
}

// The card with every image operation recording its call, for an image selection.
struct ImageCard {
  QStringList calls;
  std::unique_ptr<TrasformaScheda> card;
  TrasformaScheda::Inputs in;

  ImageCard() {
    const auto record = [this](const char* name) {
      return [this, name] { calls << QString::fromLatin1(name); };
    };
    in = {.imageModes = true,
          .onClose = record("close"),
          .onUniform = [this](bool on) { calls << QStringLiteral("uniform:%1").arg(on); },
          .onDistort = [this](bool on) { calls << QStringLiteral("distort:%1").arg(on); },
          .onGrid = record("grid"),
          .onWrap = [this](ParteDelCorpo p,
                           double v) { calls << QStringLiteral("wrap:%1:%2").arg(int(p)).arg(v); },
          .onModella = [this](GestoModella g) { calls << QStringLiteral("modella:%1").arg(int(g)); },
          .onModellaBrush =
              [this](std::optional<double> size, std::optional<double> strength) {
                calls << QStringLiteral("brush:%1:%2").arg(size.value_or(-1)).arg(strength.value_or(-1));
              },
          .onConfirmGrid = record("confirm"),
          .onCancelGrid = record("cancel")};
    card = std::make_unique<TrasformaScheda>(in);
    card->show();
  }
  // The editor reporting a deformation pending, or not, and its shaping gesture.
  void editor(bool pending, std::optional<GestoModella> gesture = std::nullopt, double size = 60) {
    in.piegaInCorso = pending;
    in.gestoModella = gesture;
    in.modellaSize = size;
    card->setInputs(in);
  }
  template <typename W = QWidget>
  W* find(const char* name) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return card->findChild<W*>(QString::fromLatin1(name));
  }
  void click(const char* name) {
    QWidget* widget = find(name);
    ASSERT_NE(widget, nullptr) << name;
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
  }
  QStringList take() { return std::exchange(calls, {}); }
};

TEST(TrasformaScheda, GridWrapAndShapingStartOnTheEditorAndAnotherModeBakesWhatIsPending) {
  ImageCard c;
  c.click("trasforma-modo-griglia");
  EXPECT_EQ(c.take(), QStringList{"grid"});
  c.editor(true);
  EXPECT_EQ(c.card->highlighted(), ModoTrasforma::griglia);
  EXPECT_NE(c.find("trasforma-fatto"), nullptr);

  // Wrap and shaping take the pending grid's place without baking it.
  c.click("trasforma-modo-avvolgi");
  EXPECT_EQ(c.take(), QStringList{"wrap:0:0.5"});
  EXPECT_EQ(c.card->highlighted(), ModoTrasforma::avvolgi);
  c.click("trasforma-parte-coscia");
  auto* curvature = c.find<SettingsSliderRow>("trasforma-curvatura");
  ASSERT_NE(curvature, nullptr);
  curvature->slider()->setValue(80);
  curvature->slider()->setValue(90);
  EXPECT_EQ(c.take(), (QStringList{"wrap:2:0.5", "wrap:2:0.8", "wrap:2:0.9"}))
      << "the wrap follows the slider at every step with the part chosen";
  c.editor(true);
  EXPECT_EQ(c.find<SettingsSliderRow>("trasforma-curvatura"), curvature)
      << "a republication that changes nothing shown keeps the slider being dragged";

  c.click("trasforma-modo-uniforme");
  EXPECT_EQ(c.take(), (QStringList{"confirm", "uniform:1"}));
  c.editor(false);
  EXPECT_EQ(c.card->highlighted(), ModoTrasforma::uniforme);
  EXPECT_EQ(c.find("trasforma-fatto"), nullptr);

  // The shaping tool: its gesture lit, its size shown clamped without being changed.
  c.click("trasforma-modo-modella");
  EXPECT_EQ(c.take(), QStringList{"modella:0"});
  c.editor(true, GestoModella::spingi, 300);
  EXPECT_EQ(c.card->highlighted(), ModoTrasforma::modella);
  auto* size = c.find<SettingsSliderRow>("trasforma-dimensione");
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(size->shownValue(), 200);
  EXPECT_TRUE(c.take().isEmpty());
  c.click("trasforma-gesto-gira");
  EXPECT_EQ(c.take(), QStringList{"modella:3"});
}

TEST(TrasformaScheda, CancelDropsThePendingDeformationAndClosingBakesIt) {
  ImageCard c;
  c.click("trasforma-modo-avvolgi");
  c.editor(true);
  c.click("trasforma-annulla");
  EXPECT_EQ(c.take(), (QStringList{"wrap:0:0.5", "cancel"}));
  c.editor(true);
  EXPECT_EQ(c.card->highlighted(), ModoTrasforma::griglia)
      << "with no mode chosen a pending wrap shows as the grid";
  c.click("popup_spostabile_chiudi");
  EXPECT_EQ(c.take(), (QStringList{"confirm", "close"}));

  // A layer or contour selection offers none of the image modes.
  c.in.imageModes = false;
  c.editor(false);
  for (const char* mode : {"trasforma-modo-griglia", "trasforma-modo-avvolgi", "trasforma-modo-modella"})
    EXPECT_EQ(c.find(mode), nullptr) << mode;
  EXPECT_NE(c.find("trasforma-modo-distorci"), nullptr);
}

TEST(TrasformaScheda, TheTextsButtonAsksFirstAndIsHiddenWhileADeformationIsPending) {
  ImageCard c;
  // Room round the question for a tap outside it.
  c.card->resize(900, 700);
  int converted = 0;
  c.in.selezioneHaTesti = true;
  c.in.testoInImmagine = [&] {
    ++converted;
    return QtFuture::makeReadyFuture(2);
  };
  c.editor(true);
  EXPECT_EQ(c.find("trasforma-testo-in-immagine"), nullptr) << "hidden while a grid is pending";
  c.editor(false);
  // The answers in turn: cancel, a tap outside the question, then yes.
  for (const char* answer : {"trasforma-testo-annulla", "", "trasforma-testo-conferma"}) {
    c.click("trasforma-testo-in-immagine");
    auto* barrier = c.find("canvas_dialog_barrier");
    ASSERT_NE(barrier, nullptr) << answer;
    if (*answer) {
      c.click(answer);
    } else {
      QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(2, 2));
    }
    for (int i = 0; i < 3000 && c.find("canvas_dialog_barrier"); ++i) QTest::qWait(10);
    EXPECT_EQ(c.find("canvas_dialog_barrier"), nullptr) << answer;
  }
  for (int i = 0; i < 3000 && converted == 0; ++i) QTest::qWait(10);
  EXPECT_EQ(converted, 1) << "only the yes converts";
  c.in.selezioneHaTesti = false;
  c.editor(false);
  EXPECT_EQ(c.find("trasforma-testo-in-immagine"), nullptr);
}

TEST_F(RailTest, TheOpenTransformCardFollowsTheEditorsPendingDeformation) {
  UnifiedSelectionRailInputs in = inputs(K::image);
  in.onGrid = [this] { calls << QStringLiteral("grid"); };
  make(in);
  tap("rail-trasforma");
  TrasformaScheda* card = rail->transformCard();
  ASSERT_NE(card, nullptr);
  EXPECT_NE(card->findChild<QWidget*>(QStringLiteral("trasforma-modo-griglia")), nullptr);
  in.piegaInCorso = true;
  rail->setInputs(in);
  ASSERT_EQ(rail->transformCard(), card);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(card->highlighted(), ModoTrasforma::griglia);
  EXPECT_NE(card->findChild<QWidget*>(QStringLiteral("trasforma-fatto")), nullptr);
}

}  // namespace
}  // namespace orv::ui
