#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_libro_dati.h"

#include <gtest/gtest.h>

#include <QHash>
#include <unordered_set>

namespace orv::ui {
namespace {

const NavigazioneLibro& corso() {
  static const NavigazioneLibro nav(corsoScuola());
  return nav;
}

TEST(NavigazioneLibro, TheCourseHasSixStagesOf47PagesWithUniqueKeysTitleKeysAndKinds) {
  const std::vector<TappaScuola>& tappe = corsoScuola();
  ASSERT_EQ(tappe.size(), 6u);
  std::vector<std::size_t> conti;
  std::unordered_set<QString> chiavi;
  for (const TappaScuola& tappa : tappe) {
    conti.push_back(tappa.pagine.size());
    EXPECT_EQ(tappa.titolo, QStringLiteral("scuola_libro.t_") + tappa.id);
    EXPECT_EQ(tappa.cosa, tappa.titolo + QStringLiteral("_cosa"));
    for (const PaginaScuola& pagina : tappa.pagine)
      EXPECT_TRUE(chiavi.insert(pagina.chiave).second) << pagina.chiave.toStdString();
  }
  EXPECT_EQ(conti, (std::vector<std::size_t>{12, 8, 7, 8, 6, 6}));
  EXPECT_EQ(corso().totalePagine(), 47);
  EXPECT_EQ(tappe[3].pagine[6].titolo, QStringLiteral("scuola_libro.p4_7"));
  EXPECT_EQ(tappe[3].pagine[6].cosa, QStringLiteral("scuola_libro.p4_7_cosa"));
  EXPECT_EQ(tappe[0].pagine[2].prova, ProvaPagina::disegnoCoach);
  EXPECT_EQ(tappe[0].pagine[7].prova, ProvaPagina::disegnoCoach);
  EXPECT_EQ(tappe[0].pagine[6].prova, ProvaPagina::ricalco);
  EXPECT_EQ(tappe[1].pagine[1].prova, ProvaPagina::manichino);
  EXPECT_EQ(tappe[1].pagine[7].prova, ProvaPagina::ricalco);
  EXPECT_EQ(tappe[2].pagine[4].prova, ProvaPagina::macchinetta);
  EXPECT_EQ(tappe[3].pagine[0].prova, ProvaPagina::macchinetta);
  EXPECT_EQ(tappe[5].pagine[5].prova, ProvaPagina::domande);
}

TEST(NavigazioneLibro, FindsAKeyOnlyWhenItIsExactlyAPagesKey) {
  const struct {
    const char* chiave;
    std::optional<PosizioneLibro> dove;
  } casi[] = {{"1.1", PosizioneLibro{0, 0}},
              {"1.10", PosizioneLibro{0, 9}},
              {"2.1", PosizioneLibro{1, 0}},
              {"6.6", PosizioneLibro{5, 5}},
              {"7.1", std::nullopt},
              {"1.01", std::nullopt},
              {"", std::nullopt},
              {"1.1 ", std::nullopt}};
  for (const auto& caso : casi)
    EXPECT_EQ(corso().trova(QString::fromLatin1(caso.chiave)), caso.dove) << caso.chiave;
}

TEST(NavigazioneLibro, ForwardAndBackCrossStagesAndStopAtTheEnds) {
  EXPECT_EQ(corso().avanti({0, 11}), (PosizioneLibro{1, 0}));
  EXPECT_EQ(corso().avanti({5, 5}), (PosizioneLibro{5, 5}));
  EXPECT_EQ(corso().indietro({1, 0}), (PosizioneLibro{0, 11}));
  EXPECT_EQ(corso().indietro({0, 0}), (PosizioneLibro{0, 0}));

  std::vector<QString> avanti;
  PosizioneLibro p{0, 0};
  for (int i = 0; i < 50; ++i) {
    if (avanti.empty() || avanti.back() != corso().pagina(p).chiave)
      avanti.push_back(corso().pagina(p).chiave);
    p = corso().avanti(p);
  }
  ASSERT_EQ(avanti.size(), 47u) << "every page once, then it stays on the last";
  EXPECT_EQ(avanti[12], QStringLiteral("2.1"));
  EXPECT_EQ(corso().numeroPagina({1, 0}), 13);
  EXPECT_EQ(corso().numeroPagina({5, 5}), 47);
  std::vector<QString> indietro;
  for (int i = 0; i < 50; ++i) {
    if (indietro.empty() || indietro.back() != corso().pagina(p).chiave)
      indietro.push_back(corso().pagina(p).chiave);
    p = corso().indietro(p);
  }
  EXPECT_EQ(indietro, std::vector<QString>(avanti.rbegin(), avanti.rend()));
}

TEST(StatoLibro, GoingToAPageUnfoldsItsStageAndClosesTheOverlayAndTheNotebook) {
  const _StatoLibro primo;
  EXPECT_EQ(primo.posizione, (PosizioneLibro{0, 0}));
  EXPECT_EQ(primo.aperte, std::set<int>{0});
  EXPECT_FALSE(primo.scalaAperta);
  EXPECT_FALSE(primo.quadernoAperto);

  const _StatoLibro prima{{0, 0}, {0, 1}, true, true};
  const _StatoLibro dopo = prima.vai({3, 2});
  EXPECT_EQ(dopo.posizione, (PosizioneLibro{3, 2}));
  EXPECT_EQ(dopo.aperte, (std::set<int>{0, 1, 3}));
  EXPECT_FALSE(dopo.scalaAperta);
  EXPECT_FALSE(dopo.quadernoAperto);

  EXPECT_EQ(prima.apriChiudiTappa(0).aperte, std::set<int>{1});
  EXPECT_EQ(prima.apriChiudiTappa(0).apriChiudiTappa(0), prima);
  const _StatoLibro quaderno = _StatoLibro{}.conScala(true).conQuaderno(true);
  EXPECT_TRUE(quaderno.quadernoAperto);
  EXPECT_FALSE(quaderno.scalaAperta) << "the notebook closes the path overlay";
  EXPECT_EQ(quaderno.posizione, (PosizioneLibro{0, 0}));
}

TEST(PosizioneLibro, ComparesHashesAndReadsByItsTwoNumbers) {
  const PosizioneLibro a{2, 1};
  EXPECT_EQ(a, (PosizioneLibro{2, 1}));
  EXPECT_NE(a, (PosizioneLibro{1, 2}));
  EXPECT_EQ(std::hash<PosizioneLibro>()(a), std::hash<PosizioneLibro>()(PosizioneLibro{2, 1}));
  EXPECT_EQ(a.testo(), QStringLiteral("PosizioneLibro(2, 1)"));
}

}  // namespace
}  // namespace orv::ui
