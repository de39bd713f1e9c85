#include "orv_canvas_ui/src/features/design/workspace/ai_panels/analizza_forme_panel.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "orv_canvas_ui/src/features/design/ai/analizza_forme.h"
#include "orv_canvas_ui/src/features/design/ai/listino_ai.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/popups/popup_spostabile.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

QString t(const char* key) {
  return S::current()->t(QString::fromLatin1(key));
}

struct AnalizzaFormePanelTest : ::testing::Test {
  AnalizzaFormeNotifier& state() { return *container.notifier(analizzaFormeProvider); }
  AnalizzaFormePanel* make(QWidget* parent = nullptr) {
    AnalizzaFormePanelInputs in;
    in.onAnalizza = [this] { calls << QStringLiteral("analizza"); };
    in.onModificaAi = [this] { calls << QStringLiteral("modifica"); };
    in.onDisegnoAi = [this] { calls << QStringLiteral("disegno"); };
    return new AnalizzaFormePanel(container, std::move(in), parent);
  }
  template <typename W = QWidget>
  W* find(QWidget* panel, const char* key) {
    return panel->findChild<W*>(QString::fromLatin1(key));
  }
  static EsitoAnalisiForme esito(const char* json) { return EsitoAnalisiForme::fromJson(Json::parse(json)); }

  ProviderContainer container{std::vector<ProviderOverride>{
      canvasHostConfigProvider.overrideWithValue(CanvasHostConfig{}),
      listinoAiProvider.overrideWith([](ProviderRef&) {
        return std::make_shared<ListinoAiNotifier>([]() -> QCoro::Task<Json> { co_return Json::object(); });
      })}};
  QStringList calls;
};

TEST_F(AnalizzaFormePanelTest, ClosedItIsAnEmptyBoxOpenItExplainsAndOffersOneAnalysis) {
  std::unique_ptr<AnalizzaFormePanel> panel(make());
  EXPECT_EQ(panel->sizeHint(), QSize(0, 0));
  EXPECT_FALSE(find(panel.get(), "analizza_forme_analizza"));
  state().apri(QStringLiteral("img"));
  auto* go = find<QPushButton>(panel.get(), "analizza_forme_analizza");
  ASSERT_TRUE(go);
  EXPECT_TRUE(go->isEnabled());
  EXPECT_TRUE(find(panel.get(), "analizza_forme_chiudi")) << "outside a popup it has its header";
  QTest::mouseClick(go, Qt::LeftButton);
  EXPECT_EQ(calls, QStringList{"analizza"});
  QTest::mouseClick(find(panel.get(), "analizza_forme_chiudi"), Qt::LeftButton);
  EXPECT_FALSE(state().state().aperto);
}

TEST_F(AnalizzaFormePanelTest, AResultShowsItsVerdictFlawBoxesAndTheActionsOfItsPhase) {
  auto* marker = new DentroPopupSpostabile(nullptr);
  std::unique_ptr<QWidget> owner(marker);
  AnalizzaFormePanel* panel = make(marker);
  state().apri(QStringLiteral("img"));
  EXPECT_FALSE(find(panel, "analizza_forme_chiudi")) << "a movable popup has its own title bar";

  ASSERT_TRUE(state().avvia(FaseAnalizzaForme::analisi));
  state().analisiFatta(esito(R"({"errori": [{"problema": "dita", "gravita": "grave"},
                                            {"zona": "", "problema": "braccio", "correzione": ""},
                                            {"problema": "naso", "gravita": "lieve"}]})"));
  EXPECT_EQ(find<QLabel>(panel, "analizza_forme_verdetto")->text(), t("design.analizza_forme_ko"));
  const QList<QWidget*> boxes = panel->findChildren<QWidget*>(QStringLiteral("analizza_forme_errore"));
  ASSERT_EQ(boxes.size(), 3);
  EXPECT_DOUBLE_EQ(boxes[0]->property("bordoAlfa").toDouble(), 0.8);
  EXPECT_DOUBLE_EQ(boxes[1]->property("bordoAlfa").toDouble(), 0.3);
  EXPECT_DOUBLE_EQ(boxes[2]->property("bordoAlfa").toDouble(), 0.3);
  EXPECT_EQ(boxes[1]->findChildren<QLabel*>().size(), 1) << "no zone, no correction: the problem alone";
  auto* draw = find<QPushButton>(panel, "analizza_forme_disegna");
  ASSERT_TRUE(draw);
  EXPECT_EQ(draw->text().section(QLatin1Char(' '), 1), t("design.analizza_forme_disegno_ai"))
      << "without a price the label alone";
  EXPECT_TRUE(find(panel, "analizza_forme_modifica"));
  QTest::mouseClick(draw, Qt::LeftButton);
  EXPECT_EQ(calls, QStringList{"disegno"});

  // Drawing: the three actions stay, disabled.
  ASSERT_TRUE(state().avvia(FaseAnalizzaForme::linee));
  for (const char* key : {"analizza_forme_modifica", "analizza_forme_disegna", "analizza_forme_di_nuovo"})
    EXPECT_FALSE(find<QPushButton>(panel, key)->isEnabled()) << key;
  state().disegnoPartito();
  EXPECT_TRUE(find(panel, "analizza_forme_disegno_inviato"));

  // Analysing again: the result stays, one disabled running button instead of the actions.
  ASSERT_TRUE(state().avvia(FaseAnalizzaForme::analisi));
  EXPECT_EQ(panel->findChildren<QWidget*>(QStringLiteral("analizza_forme_errore")).size(), 3);
  auto* running = find<QPushButton>(panel, "analizza_forme_analizza");
  ASSERT_TRUE(running);
  EXPECT_FALSE(running->isEnabled());
  EXPECT_TRUE(find(panel, "analizza_forme_spinner"));
  EXPECT_FALSE(find(panel, "analizza_forme_disegna"));
  state().fallita(QStringLiteral("image_unavailable"));
  EXPECT_TRUE(find(panel, "analizza_forme_riga_errore"));

  // A clean result: no edit button.
  ASSERT_TRUE(state().avvia(FaseAnalizzaForme::analisi));
  state().analisiFatta(esito(R"({"corretto": true})"));
  EXPECT_EQ(find<QLabel>(panel, "analizza_forme_verdetto")->text(), t("design.analizza_forme_ok"));
  EXPECT_FALSE(find(panel, "analizza_forme_modifica"));
  EXPECT_TRUE(find(panel, "analizza_forme_disegna"));
  EXPECT_TRUE(find(panel, "analizza_forme_di_nuovo"));
}

}  // namespace
}  // namespace orv::ui
