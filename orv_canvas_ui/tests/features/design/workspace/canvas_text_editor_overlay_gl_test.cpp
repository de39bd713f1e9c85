#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QScreen>
#include <QTest>

#include "orv_canvas_ui/src/features/design/workspace/canvas_text_editor_overlay.h"
#include "orv_canvas_ui/src/features/design/workspace/shell/canvas_widget_overlay.h"
#include "orv_canvas_ui/tests/features/design/workspace/toolbar/toolbar_fixture.h"

namespace orv::ui {
namespace {

// White paper drawn by OpenGL, as the engine's view draws the sheet.
class CartaGl : public QOpenGLWidget {
 public:
  using QOpenGLWidget::QOpenGLWidget;

 protected:
  void paintGL() override {
    QOpenGLFunctions* f = context()->functions();
    f->glClearColor(1, 1, 1, 1);
    f->glClear(GL_COLOR_BUFFER_BIT);
  }
};

bool vicino(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) < 40 && std::abs(qGreen(a) - qGreen(b)) < 40 &&
         std::abs(qBlue(a) - qBlue(b)) < 40;
}

// The caret field over an OpenGL view, read back from the screen as the artist sees it. The
// window lies in a corner of the display that other tests' windows, shown at its top left
// at the same time, do not reach.
struct CaretOverOpenGl : ::testing::Test, testing::ToolbarFixture {
  ManualFrameScheduler frames;
  CartaGl* paper = new CartaGl(&window);
  std::unique_ptr<CanvasWidgetOverlay> overlay;
  TextElementPtr text = std::make_shared<TextElement>();

  CaretOverOpenGl() {
    window.setGeometry(QRect(1300, 760, 560, 260));
    paper->setGeometry(window.rect());
    const auto b = bridge();
    b->viewportController = std::make_shared<ValueNotifier<ViewMatrix>>(identityViewMatrix());
    b->canvasKey = std::make_shared<WidgetKey>();
    b->canvasKey->attach(paper);
    b->setTextContent = [this](const QString& content) { text->text = content; };
    text->text = QStringLiteral("Ciao ");
    text->position = {40, 60};
    text->fontSize = 40;
    text->color = 0xFF112233;
    overlay = std::make_unique<CanvasWidgetOverlay>(
        CanvasWidgetOverlay::Services{container, frames, timers, haptics, [] { return true; }}, &window);
    overlay->setGeometry(window.rect());
  }
};

TEST_F(CaretOverOpenGl, TheCaretShowsInTheTextColourOnTheScreen) {
  if (!QGuiApplication::primaryScreen()->geometry().contains(window.geometry()))
    GTEST_SKIP() << "a display too small for the window's corner";
  show();
  if (!paper->context() || !paper->context()->isValid()) GTEST_SKIP() << "no OpenGL";
  window.activateWindow();
  container.notifier(editorTestoInCanvasProvider)->setState(EditorTestoAperto{text, QSizeF(1000, 700)});
  frames.pumpUntilIdle();
  ASSERT_NE(overlay->textEditor(), nullptr);
  CampoTestoInCanvas* campo = overlay->textEditor()->campo();
  ASSERT_TRUE(QTest::qWaitFor([&] { return campo->hasFocus(); }, 30'000));
  const QRectF r = campo->rettangoloCursore();
  const QPoint top = campo->viewport()->mapToGlobal(r.topLeft().toPoint());
  // The caret's column on screen and the paper beside it, read until the caret shows lit (it
  // blinks) or 30 s pass.
  const bool seen = QTest::qWaitFor(
      [&] {
        const QImage shot = QGuiApplication::primaryScreen()
                                ->grabWindow(0, top.x() - 1, top.y(), 12, int(r.height()))
                                .toImage();
        int caret = 0, paperBeside = 0;
        for (int y = 0; y < shot.height(); ++y) {
          bool lit = false;
          for (int x = 0; x < 3; ++x) lit = lit || vicino(shot.pixel(x, y), 0xFF112233);
          caret += lit;
          paperBeside += shot.pixel(shot.width() - 1, y) == 0xFFFFFFFFu;
        }
        return caret > shot.height() / 2 && paperBeside == shot.height();
      },
      30'000);
  EXPECT_TRUE(seen) << "the caret never showed in the text colour over the paper";
}

}  // namespace
}  // namespace orv::ui
