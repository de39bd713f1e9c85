#include "orv_canvas_ui/src/features/design/input/matita_preferenze.h"

#include <gtest/gtest.h>

#include "platform/src/base/logger.h"
#include "platform/testing/log_capture.h"

namespace orv::ui {
namespace {

using V = VoceMenuMatita;

struct Fixture {
  MemoryPreferences store;
  TenantPrefs prefs{store, [] { return std::optional<QString>("ns"); }};
  MatitaPreferenze matita{prefs};
};

using testing::LogCapture;

TEST(MatitaPreferenze, DefaultsAndNames) {
  Fixture f;
  EXPECT_TRUE(f.matita.stringiMenu.value());
  EXPECT_TRUE(f.matita.doppioToccoGomma.value());
  EXPECT_TRUE(f.matita.anteprima.value());
  EXPECT_EQ(f.matita.voci.value(), (MatitaPreferenze::Voci{V::pennello, V::gomma, V::colore, V::annulla,
                                                           V::selezione, V::astuccio}));
  EXPECT_EQ(voceMenuMatitaName(V::rifai), "rifai");
  EXPECT_EQ(voceMenuMatitaFromName("astuccio"), V::astuccio);
  EXPECT_FALSE(voceMenuMatitaFromName("Astuccio"));
}

TEST(MatitaPreferenze, VociDaNomi) {
  EXPECT_EQ(MatitaPreferenze::vociDaNomi({"x", "y"}), MatitaPreferenze::vociPredefinite());
  EXPECT_EQ(MatitaPreferenze::vociDaNomi({}), MatitaPreferenze::vociPredefinite());
  EXPECT_EQ(MatitaPreferenze::vociDaNomi({"rifai", "x", "rifai", "gomma"}),
            (MatitaPreferenze::Voci{V::rifai, V::gomma}));
  EXPECT_EQ(MatitaPreferenze::vociDaNomi(
                {"astuccio", "selezione", "rifai", "annulla", "colore", "gomma", "pennello", "zzz"}),
            (MatitaPreferenze::Voci{V::astuccio, V::selezione, V::rifai, V::annulla, V::colore, V::gomma}));
}

TEST(MatitaPreferenze, CambiaVoceLimits) {
  Fixture f;
  f.matita.cambiaVoce(V::rifai);  // a seventh item
  EXPECT_EQ(f.matita.voci.value().size(), 6u);
  EXPECT_FALSE(f.store.containsKey("zr_design_matita_voci_menu::ns"));

  f.matita.cambiaVoce(V::colore);
  f.matita.cambiaVoce(V::rifai);
  EXPECT_EQ(f.store.getStringList("zr_design_matita_voci_menu::ns"),
            (QStringList{"pennello", "gomma", "annulla", "selezione", "astuccio", "rifai"}));

  for (V v : {V::pennello, V::gomma, V::annulla, V::selezione, V::astuccio}) f.matita.cambiaVoce(v);
  EXPECT_EQ(f.matita.voci.value(), MatitaPreferenze::Voci{V::rifai});
  f.matita.cambiaVoce(V::rifai);  // the only item stays
  EXPECT_EQ(f.matita.voci.value(), MatitaPreferenze::Voci{V::rifai});
  EXPECT_EQ(f.store.getStringList("zr_design_matita_voci_menu::ns"), QStringList{"rifai"});
}

TEST(MatitaPreferenze, SwitchesSaveUnderTheirKeysLastWins) {
  Fixture f;
  int notified = 0;
  f.matita.anteprima.addListener([&] { ++notified; });
  f.matita.impostaAnteprima(false);
  f.matita.impostaAnteprima(true);
  f.matita.impostaAnteprima(false);
  EXPECT_EQ(notified, 3);
  EXPECT_EQ(f.store.getBool("zr_design_matita_anteprima::ns"), false);
  f.matita.impostaStringi(false);
  f.matita.impostaDoppioTocco(false);
  EXPECT_EQ(f.store.getBool("zr_design_matita_stringi_menu::ns"), false);
  EXPECT_EQ(f.store.getBool("zr_design_matita_doppio_tocco_gomma::ns"), false);
}

TEST(MatitaPreferenze, SaveAskedFromAListenerRunsAfterTheCurrentOne) {
  Fixture f;
  // A listener that changes the switch back starts a second save while the first is
  // being published; the stored value must be the one set last.
  f.matita.stringiMenu.addListener([&] {
    if (!f.matita.stringiMenu.value()) f.matita.impostaStringi(true);
  });
  f.matita.impostaStringi(false);
  EXPECT_TRUE(f.matita.stringiMenu.value());
  EXPECT_EQ(f.store.getBool("zr_design_matita_stringi_menu::ns"), true);
}

TEST(MatitaPreferenze, CaricaReadsStoredValues) {
  Fixture f;
  ASSERT_TRUE(f.store.setBool("zr_design_matita_doppio_tocco_gomma", false));  // legacy plain key
  ASSERT_TRUE(f.store.setStringList("zr_design_matita_voci_menu::ns", {"colore", "colore", "rifai"}));
  f.matita.carica();
  EXPECT_TRUE(f.matita.stringiMenu.value());
  EXPECT_FALSE(f.matita.doppioToccoGomma.value());
  EXPECT_EQ(f.matita.voci.value(), (MatitaPreferenze::Voci{V::colore, V::rifai}));
}

TEST(MatitaPreferenze, FailuresAreLoggedAndMemoryKept) {
  LogCapture log;
  Fixture f;
  f.store.setWriteFailure(QStringLiteral("disk full"));
  f.matita.impostaAnteprima(false);
  EXPECT_FALSE(f.matita.anteprima.value());
  ASSERT_FALSE(log.lines.isEmpty());
  EXPECT_EQ(log.lines.last(), "[matita] scelta non salvata: disk full");

  MemoryPreferences store;
  TenantPrefs noTenancy(store, [] { return std::optional<QString>(); });
  MatitaPreferenze matita(noTenancy);
  matita.impostaStringi(false);
  matita.carica();
  EXPECT_FALSE(matita.stringiMenu.value());
  EXPECT_TRUE(log.lines.last().startsWith("[matita] scelte illeggibili: "));
}

}  // namespace
}  // namespace orv::ui
