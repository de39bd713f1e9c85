#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>
#include <QScrollArea>
#include <QWidget>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_workspace_bridge.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_utils.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/unified_text_ai_bar.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/unified_text_tool_panel.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/popups/popup_spostabile.h"
#include "orv_canvas_ui/src/widgets/popups/sposta_carta.h"
#include "orv_canvas_ui/tests/features/design/screen/panels/popup_icons.h"
#include "orv_canvas_ui/tests/features/design/screen/pointer_canvas_test_support.h"

namespace orv::ui {
namespace {

// The editor over a shown screen as large as the test display (800 x 600), with a text
// button near its right edge, its workspace bridge registered.
struct Editor {
  testing::Canvas c;
  QWidget screen;
  QWidget* button = new QWidget(&screen);
  std::shared_ptr<DesignScreenBridge> bridge;

  Editor() {
    screen.resize(800, 600);
    button->setGeometry(740, 60, 44, 44);
    screen.show();
    c.state._screenWidget = &screen;
    DesignScreenWorkspaceBridge(c.state)._registerWorkspaceBridge();
    bridge = c.app.container.read(designScreenBridgeProvider);
  }
  ~Editor() { c.state._screenWidget = nullptr; }
  // The text popup's movable card; none while it is closed.
  SpostaCarta* popup() const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* overlay = screen.findChild<QWidget*>(QString::fromLatin1(UnifiedTextToolPanel::kPopupName));
    return overlay && overlay->isVisible() ? overlay->findChild<SpostaCarta*>() : nullptr;
  }
};

TEST(TextSettingsPopup, ATapOpensThePanelWithTheTextToolAndASecondCloseDisarmsTapToAdd) {
  Editor e;
  testing::Canvas& c = e.c;
  const auto& bridge = e.bridge;
  ASSERT_TRUE(bridge->apriStrumentoTesto && bridge->chiudiStrumentoTesto);

  bridge->apriStrumentoTesto();
  ASSERT_TRUE(e.popup());
  EXPECT_NE(e.screen.findChild<UnifiedTextToolPanel*>(), nullptr);
  EXPECT_EQ(c.a._tool(), DrawTool::text);
  DesignScreenUtils(c.state)._armTextAddMode();
  ASSERT_TRUE(c.state._textAddArmed);

  bridge->toggleTextSettingsPopup();
  EXPECT_FALSE(e.popup());
  EXPECT_FALSE(c.state._textAddArmed) << "closing the panel disarms tap-to-add";

  // Another popup opening closes it the same way.
  bridge->apriStrumentoTesto();
  DesignScreenUtils(c.state)._armTextAddMode();
  ASSERT_TRUE(mostraPopupSpostabile(
      &e.screen, [] { return new QWidget; }, QStringLiteral("altro"), QIcon(), QStringLiteral("Altro"), 200));
  EXPECT_FALSE(e.popup());
  EXPECT_FALSE(c.state._textAddArmed) << "the one-popup rule disarms tap-to-add too";
  ManicoPopupSpostabile::chiudiTutti();

  bridge->apriStrumentoTesto();
  bridge->chiudiStrumentoTesto();
  EXPECT_FALSE(e.popup());
  EXPECT_EQ(c.a._tool(), DrawTool::pan);
}

TEST(TextSettingsPopup, ThePopupIs340WideAtMost560TallRightAlignedToTheTextButtonAndHoldsTheAiBar) {
  Editor e;
  const auto& bridge = e.bridge;
  QWidget* button = e.button;
  ASSERT_TRUE(bridge->textButtonKey);
  bridge->textButtonKey->attach(button);

  bridge->toggleTextSettingsPopup();
  SpostaCarta* entry = e.popup();
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->width(), 340);
  EXPECT_LE(entry->height(), 560);
  EXPECT_EQ(entry->geometry().right() + 1, button->geometry().right() + 1 - 58)
      << "the card's right edge is the button's, less 58";
  EXPECT_NE(entry->findChild<UnifiedTextToolPanel*>(), nullptr);
  EXPECT_NE(entry->findChild<UnifiedTextAiBar*>(), nullptr) << "the AI text bar lies under the panel";
  EXPECT_NE(entry->findChild<QWidget*>(QStringLiteral("popup_spostabile_testata")), nullptr) << "a header";
  const QRegion takes = entry->parentWidget()->mask();
  EXPECT_TRUE(takes.contains(entry->geometry().center()));
  EXPECT_FALSE(takes.contains(QPoint(100, 300))) << "a tap beside the card reaches the canvas";

  // Dragged by its header, the card opens again where it was left.
  const QPoint before = entry->pos();
  entry->_trascina(QPointF(-200, 50));
  entry->_lascia();
  EXPECT_EQ(SpostaCarta::_spostamenti().value(QStringLiteral("popup:testo")), QPointF(-200, 50));
  bridge->toggleTextSettingsPopup();
  EXPECT_FALSE(e.popup());
  bridge->toggleTextSettingsPopup();
  ASSERT_TRUE(e.popup());
  EXPECT_EQ(e.popup()->pos(), before + QPoint(-200, 50));
  bridge->toggleTextSettingsPopup();
  SpostaCarta::_spostamenti().remove(QStringLiteral("popup:testo"));
}

// The Italian labels, the longest of the six, with the studio's own fonts: whatever the
// edited text's mode and whatever the AI bar lists, every row stays inside the card.
TEST(TextSettingsPopup, ThePanelIsNoWiderThanItsPopup) {
  ShippedFontsLoaded fonts;
  const std::shared_ptr<const S> before = S::current();
  S::makeCurrent(QCoro::waitFor(S::read(QStringLiteral("it"))));
  ASSERT_EQ(S::current()->t(QStringLiteral("design.text_done_button")), QStringLiteral("Fatto"));
  const struct {
    const char* name;
    std::optional<TextElementMode> edited;  // none: nothing edited
  } cases[] = {{"nothing edited", std::nullopt},
               {"normal", TextElementMode::normal},
               {"on a line", TextElementMode::line},
               {"circular", TextElementMode::circular}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Editor e;
    const auto& bridge = e.bridge;
    AiJobBridgeItem lettering;
    lettering.jobId = QStringLiteral("txtai_1");
    lettering.label = QStringLiteral("Amore");
    lettering.progress = 10;
    bridge->textAiJobs = {lettering};
    bridge->textFontJobs = {{QStringLiteral("f1"), QStringLiteral("Gotico dalla foto del tatuaggio"), 33}};
    bridge->textFontReady = {{QStringLiteral("ready_f2"), QStringLiteral("Corsivo_Elegante_Del_Braccio"),
                              QStringLiteral("Corsivo")}};
    bridge->toggleTextSettingsPopup();
    ASSERT_TRUE(e.popup());
    if (k.edited) {
      auto text = std::make_shared<TextElement>();
      text->text = QStringLiteral("Ciao");
      text->mode = *k.edited;
      bridge->editingText = text;
    }
    const auto epoch = e.c.app.container.notifier(unifiedSelectionEpochProvider);
    epoch->setState(epoch->state() + 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();

    auto* panel = e.popup()->findChild<UnifiedTextToolPanel*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->findChild<QWidget*>(QStringLiteral("testo-modo-line")) != nullptr, k.edited.has_value());
    const QScrollArea* scroll = nullptr;
    for (QWidget* w = panel->parentWidget(); w && !scroll; w = w->parentWidget())
      scroll = qobject_cast<QScrollArea*>(w);
    ASSERT_NE(scroll, nullptr);
    QWidget* body = scroll->widget();
    const int inner = scroll->viewport()->width();
    EXPECT_LE(inner, 340);
    EXPECT_LE(body->width(), inner);
    EXPECT_LE(body->minimumSizeHint().width(), inner);
    for (const QWidget* w : body->findChildren<QWidget*>()) {
      if (!w->isVisibleTo(body)) continue;
      const int right = w->mapTo(body, QPoint(w->width(), 0)).x();
      EXPECT_LE(right, inner) << w->metaObject()->className() << " " << w->objectName().toStdString()
                              << " runs past the card's edge";
    }
    bridge->toggleTextSettingsPopup();
  }
  S::makeCurrent(before);
}

}  // namespace
}  // namespace orv::ui
