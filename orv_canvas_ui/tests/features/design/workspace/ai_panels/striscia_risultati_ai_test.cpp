#include "orv_canvas_ui/src/features/design/workspace/ai_panels/striscia_risultati_ai.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "orv_canvas_ui/src/features/design/ai/porta_ai_aperto.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"

namespace orv::ui {
namespace {

AiJobBridgeItem result(const char* id, std::optional<QString> url, const char* kind = "genera") {
  AiJobBridgeItem item;
  item.jobId = QString::fromLatin1(id);
  item.label = QStringLiteral("Rosa");
  item.imageUrl = std::move(url);
  item.kind = QString::fromLatin1(kind);
  return item;
}

TEST(StrisciaRisultatiAi, EntriesAreResultsWithAPictureThenEveryReadyStencil) {
  DesignScreenBridge b;
  b.projectReadyItems = {result("a", std::nullopt), result("b", QString()),
                         result("c", QStringLiteral("u:c"))};
  b.personalReadyItems = {result("c", QStringLiteral("u:pc"), "variante")};
  b.stencilReadyItems = {StencilReadyBridgeItem{QStringLiteral("s1"), QStringLiteral("Stencil"), QString()}};
  QStringList ids;
  for (const VoceStriscia& v : vociStriscia(b)) ids << v.id();
  EXPECT_EQ(ids, (QStringList{"genera:c", "personale:c", "stencil:s1"}));
  EXPECT_EQ(vociStriscia(b).back().item.kind, QStringLiteral("stencil"));

  EXPECT_EQ(margineStriscia(899), QMargins(12, 0, 12, 0));
  EXPECT_EQ(margineStriscia(900), QMargins(470, 0, 64, 0));
}

class StrisciaTest : public ::testing::Test {
 protected:
  StrisciaTest() {
    const auto b = bridge();
    b->projectReadyItems = {result("job-1", QStringLiteral("https://x/1.png")),
                            result("job-2", QStringLiteral("https://x/2.png"))};
    b->stencilReadyItems = {StencilReadyBridgeItem{QStringLiteral("st-1"), QStringLiteral("Stencil"),
                                                   QStringLiteral("https://x/s.png")}};
    b->useAiResult = [this](const QString& url, const QString& label) {
      calls << "use:" + url + ":" + label;
    };
    b->dismissAiJob = [this](const QString& id) { calls << "dismiss:" + id; };
    b->openStencilReady = [this](const QString& id) { calls << "stencil:" + id; };
    overlay.resize(1280, 800);
    overlay.show();
  }
  ~StrisciaTest() override { portaAiAperto().setValue(std::nullopt); }
  std::shared_ptr<DesignScreenBridge> bridge() { return container.read(designScreenBridgeProvider); }
  QPushButton* button(const char* name) const {
    return overlay.striscia()->findChild<QPushButton*>(QString::fromLatin1(name));
  }
  bool chosen(int index) const {
    return overlay.striscia()
        ->findChild<QWidget*>(QStringLiteral("striscia-tessera-%1").arg(index))
        ->property("scelta")
        .toBool();
  }

  ProviderContainer container{
      std::vector<ProviderOverride>{canvasHostConfigProvider.overrideWithValue(CanvasHostConfig{})}};
  StrisciaRisultatiAiOverlay overlay{container};
  QStringList calls;
};

TEST_F(StrisciaTest, ShownOnlyWithTheAiSlotOpenItPlacesRemovesAndStartsVariantsFromTheChosenResult) {
  EXPECT_EQ(overlay.striscia(), nullptr) << "the AI slot is closed";
  bridge()->aiPanelOpen->setValue(true);
  ASSERT_NE(overlay.striscia(), nullptr);
  const QRect strip = overlay.striscia()->geometry();
  EXPECT_EQ(strip.left(), 470);
  EXPECT_EQ(strip.right(), 1280 - 64 - 1);
  EXPECT_EQ(strip.bottom(), 800 - 16 - 1);
  EXPECT_TRUE(chosen(0)) << "the first while nothing is chosen";

  bridge()->highlightedResultId.setValue(QStringLiteral("genera:job-2"));
  EXPECT_TRUE(chosen(1));
  QTest::mouseClick(button("striscia-metti"), Qt::LeftButton);
  EXPECT_EQ(calls, QStringList{"use:https://x/2.png:Rosa"});

  overlay.striscia()->_togli(overlay.striscia()->_scelta(bridge()->highlightedResultId.value()));
  EXPECT_EQ(calls.back(), "dismiss:job-2");
  EXPECT_EQ(bridge()->highlightedResultId.value(), std::nullopt) << "the removed choice is forgotten";
  EXPECT_TRUE(chosen(0));

  QTest::mouseClick(button("striscia-varianti"), Qt::LeftButton);
  EXPECT_EQ(calls.back(), "use:https://x/1.png:Rosa");
  EXPECT_EQ(portaAiAperto().value(), VoceAi::varianti) << "the gateway opens its variants";

  bridge()->highlightedResultId.setValue(QStringLiteral("stencil:st-1"));
  EXPECT_FALSE(button("striscia-varianti")->isEnabled()) << "no variants of a ready stencil";
  QTest::mouseClick(button("striscia-metti"), Qt::LeftButton);
  EXPECT_EQ(calls.back(), "stencil:st-1");

  bridge()->aiPanelOpen->setValue(false);
  EXPECT_EQ(overlay.striscia(), nullptr);
}

}  // namespace
}  // namespace orv::ui
