#include "orv_canvas_ui/src/features/design/workspace/selection_rail/trasforma_misure.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

TEST(TrasformaMisure, MeasuresShowWithADecimalCommaUnlessTheLanguageIsEnglish) {
  const struct {
    const char* lingua;
    double cm;
    const char* shown;
  } cases[] = {{"en", 12.5, "12.5"}, {"en-US", 12.46, "12.5"}, {"EN_gb", 12.5, "12.5"},
               {"it", 12.5, "12,5"}, {"pt_BR", 12.5, "12,5"},  {"de", 3, "3,0"}};
  for (const auto& c : cases)
    EXPECT_EQ(formatMisura(QString::fromLatin1(c.lingua), c.cm), QString::fromLatin1(c.shown)) << c.lingua;
}

TEST(TrasformaMisure, TypedMeasuresReadCommasAndUnitsAndNothingForWhatIsNoNumber) {
  const struct {
    const char* typed;
    std::optional<double> read;
  } cases[] = {{"12,5 cm", 12.5},   {"12.5", 12.5},       {"-30°", -30.0},    {"1.2.3", std::nullopt},
               {"-", std::nullopt}, {"cm", std::nullopt}, {"", std::nullopt}, {" 7 ", 7.0}};
  for (const auto& c : cases) EXPECT_EQ(leggiMisura(QString::fromUtf8(c.typed)), c.read) << c.typed;
}

struct Row {
  struct Written {
    std::optional<double> w, h, g;
  };
  std::vector<Written> written;
  std::unique_ptr<TrasformaMisure> row;
  explicit Row(MisureSelezione m) {
    TrasformaMisure::Inputs in;
    in.misure = m;
    in.scrivi = [this](std::optional<double> w, std::optional<double> h, std::optional<double> g) {
      written.push_back({w, h, g});
    };
    row = std::make_unique<TrasformaMisure>(std::move(in));
  }
  void type(QLineEdit* field, const QString& text) {
    field->setText(text);
    emit field->editingFinished();
  }
};

TEST(TrasformaMisure, OnlyARealChangeIsWrittenAndAnythingElsePutsTheCurrentValueBack) {
  Row r({.altezzaCm = 8, .gradi = 12, .larghezzaCm = 10});
  EXPECT_EQ(r.row->gradi()->text(), QStringLiteral("12°"));
  r.type(r.row->larghezza(), QStringLiteral("10,04"));
  r.type(r.row->larghezza(), QStringLiteral("0"));
  r.type(r.row->larghezza(), QStringLiteral("-4"));
  r.type(r.row->altezza(), QStringLiteral("0"));
  r.type(r.row->altezza(), QStringLiteral("-3 cm"));
  r.type(r.row->altezza(), QStringLiteral("abc"));
  r.type(r.row->gradi(), QStringLiteral("12.4"));
  EXPECT_TRUE(r.written.empty());
  EXPECT_EQ(r.row->larghezza()->text(), formatMisura(S::current()->lang(), 10) + QStringLiteral(" cm"));
  EXPECT_EQ(r.row->altezza()->text(), formatMisura(S::current()->lang(), 8) + QStringLiteral(" cm"));
  EXPECT_EQ(r.row->gradi()->text(), QStringLiteral("12°"));

  r.type(r.row->larghezza(), QStringLiteral("10,05 cm"));
  r.type(r.row->gradi(), QStringLiteral("12.5"));
  r.type(r.row->altezza(), QStringLiteral("-"));
  ASSERT_EQ(r.written.size(), 2u);
  EXPECT_DOUBLE_EQ(*r.written[0].w, 10.05);
  EXPECT_FALSE(r.written[0].h || r.written[0].g);
  EXPECT_DOUBLE_EQ(*r.written[1].g, 12.5);
}

TEST(TrasformaMisure, AFieldBeingTypedInKeepsItsTextWhenNewMeasuresComeTheOthersFollow) {
  Row r({.altezzaCm = 8, .gradi = 0, .larghezzaCm = 10});
  QWidget window;
  r.row->setParent(&window);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  r.row->larghezza()->setFocus();
  r.row->larghezza()->setText(QStringLiteral("14"));
  TrasformaMisure::Inputs in;
  in.misure = {.altezzaCm = 9, .gradi = 45, .larghezzaCm = 11};
  r.row->setInputs(in);
  EXPECT_EQ(r.row->larghezza()->text(), QStringLiteral("14"));
  EXPECT_EQ(r.row->gradi()->text(), QStringLiteral("45°"));
  EXPECT_TRUE(r.row->altezza()->text().startsWith(QStringLiteral("9")));
  r.row->setParent(nullptr);
}

TEST(TrasformaMisure, TheBridgeGivesFieldsOnlyWithMeasuresAndASetterAndForwardsTheProportions) {
  DesignScreenBridge bridge;
  EXPECT_EQ(trasformaMisureDalBridge(bridge, false, {}, Qt::blue), nullptr);
  bridge.misureSelezione = [] { return std::optional<MisureSelezione>(); };
  std::vector<bool> proportions;
  bridge.impostaMisureSelezione = [&](std::optional<double>, std::optional<double>, std::optional<double>,
                                      bool p) {
    proportions.push_back(p);
    return true;
  };
  EXPECT_EQ(trasformaMisureDalBridge(bridge, false, {}, Qt::blue), nullptr) << "no selection, no measures";
  bridge.misureSelezione = [] { return std::optional<MisureSelezione>(MisureSelezione{2, 0, 3}); };
  int chains = 0;
  std::unique_ptr<TrasformaMisure> uniform(trasformaMisureDalBridge(
      bridge, false, [&] { ++chains; }, Qt::blue));
  ASSERT_TRUE(uniform);
  uniform->larghezza()->setText(QStringLiteral("5"));
  emit uniform->larghezza()->editingFinished();
  uniform->findChild<QToolButton*>(QStringLiteral("trasforma-catena"))->click();
  EXPECT_EQ(chains, 0) << "without a way to set it free the chain does nothing";
  bridge.impostaLibera = [](bool) {};
  std::unique_ptr<TrasformaMisure> free(trasformaMisureDalBridge(
      bridge, true, [&] { ++chains; }, Qt::blue));
  free->altezza()->setText(QStringLiteral("5"));
  emit free->altezza()->editingFinished();
  free->findChild<QToolButton*>(QStringLiteral("trasforma-catena"))->click();
  EXPECT_EQ(chains, 1);
  EXPECT_EQ(proportions, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace orv::ui
