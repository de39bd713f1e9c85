#include <gtest/gtest.h>

#include <memory>
#include <numbers>

#include "orv_canvas_ui/src/features/design/screen/canvas_pointer_core_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_utils.h"
#include "orv_canvas_ui/src/features/design/text/text_pointer_intent.h"
#include "orv_canvas_ui/tests/features/design/screen/pointer_canvas_test_support.h"

namespace orv::ui {
namespace {

using PointerCanvas = testing::Canvas;

using testing::kMouse;

// The editor with the text tool; the view shows sheet points one to one.
struct TextCanvas : PointerCanvas {
  TextCanvas() { a._tool(DrawTool::text); }
  TextElementPtr text(QPointF at, const QString& words = QStringLiteral("Rosa"),
                      DesignLayerPtr on = nullptr) {
    auto t = std::make_shared<TextElement>();
    t->position = at;
    t->text = words;
    t->fontSize = 40;
    (on ? on : layer)->texts.push_back(t);
    return t;
  }
  QRectF box(const TextElementPtr& t) const { return t->scatolaNonRuotata(state._sheetPaintSize); }
  void tap(QPointF at, PointerDeviceKind kind = kMouse) {
    down(1, at, kind);
    up(1, at, kind);
  }
  // A press, moves in ten steps and a release.
  void mouseDrag(QPointF from, QPointF to) { drag(1, from, to, kMouse); }
  // A press, one move by the offset and a release there.
  void pressMoveRelease(QPointF at, QPointF by, int id = 1, PointerDeviceKind kind = kMouse) {
    down(id, at, kind);
    move(id, at + by, kind);
    up(id, at + by, kind);
  }
};

TEST(TextPointerIntent, WhatAPressOfTheTextToolMeans) {
  const std::optional<QString> none;
  const std::optional<QString> a = QStringLiteral("a");
  const std::optional<QString> b = QStringLiteral("b");
  struct Case {
    std::optional<QString> edited, hit;
    bool inside;
    TextPointerDownIntent intent;
  };
  const std::vector<Case> cases = {
      {none, a, false, TextPointerDownIntent::switchEditTarget},
      {a, b, true, TextPointerDownIntent::switchEditTarget},
      {a, a, true, TextPointerDownIntent::dragCurrentText},
      {a, none, true, TextPointerDownIntent::dragCurrentText},
      {a, a, false, TextPointerDownIntent::none},
      {none, none, true, TextPointerDownIntent::none},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(textPointerDownIntent(k.edited, k.hit, k.inside), k.intent)
        << k.edited.value_or("-").toStdString() << " " << k.hit.value_or("-").toStdString() << " "
        << k.inside;
  }
}

TEST(TextHitTest, TheHigherVisibleLayerAndTheLaterTextWinAndATurnedTextOnlyInsideItsTurnedBox) {
  TextCanvas c;
  const DesignLayerPtr upper = std::make_shared<DesignLayer>();
  c.a._layers(std::make_shared<std::vector<DesignLayerPtr>>(std::vector<DesignLayerPtr>{c.layer, upper}));
  const TextElementPtr low = c.text({50, 50});
  const TextElementPtr lowLater = c.text({60, 55});
  const TextElementPtr high = c.text({55, 52}, QStringLiteral("Rosa"), upper);
  const DesignScreenUtils utils(c.state);
  const QPointF overAll = c.box(low).intersected(c.box(high)).intersected(c.box(lowLater)).center();
  EXPECT_EQ(utils._hitTestTextTopmost(overAll), high);
  upper->visible = false;
  EXPECT_EQ(utils._hitTestTextTopmost(overAll), lowLater)
      << "a hidden layer is never hit; the later text wins";

  const TextElementPtr turned = c.text({300, 300}, QStringLiteral("Rosa rossa"), upper);
  upper->visible = true;
  turned->rotation = std::numbers::pi / 4;
  const QRectF box = c.box(turned);
  EXPECT_EQ(utils._hitTestTextTopmost(box.center()), turned);
  EXPECT_EQ(utils._hitTestTextTopmost(box.topLeft() + QPointF(2, 2)), nullptr)
      << "the corner of the unturned box lies outside the turned one";
}

TEST(TextToolTaps, ATapOpensATextATapBesideFinishesItAndAMoveBeyondTenOpensNothing) {
  TextCanvas c;
  const TextElementPtr rosa = c.text({100, 100});
  const QPointF on = c.box(rosa).center();
  c.tap(on);
  EXPECT_EQ(c.state._testoInModifica, rosa);
  EXPECT_FALSE(c.state._drawingPointerId);
  c.tap({600, 500});
  EXPECT_EQ(c.state._testoInModifica, nullptr) << "a tap on empty canvas only ends the edit";

  c.pressMoveRelease(on, {11, 0});
  EXPECT_EQ(c.state._testoInModifica, nullptr) << "11 units of travel is no tap";
  c.pressMoveRelease(on, {10, 0});
  EXPECT_EQ(c.state._testoInModifica, rosa) << "10 units still is";
  EXPECT_EQ(rosa->position, QPointF(100, 100)) << "a press on a text not being edited never drags it";
}

TEST(TextToolDrag, TheEditedTextFollowsThePointerAsOneStepAndUndoPutsItBack) {
  TextCanvas c;
  const TextElementPtr rosa = c.text({100, 100});
  const QPointF on = c.box(rosa).center();
  c.tap(on);
  ASSERT_EQ(c.state._testoInModifica, rosa);
  const int tick = c.state._textLayoutTick;
  c.mouseDrag(on, on + QPointF(80, 40));
  EXPECT_EQ(rosa->position, QPointF(180, 140));
  EXPECT_GT(c.state._textLayoutTick, tick);
  EXPECT_FALSE(c.state._textDragPointer || c.state._textDragStart || c.state._textDragOrigin);
  EXPECT_FALSE(c.state._drawingPointerId) << "the text tool's pointer goes with its drag";
  EXPECT_EQ(c.state._testoInModifica, rosa);
  ASSERT_TRUE(c.state._history.canUndo());
  c.state._history.undo();
  EXPECT_EQ(rosa->position, QPointF(100, 100));
  EXPECT_FALSE(c.state._history.canUndo()) << "the drag was one step";
  c.state._history.redo();
  EXPECT_EQ(rosa->position, QPointF(180, 140));

  // A drag that goes out and comes back records nothing.
  const QPointF at = c.box(rosa).center();
  c.down(1, at, kMouse);
  c.move(1, at + QPointF(50, 0), kMouse);
  c.move(1, at, kMouse);
  c.up(1, at, kMouse);
  c.state._history.undo();
  EXPECT_EQ(rosa->position, QPointF(100, 100)) << "the only step is still the first drag";
}

TEST(TextToolDrag, ASecondFingerOrACancelPutsTheTextBackAndRecordsNothing) {
  for (const bool cancel : {false, true}) {
    TextCanvas c;
    const TextElementPtr rosa = c.text({100, 100});
    const QPointF on = c.box(rosa).center();
    c.tap(on, PointerDeviceKind::touch);
    ASSERT_EQ(c.state._testoInModifica, rosa);
    c.down(1, on);
    c.move(1, on + QPointF(60, 0));
    ASSERT_EQ(rosa->position, QPointF(160, 100));
    if (cancel) {
      CanvasPointerCoreHelpers(c.state)._onPointerCancel(
          c.event(1, on + QPointF(60, 0), PointerDeviceKind::touch));
    } else {
      c.down(2, {600, 600});
      c.move(1, on + QPointF(90, 0));
      c.up(2, {600, 600});
      c.up(1, on + QPointF(90, 0));
    }
    EXPECT_EQ(rosa->position, QPointF(100, 100)) << (cancel ? "cancel" : "second finger");
    EXPECT_FALSE(c.state._textDragPointer);
    EXPECT_FALSE(c.state._history.canUndo());
  }
}

TEST(PanToolTextTaps, ATapOpensATextAndADragFromTheEditedBoxMovesIt) {
  TextCanvas c;
  c.a._tool(DrawTool::pan);
  const TextElementPtr rosa = c.text({100, 100});
  const QPointF on = c.box(rosa).center();
  c.pressMoveRelease(on, {20, 0});
  EXPECT_EQ(c.state._testoInModifica, nullptr) << "a press that travelled opens nothing";
  c.tap(on);
  ASSERT_EQ(c.state._testoInModifica, rosa);
  EXPECT_EQ(rosa->position, QPointF(100, 100));
  // Inside the edited box, beside the text and away from the box's handles, the pan tool
  // drags it.
  const QPointF beside(c.box(rosa).left() - 4, c.box(rosa).top() + c.box(rosa).height() / 4);
  c.mouseDrag(beside, beside + QPointF(0, 50));
  EXPECT_EQ(rosa->position, QPointF(100, 150));
  c.tap({700, 500});
  EXPECT_EQ(c.state._testoInModifica, nullptr) << "a tap on nothing finishes the edited text";
}

}  // namespace
}  // namespace orv::ui
