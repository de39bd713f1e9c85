#include "orv_design_core/src/colore/tavolozze.h"

#include <gtest/gtest.h>

#include "orv_design_core/src/colore/sfumature.h"
#include "platform/src/json/json.h"

namespace orv {
namespace {

TEST(CodiceColore, IgnoresAlphaAndPadsWithZeros) {
  EXPECT_EQ(codiceColore(0xFF000000), "#000000");
  EXPECT_EQ(codiceColore(0x80ABCDEF), codiceColore(0xFFABCDEF));
  EXPECT_EQ(codiceColore(0xFF0a0b0c), "#0A0B0C");
}

TEST(ColoreDaCodice, ReadsSixAndThreeDigitCodes) {
  struct Caso {
    const char* testo;
    std::optional<quint32> atteso;
  };
  const Caso casi[] = {
      {"#1e1E1e", 0xFF1E1E1E},   {"1E1E1E", 0xFF1E1E1E},   {"  #a1F \t", 0xFFAA11FF},
      {"a1F", 0xFFAA11FF},       {"#12345", std::nullopt}, {"#1234567", std::nullopt},
      {"#12345G", std::nullopt}, {"", std::nullopt},       {"##123456", std::nullopt},
  };
  for (const Caso& c : casi) EXPECT_EQ(coloreDaCodice(QString::fromUtf8(c.testo)), c.atteso) << c.testo;
}

TEST(ConUltimoColore, MovesTheColourToTheFrontOpaqueWithoutDuplicates) {
  const std::vector<quint32> recenti{0xFF111111, 0xFF222222};
  EXPECT_EQ(conUltimoColore(recenti, 0x40111111), recenti);
  EXPECT_EQ(conUltimoColore(recenti, 0xFF222222), (std::vector<quint32>{0xFF222222, 0xFF111111}));

  std::vector<quint32> otto;
  for (quint32 i = 1; i <= 8; ++i) otto.push_back(0xFF000000 | i);
  const auto nove = conUltimoColore(otto, 0xFF0000FF);
  ASSERT_EQ(nove.size(), 8u);
  EXPECT_EQ(nove.front(), 0xFF0000FFu);
  EXPECT_EQ(nove.back(), 0xFF000007u);
}

TEST(Tavolozza, JsonRoundTripKeepsKeyOrderAndDropsAlpha) {
  const Tavolozza t{"p1", "Mia", {0x80FF0000, 0xFF00FF00}};
  EXPECT_EQ(dumpJson(t.toJson()), R"({"id":"p1","nome":"Mia","colori":["#FF0000","#00FF00"]})");
  const auto letta = Tavolozza::daJson(t.toJson());
  ASSERT_TRUE(letta);
  EXPECT_EQ(letta->colori, (std::vector<quint32>{0xFFFF0000, 0xFF00FF00}));
}

TEST(Tavolozza, JsonSkipsBadColoursAndRefusesBadObjects) {
  const auto t =
      Tavolozza::daJson(*parseJson(R"({"id":"x","nome":"n","colori":["#FFF",3,"nope",null,"00ff00"]})"));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->colori, (std::vector<quint32>{0xFFFFFFFF, 0xFF00FF00}));
  EXPECT_TRUE(Tavolozza::daJson(*parseJson(R"({"id":"x","nome":"n","colori":[]})")));
  for (const char* cattivo : {R"([])", R"({"id":1,"nome":"n","colori":[]})", R"({"id":"x","colori":[]})",
                              R"({"id":"x","nome":"n","colori":"#FFFFFF"})"}) {
    EXPECT_FALSE(Tavolozza::daJson(*parseJson(cattivo))) << cattivo;
  }
}

TEST(Tavolozza, StartersAreBlackAndGreyThenSkin) {
  const auto p = tavolozzeDiPartenza();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].id, "bng");
  EXPECT_EQ(p[0].colori.size(), 8u);
  EXPECT_EQ(p[1].nome, "Pelle");
  EXPECT_EQ(p[1].colori.back(), 0xFFEBCBAEu);
}

TEST(TavolozzaInTesto, WritesTheTextFormByteForByte) {
  const Tavolozza t{"id", "Due\nrighe", {0xFF1E1E1E, 0x00FF0709}};
  EXPECT_EQ(tavolozzaInTesto(t).toStdString(),
            "Name: Due righe\n"
            "Columns: 8\n"
            "#\n"
            " 30  30  30\t#1E1E1E\n"
            "255   7   9\t#FF0709\n");
  EXPECT_EQ(tavolozzaInTesto(Tavolozza{"id", "", {}}).toStdString(), "Name: \nColumns: 8\n#\n");
}

TEST(TavolozzaDaTesto, ReadsDecimalAndHexLinesAndSkipsTheRest) {
  const QString testo =
      "GIMP Palette\r\nName:  Rossi \n#\n255 0 0\tRed\r#00FF00\n12 34\n\n# a comment\nColumns: 8\n";
  const auto t = tavolozzaDaTesto(testo, "nuova");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->id, "nuova");
  EXPECT_EQ(t->nome, "Rossi");
  EXPECT_EQ(t->colori, (std::vector<quint32>{0xFFFF0000, 0xFF00FF00}));
}

TEST(TavolozzaDaTesto, OutOfRangeDecimalFallsBackToAThreeDigitCode) {
  const auto t = tavolozzaDaTesto("300 0 0", "x");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->nome, "Tavolozza");
  EXPECT_EQ(t->colori, (std::vector<quint32>{0xFF330000}));
}

TEST(TavolozzaDaTesto, WithoutColoursGivesNothingAndTheTextFormRoundTrips) {
  EXPECT_FALSE(tavolozzaDaTesto("Name: x\nColumns: 8\n#\n", "x"));
  for (const Tavolozza& p : tavolozzeDiPartenza()) {
    const auto letta = tavolozzaDaTesto(tavolozzaInTesto(p), p.id);
    ASSERT_TRUE(letta);
    EXPECT_EQ(*letta, p);
  }
}

std::vector<std::uint8_t> pixel(const std::vector<std::array<std::uint8_t, 4>>& px) {
  std::vector<std::uint8_t> out;
  for (const auto& p : px) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(ColoriPrincipali, FindsOneOrTwoColoursDarkestFirst) {
  EXPECT_EQ(coloriPrincipali(pixel({{10, 20, 30, 255}, {10, 20, 30, 200}, {99, 99, 99, 100}}), 3, 1),
            (std::vector<quint32>{0xFF0A141E}));
  EXPECT_EQ(coloriPrincipali(
                pixel({{250, 250, 250, 255}, {5, 5, 5, 255}, {250, 250, 250, 255}, {5, 5, 5, 255}}), 2, 2),
            (std::vector<quint32>{0xFF050505, 0xFFFAFAFA}));
  EXPECT_TRUE(coloriPrincipali(pixel({{1, 2, 3, 127}}), 1, 1).empty());
  EXPECT_TRUE(coloriPrincipali({}, 0, 0).empty());
  // A buffer shorter than its size claims is read only as far as it goes.
  EXPECT_EQ(coloriPrincipali(pixel({{1, 2, 3, 255}}), 100, 100).size(), 1u);
}

TEST(ColoriPrincipali, StopsAtSixBoxes) {
  std::vector<std::array<std::uint8_t, 4>> px;
  for (int i = 0; i < 64; ++i)
    px.push_back({static_cast<std::uint8_t>(i * 4), 0, static_cast<std::uint8_t>(255 - i * 4), 255});
  const auto c = coloriPrincipali(pixel(px), 64, 1);
  EXPECT_EQ(c.size(), 6u);
}

TEST(ColoriPrincipali, SplitsColouredPixelsAndOrdersTheMeansByLuma) {
  // Worked out by hand from the median cut: five splits (red, blue, green, blue, green
  // ranges), means truncated ((255 + 250) / 2 = 252), the half-transparent pixel left out.
  // By luma the blue comes before the purple and the red before the green, which neither
  // the channel sum nor the red channel would give.
  const auto px = pixel({{255, 0, 0, 255},
                         {0, 0, 255, 255},
                         {0, 200, 0, 255},
                         {250, 10, 5, 255},
                         {200, 200, 0, 255},
                         {10, 10, 240, 255},
                         {0, 190, 20, 255},
                         {90, 0, 90, 255},
                         {240, 240, 240, 255},
                         {30, 30, 30, 100}});
  EXPECT_EQ(coloriPrincipali(px, 10, 1),
            (std::vector<quint32>{0xFF0505F7, 0xFF5A005A, 0xFFFC0502, 0xFF00C30A, 0xFFC8C800, 0xFFF0F0F0}));
}

TEST(ColoreNellaScala, InterpolatesEachChannelAndGuardsShortScales) {
  const std::vector<quint32> bn{0xFF000000, 0xFFFFFFFF};
  EXPECT_EQ(coloreNellaScala(bn, 128 / 255.0), 0xFF808080u);
  EXPECT_EQ(coloreNellaScala(bn, -3), 0xFF000000u);
  EXPECT_EQ(coloreNellaScala(bn, 7), 0xFFFFFFFFu);
  EXPECT_EQ(coloreNellaScala({0x00000000, 0xFF0000FF, 0xFFFF0000}, 0.25), 0x80000080u);
  EXPECT_EQ(coloreNellaScala({0xFF123456}, 0.7), 0xFF123456u);
  EXPECT_EQ(coloreNellaScala({}, 0.7), 0u);
}

TEST(ColoriAlPostoDeiGrigi, MapsGreyThroughTheScaleAndScalesAlpha) {
  auto in = pixel({{128, 128, 128, 255}, {0, 0, 0, 0}, {255, 255, 255, 200}});
  in.insert(in.end(), {9, 9});
  const auto out = coloriAlPostoDeiGrigi(in, {0xFF000000, 0x80FF0000});
  ASSERT_EQ(out.size(), 14u);
  EXPECT_EQ(std::vector<std::uint8_t>(out.begin(), out.begin() + 4),
            (std::vector<std::uint8_t>{128, 0, 0, 191}));
  EXPECT_EQ(std::vector<std::uint8_t>(out.begin() + 4, out.begin() + 8),
            (std::vector<std::uint8_t>{0, 0, 0, 0}));
  EXPECT_EQ(std::vector<std::uint8_t>(out.begin() + 8, out.begin() + 12),
            (std::vector<std::uint8_t>{255, 0, 0, 100}));
  EXPECT_EQ(out[12], 0);
  EXPECT_EQ(out[13], 0);
}

// Through a black-to-white scale the output grey is the pixel's luma 0.299 R + 0.587 G + 0.114 B,
// rounded half away from zero (blue 250 gives 28.5, so 29).
TEST(ColoriAlPostoDeiGrigi, ColouredPixelsBecomeTheGreyOfTheirLuma) {
  const auto in =
      pixel({{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {0, 0, 250, 255}, {10, 200, 30, 255}});
  const auto out = coloriAlPostoDeiGrigi(in, {0xFF000000, 0xFFFFFFFF});
  const std::uint8_t greys[] = {76, 150, 29, 29, 124};
  ASSERT_EQ(out.size(), 20u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(std::vector<std::uint8_t>(out.begin() + 4 * i, out.begin() + 4 * i + 4),
              (std::vector<std::uint8_t>{greys[i], greys[i], greys[i], 255}))
        << i;
  }
}

}  // namespace
}  // namespace orv
