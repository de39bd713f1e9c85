#include "orv_canvas_ui/src/features/design/workspace/genera/unified_genera_side_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/workspace/genera/esempio_stile_painter.h"
#include "orv_canvas_ui/src/features/design/workspace/genera/griglia_risultati_genera.h"
#include "orv_canvas_ui/src/features/design/workspace/genera/tessera_stile_genera.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/popups/popup_spostabile.h"

namespace orv::ui {
namespace {

struct GeneraPanelFixture : ::testing::Test {
  GeneraPanelInputs inputs() {
    GeneraPanelInputs in;
    in.prompt = prompt;
    in.risultati = &risultati;
    in.opzioni = &opzioni;
    in.styles = styles;
    in.selectedStyle = QStringLiteral("fineline");
    in.models = models;
    in.onGenerate = [this] { ++generated; };
    in.onStyle = [this](const QString& id) { chosen.push_back(id); };
    return in;
  }
  std::unique_ptr<UnifiedGeneraSidePanel> panel(bool inPopup = false) {
    auto made = std::make_unique<UnifiedGeneraSidePanel>([this] { return inputs(); }, inPopup);
    made->show();
    return made;
  }
  template <typename W>
  static W* find(QWidget& in, const QString& key) {
    for (W* w : in.findChildren<W*>(key)) {
      if (!w->isHidden() && !w->parentWidget()->isHidden()) return w;
    }
    return nullptr;
  }

  std::shared_ptr<TextEditController> prompt = std::make_shared<TextEditController>();
  ValueNotifier<RisultatiGenera> risultati{RisultatiGenera{}};
  ValueNotifier<GeneraOpzioni> opzioni{GeneraOpzioni{}};
  QStringList styles{QStringLiteral("fineline"), QStringLiteral("geometric"), QStringLiteral("oldschool")};
  QStringList models{QStringLiteral("gpt-image-2")};
  int generated = 0;
  std::vector<QString> chosen;
};

TEST_F(GeneraPanelFixture, ItOpensWithTextOrFocusAndClosesWhenLeftBlank) {
  auto p = panel();
  EXPECT_FALSE(p->expanded());
  EXPECT_EQ(find<QPushButton>(*p, QStringLiteral("genera-tasto")), nullptr) << "collapsed: title and field";
  prompt->setText(QStringLiteral("una rosa"));
  EXPECT_TRUE(p->expanded()) << "text put in by the editor opens it too";
  EXPECT_EQ(p->promptField()->toPlainText(), QStringLiteral("una rosa"));
  prompt->setText(QString());
  EXPECT_TRUE(p->expanded()) << "emptying alone does not close it";
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(p->promptField(), &out);
  EXPECT_FALSE(p->expanded());
  QFocusEvent in(QEvent::FocusIn);
  QApplication::sendEvent(p->promptField(), &in);
  EXPECT_TRUE(p->expanded());
  QPushButton* go = find<QPushButton>(*p, QStringLiteral("genera-tasto"));
  ASSERT_NE(go, nullptr);
  go->click();
  EXPECT_EQ(generated, 1);

  prompt->setText(QStringLiteral("  "));
  auto blank = panel();
  EXPECT_FALSE(blank->expanded()) << "a prompt of blanks starts collapsed";
  auto popup = panel(true);
  EXPECT_NE(find<QPushButton>(*popup, QStringLiteral("genera-tasto")), nullptr) << "a popup is always open";
  for (QLabel* label : popup->findChildren<QLabel*>())
    EXPECT_NE(label->text(), S::current()->t(QStringLiteral("design.genera_title"))) << "no title in a popup";
}

TEST_F(GeneraPanelFixture, APanelPutInsideAMovablePopupsMarkerTakesThePopupForm) {
  prompt->setText(QString());
  auto* docked = new UnifiedGeneraSidePanel([this] { return inputs(); }, false);
  QWidget host;
  auto* content = new QWidget;
  auto* layout = new QVBoxLayout(content);
  layout->addWidget(docked);
  auto* marker = new DentroPopupSpostabile(content, &host);
  EXPECT_TRUE(DentroPopupSpostabile::di(docked)) << "the marker is found through any depth";
  EXPECT_FALSE(DentroPopupSpostabile::di(&host));
  host.show();
  EXPECT_NE(find<QPushButton>(*docked, QStringLiteral("genera-tasto")), nullptr)
      << "open with a blank prompt";
  for (QLabel* label : docked->findChildren<QLabel*>()) {
    if (!label->isHidden()) {
      EXPECT_NE(label->text(), S::current()->t(QStringLiteral("design.genera_title"))) << "no title";
    }
  }
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(docked->promptField(), &out);
  EXPECT_NE(find<QPushButton>(*docked, QStringLiteral("genera-tasto")), nullptr)
      << "leaving it blank keeps it open";
  EXPECT_EQ(marker->parentWidget(), &host);
}

TEST_F(GeneraPanelFixture, CellsShowResultsRingsOrTheImageSign) {
  prompt->setText(QStringLiteral("x"));
  auto p = panel();
  risultati.setValue(RisultatiGenera{{}, true});
  auto* grid = p->findChild<GrigliaRisultatiGenera*>();
  ASSERT_NE(grid, nullptr);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(grid->cell(i)->waiting() && !grid->cell(i)->url()) << i;
  risultati.setValue(
      RisultatiGenera{{QStringLiteral("file:///a.png"), QStringLiteral("file:///b.png")}, false});
  EXPECT_EQ(grid->cell(0)->url(), QStringLiteral("file:///a.png"));
  EXPECT_EQ(grid->cell(1)->url(), QStringLiteral("file:///b.png"));
  EXPECT_FALSE(grid->cell(2)->url() || grid->cell(2)->waiting());
  EXPECT_EQ(grid->cell(3)->objectName(), QStringLiteral("genera-risultato-3"));
}

TEST_F(GeneraPanelFixture, TilesChipsAndTheCreativitySteps) {
  prompt->setText(QStringLiteral("x"));
  auto p = panel();
  ASSERT_NE(find<TesseraStileGenera>(*p, QStringLiteral("genera-stile-fineline")), nullptr);
  EXPECT_TRUE(find<TesseraStileGenera>(*p, QStringLiteral("genera-stile-fineline"))->selected());
  EXPECT_FALSE(find<TesseraStileGenera>(*p, QStringLiteral("genera-stile-blackwork"))->selected());
  find<QPushButton>(*p, QStringLiteral("genera-avanzate"))->click();
  EXPECT_TRUE(p->advanced());
  QApplication::processEvents();
  EXPECT_NE(find<QPushButton>(*p, QStringLiteral("genera-altro-stile-geometric")), nullptr);
  EXPECT_EQ(find<QPushButton>(*p, QStringLiteral("genera-altro-stile-oldschool")), nullptr) << "a main style";
  EXPECT_NE(find<QPushButton>(*p, QStringLiteral("genera-stili")), nullptr);
  EXPECT_EQ(find<QWidget>(*p, QStringLiteral("genera-modello")), nullptr) << "one model: no choice";
  QSlider* slider = find<QSlider>(*p, QStringLiteral("genera-fantasia"));
  ASSERT_NE(slider, nullptr);
  slider->setValue(3);
  EXPECT_DOUBLE_EQ(opzioni.value().fantasia, 0.75);
  find<QPushButton>(*p, QStringLiteral("genera-altro-stile-geometric"))->click();
  EXPECT_EQ(chosen, (std::vector<QString>{QStringLiteral("geometric")}));
}

TEST(GeneraStyleNames, KnownStylesAreTranslatedOthersStayTheirOwnName) {
  EXPECT_EQ(TattooStyleCatalog::label(QStringLiteral("oldschool")), QStringLiteral("oldschool"));
  EXPECT_EQ(TattooStyleCatalog::label(QStringLiteral("fineline")), QStringLiteral("Fineline"));
  EXPECT_NE(nomeStileGenera(QStringLiteral("oldschool")), QStringLiteral("oldschool"));
  EXPECT_EQ(nomeStileGenera(QStringLiteral("neotrad")), QStringLiteral("neotrad"));
  EXPECT_EQ(TattooStyleCatalog::label(QStringLiteral("neotrad")), QStringLiteral("neotrad"));
  EXPECT_EQ(TesseraStileGenera::groundOf(QStringLiteral("neotrad")), QColor::fromRgba(0xFFF3F4F6));
  EXPECT_TRUE(
      EsempioStilePainter(QStringLiteral("a")).shouldRepaint(EsempioStilePainter(QStringLiteral("b"))));
  EXPECT_FALSE(
      EsempioStilePainter(QStringLiteral("a")).shouldRepaint(EsempioStilePainter(QStringLiteral("a"))));
}

}  // namespace
}  // namespace orv::ui
