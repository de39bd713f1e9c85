#include "orv_canvas_ui/src/features/design/brushes/pennelli_miei.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include "orv_canvas_ui/src/features/design/brushes/pennelli_di_fabbrica.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "orv_canvas_ui/tests/features/design/brush_registry_restore.h"
#include "orv_design_core/src/brushes/brush_registry.h"
#include "orv_design_core/src/brushes/design_brush_factory.h"
#include "orv_design_core/src/brushes/impostazioni_base_pennello.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences.h"

namespace orv::ui {
namespace {

class PennelliMieiTest : public ::testing::Test {
 protected:
  PennelliMieiTest() {
    QCoro::waitFor(DesignBrushFactory::ensureDefaultsLoaded());
    QCoro::waitFor(DesignBrushFactory::ensurePenTipBrush(TattooNeedlePreset::rl3));
    QCoro::waitFor(DesignBrushFactory::ensureMachineTipBrush(TattooNeedlePreset::rl7));
    PennelliMiei::_azzera();
    PennelliMiei::_useClock(&clock);
    ImpostazioniBasePennello::instance().installaSalvataggio({});
    ImpostazioniBasePennello::instance().daJson(Json::object());
  }
  ~PennelliMieiTest() override {
    PennelliMiei::_useClock(nullptr);
    PennelliMiei::_azzera();
    ImpostazioniBasePennello::instance().daJson(Json::object());
  }

  std::optional<Json> stored(const char* key) {
    const TenantRead<QString> read = tenant.getString(QString::fromLatin1(key));
    if (!read.value) return std::nullopt;
    return parseJson(read.value->toStdString());
  }
  static StampBrushPtr brush(const QString& id) { return BrushRegistry::instance().byId(id); }

  BrushRegistryRestore restore;
  ManualClock clock{1'700'000'000'000'000};
  MemoryPreferences store;
  TenantPrefs tenant{store, [] { return std::optional<QString>("ns"); }};
};

TEST_F(PennelliMieiTest, ACopyOfACopyStemsFromTheFirstBrushAndTwoInOneMicrosecondGetDifferentIds) {
  const QString inker = QStringLiteral("stamp.inker");
  const std::optional<QString> first = PennelliMiei::duplica(tenant, inker, QStringLiteral("Mine"));
  ASSERT_TRUE(first);
  EXPECT_EQ(*first, QStringLiteral("stamp.inker#mio1700000000000000"));
  const std::optional<QString> again = PennelliMiei::duplica(tenant, *first, QStringLiteral("Mine too"));
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->startsWith(inker));
  EXPECT_EQ(again->count(QStringLiteral("#mio")), 1);
  EXPECT_TRUE(again->endsWith(QStringLiteral("-1")));
  EXPECT_EQ(brush(*again)->name, QStringLiteral("Mine too"));
  EXPECT_FALSE(PennelliMiei::duplica(tenant, QStringLiteral("stamp.nobody"), QStringLiteral("x")));

  const std::optional<Json> copies = stored(PennelliMiei::kCopieKey);
  ASSERT_TRUE(copies);
  EXPECT_EQ(copies->dump(), Json::array({Json{{"id", first->toStdString()}, {"nome", "Mine"}},
                                         Json{{"id", again->toStdString()}, {"nome", "Mine too"}}})
                                .dump());
}

TEST_F(PennelliMieiTest,
       OnlyRegisteredBrushesThatAreNotNeedlesMachinesBucketSmudgeOrTheVectorPenCanBeCopied) {
  const struct {
    const char* id;
    bool can;
  } cases[] = {
      {"stamp.inker", true},     {"pen.tip.rl3", false},  {"stamp.secchiello", false},
      {"vector.classic", false}, {"stamp.nobody", false},
  };
  for (const auto& c : cases) EXPECT_EQ(puoDuplicare(QString::fromLatin1(c.id)), c.can) << c.id;
  const QString machine = machineBrushId(TattooNeedlePreset::rl7);
  ASSERT_TRUE(brush(machine));
  EXPECT_FALSE(puoDuplicare(machine));
  StampBrush::Changes imported;
  imported.id = QStringLiteral("brush.import.1a");
  BrushRegistry::instance().registerBrush(brush(QStringLiteral("stamp.inker"))->copyWith(imported));
  EXPECT_TRUE(puoDuplicare(QStringLiteral("brush.import.1a")));
}

TEST_F(PennelliMieiTest, ADuplicateTakesTheFolderAndBaseSettingsOfItsSource) {
  ImpostazioniBasePennello& base = ImpostazioniBasePennello::instance();
  int saves = 0;
  base.installaSalvataggio([&saves] { ++saves; });
  const QString inker = QStringLiteral("stamp.inker");
  base.impostaInclinazioneSpessore(inker, 0.4);
  base.impostaCurvaGenerale(CurvaMano{0.3, 0.6, 0.6, 0.9});
  PennelliMiei::spostaInCartella(tenant, inker, QStringLiteral(" Linee "));
  saves = 0;
  const QString copy = *PennelliMiei::duplica(tenant, inker, QStringLiteral("Mine"));
  EXPECT_DOUBLE_EQ(base.inclinazioneSpessore(copy), 0.4);
  EXPECT_TRUE(base.curvaGenerale());
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(PennelliMiei::cartelle().value().value(copy), QStringLiteral("Linee"));
  EXPECT_EQ(stored(PennelliMiei::kCartelleKey)->value(copy.toStdString(), ""), "Linee");
  base.installaSalvataggio({});
}

TEST_F(PennelliMieiTest, RenamesFoldersAndDeletesChangeOnlyWhatTheyMay) {
  const QString copy = *PennelliMiei::duplica(tenant, QStringLiteral("stamp.inker"), QStringLiteral("Mine"));
  PennelliMiei::rinomina(tenant, copy, QStringLiteral("   "));
  PennelliMiei::rinomina(tenant, QStringLiteral("stamp.inker"), QStringLiteral("Other"));
  EXPECT_EQ(brush(copy)->name, QStringLiteral("Mine"));
  EXPECT_NE(brush(QStringLiteral("stamp.inker"))->name, QStringLiteral("Other"));
  PennelliMiei::rinomina(tenant, copy, QStringLiteral("  Shading  "));
  EXPECT_EQ(brush(copy)->name, QStringLiteral("Shading"));
  EXPECT_EQ(PennelliMiei::copie().value().at(0).nome, QStringLiteral("Shading"));

  PennelliMiei::spostaInCartella(tenant, copy, QStringLiteral("Ombre"));
  PennelliMiei::spostaInCartella(tenant, QStringLiteral("a"), QStringLiteral("Linee"));
  PennelliMiei::spostaInCartella(tenant, QStringLiteral("b"), QStringLiteral("Linee"));
  EXPECT_EQ(PennelliMiei::nomiCartelle(), (QStringList{"Linee", "Ombre"}));
  PennelliMiei::spostaInCartella(tenant, QStringLiteral("b"), QStringLiteral("   "));
  EXPECT_FALSE(PennelliMiei::cartelle().value().contains(QStringLiteral("b")));

  PennelliMiei::elimina(tenant, QStringLiteral("stamp.inker"));
  EXPECT_TRUE(brush(QStringLiteral("stamp.inker")));
  PennelliMiei::elimina(tenant, copy);
  EXPECT_FALSE(brush(copy));
  EXPECT_TRUE(PennelliMiei::copie().value().empty());
  EXPECT_FALSE(PennelliMiei::cartelle().value().contains(copy));
  EXPECT_EQ(stored(PennelliMiei::kCopieKey)->dump(), "[]");
}

TEST_F(PennelliMieiTest, ALoadRegistersTheFirstOfEachIdAndKeepsCopiesWhoseOriginIsGone) {
  ASSERT_TRUE(tenant
                  .setString(QString::fromLatin1(PennelliMiei::kCopieKey),
                             QStringLiteral(R"([{"id":"stamp.inker#mio5","nome":"A"},)"
                                            R"({"id":"stamp.inker#mio5","nome":"B"},)"
                                            R"({"id":"stamp.inker","nome":"not own"},)"
                                            R"({"id":"stamp.gone#mio6","nome":"C"}, 7])"))
                  .ok());
  ASSERT_TRUE(tenant
                  .setString(QString::fromLatin1(PennelliMiei::kCartelleKey),
                             QStringLiteral(R"({"stamp.inker#mio5":" Linee ","x":"  ","y":3})"))
                  .ok());
  PennelliMiei::carica(tenant);
  const std::vector<PennelloMio> expected{{QStringLiteral("stamp.inker#mio5"), QStringLiteral("A")},
                                          {QStringLiteral("stamp.gone#mio6"), QStringLiteral("C")}};
  EXPECT_EQ(PennelliMiei::copie().value(), expected);
  ASSERT_TRUE(brush(QStringLiteral("stamp.inker#mio5")));
  EXPECT_EQ(brush(QStringLiteral("stamp.inker#mio5"))->name, QStringLiteral("A"));
  EXPECT_FALSE(brush(QStringLiteral("stamp.gone#mio6")));
  EXPECT_EQ(PennelliMiei::cartelle().value(), (QMap<QString, QString>{{"stamp.inker#mio5", "Linee"}}));

  // Bad text in the folders keeps the copies already published.
  ASSERT_TRUE(
      tenant.setString(QString::fromLatin1(PennelliMiei::kCartelleKey), QStringLiteral("{oops")).ok());
  PennelliMiei::carica(tenant);
  EXPECT_EQ(PennelliMiei::copie().value(), expected);
}

}  // namespace
}  // namespace orv::ui
