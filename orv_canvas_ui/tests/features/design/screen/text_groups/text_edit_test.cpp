#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include <QTest>
#include <QTransform>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_toolbar_commands.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_workspace_bridge.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_utils.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/text_groups/design_screen_text_properties.h"
#include "orv_canvas_ui/src/features/design/text/editor_testo_in_canvas.h"
#include "orv_canvas_ui/src/features/design/text/scatola_editor_testo.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/tests/features/design/screen/pointer_canvas_test_support.h"

namespace orv::ui {
namespace {

using PointerCanvas = testing::Canvas;

using testing::kMouse;

// The editor with the text tool over one drawing layer; taps and drags by mouse.
struct TextEdit : PointerCanvas {
  // Entries are typed commands replayed by the executor, as in the studio, or with typed
  // history off the entries' own undo and redo.
  explicit TextEdit(bool typed = true) {
    state._typedHistoryOn = typed;
    a._tool(DrawTool::text);
    a._penColor(0xFF112233);
  }
  void tap(QPointF at) {
    down(1, at, kMouse);
    up(1, at, kMouse);
  }
  void drag(QPointF from, QPointF to) { PointerCanvas::drag(1, from, to, kMouse); }
  bool caretOpen() { return app.container.read(editorTestoInCanvasProvider).has_value(); }
  // The kinds of the undo entries; with typed history off each entry is a "step".
  std::vector<std::string> kinds() const {
    std::vector<std::string> out;
    for (const CanvasHistEntry& e : state._history.undoEntriesForAudit())
      out.emplace_back(e.command && state._typedHistoryOn ? std::string(e.command->t())
                                                          : std::string("step"));
    return out;
  }
  std::vector<std::string> expect(std::vector<std::string> typed) const {
    if (!state._typedHistoryOn) std::fill(typed.begin(), typed.end(), "step");
    return typed;
  }
  std::size_t layerCount() const { return a._docLayers()->length(); }
  DesignLayerPtr top() const { return a._docLayers()->items().back(); }
  // The selection box of the edited text, as the handles are reached.
  QRectF box() const {
    return *DesignScreenUtils(const_cast<DesignScreenState&>(state))._textEditSelectionBounds();
  }
  // "Rosa" in 40 units at (100, 100) on the drawing layer.
  TextElementPtr rosa() {
    auto t = std::make_shared<TextElement>();
    t->position = {100, 100};
    t->text = QStringLiteral("Rosa");
    t->fontSize = 40;
    layer->texts.push_back(t);
    return t;
  }
  QPointF centreOf(const TextElementPtr& t) const {
    return t->scatolaNonRuotata(state._sheetPaintSize).center();
  }
  void undo() { DesignScreenLayersMgmt(state)._undoLast(); }
  void redo() { DesignScreenLayersMgmt(state)._redoLast(); }
  // The editor's commands on the workspace's bridge, as at mount.
  std::shared_ptr<DesignScreenBridge> bridge() {
    if (!registered) DesignScreenWorkspaceBridge(state)._registerWorkspaceBridge();
    registered = true;
    return app.container.read(designScreenBridgeProvider);
  }
  // A new text typed at the point with its caret left open.
  TextElementPtr typed(QPointF at, const char* words) {
    tap(at);
    state._testoInModifica->text = QString::fromLatin1(words);
    return state._testoInModifica;
  }
  bool registered = false;
};

TEST(TextEditNew, ATapPlacesAnEmptyTextInANewTextLayerAndATapOutsideWithoutTypingLeavesNothing) {
  TextEdit c;
  c.tap({200, 150});
  ASSERT_EQ(c.layerCount(), 2u);
  const DesignLayerPtr textLayer = c.top();
  EXPECT_EQ(textLayer->layerKind, DesignLayerKind::text);
  EXPECT_EQ(textLayer->name, QStringLiteral("Testo"));
  EXPECT_EQ(c.a._activeLayer(), textLayer);
  ASSERT_EQ(textLayer->texts.size(), 1u);
  const TextElementPtr text = textLayer->texts.front();
  EXPECT_EQ(c.state._testoInModifica, text);
  EXPECT_TRUE(c.state._testoNuovo);
  EXPECT_TRUE(c.caretOpen());
  EXPECT_EQ(text->position, QPointF(200, 150));
  EXPECT_EQ(text->fontFamily, QStringLiteral("Inter"));
  EXPECT_EQ(text->fontSize, 24);
  EXPECT_EQ(text->color, 0xFF112233u);
  EXPECT_TRUE(text->text.isEmpty());

  c.tap({600, 500});
  EXPECT_FALSE(c.caretOpen());
  EXPECT_EQ(c.state._testoInModifica, nullptr) << "the tap outside only ends the edit";
  EXPECT_EQ(c.layerCount(), 1u) << "the empty new text went with its layer";
  EXPECT_EQ(c.a._activeLayer(), c.layer);
  EXPECT_TRUE(c.kinds().empty());
  c.tap({600, 500});
  EXPECT_NE(c.state._testoInModifica, nullptr) << "the next tap places a new text";
  EXPECT_EQ(c.layerCount(), 2u);
}

TEST(TextEditNew, TypedWordsAreTrimmedRecordedAsOneBirthAndNameTheLayerAndTheDefaultsFollow) {
  for (const bool typed : {true, false}) {
    TextEdit c(typed);
    c.tap({200, 150});
    const TextElementPtr text = c.state._testoInModifica;
    ASSERT_TRUE(text);
    text->text = QStringLiteral("  Rosa  ");
    text->fontSize = 36;
    c.tap({600, 500});
    EXPECT_EQ(text->text, QStringLiteral("Rosa"));
    EXPECT_EQ(c.top()->name, QStringLiteral("Rosa"));
    EXPECT_EQ(c.kinds(), c.expect({"text.add"}));
    EXPECT_EQ(c.state._testoInModifica, nullptr);

    c.tap({300, 400});
    ASSERT_TRUE(c.state._testoInModifica);
    EXPECT_EQ(c.state._testoInModifica->fontSize, 36)
        << "a new text takes the size of the last committed one";
    c.tap({600, 600});

    c.undo();
    EXPECT_TRUE(c.layerCount() >= 2);
    bool found = false;
    for (const DesignLayerPtr& layer : *c.a._docLayers()) found = found || !layer->texts.empty();
    EXPECT_FALSE(found) << "undoing the birth takes the text away";
    c.redo();
    ASSERT_EQ(c.top()->texts.size(), 1u);
    EXPECT_EQ(c.top()->texts.front()->text, QStringLiteral("Rosa"));
  }
}

TEST(TextEditExisting, OnlyAChangedTextRecordsOneReplacementAndAnEmptiedOneStays) {
  TextEdit c;
  const TextElementPtr rosa = c.rosa();
  const QPointF on = c.centreOf(rosa);

  c.tap(on);
  ASSERT_EQ(c.state._testoInModifica, rosa);
  EXPECT_FALSE(c.state._testoNuovo);
  c.tap({600, 500});
  EXPECT_TRUE(c.kinds().empty()) << "an unchanged text records nothing";

  c.tap(on);
  rosa->text = QStringLiteral("Rosa rossa");
  c.tap({600, 500});
  ASSERT_EQ(c.kinds(), std::vector<std::string>{"text.replace"});
  c.undo();
  EXPECT_EQ(c.layer->texts.front()->text, QStringLiteral("Rosa"));
  c.redo();
  EXPECT_EQ(c.layer->texts.front()->text, QStringLiteral("Rosa rossa"));

  const TextElementPtr now = c.layer->texts.front();
  c.tap(c.centreOf(now));
  ASSERT_EQ(c.state._testoInModifica, now);
  now->text.clear();
  c.tap({600, 500});
  EXPECT_EQ(c.layer->texts.size(), 1u) << "an existing text emptied stays";
  EXPECT_EQ(c.kinds().size(), 1u);
  EXPECT_EQ(c.layerCount(), 1u);
}

TEST(TextEditExisting, APropertyPickAfterTypingRecordsTheTypingFirstSoTwoUndosGiveTheTextBack) {
  TextEdit c;
  const TextElementPtr rosa = c.rosa();
  c.tap(c.centreOf(rosa));
  ASSERT_EQ(c.state._testoInModifica, rosa);
  rosa->text = QStringLiteral("Rosa rossa");
  DesignScreenTextProperties(c.state)._voceProprietaTestoSubito(
      rosa, [](TextElement& t) { t.fontFamily = "Lora"; });
  EXPECT_EQ(c.kinds(), c.expect({"text.replace", "text.replace"}));
  DesignScreenTextProperties(c.state)._voceProprietaTestoSubito(
      rosa, [](TextElement& t) { t.fontFamily = "Lora"; });
  EXPECT_EQ(c.kinds().size(), 2u) << "a pick that changes nothing records nothing";
  c.tap({600, 500});
  EXPECT_EQ(c.kinds().size(), 2u) << "nothing is left for the commit";
  c.undo();
  EXPECT_EQ(c.layer->texts.front()->fontFamily, QString());
  EXPECT_EQ(c.layer->texts.front()->text, QStringLiteral("Rosa rossa"));
  c.undo();
  EXPECT_EQ(c.layer->texts.front()->text, QStringLiteral("Rosa"));
}

TEST(TextHandleGestures, ScaleTurnAndWrapEachRecordOneStepAndUndoTakesItBack) {
  for (const bool typed : {true, false}) {
    TextEdit c(typed);
    const TextElementPtr rosa = c.rosa();
    c.tap(c.centreOf(rosa));
    ASSERT_EQ(c.state._testoInModifica, rosa);

    // The bottom-right corner dragged twice as far from the centre doubles the text.
    QRectF b = c.box();
    c.drag(b.bottomRight(), b.center() + (b.bottomRight() - b.center()) * 2);
    EXPECT_NEAR(rosa->fontSize, 80, 1e-6);
    EXPECT_FALSE(c.state._textHandlePointer || c.state._textGestureHandle);
    EXPECT_EQ(c.state._testoInModifica, rosa) << "a handle drag keeps the text edited";

    // The right middle handle sets a wrap width 30 wider than the text's own box.
    b = c.box();
    c.drag(QPointF(b.right(), b.center().y()), QPointF(b.right() + 30, b.center().y()));
    ASSERT_TRUE(rosa->wrapWidth);
    EXPECT_NEAR(*rosa->wrapWidth, b.width() - 12 + 30, 1e-6);

    // The knob, 40 above the top edge's middle, turned a quarter about the centre.
    b = c.box();
    const QPointF knob(b.center().x(), b.top() - 40);
    c.drag(knob, b.center() + QPointF(b.center().y() - knob.y(), 0));
    EXPECT_NEAR(rosa->rotation, std::numbers::pi / 2, 1e-6);

    EXPECT_EQ(c.kinds(), c.expect({"text.replace", "text.replace", "text.replace"}));
    c.undo();
    c.undo();
    c.undo();
    const TextElementPtr back = c.layer->texts.front();
    EXPECT_NEAR(back->fontSize, 40, 1e-6);
    EXPECT_FALSE(back->wrapWidth);
    EXPECT_EQ(c.state._testoInModifica, back) << "the edit follows the document's text after undo";
  }
}

TEST(TextHandleGestures, ASecondFingerOrAnUndoDuringADragPutsTheTextBackAsAtThePress) {
  TextEdit c;
  const TextElementPtr rosa = c.rosa();
  c.tap(c.centreOf(rosa));
  const QRectF b = c.box();
  c.down(1, b.bottomRight(), kMouse);
  c.move(1, b.bottomRight() + QPointF(60, 60), kMouse);
  ASSERT_GT(rosa->fontSize, 40);
  c.down(2, {700, 600});
  EXPECT_EQ(rosa->fontSize, 40);
  EXPECT_EQ(rosa->position, QPointF(100, 100));
  c.up(2, {700, 600});
  c.up(1, b.bottomRight() + QPointF(60, 60), kMouse);
  EXPECT_TRUE(c.kinds().empty());

  // A content change left pending, then a drag undone while live: the drag is taken back
  // and the undo takes the pending content's own step.
  rosa->text = QStringLiteral("Rosa rossa");
  const QRectF b2 = c.box();
  c.down(1, b2.bottomRight(), kMouse);
  c.move(1, b2.bottomRight() + QPointF(40, 40), kMouse);
  ASSERT_EQ(c.kinds(), std::vector<std::string>{"text.replace"}) << "pending typing goes first";
  c.undo();
  c.up(1, b2.bottomRight() + QPointF(40, 40), kMouse);
  const TextElementPtr now = c.layer->texts.front();
  EXPECT_EQ(now->fontSize, 40);
  EXPECT_EQ(now->text, QStringLiteral("Rosa"));
  EXPECT_TRUE(c.kinds().empty());
}

TEST(TextHandleGestures, ScalingANewTextWithWordsRecordsItsBirthFirst) {
  TextEdit c;
  c.tap({200, 200});
  const TextElementPtr text = c.state._testoInModifica;
  ASSERT_TRUE(text);
  text->text = QStringLiteral("Giglio");
  const QRectF b = c.box();
  c.drag(b.topLeft(), b.topLeft() - QPointF(20, 20));
  EXPECT_GT(text->fontSize, 24);
  EXPECT_EQ(c.kinds(), (std::vector<std::string>{"text.add", "text.replace"}));
  EXPECT_FALSE(c.state._testoNuovo);
  c.undo();
  c.undo();
  EXPECT_TRUE(c.top()->texts.empty());
  EXPECT_EQ(c.state._testoInModifica, nullptr) << "undoing the birth releases the edit";
  EXPECT_FALSE(c.caretOpen());
}

TEST(TextAddMode, ArmingCommitsTheEditAndTakesTheTextToolAndATapPlacesTextsWhileNoneIsSelected) {
  TextEdit c;
  const auto bridge = c.bridge();
  c.typed({200, 150}, "Rosa");
  c.a._selectedLayerBounds(QRectF(0, 0, 10, 10));
  c.state._rulerMode = true;
  c.a._tool(DrawTool::pan);
  bridge->armTextAddMode();
  EXPECT_EQ(c.kinds(), std::vector<std::string>{"text.add"});
  EXPECT_FALSE(c.caretOpen());
  EXPECT_EQ(c.state._testoInModifica, nullptr);
  EXPECT_TRUE(c.state._textAddArmed);
  EXPECT_TRUE(c.bridge()->textAddArmed);
  EXPECT_EQ(c.a._tool(), DrawTool::text);
  EXPECT_FALSE(c.a._selectedLayerBounds());
  EXPECT_FALSE(c.state._rulerMode);

  // Armed, the tap outside a caret only closes it: the text stays selected, and the tap
  // after finishing it places the next one.
  const TextElementPtr giglio = c.typed({300, 300}, "Giglio");
  c.tap({400, 400});
  EXPECT_FALSE(c.caretOpen());
  EXPECT_EQ(c.state._testoInModifica, giglio);
  EXPECT_EQ(c.kinds(), (std::vector<std::string>{"text.add", "text.add"}));
  bridge->concludiTestoSelezionato();
  EXPECT_EQ(c.state._testoInModifica, nullptr);
  c.tap({500, 500});
  ASSERT_TRUE(c.state._testoInModifica);
  EXPECT_EQ(c.state._testoInModifica->position, QPointF(500, 500));

  bridge->disarmTextAddMode();
  EXPECT_FALSE(c.state._textAddArmed);
  EXPECT_EQ(c.a._tool(), DrawTool::pan);
  c.a._tool(DrawTool::text);
  bridge->disarmTextAddMode();
  EXPECT_EQ(c.a._tool(), DrawTool::text) << "disarming an unarmed mode leaves the tool";
}

TEST(TextAddMode, ToolChangesAndTheRulerCommitTheEditAndASelectedTextKeepsItsSelection) {
  TextEdit c;
  const auto bridge = c.bridge();
  DesignScreenToolbarCommands tools(c.state);

  c.typed({200, 150}, "Rosa");
  tools._selectCraftTool(QStringLiteral("brush"));
  EXPECT_FALSE(c.caretOpen());
  EXPECT_EQ(c.state._testoInModifica, nullptr);
  EXPECT_EQ(c.kinds(), std::vector<std::string>{"text.add"});
  EXPECT_EQ(c.a._tool(), DrawTool::pen);

  // Selected without caret, with a change not yet recorded: one entry, still selected.
  const TextElementPtr rosa = c.top()->texts.front();
  DesignScreenUtils(c.state)._riprendiSelezioneTestoSenzaCursore(rosa);
  rosa->fontSize = 60;
  tools._selectCraftTool(QStringLiteral("eraser"));
  EXPECT_EQ(c.kinds(), (std::vector<std::string>{"text.add", "text.replace"}));
  EXPECT_EQ(c.state._testoInModifica, rosa);
  tools._selectCraftTool(QStringLiteral("pan"));
  EXPECT_EQ(c.kinds().size(), 2u) << "nothing left to record";

  // "text" while the text tool is on ends the edit, the armed mode and the tool.
  bridge->armTextAddMode();
  c.typed({300, 300}, "Lino");
  tools._selectCraftTool(QStringLiteral("text"));
  EXPECT_EQ(c.state._testoInModifica, nullptr);
  EXPECT_FALSE(c.state._textAddArmed);
  EXPECT_EQ(c.a._tool(), DrawTool::pan);
  EXPECT_EQ(c.kinds().size(), 3u);

  // Switching the ruler on does the same.
  bridge->armTextAddMode();
  c.typed({400, 400}, "Iris");
  bridge->toggleMeasuresRulerMode();
  EXPECT_TRUE(c.state._rulerMode);
  EXPECT_FALSE(c.caretOpen());
  EXPECT_EQ(c.state._testoInModifica, nullptr);
  EXPECT_FALSE(c.state._textAddArmed);
  EXPECT_EQ(c.a._tool(), DrawTool::pan);
  EXPECT_EQ(c.kinds().size(), 4u);
}

TEST(TextLayerToPicture, TheEditOnTheLayerIsCommittedFirstAndTheLayerBecomesOnePictureAsOneStep) {
  TextEdit c;
  c.typed({200, 150}, "Rosa");
  const DesignLayerPtr before = c.top();
  c.bridge()->rasterizeTextLayerById(before->id);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !c.top()->images.empty(); }, 5000));
  const DesignLayerPtr flat = c.top();
  EXPECT_EQ(flat->id, before->id);
  EXPECT_EQ(flat->name, QStringLiteral("Rosa"));
  EXPECT_TRUE(flat->texts.empty());
  ASSERT_EQ(flat->images.size(), 1u);
  const QImage& picture = *flat->images.front()->image;
  bool inked = false;
  for (int y = 0; y < picture.height() && !inked; ++y)
    for (int x = 0; x < picture.width() && !inked; ++x) inked = qAlpha(picture.pixel(x, y)) > 0;
  EXPECT_TRUE(inked) << "the text's letters are in the picture";
  ASSERT_EQ(c.kinds().size(), 2u) << "the birth, then the flattening";
  EXPECT_EQ(c.kinds().front(), "text.add");

  c.undo();
  ASSERT_EQ(c.top()->texts.size(), 1u);
  EXPECT_EQ(c.top()->texts.front()->text, QStringLiteral("Rosa"));
  EXPECT_TRUE(c.top()->images.empty());
}

TEST(TextLayerToPicture, ANewEmptyTextDroppedWithItsLayerFlattensNoOtherLayer) {
  TextEdit c;
  c.tap({200, 150});
  const QString emptied = c.top()->id;
  // A layer laid above while the text was still open.
  auto above = std::make_shared<DesignLayer>();
  auto lino = std::make_shared<TextElement>();
  lino->text = QStringLiteral("Lino");
  above->texts.push_back(lino);
  c.a._docLayers()->add(above);
  DesignScreenUtils(c.state)._rasterizeTextLayerById(emptied);
  QTest::qWait(50);
  ASSERT_EQ(c.layerCount(), 2u) << "the empty text went with its layer";
  EXPECT_EQ(c.top(), above);
  EXPECT_EQ(above->texts.size(), 1u) << "the layer that took its place is not flattened";
  EXPECT_TRUE(above->images.empty());
  EXPECT_TRUE(c.kinds().empty());
}

TEST(TextEditorBox, APressInsideTheFieldsTurnedBoxKeepsTheCaretAndClosingClearsTheBox) {
  TextEdit c;
  // The canvas area at (300, 40) on screen, the view at twice the sheet's size.
  c.state._canvasBox = QRectF(300, 40, 800, 600);
  ViewMatrix view = identityViewMatrix();
  view[0] = view[5] = 2;
  view[12] = view[13] = -6400;
  c.state._viewport().transformController().setValue(view);
  const TextElementPtr rosa = c.rosa();
  rosa->rotation = std::numbers::pi / 2;
  const std::shared_ptr<DesignScreenBridge> bridge = c.app.container.read(designScreenBridgeProvider);

  const QPointF on = c.centreOf(rosa);
  c.tap(on * 2);
  ASSERT_EQ(c.state._testoInModifica, rosa);
  ASSERT_TRUE(c.caretOpen());
  EXPECT_FALSE(bridge->scatolaEditorTesto) << "the field publishes its box, not the editor";
  // The field's box as the open field publishes it: 200 x 40 turned a quarter about the
  // text's centre on screen.
  const QPointF screenCentre = on * 2 + QPointF(300, 40);
  QTransform placed;
  placed.translate(screenCentre.x(), screenCentre.y());
  placed.rotate(90);
  placed.translate(-100, -20);
  bridge->editorTestoInCanvasAperto = true;
  bridge->scatolaEditorTesto = ScatolaEditorTesto(QRectF(0, 0, 200, 40), placed);
  DesignScreenBridgeSelectionSync(c.state)._syncUnifiedSelectionBridge();
  ASSERT_TRUE(bridge->scatolaEditorTesto) << "a republication keeps the field's box";

  // A press inside the turned box keeps the caret, even where the unturned box is not; a
  // tap well outside closes it.
  c.down(2, on * 2 + QPointF(0, 90), kMouse);
  EXPECT_TRUE(c.caretOpen());
  EXPECT_FALSE(c.state._textCaretClosedPointer);
  c.up(2, on * 2 + QPointF(0, 90), kMouse);
  c.tap({1500, 1100});
  EXPECT_FALSE(c.caretOpen());
  EXPECT_FALSE(bridge->editorTestoInCanvasAperto);
  EXPECT_FALSE(bridge->scatolaEditorTesto);
}

}  // namespace
}  // namespace orv::ui

namespace orv::ui {
namespace {

TEST(TextRichSettings, LineHeightAndOutlineAreClampedBurstsAndTwoLinePointsMakeALineText) {
  TextEdit c;
  const auto now = c.bridge();
  const TextElementPtr rosa = c.rosa();
  DesignScreenBridgeSelectionSync(c.state)._syncUnifiedSelectionBridge();
  ASSERT_TRUE(now->setTextLineHeight);
  now->setTextLineHeight(2);
  EXPECT_EQ(rosa->lineHeight, 1.2) << "with nothing edited the settings do nothing";
  c.tap(c.centreOf(rosa));
  const struct {
    double asked;
    double stored;
  } heights[] = {{10, 4.0}, {0.2, 0.6}, {1.5, 1.5}};
  for (const auto& h : heights) {
    now->setTextLineHeight(h.asked);
    EXPECT_DOUBLE_EQ(rosa->lineHeight, h.stored) << h.asked;
    c.timers.advance(50'000);
  }
  now->setTextOutlineWidth(-3);
  EXPECT_EQ(rosa->outlineWidth, 0);
  EXPECT_EQ(c.kinds().size(), 1u) << "the quick line heights are one entry, the outline opens another";
  now->setTextLinePoints({QPointF(0, 0)});
  EXPECT_EQ(rosa->mode, TextElementMode::normal) << "one point is no line";
  now->setTextLinePoints({QPointF(0, 0), QPointF(80, 10)});
  EXPECT_EQ(rosa->mode, TextElementMode::line);
  EXPECT_EQ(rosa->linePoints.size(), 2u);
}

TEST(TextDelete, ANewTextGoesWithItsLayerWithoutAnEntry) {
  TextEdit c;
  c.typed({200, 150}, "Rosa");
  ASSERT_EQ(c.layerCount(), 2u);
  c.bridge()->eliminaTestoSelezionato();
  EXPECT_EQ(c.layerCount(), 1u);
  EXPECT_TRUE(c.kinds().empty());
  EXPECT_EQ(c.state._testoInModifica, nullptr);
  EXPECT_FALSE(c.caretOpen());
  c.bridge()->eliminaTestoSelezionato();
  c.bridge()->concludiTestoSelezionato();
  EXPECT_TRUE(c.kinds().empty()) << "with no text selected nothing happens";
}

TEST(TextDelete, AnExistingTextAloneInItsTextLayerTakesTheLayerAndOneUndoBringsBothBack) {
  for (const bool typed : {true, false}) {
    TextEdit c(typed);
    c.typed({200, 150}, "Rosa");
    c.tap({600, 500});
    ASSERT_EQ(c.layerCount(), 2u);
    const QString layerId = c.top()->id;
    c.a._docActiveLayerIdx(0);
    c.tap({205, 160});
    ASSERT_TRUE(c.state._testoInModifica);
    ASSERT_EQ(c.a._docActiveLayerIdx(), 1) << "picking the text made its layer active";
    c.state._testoInModifica->text = QStringLiteral("Rosa rossa");
    c.bridge()->eliminaTestoSelezionato();
    EXPECT_EQ(c.layerCount(), 1u);
    EXPECT_EQ(c.a._docActiveLayerIdx(), 0);
    EXPECT_EQ(c.kinds().size(), 3u) << "birth, the typed words, then the deletion";
    c.undo();
    ASSERT_EQ(c.layerCount(), 2u);
    EXPECT_EQ(c.top()->id, layerId);
    ASSERT_EQ(c.top()->texts.size(), 1u);
    EXPECT_EQ(c.top()->texts.front()->text, QStringLiteral("Rosa rossa"));
    EXPECT_EQ(c.a._docActiveLayerIdx(), 1);
    c.redo();
    EXPECT_EQ(c.layerCount(), 1u);
  }
}

TEST(TextDelete, ATextOnALayerOfAnotherKindLeavesTheLayer) {
  TextEdit c;
  const TextElementPtr rosa = c.rosa();
  c.tap(c.centreOf(rosa));
  ASSERT_EQ(c.state._testoInModifica, rosa);
  c.bridge()->eliminaTestoSelezionato();
  EXPECT_EQ(c.layerCount(), 1u);
  EXPECT_TRUE(c.layer->texts.empty());
  c.undo();
  ASSERT_EQ(c.a._docLayers()->items().front()->texts.size(), 1u);
}

}  // namespace
}  // namespace orv::ui
