#include "orv_canvas_ui/src/features/design/widgets/brush_cards/pennello_base.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <cmath>
#include <vector>

#include "orv_canvas_ui/src/features/design/widgets/brush_cards/cursore_avanzato.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/curva_mano_editor.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_design_core/src/brushes/impostazioni_base_pennello.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

// The strings of one language, and fresh base settings, both put back afterwards.
struct Lingua {
  std::shared_ptr<const S> before = S::current();
  explicit Lingua(const char* lang) {
    S::makeCurrent(std::make_shared<S>(QString::fromLatin1(lang), Json::object(), std::vector<Json>{}));
    ImpostazioniBasePennello::instance().installaSalvataggio({});
    ImpostazioniBasePennello::instance().daJson(Json::object());
  }
  ~Lingua() {
    S::makeCurrent(before);
    ImpostazioniBasePennello::instance().daJson(Json::object());
  }
};

const QString kId = QStringLiteral("stamp.inker");

TEST(ScriviMmTest, OneDecimalFromAMillimetreTwoBelowAndACommaUnlessEnglish) {
  struct Case {
    const char* lang;
    double mm;
    const char* text;
  } const cases[] = {{"it", 12.34, "12,3"}, {"it", 1, "1,0"},   {"it", 0.5, "0,5"},
                     {"it", 0.25, "0,25"},  {"it", 0, "0,0"},   {"en-GB", 2.5, "2.5"},
                     {"en_US", 0.3, "0.3"}, {"de", 0.3, "0,3"}, {"EN", 1.25, "1.3"}};
  for (const Case& c : cases)
    EXPECT_EQ(scriviMm(QString::fromLatin1(c.lang), c.mm), QString::fromLatin1(c.text))
        << c.lang << " " << c.mm;
}

TEST(ScriviMmTest, TheSizeSliderIsLogarithmicWithTenPixelsInItsMiddle) {
  EXPECT_NEAR(penna01DaPx(10), 0.5, 1e-12);
  EXPECT_DOUBLE_EQ(penna01DaPx(0.5), 0);
  EXPECT_DOUBLE_EQ(penna01DaPx(0.1), 0);
  EXPECT_DOUBLE_EQ(penna01DaPx(200), 1);
  EXPECT_DOUBLE_EQ(penna01DaPx(900), 1);
  EXPECT_NEAR(pennaPxDa01(0.5), 10, 1e-9);
  EXPECT_NEAR(pennaPxDa01(penna01DaPx(37)), 37, 1e-9);
  EXPECT_DOUBLE_EQ(_aZero(0.029), 0);
  EXPECT_DOUBLE_EQ(_aZero(-0.02), 0);
  EXPECT_DOUBLE_EQ(_aZero(0.04), 0.04);
}

struct Base {
  std::vector<double> widths, opacities, corrections;
  PennelloBase base;
  explicit Base(PennelloBase::Input in)
      : base([&] {
          in.onPenWidth = [this](double w) { widths.push_back(w); };
          in.onOpacity = [this](double o) { opacities.push_back(o); };
          in.onCorrezione = [this](double c) { corrections.push_back(c); };
          return in;
        }()) {
    base.resize(280, 600);
  }
  PennelloRiga* riga(const char* key) { return base.findChild<PennelloRiga*>(QString::fromLatin1(key)); }
  PennelloChip* chip(const QString& key) { return base.findChild<PennelloChip*>(key); }
};

PennelloBase::Input input(double width, std::optional<double> perMm, bool showSize = true) {
  PennelloBase::Input in;
  in.brushId = kId;
  in.penWidth = width;
  in.pxPerMm = perMm;
  in.penOpacity = 0.4;
  in.correzione = 0.95;
  in.showSize = showSize;
  return in;
}

TEST(PennelloBaseTest, TheSizeReadsInMillimetresOfTheSheetOrInPixelsWithoutAScale) {
  {
    Lingua it("it");
    Base b(input(10, 4));
    EXPECT_EQ(b.riga("pennello-dimensione")->valore(), QStringLiteral("2,5 mm"));
    EXPECT_TRUE(b.riga("pennello-dimensione")->aiuto());
    EXPECT_NEAR(b.riga("pennello-dimensione")->cursore()->posizione(), 0.5, 1e-9);
    EXPECT_EQ(b.riga("pennello-opacita")->valore(), QStringLiteral("40 %"));
    EXPECT_EQ(b.riga("pennello-correzione")->valore(), QStringLiteral("95 %"));
    EXPECT_DOUBLE_EQ(b.riga("pennello-correzione")->cursore()->posizione(), 1);
    // A move writes through the callbacks: the size over the log scale, the correction x 0.95.
    QTest::mousePress(b.riga("pennello-correzione")->cursore(), Qt::LeftButton, {}, QPoint(0, 14));
    EXPECT_EQ(b.corrections, std::vector<double>{0});
    const PennelloRiga* size = b.riga("pennello-dimensione");
    QTest::mousePress(size->cursore(), Qt::LeftButton, {}, QPoint(size->cursore()->width(), 14));
    ASSERT_EQ(b.widths.size(), 1u);
    EXPECT_NEAR(b.widths[0], 200, 1e-9);
  }
  {
    Lingua en("en-GB");
    Base b(input(10, 4));
    EXPECT_EQ(b.riga("pennello-dimensione")->valore(), QStringLiteral("2.5 mm"));
    b.base.aggiorna(input(10, std::nullopt));
    EXPECT_EQ(b.riga("pennello-dimensione")->valore(), QStringLiteral("10.0 px"));
    EXPECT_FALSE(b.riga("pennello-dimensione")->aiuto());
    EXPECT_TRUE(b.base.findChild<QWidget*>(QStringLiteral("pennello-misure"))->isHidden());
  }
}

TEST(PennelloBaseTest, ASavedSizeIsSelectedWithinItsToleranceAndTheLastChipSavesTheCurrentSize) {
  Lingua it("it");
  ImpostazioniBasePennello::instance().salvaMisura(kId, 2.5);
  struct Case {
    double mm;
    bool selected;
  } const cases[] = {{2.470, false}, {2.4701, true}, {2.5, true}, {2.5299, true}, {2.530, false}};
  for (const Case& c : cases) {
    Base b(input(c.mm * 4, 4));
    PennelloChip* chip = b.chip(QStringLiteral("pennello-misura-2.50"));
    ASSERT_TRUE(chip) << c.mm;
    EXPECT_EQ(chip->selezionato(), c.selected) << c.mm;
    EXPECT_EQ(chip->etichetta(), QStringLiteral("2,5"));
  }
  Base b(input(12, 4));
  QTest::mouseClick(b.chip(QStringLiteral("pennello-misura-2.50")), Qt::LeftButton);
  EXPECT_EQ(b.widths, std::vector<double>{10});
  QTest::mouseClick(b.chip(QStringLiteral("pennello-misura-salva")), Qt::LeftButton);
  EXPECT_EQ(ImpostazioniBasePennello::instance().misure(kId), (std::vector<double>{2.5, 3}));
  EXPECT_TRUE(b.chip(QStringLiteral("pennello-misura-3.00"))) << "the chips follow the saved sizes";
  EXPECT_TRUE(b.chip(QStringLiteral("pennello-misura-3.00"))->selezionato());
}

TEST(PennelloBaseTest, AChipEndsOnTheLookOfItsNewSelectionAlsoWhenTurnedBackMidway) {
  PennelloChip chip(QStringLiteral("2,5"), true, {});
  EXPECT_EQ(chip.aspetto(), 1.0);
  chip.setSelezionato(false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return chip.aspetto() == 0.0; }, 30000));
  chip.setSelezionato(true);
  chip.setSelezionato(false);
  chip.setSelezionato(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return chip.aspetto() == 1.0; }, 30000));
  EXPECT_TRUE(chip.selezionato());
}

TEST(PennelloBaseTest, ANeedleShowsNoSizeButKeepsOpacityCorrectionAndHand) {
  Lingua it("it");
  Base b(input(10, 4, false));
  EXPECT_TRUE(b.riga("pennello-dimensione")->isHidden());
  EXPECT_TRUE(b.base.findChild<QWidget*>(QStringLiteral("pennello-misure"))->isHidden());
  EXPECT_FALSE(b.riga("pennello-opacita")->isHidden());
  EXPECT_FALSE(b.riga("pennello-correzione")->isHidden());
  EXPECT_TRUE(b.chip(QStringLiteral("pennello-mano-normale"))->selezionato());
  QTest::mouseClick(b.chip(QStringLiteral("pennello-mano-pesante")), Qt::LeftButton);
  EXPECT_EQ(ImpostazioniBasePennello::instance().mano(kId), ManoPennello::pesante);
  EXPECT_TRUE(b.chip(QStringLiteral("pennello-mano-pesante"))->selezionato());
  EXPECT_FALSE(b.chip(QStringLiteral("pennello-mano-normale"))->selezionato());
}

TEST(PennelloPressioneTest, SpeedSnapsToZeroNearTheMiddleAndTheStraightenLinkNeedsAnOwnCurve) {
  Lingua it("it");
  PennelloPressione p(kId);
  p.resize(280, 500);
  auto* speed = p.findChild<PennelloRiga*>(QStringLiteral("pennello-velocita"));
  CursoreContinuo* slider = speed->cursore();
  slider->resize(200, 28);
  QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(0, 14));
  QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(0, 14));
  EXPECT_DOUBLE_EQ(ImpostazioniBasePennello::instance().velocitaSpessore(kId), -1)
      << "the left end thins most";
  EXPECT_EQ(speed->valore(), QStringLiteral("-100 %"));
  // The positions 0.51 and 0.52 as the slider's callback writes them.
  ImpostazioniBasePennello& base = ImpostazioniBasePennello::instance();
  base.impostaVelocitaSpessore(kId, _aZero(2 * 0.51 - 1));
  EXPECT_DOUBLE_EQ(base.velocitaSpessore(kId), 0);
  EXPECT_EQ(speed->valore(), QStringLiteral("0 %"));
  base.impostaVelocitaSpessore(kId, _aZero(2 * 0.52 - 1));
  EXPECT_NEAR(base.velocitaSpessore(kId), 0.04, 1e-12);
  EXPECT_EQ(speed->valore(), QStringLiteral("+4 %"));
  EXPECT_NEAR(slider->posizione(), 0.52, 1e-12);
  base.impostaVelocitaSpessore(kId, -0.5);
  EXPECT_EQ(speed->valore(), QStringLiteral("-50 %"));

  auto* link = p.findChild<QPushButton*>(QStringLiteral("curva-mano-dritta"));
  EXPECT_TRUE(link->isHidden());
  // A drag on the curve gives the brush a curve of its own.
  CurvaManoEditor* editor = p.editor();
  editor->resize(280, 150);
  editor->_inizia(QPointF(30, 60));
  editor->_lascia();
  ASSERT_TRUE(base.curva(kId));
  EXPECT_FALSE(link->isHidden());
  EXPECT_EQ(editor->curva(), *base.curva(kId));
  base.impostaMano(kId, ManoPennello::leggera);
  EXPECT_TRUE(link->isHidden()) << "a hand weight drops the own curve";
  EXPECT_EQ(editor->curva(), base.curvaDaMostrare(kId));
  editor->_inizia(QPointF(30, 60));
  editor->_lascia();
  QTest::mouseClick(link, Qt::LeftButton);
  EXPECT_FALSE(base.curva(kId));
  EXPECT_EQ(base.mano(kId), ManoPennello::normale);
}

}  // namespace
}  // namespace orv::ui
