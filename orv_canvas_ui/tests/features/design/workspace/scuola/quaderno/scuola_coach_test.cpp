#include "orv_canvas_ui/src/features/design/workspace/scuola/quaderno/scuola_coach.h"

#include <gtest/gtest.h>

#include <QImage>

#include "orv_canvas_ui/src/features/design/ai/analizza_forme.h"

namespace orv::ui {
namespace {

ErroreForma erroreCoach(const char* gravita, const char* zona = "", const char* problema = "p",
                        const char* correzione = "") {
  return {.zona = QString::fromUtf8(zona),
          .problema = QString::fromUtf8(problema),
          .correzione = QString::fromUtf8(correzione),
          .gravita = QString::fromUtf8(gravita)};
}

EsitoAnalisiForme esitoCoach(bool corretto, const char* sintesi, std::vector<ErroreForma> errori = {}) {
  EsitoAnalisiForme esito;
  esito.corretto = corretto;
  esito.sintesi = QString::fromUtf8(sintesi);
  esito.errori = std::move(errori);
  return esito;
}

TEST(CoachScuola, TheVoteStartsAt95LessEachErrorBySeriousnessKeptTo30Or100And70WithoutErrors) {
  const struct {
    EsitoAnalisiForme esito;
    int voto;
  } casi[] = {
      {esitoCoach(true, "bene"), 100},
      {esitoCoach(false, "quasi"), 70},
      {esitoCoach(false, "", {erroreCoach("lieve"), erroreCoach("grave"), erroreCoach("media")}), 47},
      {esitoCoach(false, "", {erroreCoach("grave"), erroreCoach("qualsiasi")}), 55},
      {esitoCoach(false, "", std::vector<ErroreForma>(6, erroreCoach("grave"))), 30},
      {esitoCoach(false, "", {erroreCoach("lieve")}), 87},
  };
  for (const auto& caso : casi) EXPECT_EQ(votoCoach(caso.esito), caso.voto) << caso.voto;
}

TEST(CoachScuola, TheTextIsTheSummaryThenOneLineForEachOfTheFirstThreeErrors) {
  EsitoAnalisiForme esito = esitoCoach(false, "  Due forme da rivedere ");
  esito.errori = {erroreCoach("grave", " mano ", "dita lunghe", " accorciare "),
                  erroreCoach("media", "  ", " linea spezzata ", "  "), erroreCoach("lieve", "", "terzo", ""),
                  erroreCoach("grave", "quarta", "non mostrata", "")};
  EXPECT_EQ(testoCoach(esito),
            QStringLiteral("Due forme da rivedere\n\u2022 mano: accorciare\n\u2022 linea spezzata\n"
                           "\u2022 terzo"));
  EXPECT_EQ(votoCoach(esito), 30) << "the fourth error is not shown but counts";
  EXPECT_TRUE(testoCoach(EsitoAnalisiForme{}).isEmpty()) << "no summary and no errors: nothing to show";
}

TEST(CoachScuola, TheSheetGoesAsA768WhitePngWithDarkInkAndATapShowsAsADot) {
  const QByteArray png = pngFoglio({{{0.25, 0.5}, {0.75, 0.5}}, {{0.5, 0.25}}, {}});
  const QImage immagine = QImage::fromData(png, "PNG");
  ASSERT_EQ(immagine.size(), QSize(768, 768));
  EXPECT_EQ(immagine.pixel(10, 10), 0xFFFFFFFFu) << "white paper";
  EXPECT_EQ(immagine.pixel(384, 384), 0xFF111111u) << "the stroke's ink";
  // The ink darkens as much as 0.006 × 768 = 4.608 px of full ink across the line, and the
  // tap at (384, 192) a round dot of that diameter (π × 2.304² ≈ 16.7 px²).
  const auto inchiostro = [&](int x, int y) { return (255 - qGray(immagine.pixel(x, y))) / (255.0 - 0x11); };
  double attraverso = 0;
  for (int y = 370; y < 400; ++y) attraverso += inchiostro(300, y);
  EXPECT_NEAR(attraverso, 4.608, 0.25);
  double punto = 0;
  for (int y = 180; y < 205; ++y)
    for (int x = 370; x < 400; ++x) punto += inchiostro(x, y);
  EXPECT_NEAR(punto, 16.7 + 0.1 * 4.608, 1.5);
  EXPECT_EQ(QImage::fromData(pngFoglio({}, 768), "PNG").pixel(384, 384), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace orv::ui
