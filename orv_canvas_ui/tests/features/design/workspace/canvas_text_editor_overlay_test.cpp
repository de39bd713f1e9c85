#include "orv_canvas_ui/src/features/design/workspace/canvas_text_editor_overlay.h"

#include <gtest/gtest.h>

#include <QGraphicsProxyWidget>
#include <QTest>

#include "orv_canvas_ui/src/features/design/workspace/canvas_back_controller.h"
#include "orv_canvas_ui/src/features/design/workspace/shell/canvas_widget_overlay.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/popups/zone_coperte.h"
#include "orv_canvas_ui/tests/features/design/workspace/toolbar/toolbar_fixture.h"

namespace orv::ui {
namespace {

// The workspace's layer over the canvas with an editor that keeps what the field types
// into the text, as the studio's editor does, and counts its pans and closes.
struct CaretField : ::testing::Test, testing::ToolbarFixture {
  ManualFrameScheduler frames;
  QWidget* canvasBox = new QWidget(&window);
  std::unique_ptr<CanvasWidgetOverlay> overlay;
  TextElementPtr text = std::make_shared<TextElement>();
  QStringList typed;
  std::vector<QPointF> pans;
  int closes = 0;

  CaretField() {
    canvasBox->setGeometry(QRect(0, 0, 1000, 700));
    const auto b = bridge();
    b->viewportController = std::make_shared<ValueNotifier<ViewMatrix>>(identityViewMatrix());
    b->canvasKey = std::make_shared<WidgetKey>();
    b->canvasKey->attach(canvasBox);
    b->setTextContent = [this](const QString& content) {
      typed << content;
      text->text = content;
    };
    b->traslaViewportDiSchermo = [this](QPointF by) { pans.push_back(by); };
    b->chiudiModificaTestoInCanvas = [this] {
      ++closes;
      container.notifier(editorTestoInCanvasProvider)->setState(std::nullopt);
    };
    text->position = {100, 200};
    text->fontSize = 24;
    text->color = 0xFF112233;
    overlay = std::make_unique<CanvasWidgetOverlay>(
        CanvasWidgetOverlay::Services{container, frames, timers, haptics, [] { return true; }}, &window);
    overlay->setGeometry(window.rect());
    show();
  }
  void open(QSizeF canvas = {1000, 700}) {
    container.notifier(editorTestoInCanvasProvider)->setState(EditorTestoAperto{text, canvas});
    frames.pumpUntilIdle();
  }
  CanvasTextEditorOverlay* editor() { return overlay->textEditor(); }
  QTextEdit* field() { return editor()->campo(); }
};

TEST_F(CaretField, OpensFocusedAndEachKeyChangesTheTextAtOnce) {
  open();
  ASSERT_NE(editor(), nullptr);
  EXPECT_TRUE(bridge()->editorTestoInCanvasAperto);
  ASSERT_TRUE(bridge()->scatolaEditorTesto);
  EXPECT_TRUE(field()->hasFocus());
  EXPECT_EQ(field()->placeholderText(), S::current()->t(QStringLiteral("design.text_in_canvas_placeholder")));
  EXPECT_TRUE(editor()->segnapostoVisibile());
  QTest::keyClicks(field(), QStringLiteral("Ciao"));
  EXPECT_EQ(typed, (QStringList{"C", "Ci", "Cia", "Ciao"}));
  EXPECT_EQ(text->text, QStringLiteral("Ciao"));
  EXPECT_FALSE(editor()->segnapostoVisibile());
  // The box is where the text starts on screen.
  const QPointF corner = canvasBox->mapToGlobal(QPointF(100, 200));
  EXPECT_TRUE(bridge()->scatolaEditorTesto->contiene(corner + QPointF(5, 5)));
  EXPECT_FALSE(bridge()->scatolaEditorTesto->contiene(corner - QPointF(5, 5)));
}

TEST_F(CaretField, EscapeClosesThroughTheEditorAndTheBridgeNoLongerCountsItOpen) {
  text->text = QStringLiteral("Rosa");
  open();
  ASSERT_NE(editor(), nullptr);
  EXPECT_EQ(field()->toPlainText(), QStringLiteral("Rosa"));
  EXPECT_EQ(field()->textCursor().position(), 4) << "the caret starts at the end";
  QTest::keyClick(field(), Qt::Key_Escape);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(editor(), nullptr);
  EXPECT_FALSE(bridge()->editorTestoInCanvasAperto);
  EXPECT_FALSE(bridge()->scatolaEditorTesto);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(CaretField, BackClosesTheTopOverlay) {
  open();
  const auto back = container.read(canvasBackControllerProvider);
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->_closeTopOverlay());
  EXPECT_EQ(closes, 1);
}

TEST_F(CaretField, TheCaretTakesTheTextColourOnlyWhileItCanBeSeen) {
  const struct {
    quint32 color;
    quint32 caret;
  } cases[] = {
      {0xFF112233, 0xFF112233}, {0x33FFFFFF, 0xFF3B82F6}, {0x40FF0000, 0x40FF0000}, {0x00000000, 0xFF3B82F6}};
  for (const auto& c : cases) EXPECT_EQ(coloreDelCursore(c.color).rgba(), c.caret) << std::hex << c.color;
  text->color = 0x20000000;
  open();
  EXPECT_EQ(editor()->coloreCursore().rgba(), 0xFF3B82F6u);
}

// Over the engine's view the field's own pixels are transparent: the caret must be drawn in
// its colour there, not by inverting them (which shows white on white paper). It blinks.
TEST_F(CaretField, TheCaretIsDrawnInItsColourOverTransparentPixelsAndBlinks) {
  const struct {
    quint32 color;
    QRgb caret;
  } cases[] = {{0xFF112233, 0xFF112233}, {0x20000000, 0xFF3B82F6}};
  for (const auto& c : cases) {
    text->text = QStringLiteral("Ciao ");
    text->color = c.color;
    open();
    ASSERT_NE(editor(), nullptr);
    CampoTestoInCanvas* campo = editor()->campo();
    // The caret column, counted over the field's transparent picture.
    const auto caretPixels = [&](QRgb wanted) {
      QImage picture(campo->size(), QImage::Format_ARGB32_Premultiplied);
      picture.fill(Qt::transparent);
      campo->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
      const QRectF r = campo->rettangoloCursore();
      const int x = campo->viewport()->mapTo(campo, r.topLeft().toPoint()).x();
      int hits = 0, white = 0;
      for (int y = int(r.top()); y < int(r.bottom()); ++y) {
        const QRgb p = picture.pixel(x, campo->viewport()->mapTo(campo, QPoint(x, y)).y());
        hits += p == wanted;
        white += qAlpha(p) > 200 && qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200;
      }
      return std::pair(hits, white);
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return campo->cursoreAcceso(); }, 30'000));
    const auto [lit, whiteLit] = caretPixels(c.caret);
    EXPECT_GT(lit, campo->rettangoloCursore().height() / 2) << std::hex << c.color;
    EXPECT_EQ(whiteLit, 0) << std::hex << c.color;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !campo->cursoreAcceso(); }, 30'000)) << "the caret blinks";
    EXPECT_EQ(caretPixels(c.caret).first, 0) << std::hex << c.color;
    QTest::keyClick(campo, Qt::Key_Left);
    EXPECT_TRUE(campo->cursoreAcceso()) << "a key lights the caret at once";
    container.notifier(editorTestoInCanvasProvider)->setState(std::nullopt);
    frames.pumpUntilIdle();
  }
}

TEST_F(CaretField, TheFieldIsAsWideAsTheTextWrapsWithoutAWrapWidthBetween120And560) {
  const struct {
    double x;
    std::optional<double> wrap;
    int width;
  } cases[] = {
      {100, std::nullopt, 560}, {950, std::nullopt, 120}, {700, std::nullopt, 300}, {100, 800.0, 800}};
  for (const auto& c : cases) {
    text->position = {c.x, 50};
    text->wrapWidth = c.wrap;
    open();
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->width(), c.width) << c.x;
    container.notifier(editorTestoInCanvasProvider)->setState(std::nullopt);
  }
}

TEST_F(CaretField, ContentChangedElsewhereShowsWithTheCaretKeptOrAtTheNewEnd) {
  text->text = QStringLiteral("Rosa dei venti");
  open();
  QTextCursor cursor = field()->textCursor();
  cursor.setPosition(4);
  field()->setTextCursor(cursor);
  text->text = QStringLiteral("Rosa blu");
  editor()->ricostruisci();
  EXPECT_EQ(field()->toPlainText(), QStringLiteral("Rosa blu"));
  EXPECT_EQ(field()->textCursor().position(), 4);
  text->text = QStringLiteral("Ro");
  editor()->ricostruisci();
  EXPECT_EQ(field()->textCursor().position(), 2);
  EXPECT_TRUE(typed.isEmpty()) << "nothing the field did not type goes back to the text";
}

TEST(TraslazionePerPannelli, LeavesSixteenPixelsToAPopupOnTheRightOnly) {
  const QRectF editor(300, 200, 200, 40);
  const struct {
    const char* what;
    QRectF zone;
    double shift;
  } cases[] = {
      {"popup over its right part", QRectF(450, 100, 300, 300), 66},
      {"popup just past its right edge", QRectF(510, 150, 300, 300), 6},
      {"popup 16 px away", QRectF(516, 150, 300, 300), 0},
      {"popup on its left", QRectF(0, 100, 280, 300), 0},
      {"popup above it", QRectF(400, 0, 300, 150), 0},
      {"popup below it", QRectF(400, 260, 300, 150), 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(traslazionePerPannelli({c.zone}, editor), c.shift) << c.what;
  EXPECT_DOUBLE_EQ(traslazionePerPannelli({QRectF(450, 100, 300, 300), QRectF(480, 210, 10, 10)}, editor),
                   66);
  // 20 px from the left edge it can give only 4.
  EXPECT_DOUBLE_EQ(traslazionePerPannelli({QRectF(60, 100, 300, 300)}, QRectF(20, 200, 200, 40)), 4);
  EXPECT_DOUBLE_EQ(traslazionePerPannelli({QRectF(60, 100, 300, 300)}, QRectF(10, 200, 200, 40)), 0);
}

TEST_F(CaretField, MovesAwayFromACardOnTheRightAndPansBackWhenItCloses) {
  // A card whose left edge lies 100 px inside the field's right edge (560 wide at x 300).
  text->position = {300, 200};
  auto* card = new ZonaCoperta(new QWidget, &window);
  card->setGeometry(QRect(760, 150, 300, 400));
  card->show();
  open();
  ASSERT_EQ(pans.size(), 1u);
  EXPECT_DOUBLE_EQ(pans[0].x(), -116);
  container.notifier(editorTestoInCanvasProvider)->setState(std::nullopt);
  frames.pumpUntilIdle();
  ASSERT_EQ(pans.size(), 2u);
  EXPECT_EQ(pans[1], QPointF(116, 0));
}

TEST_F(CaretField, AKeyboardInsetKeepsTheFieldBottom24PixelsAboveIt) {
  open();
  const QRectF box = bridge()->scatolaEditorTesto->aabb();
  const double screen = box.bottom() + 200;
  editor()->_dopoIlFrame(250, screen);
  ASSERT_EQ(pans.size(), 1u);
  EXPECT_NEAR(pans[0].y(), -(box.bottom() - (screen - 250 - 24)), 1e-6);
  editor()->_dopoIlFrame(250, screen);
  EXPECT_EQ(pans.size(), 1u) << "the same inset moves nothing again";
  container.notifier(editorTestoInCanvasProvider)->setState(std::nullopt);
  frames.pumpUntilIdle();
  ASSERT_EQ(pans.size(), 2u);
  EXPECT_EQ(pans[1], -pans[0]);
}

}  // namespace
}  // namespace orv::ui
