#include "orv_canvas_ui/src/features/design/workspace/scuola/quaderno/scuola_quaderno_dati.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>

#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

TEST(QuadernoFile, WritesVersionOneWithSheetKeysInOrderAndCoordinatesToFourDecimals) {
  FoglioQuaderno pieno{.id = "f1700000000000-0",
                       .creato = 1700000000000,
                       .pagina = "1.3",
                       .tecnica = "linea",
                       .tratti = {{{0.123456, 0.5}, {1, 0.00004}}, {{0.99995, 0.25}}},
                       .coach = "Bene"};
  FoglioQuaderno vuoto{.id = "f1700000000001-1", .creato = 1700000000001};
  EXPECT_EQ(
      quadernoInJson({pieno, vuoto}).toStdString(),
      R"({"v":1,"fogli":[{"id":"f1700000000000-0","creato":1700000000000,"pagina":"1.3","tecnica":"linea",)"
      R"("coach":"Bene","tratti":[[0.1235,0.5,1.0,0.0],[1.0,0.25]]},)"
      R"({"id":"f1700000000001-1","creato":1700000000001,"tratti":[]}]})");
  const std::vector<FoglioQuaderno> back = quadernoDaJson(quadernoInJson({pieno, vuoto}));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].pagina, pieno.pagina);
  EXPECT_EQ(back[0].tecnica, pieno.tecnica);
  EXPECT_EQ(back[0].coach, pieno.coach);
  EXPECT_NEAR(back[0].tratti[0][0].x(), 0.123456, 0.00005);
  EXPECT_EQ(back[1], vuoto);
}

// The notebook's text as a JSON tree of its sheets dumped whole: what the direct writer
// must match byte for byte.
QString quadernoDaAlbero(const std::vector<FoglioQuaderno>& fogli) {
  Json quaderno = Json::object();
  quaderno["v"] = 1;
  Json lista = Json::array();
  for (const FoglioQuaderno& foglio : fogli) lista.push_back(foglio.toJson());
  quaderno["fogli"] = std::move(lista);
  return QString::fromStdString(dumpJson(quaderno));
}

TEST(QuadernoFile, TheDirectWriterWritesTheSameBytesAsTheJsonTree) {
  const FoglioQuaderno dispari{
      .id = "f1-0",
      .creato = 0,
      .tratti = {{{0.00005, 0.00004}, {-0.00004, -0.00005}, {1.0, -1.0}, {0.99995, -0.99995}},
                 {{1.99995, 2.00004}, {2.00005, -2.00005}, {123456.789, -3.14159}, {1e20, -1e-300}},
                 {{0.1235, 0.5}, {0.30000000000000004, 0.7}, {0.12345, 0.00015}, {-0.0, 0.0}},
                 {{1e15, 123456789012.3456}, {0.33333333, 0.66666666}, {5e-5, -5e-5}}}};
  const FoglioQuaderno testi{.id = QStringLiteral("f\"2\\ \u00e8\n"),
                             .creato = std::numeric_limits<qint64>::min(),
                             .pagina = QStringLiteral("1.\u20ac"),
                             .tecnica = QString(),
                             .tratti = {{{0.25, 0.75}}},
                             .coach = QStringLiteral("Bene \U0001F600\t\"ok\"")};
  FoglioQuaderno tutto{.id = "f1700000000000-0",
                       .creato = std::numeric_limits<qint64>::max(),
                       .pagina = "1.3",
                       .tecnica = "linea",
                       .tratti = {},
                       .coach = ""};
  FoglioQuaderno vuoto{.id = "", .creato = -5};
  FoglioQuaderno caso{.id = "f-caso", .creato = 1700000000000};
  std::mt19937 generatore(106);
  std::uniform_real_distribution<double> dentro(-0.2, 1.2);
  std::uniform_real_distribution<double> fuori(-3.0, 3.0);
  for (int t = 0; t < 400; ++t) {
    TrattoFoglio tratto;
    for (int p = 0; p < 100; ++p) {
      std::uniform_real_distribution<double>& scelta = p % 10 == 0 ? fuori : dentro;
      tratto.emplace_back(scelta(generatore), scelta(generatore));
    }
    caso.tratti.push_back(std::move(tratto));
  }
  // Numbers far longer than a sheet's coordinates and a long text: the text outgrows the
  // room first made for it.
  FoglioQuaderno lunghi{
      .id = QString(5000, QLatin1Char('x')), .creato = 1, .coach = QString(3000, QChar(0xE8))};
  for (int t = 0; t < 3; ++t) {
    TrattoFoglio tratto;
    for (int p = 0; p < 2000; ++p) tratto.emplace_back(123456.789 + p, -98765.4321 - t);
    lunghi.tratti.push_back(std::move(tratto));
  }
  // Every half between two written values and the doubles on either side of it, and every
  // written value, over the whole range written from the table and just past it: where
  // rounding in integers and the library's rounding could part.
  FoglioQuaderno meta{.id = "f-meta", .creato = 2};
  TrattoFoglio intorno;
  for (int k = -20002; k <= 20002; ++k) {
    const double mezzo = (k + 0.5) / 10000;
    intorno.emplace_back(mezzo, std::nextafter(mezzo, -1e9));
    intorno.emplace_back(std::nextafter(mezzo, 1e9), k / 10000.0);
  }
  meta.tratti.push_back(std::move(intorno));
  meta.tratti.push_back({{2.00005, -2.00005}, {2.0000499999999997, -2.0000499999999997}, {-0.0, -1e-9}});
  struct Case {
    std::vector<FoglioQuaderno> fogli;
    const char* why;
  };
  const Case cases[] = {
      {{meta}, "halves and their neighbours across the written range"},
      {{}, "no sheet"},
      {{vuoto}, "one sheet with no strokes and no optional keys"},
      {{dispari}, "halves, negative zeros, whole numbers, values past the sheet and huge and tiny ones"},
      {{testi}, "texts with quotes, backslashes, control characters and letters past ASCII"},
      {{tutto, vuoto, dispari}, "several sheets, every optional key, the largest time"},
      {{caso}, "40 000 random points in and past the sheet"},
      {{lunghi, dispari}, "long numbers and texts past the room first made"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(quadernoInJson(c.fogli).toStdString(), quadernoDaAlbero(c.fogli).toStdString()) << c.why;

  // Random notebooks as a hand draws them, with halves of the last place and values just
  // under zero among the points: the same bytes as the tree, and read back, every point is
  // the one rounded to four decimals.
  for (const unsigned seme : {1u, 2u, 3u, 4u, 5u}) {
    std::mt19937 casuale(seme);
    std::uniform_int_distribution<int> quanti(1, 40);
    std::uniform_real_distribution<double> sulFoglio(-0.05, 1.05);
    std::uniform_int_distribution<int> passi(-10, 10010);
    std::vector<FoglioQuaderno> fogli;
    for (int f = quanti(casuale); f > 0; --f) {
      FoglioQuaderno foglio{.id = QStringLiteral("f%1-%2").arg(seme).arg(f), .creato = 1700000000000 + f};
      if (f % 3 == 0) foglio.pagina = QStringLiteral("1.%1").arg(f);
      for (int t = quanti(casuale) / 2; t > 0; --t) {
        TrattoFoglio tratto;
        for (int n = quanti(casuale); n > 0; --n) {
          const auto coordinata = [&] {
            const int tipo = quanti(casuale) % 4;
            if (tipo == 0) return (passi(casuale) + 0.5) / 10000;
            if (tipo == 1) return -1e-5 * quanti(casuale) / 40;
            return sulFoglio(casuale);
          };
          const double x = coordinata();
          tratto.emplace_back(x, coordinata());
        }
        foglio.tratti.push_back(std::move(tratto));
      }
      fogli.push_back(std::move(foglio));
    }
    const QString testo = quadernoInJson(fogli);
    ASSERT_EQ(testo.toStdString(), quadernoDaAlbero(fogli).toStdString()) << "seed " << seme;
    std::vector<FoglioQuaderno> attesi = fogli;
    for (FoglioQuaderno& foglio : attesi) {
      for (TrattoFoglio& tratto : foglio.tratti) {
        for (QPointF& p : tratto) p = QPointF(quattroDecimali(p.x()), quattroDecimali(p.y()));
      }
    }
    const std::vector<FoglioQuaderno> letti = quadernoDaJson(testo);
    EXPECT_EQ(letti, attesi) << "seed " << seme;
    // QPointF compares loosely; written again, the points read give the very same bytes.
    EXPECT_EQ(quadernoInJson(letti), testo) << "seed " << seme;
  }

  const FoglioQuaderno guasto{.id = "g", .tratti = {{{0.5, std::numeric_limits<double>::quiet_NaN()}}}};
  EXPECT_THROW(quadernoDaAlbero({guasto}), JsonEncodeError);
  EXPECT_THROW(quadernoInJson({guasto}), JsonEncodeError) << "a NaN is refused as the tree's dump refuses it";
  const FoglioQuaderno infinito{.id = "g", .tratti = {{{std::numeric_limits<double>::infinity(), 0.5}}}};
  EXPECT_THROW(quadernoInJson({infinito}), JsonEncodeError);
}

// Saves one after another as the notebook changes between them: each text made from the
// sheets' kept texts is the text written afresh.
TEST(QuadernoFile, TheKeptSheetTextsGiveTheSameBytesAsAFreshText) {
  const auto foglio = [](int n, double x) {
    return FoglioQuaderno{.id = QStringLiteral("f1700000000000-%1").arg(n),
                          .creato = 1700000000000 + n,
                          .tratti = {{{x, 0.25}, {0.5, 0.75}}}};
  };
  // 0.00005 rounds up to 0.0001; the value just under it, which QPointF calls equal, rounds down.
  const double sottoMezzo = std::nextafter(0.00005, 0.0);
  std::vector<FoglioQuaderno> fogli{foglio(1, 0.1), foglio(2, 0.2), foglio(3, 0.00005)};
  struct Step {
    const char* why;
    std::function<void(std::vector<FoglioQuaderno>&)> change;
  };
  const std::vector<Step> steps{
      {"the first text", [](auto&) {}},
      {"nothing changed", [](auto&) {}},
      {"a stroke added to the middle sheet",
       [](auto& f) {
         f[1].tratti.push_back({{0.9, 0.9}});
       }},
      {"a point moved by less than QPointF sees", [&](auto& f) { f[2].tratti[0][0].setX(sottoMezzo); }},
      {"a new sheet in front", [&](auto& f) { f.insert(f.begin(), foglio(0, 0.3)); }},
      {"the last sheet gone", [](auto& f) { f.pop_back(); }},
      {"the same sheet twice", [](auto& f) { f.push_back(f.front()); }},
      {"a page set on the first sheet", [](auto& f) { f[0].pagina = QStringLiteral("1.2"); }},
      {"the order turned round", [](auto& f) { std::reverse(f.begin(), f.end()); }},
      {"every sheet gone", [](auto& f) { f.clear(); }},
  };
  TestiFogli testi;
  for (const Step& step : steps) {
    step.change(fogli);
    EXPECT_EQ(testi.testo(fogli).toStdString(), quadernoInJson(fogli).toStdString()) << step.why;
  }

  // A sheet that cannot be written fails the text; the next one is whole again.
  fogli = {foglio(1, 0.1), foglio(2, 0.2)};
  testi.testo(fogli);
  std::vector<FoglioQuaderno> guasti = fogli;
  guasti[1].tratti[0][0].setX(std::numeric_limits<double>::quiet_NaN());
  EXPECT_THROW(testi.testo(guasti), JsonEncodeError);
  EXPECT_EQ(testi.testo(fogli).toStdString(), quadernoInJson(fogli).toStdString()) << "after a failed text";
}

TEST(QuadernoFile, TheReaderKeepsWhatReadsAndSkipsTheRest) {
  struct Case {
    const char* text;
    size_t sheets;
    const char* why;
  };
  const Case cases[] = {
      {"", 0, "empty text"},
      {"{\"v\":1,\"fogli\":", 0, "no JSON"},
      {"[1,2]", 0, "no object"},
      {R"({"v":2,"fogli":[{"id":"a","creato":1}]})", 0, "another version"},
      {R"({"v":1,"fogli":{}})", 0, "fogli no list"},
      {R"({"v":1,"fogli":[{"id":"a","creato":1.5},{"id":"b","creato":2},{"id":3,"creato":2},7]})", 1,
       "creato with a fraction, an id that is no text and an entry that is no object are skipped"},
      {R"({"v":1,"fogli":[{"id":"a","creato":1e3}]})", 0, "an exponent is no integer"},
      {R"({"v":1,"fogli":[{"id":"a","creato":5.0}]})", 0, "a whole value written with a fraction is none"},
  };
  for (const Case& c : cases) EXPECT_EQ(quadernoDaJson(QString::fromUtf8(c.text)).size(), c.sheets) << c.why;
  EXPECT_FALSE(quadernoLeggibile(QStringLiteral(R"({"v":2,"fogli":[]})")));
  EXPECT_TRUE(quadernoLeggibile(QStringLiteral(R"({"v":1,"fogli":[]})")));

  const std::vector<FoglioQuaderno> sheets =
      quadernoDaJson(QStringLiteral(R"({"v":1,"fogli":[{"id":"a","creato":5,"pagina":7,"coach":"ok",)"
                                    R"("tratti":[[0.1,0.2,"x",0.3,0.4],[1],[0,1,2],"no",[3,4]]}]})"));
  ASSERT_EQ(sheets.size(), 1u);
  const FoglioQuaderno& sheet = sheets[0];
  EXPECT_FALSE(sheet.pagina) << "a page that is no text";
  EXPECT_EQ(sheet.coach, QStringLiteral("ok"));
  ASSERT_EQ(sheet.tratti.size(), 3u) << "[1] gives no stroke and \"no\" is no array";
  EXPECT_EQ(sheet.tratti[0], (TrattoFoglio{{0.1, 0.2}}))
      << "the pair with the text dropped, the odd 0.4 ignored";
  EXPECT_EQ(sheet.tratti[1], (TrattoFoglio{{0, 1}}));
  EXPECT_EQ(sheet.tratti[2], (TrattoFoglio{{3, 4}})) << "integers read as numbers";

  const struct {
    const char* tratto;
    std::vector<TrattoFoglio> letti;
  } tratti[] = {
      {"[0.1,0.2,0.3]", {{{0.1, 0.2}}}},
      {"[0.1,\"a\",0.3,0.4]", {{{0.3, 0.4}}}},
      {"[\"a\",0.2,null,0.4]", {}},
      {"[0.1,0.2,0.3,0.4]", {{{0.1, 0.2}, {0.3, 0.4}}}},
  };
  for (const auto& caso : tratti) {
    const std::vector<FoglioQuaderno> letto = quadernoDaJson(
        QStringLiteral(R"({"v":1,"fogli":[{"id":"a","creato":5,"tratti":[%1]}]})").arg(caso.tratto));
    ASSERT_EQ(letto.size(), 1u) << caso.tratto;
    EXPECT_EQ(letto[0].tratti, caso.letti) << caso.tratto;
  }
}

// Every finite coordinate that reads writes again, 1e305 as the largest: multiplied by
// 10,000 to round it, it would overflow into an infinity JSON cannot hold, and every later
// save of the notebook would fail.
TEST(QuadernoFile, EveryCoordinateThatReadsWritesAgain) {
  const QString testo =
      QStringLiteral(R"({"v":1,"fogli":[{"id":"a","creato":5,"tratti":[[1e305,0.5,-1.7e308,0.25]]}]})");
  const std::vector<FoglioQuaderno> letti = quadernoDaJson(testo);
  ASSERT_EQ(letti.size(), 1u);
  EXPECT_EQ(quattroDecimali(1e305), 1e305);
  EXPECT_EQ(quattroDecimali(-1.7e308), -1.7e308);
  const QString scritto = quadernoInJson(letti);
  EXPECT_EQ(quadernoDaJson(scritto)[0].tratti, letti[0].tratti);
}

TEST(QuadernoFile, SimplifyingKeepsBothEndsAndInnerPointsThreeThousandthsApart) {
  const TrattoFoglio two{{0, 0}, {0.0001, 0}};
  EXPECT_EQ(semplificaTratto(two), two);
  const TrattoFoglio long_{{0, 0}, {0.001, 0}, {0.0035, 0}, {0.005, 0}, {0.007, 0}, {0.0071, 0}};
  EXPECT_EQ(semplificaTratto(long_), (TrattoFoglio{{0, 0}, {0.0035, 0}, {0.007, 0}, {0.0071, 0}}))
      << "the last point stays even next to the one before";
  EXPECT_EQ(quattroDecimali(0.00005), 0.0001) << "half away from zero";
  EXPECT_EQ(quattroDecimali(-0.00005), -0.0001);
}

}  // namespace
}  // namespace orv::ui
