#include "orv_canvas_ui/src/features/design/porta_ai/porta_ai_pannello.h"

#include <gtest/gtest.h>

#include <QGraphicsEffect>
#include <QLayout>
#include <QLineEdit>
#include <QTest>

#include "orv_canvas_ui/src/features/design/ai/analizza_forme.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_componi.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/popups/popup_spostabile.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

QString tr(const char* key, const StringParams& params = {}) {
  return S::current()->t(QString::fromLatin1(key), params);
}
QString upTo(int cents) {
  return tr("porta_ai.fino_a", {{QStringLiteral("euro"), euroDaCentesimi(cents)}});
}

// The gateway in a notice host, over a price list answered by hand and a bridge whose
// actions record their calls.
class PortaAiTest : public ::testing::Test {
 protected:
  PortaAiTest() {
    host.setChild(new QWidget);
    host.resize(420, 900);
    host.show();
    const auto b = bridge();
    b->applyVariantWithParams = [this](ImageGenTier tier, const QString& words, double strength) {
      calls << QStringLiteral("variant:%1:%2:%3").arg(imageGenTierName(tier), words).arg(strength);
    };
    b->applyReferenceWithQuality = [this](ImageGenTier tier) {
      calls << QStringLiteral("reference:") + imageGenTierName(tier);
    };
    b->finalPhotoFromBody = [this](ImageGenTier tier, const QString& words) {
      calls << QStringLiteral("foto:%1:%2:%3")
                   .arg(imageGenTierName(tier), words,
                        PortaAiPannello::aperto().value() ? QStringLiteral("open") : QStringLiteral("grid"));
    };
    b->importAiFontFromGallery = [this] { calls << QStringLiteral("font"); };
  }
  ~PortaAiTest() override { PortaAiPannello::aperto().setValue(std::nullopt); }

  std::shared_ptr<DesignScreenBridge> bridge() { return container.read(designScreenBridgeProvider); }
  PortaAiPannello* open() {
    delete panel;
    panel = new PortaAiPannello(
        container, haptics, [this] { calls << QStringLiteral("chiudi"); }, {}, host.child());
    panel->resize(400, 860);
    panel->show();
    QCoreApplication::processEvents();
    return panel;
  }
  QString cost(const char* voce) const {
    const auto* line =
        panel->findChild<QLabel*>(QStringLiteral("porta_ai_costo_") + QString::fromLatin1(voce));
    return line ? line->text() : QStringLiteral("<none>");
  }
  QWidget* tile(const char* voce) const {
    return panel->findChild<QWidget*>(QStringLiteral("porta_ai_tessera_") + QString::fromLatin1(voce));
  }
  bool dimmed(const char* voce) const { return tile(voce)->graphicsEffect() != nullptr; }
  template <typename W = QPushButton>
  W* find(const char* name) const {
    QCoreApplication::processEvents();
    return panel->findChild<W*>(QString::fromLatin1(name));
  }
  void tapTile(const char* voce) {
    QTest::mouseClick(tile(voce), Qt::LeftButton, {}, tile(voce)->rect().center());
    QCoreApplication::processEvents();
  }
  QString notice() const { return host.pill() ? host.testo() : QString(); }

  Json listino = Json::object();
  ProviderContainer container{std::vector<ProviderOverride>{
      canvasHostConfigProvider.overrideWithValue(CanvasHostConfig{}),
      listinoAiProvider.overrideWith([this](ProviderRef&) {
        return std::make_shared<ListinoAiNotifier>([this]() -> QCoro::Task<Json> { co_return listino; });
      })}};
  RecordingHaptics haptics;
  PortaAvvisi host;
  PortaAiPannello* panel = nullptr;
  QStringList calls;
};

TEST_F(PortaAiTest, TilesShowTheListsPricesAndWithoutAListEveryCostAndButtonSaysSo) {
  open();
  for (const char* voce : {"genera", "componi", "fontDaFoto", "varianti", "modifica", "reference",
                           "analizzaForme", "scomponi", "fotoFinale"})
    EXPECT_EQ(cost(voce), tr("porta_ai.costo_non_letto")) << voce;
  bridge()->selectionImageId = QStringLiteral("img-1");
  PortaAiPannello::aperto().setValue(VoceAi::varianti);
  EXPECT_EQ(find("porta_ai_vai_varianti")->text(), tr("porta_ai.varianti_vai")) << "no price after the label";
  EXPECT_EQ(cost("varianti"), tr("porta_ai.costo_non_letto")) << "the strip stands in for the button's price";

  listino =
      Json::parse(R"({"voci": {"immagine": 150, "immagine_e_testo": 200, "testo": 20, "font_full": 300}})");
  open();
  const struct {
    const char* voce;
    int cents;
  } prices[] = {{"genera", 600},     {"scomponi", 450}, {"varianti", 150},     {"reference", 150},
                {"fotoFinale", 150}, {"componi", 200},  {"analizzaForme", 20}, {"fontDaFoto", 300}};
  for (const auto& p : prices) EXPECT_EQ(cost(p.voce), upTo(p.cents)) << p.voce;
  PortaAiPannello::aperto().setValue(VoceAi::varianti);
  EXPECT_EQ(find("porta_ai_vai_varianti")->text(),
            tr("porta_ai.varianti_vai") + QStringLiteral(" · ") + upTo(150));
  EXPECT_EQ(cost("varianti"), QStringLiteral("<none>")) << "the button carries the price";
  PortaAiPannello::aperto().setValue(VoceAi::scomponi);
  EXPECT_EQ(find("scomponi-vai")->text(), tr("scomponi_tre.vai") + QStringLiteral(" · ") + upTo(450));
  EXPECT_EQ(cost("scomponi"), QStringLiteral("<none>"));
  PortaAiPannello::aperto().setValue(VoceAi::reference);
  EXPECT_EQ(cost("reference"), upTo(150)) << "reference clean-up always shows its strip";
}

TEST_F(PortaAiTest, WithoutAnImageOrABodyTheirTilesAreDimmedAndATapOnlySaysWhy) {
  open();
  for (const char* voce : {"varianti", "modifica", "reference", "analizzaForme", "scomponi", "fotoFinale"})
    EXPECT_TRUE(dimmed(voce)) << voce;
  for (const char* voce : {"genera", "componi", "fontDaFoto"}) EXPECT_FALSE(dimmed(voce)) << voce;
  const struct {
    const char* voce;
    const char* notice;
  } taps[] = {{"varianti", "porta_ai.seleziona"},
              {"scomponi", "porta_ai.seleziona"},
              {"fotoFinale", "porta_ai.sul_corpo_manca"}};
  for (const auto& c : taps) {
    tapTile(c.voce);
    EXPECT_EQ(notice(), tr(c.notice)) << c.voce;
    EXPECT_FALSE(PortaAiPannello::aperto().value()) << c.voce;
  }

  bridge()->selectionOverImage = true;
  bridge()->hasBodyWithTattoo = [] { return true; };
  const auto epoch = container.notifier(unifiedSelectionEpochProvider);
  epoch->setState(epoch->state() + 1);
  for (const char* voce : {"varianti", "modifica", "scomponi", "fotoFinale"})
    EXPECT_FALSE(dimmed(voce)) << voce << ": the tiles follow the editor's publication";
  tapTile("scomponi");
  EXPECT_EQ(PortaAiPannello::aperto().value(), VoceAi::scomponi);
  EXPECT_NE(find<QWidget>("porta_ai_indietro"), nullptr);

  // A new panel always starts on the tiles.
  open();
  EXPECT_FALSE(PortaAiPannello::aperto().value());
  EXPECT_EQ(find<QLabel>("porta_ai_titolo")->text(), tr("porta_ai.titolo"));
}

TEST_F(PortaAiTest, SubPanelsStartTheirActionsWithTheirChoicesAndCollapseOrReturnWhereTheyShould) {
  bridge()->selectionImageId = QStringLiteral("img-1");
  bridge()->hasBodyWithTattoo = [] { return true; };
  open();
  tapTile("varianti");
  QTest::mouseClick(find<QWidget>("porta_ai_qualita_finalDrawing"), Qt::LeftButton);
  find<QLineEdit>("porta_ai_varianti_parole")->setText(QStringLiteral("  more roses "));
  QTest::mouseClick(find("porta_ai_vai_varianti"), Qt::LeftButton);
  find<QLineEdit>("porta_ai_varianti_parole")->clear();
  QTest::mouseClick(find("porta_ai_vai_varianti"), Qt::LeftButton);
  EXPECT_EQ(calls, (QStringList{"variant:finalDrawing:more roses:0.45", "variant:finalDrawing::0.45"}));
  EXPECT_EQ(find("porta_ai_vai_varianti")->text(), tr("porta_ai.varianti_altra"));
  EXPECT_FALSE(find<QLabel>("porta_ai_varianti_scegli")->isHidden());
  EXPECT_EQ(PortaAiPannello::aperto().value(), VoceAi::varianti) << "the sub-panel stays for more variants";

  calls.clear();
  QTest::mouseClick(find<QWidget>("porta_ai_indietro"), Qt::LeftButton);
  tapTile("reference");
  QTest::mouseClick(find("porta_ai_vai_reference"), Qt::LeftButton);
  EXPECT_EQ(calls, (QStringList{"chiudi", "reference:draft"})) << "the card collapses first";

  calls.clear();
  PortaAiPannello::aperto().setValue(VoceAi::fotoFinale);
  find<QLineEdit>("porta_ai_foto_finale_parole")->setText(QStringLiteral("forearm, daylight"));
  QTest::mouseClick(find("porta_ai_vai_fotoFinale"), Qt::LeftButton);
  EXPECT_EQ(calls, QStringList{"foto:draft:forearm, daylight:grid"})
      << "back on the tiles before the job starts";

  // The generate tile shows the editor's generate panel in its popup form.
  bridge()->buildGeneraChromePanel = [](QWidget* parent) -> QWidget* {
    auto* made = new QLabel(QStringLiteral("genera"), parent);
    made->setObjectName(QStringLiteral("pannello_genera"));
    return made;
  };
  tapTile("genera");
  const auto* generate = find<QLabel>("pannello_genera");
  ASSERT_NE(generate, nullptr);
  EXPECT_TRUE(DentroPopupSpostabile::di(generate));
  EXPECT_GE(generate->parentWidget()->layout()->indexOf(generate), 0) << "laid out in the card";
  QTest::mouseClick(find<QWidget>("porta_ai_indietro"), Qt::LeftButton);

  // One-step tiles collapse the card, also when the editor offers no action.
  calls.clear();
  tapTile("fontDaFoto");
  bridge()->openAiEditPanel = nullptr;
  tapTile("modifica");
  EXPECT_EQ(calls, (QStringList{"chiudi", "font", "chiudi"}));

  // The analysis closed by its AI edit follow-up leaves no empty sub-panel behind.
  const auto analysis = container.notifier(analizzaFormeProvider);
  bridge()->apriAnalizzaForme = [&] { analysis->apri(QStringLiteral("img-1")); };
  bridge()->buildAnalizzaFormeChromePanel = [](QWidget* parent) -> QWidget* { return new QWidget(parent); };
  tapTile("analizzaForme");
  ASSERT_EQ(PortaAiPannello::aperto().value(), VoceAi::analizzaForme);
  analysis->chiudi();
  EXPECT_FALSE(PortaAiPannello::aperto().value());
}

TEST_F(PortaAiTest, AnOpenSubPanelIsBuiltAgainByTheNextEditorAndKeptWhileTheSameOneHoldsTheBridge) {
  const auto builds = [this](const char* name) {
    bridge()->buildGeneraChromePanel = [name](QWidget* parent) -> QWidget* {
      auto* made = new QLabel(QString::fromLatin1(name), parent);
      made->setObjectName(QStringLiteral("pannello_genera"));
      return made;
    };
  };
  const auto shown = [this] {
    const auto* generate = find<QLabel>("pannello_genera");
    return generate ? generate->text() : QStringLiteral("<none>");
  };
  const auto publish = [this] {
    const auto epoch = container.notifier(unifiedSelectionEpochProvider);
    epoch->setState(epoch->state() + 1);
    QCoreApplication::processEvents();
  };
  const auto first = std::make_shared<int>(1);
  bridge()->prendiPossesso(first);
  builds("first editor");
  open();
  tapTile("genera");
  ASSERT_EQ(shown(), QStringLiteral("first editor"));

  builds("first editor, again");
  publish();
  EXPECT_EQ(shown(), QStringLiteral("first editor")) << "the same editor's panel keeps what was chosen in it";

  // The project is closed and opened again: another editor takes the bridge.
  const auto second = std::make_shared<int>(2);
  bridge()->prendiPossesso(second);
  builds("second editor");
  publish();
  EXPECT_EQ(shown(), QStringLiteral("second editor"));
  EXPECT_EQ(PortaAiPannello::aperto().value(), VoceAi::genera) << "still on the generate panel";
}

}  // namespace
}  // namespace orv::ui
