#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_text.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/text/testo_identico.h"
#include "orv_canvas_ui/src/features/design/tool/editor_session.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_state_providers.h"
#include "orv_canvas_ui/tests/features/design/screen/pointer_canvas_test_support.h"

namespace orv::ui {
namespace {

// The editor with one layer holding one text, published once.
struct TextOnTheBridge : testing::Canvas {
  TextElementPtr text = std::make_shared<TextElement>();
  std::shared_ptr<DesignScreenBridge> bridge = app.container.read(designScreenBridgeProvider);
  TextOnTheBridge() {
    text->text = QStringLiteral("Rosa");
    text->fontSize = 30;
    text->textAlign = TextAlign::center;
    layer->texts.push_back(text);
    DesignScreenBridgeSelectionSync(state)._syncUnifiedSelectionBridge();
  }
  int epoch() { return app.container.read(unifiedSelectionEpochProvider); }
};

TEST(TextStateOnTheBridge, AFreshEditorPublishesItsOwnDefaultsNotTheBridges) {
  DesignScreenBridge untouched;
  EXPECT_EQ(untouched.textFontFamily, QStringLiteral("Roboto"));
  EXPECT_EQ(untouched.textCircularRadius, 80.0);
  TextOnTheBridge e;
  EXPECT_EQ(e.bridge->textFontFamily, QStringLiteral("Inter"));
  EXPECT_EQ(e.bridge->textFontSize, 24.0);
  EXPECT_EQ(e.bridge->textLetterSpacing, 0.0);
  EXPECT_EQ(e.bridge->textCircularRadius, 120.0);
  EXPECT_EQ(e.bridge->textMode, TextElementMode::normal);
  EXPECT_EQ(e.bridge->textAlign, TextAlign::start);
  EXPECT_EQ(e.bridge->editingText, nullptr);
  EXPECT_FALSE(e.bridge->textAddArmed);
  EXPECT_TRUE(e.bridge->setTextFontSize && e.bridge->setTextContent);
}

TEST(TextStateOnTheBridge, WithNoTextEditedTheSettersChangeWhatTheNextTextTakesAndEachRaisesTheEpochByTwo) {
  TextOnTheBridge e;
  const TextElement before = *e.text;
  struct Case {
    const char* name;
    std::function<void(DesignScreenBridge&)> set;
    std::function<bool(TextOnTheBridge&)> holds;
  };
  const Case cases[] = {
      {"size", [](DesignScreenBridge& b) { b.setTextFontSize(36); },
       [](TextOnTheBridge& t) { return t.bridge->textFontSize == 36 && t.state._textDefaultFontSize == 36; }},
      {"family", [](DesignScreenBridge& b) { b.setTextFontFamily(QStringLiteral("Georgia")); },
       [](TextOnTheBridge& t) { return t.bridge->textFontFamily == QStringLiteral("Georgia"); }},
      {"spacing", [](DesignScreenBridge& b) { b.setTextLetterSpacing(3); },
       [](TextOnTheBridge& t) { return t.bridge->textLetterSpacing == 3; }},
      {"radius", [](DesignScreenBridge& b) { b.setTextCircularRadius(200); },
       [](TextOnTheBridge& t) { return t.bridge->textCircularRadius == 200; }},
      {"mode", [](DesignScreenBridge& b) { b.setTextMode(TextElementMode::circular); },
       [](TextOnTheBridge& t) { return t.bridge->textMode == TextElementMode::circular; }},
      {"colour is the pen's", [](DesignScreenBridge& b) { b.setTextColor(0xFF112233); },
       [](TextOnTheBridge& t) { return t.state._toolSession().value().penColor == 0xFF112233u; }},
      {"alignment changes nothing", [](DesignScreenBridge& b) { b.setTextAlign(TextAlign::right); },
       [](TextOnTheBridge& t) { return t.bridge->textAlign == TextAlign::start; }},
  };
  for (const Case& c : cases) {
    const int epoch = e.epoch();
    c.set(*e.bridge);
    EXPECT_TRUE(c.holds(e)) << c.name;
    EXPECT_EQ(e.epoch(), epoch + 2) << c.name << ": the flush, then the publication";
  }
  EXPECT_TRUE(testoIdentico(*e.text, before)) << "no text of the document changed";
  EXPECT_FALSE(e.state._history.canUndo()) << "defaults are no undo step";
}

TEST(TextStateOnTheBridge, TheEditedTextTakesEachChangeAsOneUndoStepAndTypingAsNone) {
  TextOnTheBridge e;
  e.state._testoInModifica = e.text;
  DesignScreenBridgeSelectionSync(e.state)._syncUnifiedSelectionBridge();
  EXPECT_EQ(e.bridge->editingText, e.text);
  EXPECT_EQ(e.bridge->textAlign, TextAlign::start) << "whatever the edited text's alignment";

  e.bridge->setTextFontSize(48);
  EXPECT_EQ(e.text->fontSize, 48);
  EXPECT_EQ(e.state._textDefaultFontSize, 24) << "the next text keeps its size";
  e.bridge->setTextAlign(TextAlign::right);
  EXPECT_EQ(e.text->textAlign, TextAlign::right);
  e.bridge->setTextAlign(TextAlign::right);
  EXPECT_EQ(e.state._history.undoEntriesForAudit().size(), 2u)
      << "a pick that changes nothing records nothing";

  const int epoch = e.epoch();
  e.bridge->setTextContent(QStringLiteral("Rosa rossa"));
  EXPECT_EQ(e.text->text, QStringLiteral("Rosa rossa"));
  EXPECT_EQ(e.state._history.undoEntriesForAudit().size(), 2u) << "typing is no undo step";
  EXPECT_EQ(e.epoch(), epoch) << "typing does not publish";

  DesignScreenLayersMgmt(e.state)._undoLast();
  const TextElementPtr now = e.layer->texts.front();
  EXPECT_EQ(now->textAlign, TextAlign::center);
  DesignScreenLayersMgmt(e.state)._undoLast();
  EXPECT_EQ(e.layer->texts.front()->fontSize, 30);
}

TEST(TextStateOnTheBridge, ARunOfSizeChangesUnder400msApartIsOneUndoStepAndAPauseStartsAnother) {
  TextOnTheBridge e;
  e.state._testoInModifica = e.text;
  for (const double size : {34.0, 38.0, 42.0}) {
    e.bridge->setTextFontSize(size);
    e.timers.advance(100 * testing::kMs);
  }
  EXPECT_EQ(e.text->fontSize, 42);
  e.timers.advance(500 * testing::kMs);
  e.bridge->setTextFontSize(60);
  e.bridge->setTextLetterSpacing(2);
  EXPECT_EQ(e.state._history.undoEntriesForAudit().size(), 2u) << "the size bursts; spacing is still open";
  DesignScreenLayersMgmt(e.state)._undoLast();
  EXPECT_EQ(e.layer->texts.front()->letterSpacing, 0) << "the open burst is recorded, then undone";
  DesignScreenLayersMgmt(e.state)._undoLast();
  EXPECT_EQ(e.layer->texts.front()->fontSize, 42);
  DesignScreenLayersMgmt(e.state)._undoLast();
  EXPECT_EQ(e.layer->texts.front()->fontSize, 30) << "three quick changes, one step";
}

}  // namespace
}  // namespace orv::ui
