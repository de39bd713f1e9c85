#include "orv_canvas_ui/src/widgets/show_canvas_dialog.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>

namespace orv::ui {
namespace {

// A dialog with one button that closes it with 7.
QWidget* sevenButton(CanvasDialogClose<int> close) {
  auto* button = new QPushButton(QStringLiteral("7"));
  button->setObjectName(QStringLiteral("seven"));
  button->setFixedSize(80, 40);
  QObject::connect(button, &QPushButton::clicked, [close] { close(7); });
  return button;
}

struct Window {
  Window() {
    window.resize(400, 300);
    context = new QWidget(&window);
    window.show();
  }
  CanvasDialogBarrier* barrier() const {
    return window.findChild<CanvasDialogBarrier*>("canvas_dialog_barrier");
  }
  QWidget window;
  QWidget* context = nullptr;
};

TEST(ShowCanvasDialogTest, AnswersTheValueItClosesWithAndGoesAway) {
  Window w;
  QFuture<std::optional<int>> answer = showCanvasDialog<int>(w.context, sevenButton);
  ASSERT_NE(w.barrier(), nullptr);
  EXPECT_EQ(w.barrier()->geometry(), w.window.rect());
  auto* button = w.window.findChild<QPushButton*>("seven");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->geometry().center(), w.window.rect().center());
  EXPECT_FALSE(answer.isFinished());
  QTest::mouseClick(button, Qt::LeftButton);
  ASSERT_TRUE(answer.isFinished());
  EXPECT_EQ(answer.result(), std::optional<int>(7));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(w.barrier(), nullptr);
}

TEST(ShowCanvasDialogTest, BarrierTapDismissesOnlyWhenAllowed) {
  for (const bool dismissible : {true, false}) {
    Window w;
    CanvasDialogOptions options;
    options.barrierDismissible = dismissible;
    QFuture<std::optional<int>> answer = showCanvasDialog<int>(w.context, sevenButton, options);
    QTest::mouseClick(w.barrier(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(answer.isFinished(), dismissible) << dismissible;
    if (dismissible) {
      EXPECT_EQ(answer.result(), std::nullopt);
    }
  }
}

TEST(ShowCanvasDialogTest, NoWindowOrAWindowGoneAnswersNone) {
  const QFuture<std::optional<int>> none = showCanvasDialog<int>(nullptr, sevenButton);
  ASSERT_TRUE(none.isFinished());
  EXPECT_EQ(none.result(), std::nullopt);

  QFuture<std::optional<int>> answer;
  {
    Window w;
    answer = showCanvasDialog<int>(w.context, sevenButton);
  }
  ASSERT_TRUE(answer.isFinished());
  EXPECT_EQ(answer.result(), std::nullopt);
}

}  // namespace
}  // namespace orv::ui
