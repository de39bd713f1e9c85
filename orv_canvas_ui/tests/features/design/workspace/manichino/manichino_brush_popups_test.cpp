#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_brush_popups.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QSlider>

#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/canvas_back_controller.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "platform/src/base/widget_key.h"
#include "platform/src/provider_container.h"

namespace orv::ui {
namespace {

TEST(ManichinoBrushPopups, TheSettingsCardGoesBesideTheCatalogueInsideTheHost) {
  struct Caso {
    QRectF catalogo;
    QSizeF host;
    QMarginsF padding;
    QRectF atteso;
  };
  for (const Caso& c : {
           // 700 + 260 + 10 + 250 > 1000 - 8: to the left.
           Caso{{700, 40, 260, 480}, {1000, 800}, {}, {440, 40, 250, 480}},
           Caso{{700, 40, 260, 480}, {1400, 800}, {}, {970, 40, 250, 480}},
           // A host too short for 220 px: still 220 tall, at the top padding + 8.
           Caso{{20, 60, 260, 150}, {1000, 200}, {0, 12, 0, 0}, {290, 20, 250, 220}},
           // Left of a catalogue near the host's left edge: kept 8 px inside the padding.
           Caso{{100, 30, 260, 480}, {600, 900}, {5, 0, 0, 0}, {13, 30, 250, 480}},
       }) {
    EXPECT_EQ(manichinoSettingsSidePanel(c.catalogo, c.host, c.padding), c.atteso) << c.host.width();
  }
}

TEST(ManichinoBrushPopups, TheEraserPopupShowsItsSizeAndHandsOnlyMovesBack) {
  QWidget host;
  host.resize(900, 700);
  WidgetKey bottone;
  std::vector<double> date;
  ManichinoEraserSizePopup popup({.initialSize = 20, .onChanged = [&](double v) { date.push_back(v); }},
                                 &host);
  EXPECT_EQ(popup.label()->text(), QStringLiteral("20"));
  EXPECT_DOUBLE_EQ(manichinoEraserDot(20), 8);
  EXPECT_DOUBLE_EQ(manichinoEraserDot(40), 14);
  EXPECT_DOUBLE_EQ(manichinoEraserDot(80), 26);
  EXPECT_EQ(popup.slider()->minimum(), 4);
  EXPECT_EQ(popup.slider()->maximum(), 80);
  EXPECT_TRUE(date.empty());
  popup.slider()->setValue(40);
  EXPECT_EQ(date, (std::vector<double>{40}));
  EXPECT_DOUBLE_EQ(popup._v(), 40);
  EXPECT_EQ(popup.label()->text(), QStringLiteral("40"));
}

struct PopupSlotTest : ::testing::Test {
  ProviderContainer container{
      std::vector<ProviderOverride>{canvasHostConfigProvider.overrideWithValue(CanvasHostConfig{})}};
  QWidget host;
  WidgetKey bottone;
  std::vector<QString> applicati;
  int cambi = 0;
  std::shared_ptr<DesignScreenBridge> bridge = std::make_shared<DesignScreenBridge>();
  ManichinoBrushPopupSlot slot{container};

  void SetUp() override {
    host.resize(1000, 800);
    bridge->applyBrushById = [this](const QString& id) { applicati.push_back(id); };
    bridge->brushCatalogSections = [this] {
      DesignBrushSection a{QStringLiteral("Linee"), {}};
      for (const QString& id : {QStringLiteral("vector.classic"), QStringLiteral("stamp.matita")}) {
        DesignBrushTileData tile;
        tile.id = id;
        tile.label = id.toUpper();
        tile.selected = !applicati.empty() && applicati.back() == id;
        a.tiles.push_back(std::move(tile));
      }
      return std::vector<DesignBrushSection>{a};
    };
    container.notifier(designScreenBridgeProvider)->setState(bridge);
  }
  ManichinoBrushPopup* pennelli() const { return dynamic_cast<ManichinoBrushPopup*>(slot.entry()); }
  static void giri() {
    for (int i = 0; i < 4; ++i) {
      QCoreApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
};

TEST_F(PopupSlotTest, OpeningTheBrushPopupTwiceHoldsOneBackRegistration) {
  slot._openBrushCatalog(&host, &bottone, 0xFF2563EB, [this] { ++cambi; });
  slot._openBrushCatalog(&host, &bottone, 0xFF2563EB, [this] { ++cambi; });
  giri();
  ASSERT_TRUE(pennelli());
  EXPECT_EQ(host.findChildren<ManichinoBrushPopup*>().size(), 1);
  const std::shared_ptr<CanvasBackController> back = container.read(canvasBackControllerProvider);
  EXPECT_TRUE(back->_closeTopOverlay());
  giri();
  EXPECT_FALSE(slot.entry());
  EXPECT_FALSE(slot.haIndietro());
  EXPECT_TRUE(host.findChildren<ManichinoBrushPopup*>().empty());
  EXPECT_FALSE(back->_closeTopOverlay());

  // The eraser popup replaces the brush popup and drops its back registration.
  slot._openBrushCatalog(&host, &bottone, 0xFF2563EB, {});
  slot._openEraserSizePopup(&host, &bottone, 0xFF2563EB, 20, {});
  giri();
  EXPECT_TRUE(host.findChildren<ManichinoBrushPopup*>().empty());
  EXPECT_EQ(host.findChildren<ManichinoEraserSizePopup*>().size(), 1);
  EXPECT_FALSE(slot.haIndietro());
}

TEST_F(PopupSlotTest, PickingABrushAppliesItAndKeepsTheCatalogueOpen) {
  slot._openBrushCatalog(&host, &bottone, 0xFF2563EB, [this] { ++cambi; });
  ManichinoBrushPopup* popup = pennelli();
  ASSERT_TRUE(popup);
  std::vector<DesignBrushSection> sezioni = popup->_rewrappedSections();
  ASSERT_EQ(sezioni.size(), 1u);
  ASSERT_EQ(sezioni[0].tiles.size(), 2u);
  EXPECT_EQ(sezioni[0].tiles[1].label, QStringLiteral("STAMP.MATITA"));
  sezioni[0].tiles[1].onTap();
  giri();
  EXPECT_EQ(applicati, (std::vector<QString>{QStringLiteral("stamp.matita")}));
  EXPECT_EQ(cambi, 1);
  EXPECT_EQ(pennelli(), popup);
  EXPECT_TRUE(popup->catalogCard());
  // The rebuilt catalogue marks what the editor now reports as selected.
  EXPECT_TRUE(popup->_rewrappedSections()[0].tiles[1].selected);
  EXPECT_EQ(popup->_nomeDelCatalogo(QStringLiteral("vector.classic")), QStringLiteral("VECTOR.CLASSIC"));
  EXPECT_EQ(popup->_nomeDelCatalogo(QStringLiteral("nessuno")), std::nullopt);

  // Settings of a brush the registry does not know: applied, the id kept, no card.
  popup->_openSettings(QStringLiteral("sconosciuto"));
  giri();
  EXPECT_EQ(applicati.back(), QStringLiteral("sconosciuto"));
  EXPECT_EQ(popup->settingsId(), QStringLiteral("sconosciuto"));
  EXPECT_FALSE(popup->settingsCard());

  // Without a catalogue the popup is empty but open.
  bridge->brushCatalogSections = {};
  EXPECT_TRUE(popup->_rewrappedSections().empty());
}

}  // namespace
}  // namespace orv::ui
