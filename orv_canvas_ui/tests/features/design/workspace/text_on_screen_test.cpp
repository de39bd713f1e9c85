// A word typed on the canvas as a user types it in the workspace: the text tool, a click
// on the sheet, the keys, a click outside, then an undo, each read from the document and
// from a grab of what the screen shows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include "orv_canvas_ui/src/features/design/canvas/design_canvas_area.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_zones.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/canvas_text_editor_overlay.h"
#include "orv_canvas_ui/src/features/design/workspace/selection_rail/selection_rail_button.h"
#include "orv_canvas_ui/src/features/design/workspace/selection_rail/trasforma_scheda.h"
#include "orv_canvas_ui/src/features/design/workspace/selection_rail/unified_selection_rail.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/unified_text_tool_panel.h"
#include "orv_canvas_ui/src/features/design/workspace/shell/canvas_widget_overlay.h"
#include "orv_canvas_ui/src/widgets/scala_che_misura.h"
#include "orv_canvas_ui/tests/features/design/workspace/studio_fixture.h"

namespace orv::ui {
namespace {

bool onPaper(QRgb p) {
  return qRed(p) > 235 && qGreen(p) > 235 && qBlue(p) > 235;
}

struct Typing {
  Studio studio;

  Typing() { EXPECT_TRUE(studio.openNewProject()); }
  DesignScreenState& s() { return studio.editor()->state(); }
  DesignCanvasArea& area() { return studio.editor()->canvasArea(); }
  QPoint at(QPointF sheet) { return DesignScreenBridgeZones(s())._sceneToCanvasViewport(sheet).toPoint(); }
  void pause(int ms = 60) {
    studio.settle([] { return false; }, ms);
  }
  // The caret field once it has the keyboard focus.
  QTextEdit* field() {
    auto* over =
        static_cast<CanvasWidgetOverlay*>(studio.workspace->layer(WorkspaceStackLayer::canvasToolOverlay));
    QTextEdit* field = over && over->textEditor() ? over->textEditor()->campo() : nullptr;
    return field && field->hasFocus() ? field : nullptr;
  }
  // The ink of the whole window's grab around a sheet point, the caret field included.
  int inkAround(QPointF sheet, int half) {
    const QImage grab = studio.workspace->grab().toImage();
    const QPoint c = area().mapTo(studio.workspace.get(), at(sheet));
    int ink = 0;
    for (int y = c.y() - half; y <= c.y() + half; ++y)
      for (int x = c.x() - half; x <= c.x() + half; ++x) ink += onPaper(grab.pixel(x, y)) ? 0 : 1;
    return ink;
  }
  DesignLayerPtr top() { return CanvasStateAccessors(s())._docLayers()->items().back(); }
  CanvasWidgetOverlay* over() {
    return static_cast<CanvasWidgetOverlay*>(studio.workspace->layer(WorkspaceStackLayer::canvasToolOverlay));
  }
  // A word typed at `at` and finished by a click far from it.
  void type(QPointF at, const QString& word) {
    const auto bridge = studio.container->read(designScreenBridgeProvider);
    bridge->selectCraftTool(QStringLiteral("text"));
    pause();
    QTest::mouseClick(&area(), Qt::LeftButton, {}, this->at(at));
    ASSERT_TRUE(studio.settle([&] { return field() != nullptr; }));
    QTest::keyClicks(field(), word);
    QTest::mouseClick(&area(), Qt::LeftButton, {}, this->at({600, 600}));
    ASSERT_TRUE(studio.settle([&] { return !s()._testoInModifica && !field(); }));
  }
  void drag(QPointF from, QPointF to) {
    QTest::mousePress(&area(), Qt::LeftButton, {}, at(from));
    for (int i = 1; i <= 10; ++i) QTest::mouseMove(&area(), at(from + (to - from) * i / 10.0), 5);
    QTest::mouseRelease(&area(), Qt::LeftButton, {}, at(to));
    pause();
  }
  // A click where the window shows `child` of the overlay's scene.
  void clickDrawn(QWidget* child) {
    const std::optional<QPointF> inScene = puntoNellaScena(*over(), *child, QPointF(child->rect().center()));
    ASSERT_TRUE(inScene);
    const QPoint where = over()->viewport()->mapTo(studio.workspace.get(), over()->mapFromScene(*inScene));
    QTest::mouseClick(studio.workspace->windowHandle(), Qt::LeftButton, {}, where);
    pause();
  }
};

TEST(TextOnScreen, AWordTypedOnTheSheetStaysInALayerOfItsNameAndAnUndoTakesItAway) {
  Typing t;
  const auto bridge = t.studio.container->read(designScreenBridgeProvider);
  ASSERT_TRUE(bridge->selectCraftTool);
  bridge->selectCraftTool(QStringLiteral("text"));
  t.pause();
  ASSERT_EQ(CanvasStateAccessors(t.s())._tool(), DrawTool::text);
  const std::size_t layersBefore = CanvasStateAccessors(t.s())._docLayers()->length();

  const QPointF word(200, 200);
  QTest::mouseClick(&t.area(), Qt::LeftButton, {}, t.at(word));
  ASSERT_TRUE(t.studio.settle([&] { return t.field() != nullptr; })) << "the caret field takes the keys";
  QTest::keyClicks(t.field(), QStringLiteral("Ciao"));
  t.pause();
  ASSERT_TRUE(t.s()._testoInModifica);
  EXPECT_EQ(t.s()._testoInModifica->text, QStringLiteral("Ciao")) << "each key is in the document at once";
  const QPointF middle = word + QPointF(20, 14);
  // The hover ring leaves the word.
  QTest::mouseMove(&t.area(), t.at({600, 600}));
  t.pause();
  EXPECT_GT(t.inkAround(middle, 16), 0) << "the field shows the word while it is typed";

  QTest::mouseClick(&t.area(), Qt::LeftButton, {}, t.at({600, 600}));
  ASSERT_TRUE(t.studio.settle([&] { return !t.s()._testoInModifica && !t.field(); }));
  ASSERT_EQ(CanvasStateAccessors(t.s())._docLayers()->length(), layersBefore + 1);
  EXPECT_EQ(t.top()->name, QStringLiteral("Ciao"));
  ASSERT_EQ(t.top()->texts.size(), 1u);
  EXPECT_EQ(t.top()->texts.front()->text, QStringLiteral("Ciao"));
  EXPECT_TRUE(t.studio.settle([&] { return t.inkAround(middle, 16) > 0; }, 5000))
      << "the canvas paints the word once the field has gone";

  QTest::keyClick(t.studio.editor(), Qt::Key_Z, Qt::ControlModifier);
  t.pause();
  bool anyText = false;
  for (const DesignLayerPtr& layer : CanvasStateAccessors(t.s())._docLayers()->items())
    anyText = anyText || !layer->texts.empty();
  EXPECT_FALSE(anyText) << "the undo took the word away";
  EXPECT_TRUE(t.studio.settle([&] { return t.inkAround(middle, 16) == 0; }, 5000));
}

// The caret on the canvas and the text panel's content field show the same characters
// whichever of them takes the keys, the caret of each where it was.
TEST(TextOnScreen, TheTextPanelsFieldAndTheCaretOnTheCanvasFollowEachOther) {
  Typing t;
  const auto bridge = t.studio.container->read(designScreenBridgeProvider);
  ASSERT_TRUE(bridge->apriStrumentoTesto);
  bridge->apriStrumentoTesto();
  t.pause();
  ASSERT_EQ(CanvasStateAccessors(t.s())._tool(), DrawTool::text);
  QTest::mouseClick(&t.area(), Qt::LeftButton, {}, t.at({200, 200}));
  ASSERT_TRUE(t.studio.settle([&] { return t.field() != nullptr; }));
  QTextEdit* caret = t.field();
  auto* panel = t.studio.workspace->findChild<UnifiedTextToolPanel*>();
  ASSERT_NE(panel, nullptr) << "the text tool opened its panel";
  QPlainTextEdit* content = panel->campoContenuto();
  ASSERT_TRUE(t.studio.settle([&] { return content->isVisibleTo(panel); }));

  QTest::keyClicks(caret, QStringLiteral("Ciao"));
  EXPECT_EQ(content->toPlainText(), QStringLiteral("Ciao")) << "typed on the canvas, shown in the panel";

  QTextCursor end = content->textCursor();
  end.movePosition(QTextCursor::End);
  content->setTextCursor(end);
  QTest::keyClicks(content, QStringLiteral(" mondo"));
  EXPECT_EQ(t.s()._testoInModifica->text, QStringLiteral("Ciao mondo"));
  EXPECT_EQ(caret->toPlainText(), QStringLiteral("Ciao mondo")) << "typed in the panel, shown on the canvas";
  EXPECT_EQ(content->textCursor().position(), 10) << "the panel's caret stays where it typed";

  QTextCursor middle = caret->textCursor();
  middle.setPosition(4);
  caret->setTextCursor(middle);
  QTest::keyClicks(caret, QStringLiteral("!"));
  EXPECT_EQ(content->toPlainText(), QStringLiteral("Ciao! mondo"));
  EXPECT_EQ(caret->textCursor().position(), 5);
  EXPECT_EQ(content->textCursor().position(), 10) << "each field keeps its own caret";
}

// A text selected with the rectangle opens the transform card from the rail, shown beside it.
TEST(TextOnScreen, TransformOnASelectedTextShowsTheTransformCard) {
  Typing t;
  t.type({200, 200}, QStringLiteral("Ciao"));
  const auto bridge = t.studio.container->read(designScreenBridgeProvider);
  bridge->selectCraftTool(QStringLiteral("select"));
  t.pause();
  t.drag({150, 150}, {320, 280});
  ASSERT_TRUE(t.studio.settle([&] { return t.over()->rail() && t.over()->rail()->isVisible(); }))
      << "the rail shows beside the selected text";
  SelectionRailButton* transform = t.over()->rail()->button(QStringLiteral("rail-trasforma"));
  ASSERT_NE(transform, nullptr);
  t.clickDrawn(transform);
  ASSERT_TRUE(t.studio.settle([&] { return t.over()->rail() && t.over()->rail()->transformCard(); }))
      << "the tap opened the card";
  TrasformaScheda* card = t.over()->rail()->transformCard();
  EXPECT_TRUE(t.studio.settle([&] { return card->isVisible() && card->width() > 100; }));
  const std::optional<QPointF> centre = puntoNellaScena(*t.over(), *card, QPointF(card->rect().center()));
  ASSERT_TRUE(centre);
  const QPoint drawn = t.over()->mapFromScene(*centre);
  EXPECT_TRUE(t.over()->rect().contains(drawn)) << "the card is within the canvas";
  EXPECT_TRUE(t.over()->mask().isEmpty() || t.over()->mask().contains(drawn)) << "nor cut away by the mask";
  EXPECT_TRUE(t.over()->hitRegion().contains(drawn));
  // The card's chips and measures are drawn where it is, over the white of the sheet.
  const QImage grab = t.studio.workspace->grab().toImage();
  const QPoint at = t.over()->mapTo(t.studio.workspace.get(), drawn);
  int ink = 0;
  for (int y = at.y() - 60; y <= at.y() + 60; ++y)
    for (int x = at.x() - 60; x <= at.x() + 60; ++x) ink += onPaper(grab.pixel(x, y)) ? 0 : 1;
  EXPECT_GT(ink, 200) << "the card is drawn, not only laid out";

  // Its texts become an image, and an undo gives the selection its text back.
  QWidget* toImage = card->findChild<QWidget*>(QStringLiteral("trasforma-testo-in-immagine"));
  ASSERT_NE(toImage, nullptr);
  t.clickDrawn(toImage);
  QPushButton* yes = nullptr;
  ASSERT_TRUE(t.studio.settle([&] {
    yes = t.studio.workspace->findChild<QPushButton*>(QStringLiteral("trasforma-testo-conferma"));
    return yes && yes->isVisible();
  })) << "the question opens over the window";
  QTest::mouseClick(yes, Qt::LeftButton);
  ASSERT_TRUE(t.studio.settle([&] { return t.top()->texts.empty() && !t.top()->images.empty(); }));
  QTest::keyClick(t.studio.editor(), Qt::Key_Z, Qt::ControlModifier);
  ASSERT_TRUE(t.studio.settle([&] { return t.top()->texts.size() == 1 && t.top()->images.empty(); }));
  EXPECT_TRUE(t.studio.settle(
      [&] {
        UnifiedSelectionRail* rail = t.over()->rail();
        TrasformaScheda* now = rail ? rail->transformCard() : nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return now && now->findChild<QWidget*>(QStringLiteral("trasforma-testo-in-immagine"));
      },
      3000))
      << "the card offers to turn the text back into an image";
}

// Each key typed into a text on a drawn sheet paints the scene again only in the text's
// box, never whole, and what the canvas shows then is what a whole repaint shows; a layer
// changed while the caret stays open shows its change, also after the next key.
TEST(TextOnScreen, AKeyPaintsTheCanvasAgainOnlyInTheTextsBox) {
  Typing t;
  auto stroke = std::make_shared<DrawStroke>();
  for (int x = 100; x <= 500; x += 20) stroke->points.emplace_back(QPointF(x, 180 + x / 10), 1, 0, 0);
  stroke->width = 12;
  CanvasStateAccessors(t.s())._activeLayer()->strokes.push_back(stroke);
  t.s()._canvasRepaintTick->setValue(t.s()._canvasRepaintTick->value() + 1);
  const auto bridge = t.studio.container->read(designScreenBridgeProvider);
  ASSERT_TRUE(bridge->selectCraftTool);
  bridge->selectCraftTool(QStringLiteral("text"));
  t.pause();
  QTest::mouseClick(&t.area(), Qt::LeftButton, {}, t.at({200, 200}));
  ASSERT_TRUE(t.studio.settle([&] { return t.field() != nullptr; }));
  QTest::keyClicks(t.field(), QStringLiteral("Ci"));
  // Whatever the first keys and the stroke still have to paint lands first, however loaded
  // the machine: the count holds still over a whole pause before the keys under test.
  for (int tries = 0, before = -1; tries < 50 && before != t.area().scenesPainted(); ++tries) {
    before = t.area().scenesPainted();
    t.pause();
  }
  struct Paints : QObject {
    std::vector<QRect> rects;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) rects.push_back(static_cast<QPaintEvent*>(event)->rect());
      return false;
    }
  } paints;
  t.area().installEventFilter(&paints);
  const int painted = t.area().scenesPainted();
  for (const char key : {'a', 'o'}) {
    QTest::keyClick(t.field(), key);
    for (int turn = 0; turn < 20; ++turn) QCoreApplication::processEvents();
  }
  t.area().removeEventFilter(&paints);
  EXPECT_EQ(t.s()._testoInModifica->text, QStringLiteral("Ciao"));
  EXPECT_EQ(t.area().scenesPainted(), painted);
  // The widgets over the canvas may have the whole area painted: it lays the kept scene.
  ASSERT_FALSE(paints.rects.empty()) << "a key paints the canvas";
  const QImage kept = t.area().grab().toImage();
  t.s()._canvasRepaintTick->setValue(t.s()._canvasRepaintTick->value() + 1);
  for (int turn = 0; turn < 20; ++turn) QCoreApplication::processEvents();
  EXPECT_GT(t.area().scenesPainted(), painted);
  EXPECT_EQ(kept, t.area().grab().toImage());

  // A stroke across the text's box, added to the layer under the caret.
  auto across = std::make_shared<DrawStroke>();
  for (int y = 120; y <= 300; y += 10) across->points.emplace_back(QPointF(215, y), 1, 0, 0);
  across->width = 12;
  CanvasStateAccessors(t.s())._activeLayer()->strokes.push_back(across);
  t.s()._canvasRepaintTick->setValue(t.s()._canvasRepaintTick->value() + 1);
  for (int turn = 0; turn < 20; ++turn) QCoreApplication::processEvents();
  QTest::keyClick(t.field(), 'x');
  for (int turn = 0; turn < 20; ++turn) QCoreApplication::processEvents();
  ASSERT_TRUE(t.field()) << "the caret stays open";
  const QImage after = t.area().grab().toImage();
  const QPoint onTheStroke = t.at({215, 140});
  EXPECT_FALSE(onPaper(after.pixel(onTheStroke))) << "the new stroke shows";
  t.s()._canvasRepaintTick->setValue(t.s()._canvasRepaintTick->value() + 1);
  for (int turn = 0; turn < 20; ++turn) QCoreApplication::processEvents();
  EXPECT_EQ(after, t.area().grab().toImage());
}

}  // namespace
}  // namespace orv::ui
