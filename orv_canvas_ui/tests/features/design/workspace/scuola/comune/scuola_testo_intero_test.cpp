#include "orv_canvas_ui/src/features/design/workspace/scuola/comune/scuola_testo_intero.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <limits>

#include "orv_canvas_ui/src/theme/chrome_fonts.h"

namespace orv::ui {
namespace {

// Every letter is as wide as the font is big: "parola" (6 letters) at 20 is 120 wide.
double fakeWidth(const QString& word, const TextStyle& style, double scale) {
  return double(word.size()) * style.fontSize * scale;
}

TextStyle base(double size) {
  TextStyle style;
  style.fontSize = size;
  return style;
}

TEST(TestoIntero, TheFittedSizeShrinksOnlyAsFarAsTheWidestWordNeeds) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    QString text;
    double size;
    double width;
    double want;
    const char* why;
  };
  const QString twenty = QString(20, QLatin1Char('a'));
  const Case cases[] = {
      {twenty, 20, 50, 2, "400 wide in 50: floor(20 x 50 / 400 x 0.97) = 2, at once under half the base"},
      {QStringLiteral("abcde"), 20, 100, 20, "a word exactly as wide as the box keeps the base"},
      {QStringLiteral("ab cd ef gh"), 20, 40, 20, "the widest word fits: the text wraps between words"},
      {QString(), 20, 10, 20, "empty text"},
      {QStringLiteral(" \t\u00A0 "), 20, 10, 20, "white space only, a no-break space among it"},
      {twenty, 20, inf, 20, "unbounded width"},
      {twenty, 20, std::nan(""), 20, "no number"},
      {twenty, 20, 0, 0, "a zero width"},
      {QStringLiteral("abcdef"), 20, 110, 17, "floor(20 x 110 / 120 x 0.97) = 17 fits 97 %: 102 <= 106.7"},
      {QStringLiteral("abcdef"), 40, 200, 32,
       "floor(40 x 200 / 240 x 0.97) = 32: 192 > 194? no, 32 fits at once"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(grandezzaSenzaParoleSpezzate(c.text, base(c.size), 1, c.width, fakeWidth), c.want) << c.why;
  EXPECT_EQ(grandezzaSenzaParoleSpezzate(QStringLiteral("abcdef"), base(20), 2, 110, fakeWidth), 8)
      << "the text scaler doubles every width";
}

TEST(TestoIntero, WithARealFontTheWidestWordFitsNinetySevenPercentOfTheBox) {
  loadChromeFonts();
  TextStyle style = base(40);
  style.fontFamily = QStringLiteral("Inter");
  const QString text = QStringLiteral("Precisione dell'ago sulla pelle tesa");
  const double size = grandezzaSenzaParoleSpezzate(text, style, 1, 120);
  ASSERT_LT(size, 40);
  EXPECT_EQ(size, std::floor(size)) << "a whole size once it shrinks";
  TextStyle fitted = style;
  fitted.fontSize = size;
  EXPECT_LE(misuraParolaQt(QStringLiteral("Precisione"), fitted, 1), 0.97 * 120);
  style.fontSize = 40;
  EXPECT_GT(misuraParolaQt(QStringLiteral("Precisione"), style, 1), 120) << "at the base it would not fit";
}

TEST(TestoIntero, AnEqualMeasureRecordAsksForNoNewLayoutAndASizeOfZeroDrawsNothing) {
  loadChromeFonts();
  MisuraTesto misura{.testo = QStringLiteral("Linee sicure"), .stile = base(20)};
  _MisuraTesto widget(misura);
  widget.setMisura(misura);
  EXPECT_EQ(widget.layoutChiesti(), 0);
  misura.scala = 1.2;
  widget.setMisura(misura);
  EXPECT_EQ(widget.layoutChiesti(), 1);
  misura.testo = QStringLiteral("Linee");
  widget.setMisura(misura);
  EXPECT_EQ(widget.layoutChiesti(), 2);
  EXPECT_GT(widget.heightForWidth(300), 0);

  widget.resize(0, 40);
  EXPECT_LE(widget.grandezzaOra(), 0);
  widget.resize(1, 40);
  QImage drawn(widget.size(), QImage::Format_ARGB32_Premultiplied);
  drawn.fill(Qt::transparent);
  widget.render(&drawn, QPoint(), QRegion(), QWidget::RenderFlags());
  for (int y = 0; y < drawn.height(); ++y) {
    for (int x = 0; x < drawn.width(); ++x) EXPECT_EQ(qAlpha(drawn.pixel(x, y)), 0) << "nothing at size 0";
  }
  GrandezzeSenzaParoleSpezzate cache(fakeWidth);
  EXPECT_EQ(cache.grandezza(QString(20, QLatin1Char('a')), base(20), 1, 50), 2);
  EXPECT_EQ(cache.grandezza(QString(20, QLatin1Char('a')), base(20), 1, 50), 2);
  EXPECT_EQ(cache.calcolate(), 1) << "the second ask comes from the cache";
}

TEST(TestoIntero, AMaximumLineCountCutsTheHeightToThoseLines) {
  loadChromeFonts();
  const QString testo = QStringLiteral("una riga due righe tre righe quattro righe cinque righe");
  _MisuraTesto libero(MisuraTesto{.testo = testo, .stile = base(20)});
  _MisuraTesto una(MisuraTesto{.testo = testo, .stile = base(20), .righeMassime = 1});
  _MisuraTesto due(MisuraTesto{.testo = testo, .stile = base(20), .righeMassime = 2});
  const int riga = una.heightForWidth(2000);
  ASSERT_GT(riga, 0);
  EXPECT_EQ(libero.heightForWidth(2000), riga) << "one line when it all fits";
  EXPECT_GT(libero.heightForWidth(150), 3 * riga);
  EXPECT_EQ(una.heightForWidth(150), riga);
  EXPECT_NEAR(due.heightForWidth(150), 2 * riga, 1);
}

TEST(TestoSenzaParoleSpezzate, OnlyAChangedScalerOrBoldSettingLaysItOutAgain) {
  loadChromeFonts();
  TestoSenzaParoleSpezzate testo(QStringLiteral("Linee sicure"), base(20),
                                 QStringLiteral("libro:prova_testo"));
  EXPECT_EQ(testo.objectName(), QStringLiteral("libro:prova_testo"));
  EXPECT_EQ(testo.misura().stile.fontWeight, 400);
  testo.setAmbiente({});
  EXPECT_EQ(testo.layoutChiesti(), 0) << "equal surroundings, no new layout";
  testo.setAmbiente({.scala = 1.2});
  EXPECT_EQ(testo.layoutChiesti(), 1);
  EXPECT_EQ(testo.misura().scala, 1.2);
  testo.setAmbiente({.scala = 1.2});
  EXPECT_EQ(testo.layoutChiesti(), 1);
  testo.setAmbiente({.scala = 1.2, .grassetto = true});
  EXPECT_EQ(testo.layoutChiesti(), 2);
  EXPECT_EQ(testo.misura().stile.fontWeight, 700) << "the system's bold text";
  EXPECT_EQ(testo.misura().testo, QStringLiteral("Linee sicure"));
}

TEST(TestoSenzaParoleSpezzate, ItKeepsItsSizeWhenTheWordsFitAndAnswersHeightsAtTheReducedSize) {
  loadChromeFonts();
  const QString parole = QStringLiteral("Proporzioni anatomiche");
  const TestoSenzaParoleSpezzate testo(parole, base(30));
  EXPECT_EQ(grandezzaSenzaParoleSpezzate(parole, base(30), 1, std::numeric_limits<double>::infinity()), 30);
  EXPECT_EQ(grandezzaSenzaParoleSpezzate(parole, base(30), 1, 2000), 30) << "the longest word fits";
  const double ridotta = grandezzaSenzaParoleSpezzate(parole, base(30), 1, 120);
  ASSERT_LT(ridotta, 30);
  const QSizeF aRidotta = TextParagraph::misura(parole, base(ridotta), TextAlign::left, 120.0);
  EXPECT_EQ(testo.heightForWidth(120), int(std::ceil(aRidotta.height())));
  EXPECT_LT(testo.heightForWidth(120),
            int(std::ceil(TextParagraph::misura(parole, base(30), TextAlign::left, 120.0).height())))
      << "not the height of the text broken at its own size";
}

}  // namespace
}  // namespace orv::ui
