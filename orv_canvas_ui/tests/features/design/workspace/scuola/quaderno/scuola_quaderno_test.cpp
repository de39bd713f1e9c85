#include "orv_canvas_ui/src/features/design/workspace/scuola/quaderno/scuola_quaderno.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QToolButton>

#include "orv_canvas_ui/src/features/design/workspace/scuola/comune/scuola_archivio_testo.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/tests/features/design/workspace/scuola/ambiente_di_prova.h"
#include "orv_design_core/src/surface/canvas_picture.h"
#include "platform/src/files/atomic_write_queue.h"
#include "platform/src/files/path_text.h"
#include "platform/src/preferences.h"

namespace orv::ui {
namespace {

struct Notebook {
  QTemporaryDir dir;
  AtomicWriteQueue queue;
  std::unique_ptr<QuadernoScuola> screen;

  Notebook() {
    auto a = ambienteDiProva([this]() -> std::optional<std::filesystem::path> { return fsPath(dir.path()); },
                             queue);
    screen =
        std::make_unique<QuadernoScuola>(QuadernoScuola::Ingressi{.archivio = ArchivioQuadernoFile(a),
                                                                  .paginaCorrente = QStringLiteral("1.1"),
                                                                  .titoloPagina = QStringLiteral("Linee"),
                                                                  .chiudi = [] {}});
    screen->resize(700, 900);
    screen->show();
    QCoreApplication::processEvents();
  }
  ~Notebook() {
    screen.reset();
    // The saves still under way finish before the folder goes.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
  }
  StatoQuaderno& stato() { return screen->stato(); }
  FoglioDaDisegnare& sheet() { return *screen->foglio(); }
  const std::vector<TrattoFoglio>& strokes() { return stato().foglio()->tratti; }
  // The widget position of a unit point of the sheet.
  QPoint at(QPointF unit) {
    const QRectF q = sheet().quadrato();
    return (q.topLeft() + QPointF(unit.x() * q.width(), unit.y() * q.height())).toPoint();
  }
};

TEST(QuadernoScuola, TheSheetIsTheLargestCentredSquareAndPointsAreClampedToIt) {
  Notebook book;
  FoglioDaDisegnare& sheet = book.sheet();
  const QRectF q = sheet.quadrato();
  EXPECT_EQ(q.width(), std::min(sheet.width(), sheet.height()));
  EXPECT_EQ(q.center(), QRectF(sheet.rect()).center());
  QTest::mousePress(&sheet, Qt::LeftButton, {}, book.at({0.5, 0.5}));
  QTest::mouseMove(&sheet, book.at({0.9, 0.5}));
  QTest::mouseMove(&sheet, book.at({0.9, 0.5}) + QPoint(int(q.width()), -int(q.width()) * 2));
  QTest::mouseRelease(&sheet, Qt::LeftButton, {}, book.at({0.5, 0.5}) + QPoint(9000, 9000));
  ASSERT_EQ(book.strokes().size(), 1u);
  const TrattoFoglio& stroke = book.strokes()[0];
  ASSERT_EQ(stroke.size(), 3u);
  EXPECT_NEAR(stroke[1].x(), 0.9, 0.01);
  EXPECT_EQ(stroke[2], QPointF(1, 0)) << "dragged out of the sheet, clamped to its edge";
}

TEST(QuadernoScuola, ATapSavesOnePairPaintedAsADotAsWideAsTheInk) {
  Notebook book;
  QTest::mouseClick(&book.sheet(), Qt::LeftButton, {}, book.at({0.25, 0.75}));
  ASSERT_EQ(book.strokes().size(), 1u);
  EXPECT_EQ(book.strokes()[0].size(), 1u);
  RecordingCanvas canvas;
  const QSizeF side(500, 500);
  FoglioPainter(book.stato().trattiOra(), nullptr).paint(canvas, side);
  const CanvasOp& dot = canvas.commands().back();
  ASSERT_EQ(dot.kind, CanvasOp::Kind::drawCircle);
  EXPECT_DOUBLE_EQ(dot.radius * 2, 3.0) << "0.006 x 500";
  EXPECT_DOUBLE_EQ(FoglioPainter::larghezzaInchiostro({200, 300}), 2.0) << "never under 2";
}

TEST(QuadernoScuola, ASecondFingerDrawsNothingAndItsLiftingDoesNotEndTheFirstStroke) {
  Notebook book;
  QPointingDevice* touch = QTest::createTouchDevice();
  FoglioDaDisegnare& sheet = book.sheet();
  QTest::touchEvent(&sheet, touch).press(0, book.at({0.2, 0.2}));
  QTest::touchEvent(&sheet, touch).stationary(0).press(1, book.at({0.8, 0.8}));
  QTest::touchEvent(&sheet, touch).move(0, book.at({0.3, 0.2})).move(1, book.at({0.8, 0.6}));
  QTest::touchEvent(&sheet, touch).stationary(0).release(1, book.at({0.8, 0.6}));
  EXPECT_TRUE(book.strokes().empty()) << "the first stroke still runs";
  ASSERT_TRUE(book.stato().vivo());
  QTest::touchEvent(&sheet, touch).move(0, book.at({0.4, 0.2}));
  QTest::touchEvent(&sheet, touch).release(0, book.at({0.4, 0.2}));
  ASSERT_EQ(book.strokes().size(), 1u);
  for (const QPointF& p : book.strokes()[0])
    EXPECT_NEAR(p.y(), 0.2, 0.01) << "only the first finger's points";
}

TEST(QuadernoScuola, TheRowFollowsTheNotebookAndTheSheetRepaintsOnlyForNewInk) {
  Notebook book;
  auto* counter = book.screen->findChild<QLabel*>(QStringLiteral("libro:quaderno.numero"));
  auto* prima = book.screen->findChild<QToolButton*>(QStringLiteral("libro:quaderno.prima"));
  auto* annulla = book.screen->findChild<QToolButton*>(QStringLiteral("libro:quaderno.annulla"));
  auto* pagina = book.screen->findChild<QLabel*>(QStringLiteral("libro:quaderno.pagina"));
  ASSERT_TRUE(counter && prima && annulla && pagina);
  const auto counted = [](const char* n, const char* tot) {
    return S::current()->t(
        QStringLiteral("scuola_libro.quaderno_foglio"),
        {{QStringLiteral("n"), QString::fromLatin1(n)}, {QStringLiteral("tot"), QString::fromLatin1(tot)}});
  };
  EXPECT_EQ(counter->text(), counted("1", "1"));
  EXPECT_FALSE(prima->isEnabled());
  EXPECT_FALSE(annulla->isEnabled());
  EXPECT_EQ(pagina->text(), S::current()->t(QStringLiteral("scuola_libro.quaderno_da_pagina"),
                                            {{QStringLiteral("pagina"), QStringLiteral("1.1 · Linee")}}));

  StatoQuaderno empty(ArchivioQuadernoFile(nullptr));
  EXPECT_EQ(QuadernoScuola::contatore(empty), counted("0", "0"));

  auto lines = std::make_shared<const std::vector<TrattoFoglio>>();
  auto live = std::make_shared<TrattoFoglio>(TrattoFoglio{{0, 0}});
  const FoglioPainter before(lines, live);
  EXPECT_FALSE(FoglioPainter(lines, live).shouldRepaint(before));
  live->push_back({0.5, 0.5});
  EXPECT_TRUE(FoglioPainter(lines, live).shouldRepaint(before)) << "the live stroke grew in place";

  QTest::mouseClick(&book.sheet(), Qt::LeftButton, {}, book.at({0.5, 0.5}));
  EXPECT_TRUE(annulla->isEnabled());
  QTest::mouseClick(annulla, Qt::LeftButton);
  EXPECT_TRUE(book.strokes().empty());
}

TEST(QuadernoScuola, TheCoachsCommentIsShownAsPlainText) {
  _Coach coach(0xFF2563EB, [] {});
  coach.aggiorna(QStringLiteral("<b>linea</b> & <i>forma</i>"), false, false, true);
  auto* testo = coach.findChild<QLabel*>(QStringLiteral("libro:quaderno.coach_testo"));
  ASSERT_TRUE(testo);
  EXPECT_EQ(testo->textFormat(), Qt::PlainText);
  EXPECT_EQ(testo->text(), QStringLiteral("<b>linea</b> & <i>forma</i>"));
}

}  // namespace
}  // namespace orv::ui
