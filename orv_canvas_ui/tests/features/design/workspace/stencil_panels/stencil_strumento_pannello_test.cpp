#include "orv_canvas_ui/src/features/design/workspace/stencil_panels/stencil_strumento_pannello.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_section_state.h"
#include "orv_canvas_ui/src/features/design/workspace/stencil_panels/pillola_stencil.h"
#include "orv_canvas_ui/src/features/design/workspace/stencil_panels/stencil_anteprima_affiancata.h"
#include "orv_canvas_ui/src/features/design/workspace/stencil_panels/stencil_controllo_linee.h"
#include "orv_canvas_ui/src/features/design/workspace/stencil_panels/stencil_stampa_pannello.h"
#include "orv_canvas_ui/src/features/design/workspace/stencil_panels/stencil_sul_corpo_pannello.h"
#include "orv_canvas_ui/src/features/design/workspace/stencil_panels/unified_stencil_paper_panel.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/tests/i18n/i18n_test_support.h"
#include "platform/testing/wait_task.h"
#include "platform/testing/wait_until.h"

namespace orv::ui {
namespace {

using orv::testing::waitUntil;

struct StencilTool {
  ProviderContainer container{{canvasHostConfigProvider.overrideWithValue(CanvasHostConfig{})}};
  RecordingHaptics haptics;
  QStringList calls;
  std::shared_ptr<DesignScreenBridge> bridge = container.read(designScreenBridgeProvider);

  std::unique_ptr<StencilStrumentoPannello> open(bool sulCorpo = false) {
    auto panel = std::make_unique<StencilStrumentoPannello>(
        container, haptics, [this] { calls << QStringLiteral("close"); }, sulCorpo);
    panel->resize(400, 700);
    panel->show();
    return panel;
  }
  static PillolaStencil* pill(QWidget& panel, const QString& key) {
    return panel.findChild<PillolaStencil*>(key);
  }
  // A click on the window, as the platform sends it: the release reaches the widget that
  // took the press.
  static void tap(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    QWidget* top = widget->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, widget->rect().center()));
    QCoreApplication::processEvents();
  }
};

// A design of `cm` on white with a black line `px` thick across it.
StencilToSizeSource designWithLine(QSizeF cm, QSize size, int px) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.fillRect(QRect(size.width() / 4, size.height() / 2, size.width() / 2, px), Qt::black);
  return {cm, image};
}

TEST(StencilStrumentoPannello, OpensOnItsTabWithTheSplitPillLastOnlyWhenOffered) {
  StencilTool t;
  {
    auto panel = t.open(true);
    EXPECT_EQ(panel->vista(), 1);
    EXPECT_TRUE(t.pill(*panel, QStringLiteral("stencil-passo-1"))->selected());
    EXPECT_NE(qobject_cast<StencilSulCorpoPannello*>(panel->contenuto()), nullptr);
    EXPECT_EQ(t.pill(*panel, QStringLiteral("stencil-passo-2")), nullptr);
  }
  t.bridge->splitIntoThreeLayers = [] {};
  auto panel = t.open();
  EXPECT_EQ(panel->vista(), 0);
  EXPECT_FALSE(panel->aMano());
  EXPECT_EQ(panel->qualita(), ImageGenTier::draft);
  const QList<PillolaStencil*> pills =
      panel->findChildren<PillolaStencil*>(QRegularExpression("^stencil-passo-"));
  ASSERT_EQ(pills.size(), 4);
  std::vector<std::pair<int, QString>> order;
  for (PillolaStencil* p : pills) order.emplace_back(p->x(), p->objectName());
  std::sort(order.begin(), order.end());
  EXPECT_EQ(order.back().second, QStringLiteral("stencil-passo-2")) << "the split comes last";
  t.tap(t.pill(*panel, QStringLiteral("stencil-passo-3")));
  EXPECT_EQ(panel->vista(), 3);
  EXPECT_NE(panel->findChild<StencilStampaPannello*>(), nullptr);
}

TEST(StencilStrumentoPannello, TheBridgesStencilValuesPickTheNearestPills) {
  struct Case {
    double weight;
    double realism;
    QString weightPill;
    OmbreStencil ombre;
  };
  for (const Case& c : {Case{0.5, 0.35, "stencil-spessore-0.5", OmbreStencil::hatched},
                        Case{0.3, 0.6, "stencil-spessore-0.15", OmbreStencil::hatched},
                        Case{0.9, 0.7, "stencil-spessore-0.85", OmbreStencil::realism}}) {
    StencilTool t;
    t.bridge->stencilLineThickness = c.weight;
    t.bridge->stencilShadows = c.realism;
    auto panel = t.open();
    EXPECT_TRUE(t.pill(*panel, c.weightPill)->selected()) << c.weight;
    EXPECT_EQ(panel->ombre(), c.ombre) << c.realism;
    EXPECT_TRUE(t.pill(*panel, QStringLiteral("stencil-ombre-%1").arg(int(c.ombre)))->selected());
    EXPECT_DOUBLE_EQ(panel->spessore(), c.weight) << "the weight between pills is the one sent";
  }
}

TEST(StencilStrumentoPannello, TheAiConvertClosesFirstThenSendsTheChoices) {
  StencilTool t;
  t.bridge->stencilLineThickness = 0.3;
  std::tuple<double, double, ImageGenTier> sent{};
  t.bridge->applyStencilWithParams = [&](double weight, double realism, ImageGenTier tier) {
    t.calls << QStringLiteral("ai");
    sent = {weight, realism, tier};
  };
  auto panel = t.open();
  t.tap(t.pill(*panel, QStringLiteral("stencil-ombre-2")));
  t.tap(t.pill(*panel, QStringLiteral("stencil-qualita-finalDrawing")));
  t.tap(panel->findChild<QPushButton*>(QStringLiteral("stencil-converti")));
  EXPECT_EQ(t.calls, (QStringList{"close", "ai"}));
  EXPECT_EQ(sent, std::make_tuple(0.3, 0.85, ImageGenTier::finalDrawing));
  EXPECT_DOUBLE_EQ(t.bridge->stencilShadows, 0.85);
  EXPECT_DOUBLE_EQ(t.bridge->stencilLineThickness, 0.3);
}

TEST(StencilStrumentoPannello, HandModeShowsItsPresetAndConvertsWithItsDetail) {
  StencilTool t;
  auto panel = t.open();
  EXPECT_EQ(panel->parametri(), presetStencilMano(QStringLiteral("base")));
  t.tap(t.pill(*panel, QStringLiteral("stencil-ombre-2")));
  EXPECT_EQ(panel->parametri(), presetStencilMano(QStringLiteral("realismo"))) << "the AI look by hand";
  t.tap(t.pill(*panel, QStringLiteral("stencil-modo-mano")));
  EXPECT_TRUE(panel->aMano());
  StencilManualeParams base = presetStencilMano(QStringLiteral("base"));
  EXPECT_EQ(panel->parametri(), base);
  t.tap(t.pill(*panel, QStringLiteral("stencil-mano-contorni")));
  panel->findChild<QSlider*>(QStringLiteral("stencil-mano-dettagli"))->setValue(70);
  StencilManualeParams outlines = presetStencilMano(QStringLiteral("contorni"));
  outlines.dettagli = 0.7;
  EXPECT_EQ(panel->parametri(), outlines);

  t.tap(panel->findChild<QPushButton*>(QStringLiteral("stencil-converti")));
  EXPECT_EQ(t.calls, (QStringList{"close"})) << "no hand action offered: only the popup closes";
  t.bridge->simpleHandStencil = [&](const QString& preset, double detail) {
    t.calls << preset + QStringLiteral(" ") + QString::number(detail);
  };
  t.tap(panel->findChild<QPushButton*>(QStringLiteral("stencil-converti")));
  EXPECT_EQ(t.calls, (QStringList{"close", "close", "contorni 0.7"}));
  EXPECT_DOUBLE_EQ(t.bridge->stencilLineThickness, 0.5) << "the hand stencil leaves the AI values";
}

TEST(StencilStampaPannello, ShowsTheSectionsPaperAndPrintsAfterClosing) {
  StencilTool t;
  t.container.notifier(workspaceSectionProvider)->select(WorkspaceMegaSection::stencil);
  t.bridge->stencilZonePaper = QStringLiteral("A3");
  t.bridge->stencilZonePages = 2;
  std::vector<bool> printed;
  t.bridge->exportStencilPdf = [&](bool mirrored) {
    t.calls << QStringLiteral("print");
    printed.push_back(mirrored);
  };
  std::vector<QString> tiers;
  t.bridge->applyMotherPaperTier = [&](WorkspaceMegaSection, const QString& tier) { tiers.push_back(tier); };
  StencilStampaPannello panel(t.container, t.haptics, [&] { t.calls << QStringLiteral("close"); });
  panel.show();
  EXPECT_TRUE(t.pill(panel, QStringLiteral("stencil-stampa-A3"))->selected());
  EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("stencil-stampa-fogli"))->text(),
            S::current()->t(QStringLiteral("stencil_passi.fogli"),
                            {{QStringLiteral("count"), QStringLiteral("2")}}));
  t.tap(t.pill(panel, QStringLiteral("stencil-stampa-A2")));
  EXPECT_EQ(tiers, std::vector<QString>{QStringLiteral("A2")});

  t.container.notifier(workspaceSectionProvider)->select(WorkspaceMegaSection::editor);
  EXPECT_TRUE(t.pill(panel, QStringLiteral("stencil-stampa-A4"))->selected()) << "the editor zone's paper";
  EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("stencil-stampa-fogli"))->text(),
            S::current()->t(QStringLiteral("stencil_passi.foglio_uno")));

  t.tap(t.pill(panel, QStringLiteral("stencil-stampa-specchiato")));
  EXPECT_FALSE(panel.specchiato());
  t.tap(panel.findChild<QPushButton*>(QStringLiteral("stencil-stampa")));
  EXPECT_EQ(t.calls, (QStringList{"close", "print"}));
  EXPECT_EQ(printed, std::vector<bool>{false});
}

TEST(StencilControlloLinee, ThinLinesAreCountedAndLaidInRedOverTheDesign) {
  StencilTool t;
  // 15 cm long: measured at 1800 px, 12 px a millimetre; the 1-px line of a 600-px design
  // becomes 3 px.
  t.bridge->stencilToSizeSource = [](bool) {
    return QtFuture::makeReadyFuture(std::optional(designWithLine({15, 10}, {600, 400}, 1)));
  };
  auto check = std::make_unique<StencilControlloLinee>(t.bridge);
  EXPECT_NE(check->findChild<QLabel*>(QStringLiteral("stencil-linee-controllo")), nullptr);
  ASSERT_TRUE(waitUntil([&] { return !check->lavora(); }));
  ASSERT_TRUE(check->esito() && check->esito()->linee);
  EXPECT_EQ(check->esito()->immagine.size(), QSize(1800, 1200));
  EXPECT_EQ(check->esito()->linee->numeroLinee, 1);
  EXPECT_NE(check->findChild<QLabel*>(QStringLiteral("stencil-linee-avviso")), nullptr);
  ASSERT_TRUE(t.bridge->vistaSopraSelezione->value());
  std::unique_ptr<QWidget> drawn((*t.bridge->vistaSopraSelezione->value())(QSizeF(300, 200)));
  EXPECT_NE(drawn->findChild<QLabel*>(QStringLiteral("stencil-linee-sul-foglio")), nullptr);
  check.reset();
  EXPECT_FALSE(t.bridge->vistaSopraSelezione->value()) << "closing takes the red lines away";
}

TEST(StencilControlloLinee, TooLongADesignCannotBeMeasuredAndClosingMidCheckLeavesNothing) {
  StencilTool t;
  t.bridge->stencilToSizeSource = [](bool) {
    return QtFuture::makeReadyFuture(std::optional(designWithLine({40, 20}, {400, 200}, 1)));
  };
  StencilControlloLinee check(t.bridge);
  ASSERT_TRUE(waitUntil([&] { return !check.lavora(); }));
  EXPECT_NE(check.findChild<QLabel*>(QStringLiteral("stencil-linee-non-misurabili")), nullptr);
  EXPECT_FALSE(t.bridge->vistaSopraSelezione->value());

  QPromise<std::optional<StencilToSizeSource>> late;
  late.start();
  t.bridge->stencilToSizeSource = [&](bool) { return late.future(); };
  auto closing = std::make_unique<StencilControlloLinee>(t.bridge);
  closing.reset();
  late.addResult(std::optional(designWithLine({15, 10}, {600, 400}, 1)));
  late.finish();
  QCoreApplication::processEvents();
  EXPECT_FALSE(t.bridge->vistaSopraSelezione->value());
}

TEST(StencilAnteprimaAffiancata, ALargeSourceRendersAtMost360PixelsAndTheDividerStopsAtTheEdges) {
  StencilTool t;
  t.bridge->stencilToSizeSource = [](bool) {
    return QtFuture::makeReadyFuture(std::optional(designWithLine({10, 6.67}, {1200, 800}, 4)));
  };
  StencilAnteprimaAffiancata preview(t.bridge, presetStencilMano(QStringLiteral("base")), std::nullopt);
  preview.resize(360, 200);
  ASSERT_TRUE(waitUntil([&] { return preview.cercata(); }));
  EXPECT_DOUBLE_EQ(preview.scala(), 0.3);
  ASSERT_TRUE(preview.sorgente());
  preview.show();
  QCoreApplication::processEvents();
  const int y = preview.findChild<QWidget*>(QStringLiteral("stencil-anteprima"))->geometry().center().y();
  QTest::mousePress(&preview, Qt::LeftButton, {}, QPoint(90, y));
  EXPECT_DOUBLE_EQ(preview.split(), 0.25);
  QTest::mouseMove(&preview, QPoint(-40, y));
  EXPECT_DOUBLE_EQ(preview.split(), 0);
  QTest::mouseMove(&preview, QPoint(900, y));
  QTest::mouseRelease(&preview, Qt::LeftButton, {}, QPoint(900, y));
  EXPECT_DOUBLE_EQ(preview.split(), 1);
}

}  // namespace
}  // namespace orv::ui

namespace orv::ui {
namespace {

TEST(UnifiedStencilPaperPanel, ItsTitleIsInTheLanguageOfTheLastPublication) {
  testing::AssetRootScope assets{testing::sourceAssets()};
  const std::shared_ptr<const S> before = S::current();
  S::makeCurrent(QCoro::waitFor(S::read(QStringLiteral("it"))));
  StencilTool t;
  UnifiedStencilPaperPanel panel(t.container, Qt::gray, WorkspaceMegaSection::editor, t.haptics);
  const auto title = [&] { return panel.findChild<QLabel*>()->text(); };
  EXPECT_EQ(title(), QStringLiteral("Formato del foglio"));
  S::makeCurrent(QCoro::waitFor(S::read(QStringLiteral("en"))));
  const auto epoch = t.container.notifier(unifiedSelectionEpochProvider);
  epoch->setState(epoch->state() + 1);
  EXPECT_EQ(title(), QStringLiteral("Sheet size"));
  S::makeCurrent(before);
}

TEST(UnifiedStencilPaperPanel, TheSheetsPaperAndTheExportChoiceFollowTheBridge) {
  StencilTool t;
  std::vector<std::pair<WorkspaceMegaSection, QString>> applied;
  std::vector<bool> stored;
  t.bridge->applyMotherPaperTier = [&](WorkspaceMegaSection section, const QString& tier) {
    applied.emplace_back(section, tier);
  };
  UnifiedStencilPaperPanel panel(t.container, Qt::gray, WorkspaceMegaSection::editor, t.haptics);
  panel.show();
  const auto chip = [&](const QString& key) { return panel.findChild<PaperChip*>(key); };
  EXPECT_TRUE(chip(QStringLiteral("carta-A4"))->selected());
  EXPECT_EQ(panel.scelta(), nullptr) << "one A4 sheet has no choice";
  t.tap(chip(QStringLiteral("carta-A3")));
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_EQ(applied[0], std::make_pair(WorkspaceMegaSection::editor, QStringLiteral("A3")));

  const auto publish = [&](const QString& tier, int sheets) {
    t.bridge->editorZonePaper = tier;
    t.bridge->editorZonePages = sheets;
    const auto epoch = t.container.notifier(unifiedSelectionEpochProvider);
    epoch->setState(epoch->state() + 1);
    // The rows made before go once the loop turns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };
  publish(QStringLiteral("A3"), 2);
  ASSERT_NE(panel.scelta(), nullptr);
  const auto label = [&](const QString& key) { return panel.findChild<PaperChip*>(key)->label(); };
  EXPECT_EQ(label(QStringLiteral("esporta-fogli-a4")),
            S::current()->t(QStringLiteral("workspace.esporta_fogli_a4"), {{QStringLiteral("count"), "2"}}));
  const std::size_t ticks = t.haptics.impacts.size();
  t.tap(panel.scelta()->findChild<PaperChip*>(QStringLiteral("esporta-un-foglio")));
  EXPECT_EQ(t.haptics.impacts.size(), ticks) << "the chosen chip again does nothing";
  EXPECT_FALSE(t.bridge->esportaInA4Editor);
  t.tap(panel.scelta()->findChild<PaperChip*>(QStringLiteral("esporta-fogli-a4")));
  EXPECT_TRUE(t.bridge->esportaInA4Editor);
  EXPECT_EQ(t.haptics.impacts.size(), ticks + 1);

  t.bridge->esportaInA4Editor = false;
  publish(QStringLiteral("A2"), 4);
  EXPECT_FALSE(panel.scelta()->inA4()) << "a new tier starts again from the bridge's flag";
  EXPECT_EQ(label(QStringLiteral("esporta-fogli-a4")),
            S::current()->t(QStringLiteral("workspace.esporta_fogli_a4"), {{QStringLiteral("count"), "4"}}));

  t.bridge->applyMotherPaperTier = nullptr;
  publish(QStringLiteral("A2"), 4);
  EXPECT_TRUE(chip(QStringLiteral("carta-A2"))->selected());
  EXPECT_FALSE(chip(QStringLiteral("carta-A4"))->tappable())
      << "without the editor's action the chips are inert";
}

}  // namespace
}  // namespace orv::ui

namespace orv::ui {
namespace {

// The on-body tab over a bridge whose selected design is 10 x 8 cm; `girths` is what the
// 3D body answers, none for no body.
struct OnBody : StencilTool {
  explicit OnBody(std::optional<std::vector<GiroMisurato>> girths = std::nullopt) {
    bridge->stencilToSizeSource = [](bool) {
      return QtFuture::makeReadyFuture(std::optional(designWithLine({10, 8}, {100, 80}, 4)));
    };
    if (girths) {
      body = std::make_shared<QPromise<std::optional<std::vector<GiroMisurato>>>>();
      body->start();
      bridge->stencilToSizeBodyGirths = [this] { return body->future(); };
      answer = *girths;
    }
    bridge->stencilToSizeInSheet = [this](const QImage& image, QSizeF cm) {
      placed.emplace_back(image.size(), cm);
      calls << QStringLiteral("place");
    };
  }
  std::unique_ptr<StencilSulCorpoPannello> open() {
    auto panel = std::make_unique<StencilSulCorpoPannello>(bridge, haptics,
                                                           [this] { calls << QStringLiteral("close"); });
    panel->show();
    waitUntil([&] { return !panel->cercando(); });
    return panel;
  }
  void answerFromBody() {
    body->addResult(answer);
    body->finish();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }
  std::shared_ptr<QPromise<std::optional<std::vector<GiroMisurato>>>> body;
  std::vector<GiroMisurato> answer;
  std::vector<std::pair<QSize, QSizeF>> placed;
};

TEST(StencilSulCorpoPannello, ADesignGetsThreeNamedRowsAndTheLimbIsDrawnOverIt) {
  OnBody t;
  auto panel = t.open();
  ASSERT_EQ(panel->righe().size(), 3u);
  EXPECT_EQ(panel->righe()[0].altezza, QStringLiteral("0"));
  EXPECT_EQ(panel->righe()[1].altezza, QStringLiteral("4.0"));
  EXPECT_EQ(panel->righe()[2].altezza, QStringLiteral("8.0"));
  EXPECT_EQ(panel->righe()[2].nome, QStringLiteral("stencil_passi.giro_basso"));
  EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("stencil-misura-disegno"))->text(),
            S::current()->t(QStringLiteral("workspace.stencil_misura_disegno"),
                            {{QStringLiteral("w"), QStringLiteral("10.0")},
                             {QStringLiteral("h"), QStringLiteral("8.0")}}));
  ASSERT_TRUE(t.bridge->vistaSopraSelezione->value());
  std::unique_ptr<QWidget> limb((*t.bridge->vistaSopraSelezione->value())(QSizeF(200, 160)));
  EXPECT_EQ(limb->objectName(), QStringLiteral("stencil-corpo-sul-foglio"));
  EXPECT_EQ(panel->findChild<QWidget*>(QStringLiteral("stencil-togli-giro-0")), nullptr) << "three rows stay";
  panel->_aggiungiGiro();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_NE(panel->findChild<QWidget*>(QStringLiteral("stencil-togli-giro-0")), nullptr);
  panel.reset();
  EXPECT_FALSE(t.bridge->vistaSopraSelezione->value()) << "closing takes the limb away";
}

TEST(StencilSulCorpoPannello, GirthsFromTheBodyFillTheRowsUntilTheArtistTypes) {
  {
    OnBody t({{{0, 26}, {4, 24}, {8, 22}}});
    auto panel = t.open();
    t.answerFromBody();
    EXPECT_TRUE(panel->dalCorpo());
    EXPECT_EQ(panel->righe()[1].giro, QStringLiteral("24.0"));
    EXPECT_NE(panel->findChild<QLabel*>(QStringLiteral("stencil-misura-dal-corpo")), nullptr);
    panel->scriviGiro(1, QStringLiteral("24.05"));
    EXPECT_FALSE(panel->dalCorpo()) << "a typed digit drops the badge";
  }
  {
    OnBody t({{{0, 26}, {3, 25}, {6, 24}, {8, 22}}});
    auto panel = t.open();
    t.answerFromBody();
    ASSERT_EQ(panel->righe().size(), 4u);
    EXPECT_FALSE(panel->righe()[0].nome) << "four answers make four plain rows";
  }
  {
    OnBody t({{{0, 26}, {4, 24}, {8, 22}}});
    auto panel = t.open();
    panel->scriviGiro(0, QStringLiteral("30"));
    t.answerFromBody();
    EXPECT_FALSE(panel->dalCorpo()) << "typed girths are never overwritten";
    EXPECT_EQ(panel->righe()[1].giro, QString());
  }
}

TEST(StencilSulCorpoPannello, SpreadingBendsTheDesignAndPlacesIt) {
  OnBody t;
  auto panel = t.open();
  orv::testing::waitTask(panel->_stendi());
  EXPECT_EQ(panel->messaggio(), S::current()->t(QStringLiteral("workspace.stencil_misura_serve_giro")));
  panel->scriviGiro(0, QStringLiteral(" 26,5 "));
  panel->scriviGiro(2, QStringLiteral("22"));
  ASSERT_TRUE(panel->_misura());
  EXPECT_DOUBLE_EQ(panel->_misura()->giri.front().giroCm, 26.5);
  orv::testing::waitTask(panel->_stendi());
  ASSERT_TRUE(panel->risultato());
  panel->scegliParte(ParteDelCorpo::polpaccio);
  EXPECT_TRUE(panel->risultato()) << "another body part keeps the result";
  panel->scriviGiro(2, QStringLiteral("21"));
  EXPECT_FALSE(panel->risultato()) << "an edit drops it";

  // A spread still running when the artist edits is dropped when it ends.
  auto running = panel->_stendi();
  panel->scriviGiro(2, QStringLiteral("22"));
  orv::testing::waitTask(std::move(running));
  EXPECT_FALSE(panel->risultato());

  orv::testing::waitTask(panel->_stendi());
  ASSERT_TRUE(panel->risultato());
  const QSizeF paper = panel->risultato()->cartaCm;
  panel->_mettiNelFoglio();
  ASSERT_EQ(t.placed.size(), 1u);
  EXPECT_EQ(t.placed[0].second, paper);
  EXPECT_EQ(t.calls, (QStringList{"place", "close"}));
}

TEST(StencilSulCorpoPannello, ADesignWiderThanTheLimbIsRefusedWithItsGirth) {
  OnBody t;
  t.bridge->stencilToSizeSource = [](bool) {
    return QtFuture::makeReadyFuture(std::optional(designWithLine({30, 8}, {300, 80}, 4)));
  };
  auto panel = t.open();
  panel->scriviGiro(0, QStringLiteral("24"));
  panel->scriviGiro(2, QStringLiteral("24"));
  orv::testing::waitTask(panel->_stendi());
  EXPECT_EQ(panel->messaggio(), S::current()->t(QStringLiteral("workspace.stencil_misura_piu_largo"),
                                                {{QStringLiteral("giro"), QStringLiteral("24.0")}}));
  t.bridge->stencilToSizeSource = [](bool) {
    return QtFuture::makeReadyFuture(std::optional<StencilToSizeSource>());
  };
  auto none = t.open();
  EXPECT_NE(none->findChild<QLabel*>(QStringLiteral("stencil-misura-serve-immagine")), nullptr);
}

}  // namespace
}  // namespace orv::ui
