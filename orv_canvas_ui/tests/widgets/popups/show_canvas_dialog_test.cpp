#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"

#include "orv_canvas_ui/src/widgets/popups/canvas_dialog_message.h"
#include "orv_canvas_ui/src/widgets/popups/canvas_question_card.h"
#include "orv_canvas_ui/src/widgets/popups/rinomina_livello_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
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

// A card narrower than its text's preferred width, with a text of several paragraphs.
QWidget* longQuestion(CanvasDialogClose<bool> close) {
  CanvasQuestion q;
  q.name = QStringLiteral("long_question");
  q.title = QStringLiteral("Progetto non leggibile");
  // One long paragraph: its preferred width is far wider than the card, so it needs many
  // more lines at the card's width than at its own.
  q.question = QStringLiteral(
      "Progetto non leggibile. Il salvataggio automatico è sospeso per non sovrascrivere i dati. "
      "Puoi chiudere e riprovare più tardi, oppure continuare con un foglio vuoto: in quel caso il "
      "salvataggio automatico riprende e il progetto illeggibile verrà sovrascritto. Finché il "
      "salvataggio resta sospeso, quello che disegni su questo foglio non viene conservato. Le copie "
      "precedenti restano nella cartella del progetto finché non scegli di continuare.");
  q.no = QStringLiteral("Chiudi");
  q.yes = QStringLiteral("Continua con foglio vuoto");
  return new CanvasQuestionCard(q, std::move(close));
}

TEST(ShowCanvasDialogTest, AWrappedMessageShowsFromItsFirstLineAtEveryWindowSize) {
  for (const QSize windowSize : {QSize(1920, 1080), QSize(1000, 700), QSize(800, 600), QSize(520, 180)}) {
    SCOPED_TRACE(testing::Message() << windowSize.width() << "x" << windowSize.height());
    Window w;
    w.window.resize(windowSize);
    showCanvasDialog<bool>(w.context, longQuestion);
    QCoreApplication::processEvents();
    auto* card = w.window.findChild<QWidget*>(QStringLiteral("long_question"));
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(w.window.rect().contains(card->geometry())) << "inside the window";
    auto* message = card->findChild<CanvasDialogMessage*>();
    ASSERT_NE(message, nullptr);
    const QLabel* label = message->label();
    // Every laid-out line is inside the label, from its top.
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    const QWidget* shown = message->viewport();
    const QRect labelInView(label->mapTo(shown, QPoint(0, 0)), label->size());
    EXPECT_EQ(labelInView.top(), 0) << "the first line is not above the shown part";
    if (shown->height() >= label->height()) {
      EXPECT_TRUE(shown->rect().contains(labelInView)) << "the whole text is shown";
    } else {
      EXPECT_LT(windowSize.height(), 400) << "only a small window makes the text scroll";
      EXPECT_GT(message->verticalScrollBar()->maximum(), 0) << "the rest scrolls";
    }
    auto* yes = card->findChildren<QPushButton*>().back();
    EXPECT_TRUE(card->rect().contains(yes->geometry())) << "the buttons stay on the card";
    QTest::mouseClick(yes, Qt::LeftButton);
  }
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

TEST(ShowCanvasDialogTest, AnOverlayDialogCoversTheWindowComesInAndIgnoresTheBarrier) {
  Window w;
  QVariantAnimation* seen = nullptr;
  int steps = 0;
  double last = -1;
  QFuture<std::optional<int>> answer = showCanvasOverlayDialog<int>(
      QColor(0, 0, 0, 0x80), w.context,
      [&](CanvasDialogClose<int> close, QVariantAnimation* animation) {
        seen = animation;
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("overlay_page"));
        sevenButton(std::move(close))->setParent(page);
        return page;
      },
      120,
      [&](QWidget*, double value) {
        ++steps;
        last = value;
      });
  ASSERT_NE(w.barrier(), nullptr);
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(seen->duration(), 120);
  EXPECT_EQ(seen->state(), QAbstractAnimation::Running);
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(last, 0.0);
  auto* page = w.window.findChild<QWidget*>("overlay_page");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->geometry(), w.window.rect()) << "the page places itself over the whole window";

  seen->setCurrentTime(120);
  EXPECT_EQ(last, 1.0);
  QTest::mouseClick(w.barrier(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(answer.isFinished()) << "a tap on the barrier does not close it";
  w.barrier()->dismiss();
  ASSERT_TRUE(answer.isFinished());
  EXPECT_EQ(answer.result(), std::nullopt);
}

TEST(ShowCanvasDialogTest, ANameAskedFromAnotherWindowTakesTypingAtOnce) {
  // A popup of its own window (the brush case) is the active window when it asks for a name.
  Window w;
  QWidget popup(nullptr, Qt::Tool);
  popup.resize(200, 200);
  popup.show();
  popup.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&popup));
  RinominaLivelloDialog* dialog = nullptr;
  QFuture<std::optional<QString>> answer =
      showCanvasDialog<QString>(w.context, [&](CanvasDialogClose<QString> close) -> QWidget* {
        dialog = new RinominaLivelloDialog(QStringLiteral("Copia"));
        dialog->setWindowFlags(Qt::Widget);
        QObject::connect(dialog, &QDialog::finished, dialog,
                         [d = dialog, close] { close(d->nomeSalvato()); });
        return dialog;
      });
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
  EXPECT_EQ(QApplication::focusWidget(), dialog->field());
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("mio"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_TRUE(answer.isFinished());
  EXPECT_EQ(answer.result(), std::optional<QString>(QStringLiteral("mio")));
}

// A card shown in a graphics scene, itself inside a scaled view shown in another scene,
// opens its dialog over the whole window, not inside the card.
TEST(ShowCanvasDialogTest, ACardInAGraphicsSceneOpensItsDialogOverTheWindow) {
  Window w;
  auto* outer = new QGraphicsView(&w.window);
  outer->setScene(new QGraphicsScene(outer));
  outer->setGeometry(0, 0, 400, 300);
  auto* inner = new QGraphicsView;
  inner->setScene(new QGraphicsScene(inner));
  inner->resize(120, 80);
  auto* card = new QWidget;
  card->resize(100, 60);
  inner->scene()->addWidget(card);
  outer->scene()->addWidget(inner);
  QFuture<std::optional<int>> answer = showCanvasDialog<int>(card, sevenButton);
  ASSERT_NE(w.barrier(), nullptr) << "the barrier is the window's";
  EXPECT_EQ(w.barrier()->size(), w.window.size());
  auto* seven = w.barrier()->findChild<QPushButton*>(QStringLiteral("seven"));
  ASSERT_NE(seven, nullptr);
  QTest::mouseClick(seven, Qt::LeftButton);
  ASSERT_TRUE(answer.isFinished());
  EXPECT_EQ(answer.result(), std::optional<int>(7));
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
