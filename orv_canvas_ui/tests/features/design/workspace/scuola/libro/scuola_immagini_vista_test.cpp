#include "orv_canvas_ui/src/features/design/workspace/scuola/libro/scuola_immagini_vista.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QImageReader>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <filesystem>
#include <set>

#include "orv_canvas_ui/src/features/design/workspace/scuola/libro/scuola_pagina_vera.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_libro_dati.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_pagine_contenuto.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/tests/features/design/workspace/scuola/lingua_di_prova.h"
#include "platform/src/asset_store.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

// An assets folder of its own holding WebP illustrations, the one before restored afterwards.
struct Illustrazioni {
  QTemporaryDir cartella;
  std::filesystem::path prima = AssetStore::instance().root();
  Illustrazioni() { AssetStore::instance().setRoot(cartella.path().toStdString()); }
  ~Illustrazioni() { AssetStore::instance().setRoot(prima); }
  // A wide picture, three times as wide as tall: its left third red, the rest of the colour.
  void scrivi(const QString& nome, QColor colore) const {
    QImage immagine(600, 200, QImage::Format_RGB32);
    immagine.fill(colore);
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) immagine.setPixelColor(x, y, Qt::red);
    const QString percorso = cartella.path() + QLatin1Char('/') + percorsoImmagineScuola(nome);
    QDir().mkpath(QFileInfo(percorso).path());
    ASSERT_TRUE(immagine.save(percorso, "WEBP", 100)) << percorso.toStdString();
  }
};

void trascina(QWidget* dove, int da, int a) {
  const int y = dove->height() / 2;
  QTest::mousePress(dove, Qt::LeftButton, {}, QPoint(da, y));
  for (int passo = 1; passo <= 4; ++passo) {
    const QPointF punto(da + (a - da) * passo / 4.0, y);
    QMouseEvent muovi(QEvent::MouseMove, punto, dove->mapToGlobal(punto), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(dove, &muovi);
  }
  QTest::mouseRelease(dove, Qt::LeftButton, {}, QPoint(a, y));
}

_TavolaGrande* aperta(QWidget& finestra) {
  return finestra.findChild<_TavolaGrande*>();
}

TEST(TavoleIllustrate, EveryIllustrationOfThePagesTableIsInTheAssetsAndDecodesAsWebp) {
  const std::filesystem::path prima = AssetStore::instance().root();
  AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
  int viste = 0;
  std::set<QString> nomi;
  for (const TappaScuola& tappa : corsoScuola()) {
    for (const PaginaScuola& pagina : tappa.pagine) {
      for (const QString& nome : immaginiPaginaScuola(pagina.chiave)) {
        const std::optional<QByteArray> bytes = AssetStore::instance().load(percorsoImmagineScuola(nome));
        ASSERT_TRUE(bytes) << nome.toStdString();
        QByteArray copia = *bytes;
        QBuffer buffer(&copia);
        EXPECT_EQ(QImageReader(&buffer).format(), QByteArray("webp")) << nome.toStdString();
        const QImage immagine = immagineScuola(nome);
        EXPECT_EQ(immagine.size(), QSize(1200, 800)) << nome.toStdString();
        ++viste;
        nomi.insert(nome);
      }
    }
  }
  AssetStore::instance().setRoot(prima);
  EXPECT_EQ(viste, 80);
  EXPECT_EQ(nomi.size(), 80u);
}

// The picture as a 60 × 40 grey thumbnail, to compare two drawings of a picture.
QImage miniatura(const QImage& immagine) {
  return immagine.scaled(60, 40, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
      .convertToFormat(QImage::Format_Grayscale8);
}

double scartoMedio(const QImage& a, const QImage& b) {
  double somma = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) somma += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
  return somma / (a.width() * a.height());
}

TEST(TavoleIllustrate, EveryIllustrationIsDrawnFromItsOwnPagesPlate) {
  for (const TappaScuola& tappa : corsoScuola()) {
    for (const PaginaScuola& pagina : tappa.pagine) {
      const ContenutoPagina* contenuto = contenutoPagina(pagina.chiave);
      for (const QString& nome : immaginiPaginaScuola(pagina.chiave)) {
        ASSERT_NE(contenuto, nullptr) << nome.toStdString();
        EXPECT_EQ(tavolaImmagineScuola(nome), contenuto->tavola) << nome.toStdString();
      }
    }
  }
  for (const char* nome : {"6.2-a", "3.2-a", "cop-7", "1.1", ""}) {
    EXPECT_EQ(tavolaImmagineScuola(QLatin1String(nome)), std::nullopt) << nome;
    EXPECT_TRUE(disegnaImmagineScuola(QLatin1String(nome)).isNull()) << nome;
  }
}

TEST(TavoleIllustrate, EveryIllustrationInTheAssetsIsTheDrawingOfItsPlate) {
  const std::filesystem::path prima = AssetStore::instance().root();
  const std::shared_ptr<const S> lingua = S::current();
  AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
  S::makeCurrent(
      std::make_shared<S>(QStringLiteral("it"), S::_loadBundle(QStringLiteral("it")), std::vector<Json>{}));
  for (const TappaScuola& tappa : corsoScuola()) {
    for (const PaginaScuola& pagina : tappa.pagine) {
      for (const QString& nome : immaginiPaginaScuola(pagina.chiave)) {
        const QImage scritta = immagineScuola(nome);
        const QImage disegno = disegnaImmagineScuola(nome);
        ASSERT_FALSE(scritta.isNull()) << nome.toStdString();
        ASSERT_EQ(disegno.size(), QSize(1200, 800)) << nome.toStdString();
        EXPECT_LT(scartoMedio(miniatura(scritta), miniatura(disegno)), 3.0) << nome.toStdString();
      }
    }
  }
  S::makeCurrent(lingua);
  AssetStore::instance().setRoot(prima);
}

TEST(TavoleIllustrate, OneIllustrationIsABoxWithoutDotsAndNoneIsNothing) {
  ASSERT_TRUE(QImageReader::supportedImageFormats().contains("webp")) << "the WebP plugin is installed";
  const Illustrazioni illustrazioni;
  illustrazioni.scrivi(QStringLiteral("prova_una"), Qt::blue);
  TavoleIllustrate una({QStringLiteral("prova_una")}, kBluDiProva);
  EXPECT_EQ(una.objectName(), QStringLiteral("libro:tavole_illustrate"));
  EXPECT_EQ(una.heightForWidth(600), 400) << "3 : 2";
  EXPECT_TRUE(una.punti().empty());
  EXPECT_FALSE(immagineScuola(QStringLiteral("prova_una")).isNull()) << "the real WebP decodes";
  TavoleIllustrate nessuna({}, kBluDiProva);
  EXPECT_EQ(nessuna.sizeHint(), QSize(0, 0));
  EXPECT_EQ(nessuna.heightForWidth(600), 0);
  EXPECT_FALSE(nessuna.riquadro());
}

TEST(TavoleIllustrate, SwipesMoveThePagesTheDotsFollowAndADotAnimatesBack) {
  const Illustrazioni illustrazioni;
  illustrazioni.scrivi(QStringLiteral("prova_a"), Qt::green);
  illustrazioni.scrivi(QStringLiteral("prova_c"), Qt::blue);
  QWidget finestra;
  finestra.resize(700, 600);
  auto* tavole = new TavoleIllustrate(
      {QStringLiteral("prova_a"), QStringLiteral("prova_manca"), QStringLiteral("prova_c")}, kBluDiProva,
      &finestra);
  tavole->setGeometry(0, 0, 600, tavole->heightForWidth(600));
  finestra.show();
  QCoreApplication::processEvents();
  QWidget* riquadro = tavole->riquadro();
  ASSERT_TRUE(riquadro);
  EXPECT_EQ(riquadro->size(), QSize(600, 400));
  ASSERT_EQ(tavole->punti().size(), 3u);
  EXPECT_EQ(tavole->punti()[0]->width(), 24) << "the current dot is 18 long and 3 of margin either side";
  EXPECT_EQ(tavole->punti()[1]->width(), 12);
  EXPECT_EQ(tavole->punti()[0]->y(), 408) << "8 below the box";

  // The wide picture covers the 3 : 2 box: its middle fills the whole height, cropped at the sides.
  const QImage prima = riquadro->grab().toImage();
  EXPECT_EQ(prima.pixelColor(300, 200).green(), 255) << "the middle of the picture in the middle";
  EXPECT_EQ(QColor(prima.pixel(300, 30)).rgb(), QColor(Qt::green).rgb()) << "no white band: not letterboxed";
  EXPECT_EQ(QColor(prima.pixel(30, 200)).rgb(), QColor(Qt::red).rgb()) << "the red third shows at the left";

  trascina(riquadro, 500, 200);
  EXPECT_EQ(tavole->corrente(), 1);
  QTest::qWait(400);
  EXPECT_DOUBLE_EQ(tavole->posizione(), 1);
  EXPECT_EQ(QColor(riquadro->grab().toImage().pixel(300, 200)).rgb(), QColor(Qt::white).rgb())
      << "a missing picture leaves its page empty";
  trascina(riquadro, 500, 200);
  QTest::qWait(400);
  EXPECT_EQ(tavole->corrente(), 2);
  EXPECT_EQ(tavole->punti()[2]->width(), 24) << "the third dot is the long one";
  EXPECT_EQ(tavole->punti()[0]->width(), 12);
  trascina(riquadro, 500, 480);
  QTest::qWait(400);
  EXPECT_EQ(tavole->corrente(), 2) << "a short drag falls back";
  trascina(riquadro, 200, 560);
  QTest::qWait(400);
  EXPECT_EQ(tavole->corrente(), 1) << "a swipe to the right goes back one";

  QTest::mouseClick(tavole->punti()[0], Qt::LeftButton);
  EXPECT_EQ(tavole->corrente(), 0);
  QTest::qWait(100);
  EXPECT_GT(tavole->posizione(), 0) << "animated, not a jump";
  EXPECT_LT(tavole->posizione(), 1);
  EXPECT_GT(tavole->punti()[0]->width(), 12) << "the dot grows over 200 ms";
  EXPECT_LT(tavole->punti()[0]->width(), 24);
  EXPECT_GT(tavole->punti()[1]->width(), 12) << "and the one before shrinks";
  EXPECT_LT(tavole->punti()[1]->width(), 24);
  EXPECT_EQ(tavole->punti()[1]->x(), tavole->punti()[0]->x() + tavole->punti()[0]->width())
      << "the row is laid out again at each step";
  QTest::qWait(300);
  EXPECT_DOUBLE_EQ(tavole->posizione(), 0);
  EXPECT_EQ(tavole->punti()[0]->width(), 24);
  EXPECT_EQ(tavole->punti()[1]->width(), 12);
  QTest::mouseClick(tavole->punti()[1], Qt::LeftButton);
  QTest::qWait(400);
  EXPECT_DOUBLE_EQ(tavole->posizione(), 1) << "the missing picture's dot still works";
}

TEST(TavoleIllustrate, ATapOpensThePictureFullScreenAndATapOrTheCloseButtonReturns) {
  const Illustrazioni illustrazioni;
  illustrazioni.scrivi(QStringLiteral("prova_a"), Qt::green);
  QWidget finestra;
  finestra.resize(900, 700);
  auto* tavole = new TavoleIllustrate({QStringLiteral("prova_a"), QStringLiteral("prova_manca")}, kBluDiProva,
                                      &finestra);
  tavole->setGeometry(0, 0, 600, tavole->heightForWidth(600));
  finestra.show();
  QCoreApplication::processEvents();

  QTest::mouseClick(tavole->riquadro(), Qt::LeftButton, {}, QPoint(300, 200));
  QPointer<_TavolaGrande> grande = aperta(finestra);
  ASSERT_TRUE(grande);
  EXPECT_EQ(grande->objectName(), QStringLiteral("libro:tavola_grande.prova_a"));
  EXPECT_EQ(grande->geometry(), finestra.rect()) << "over the whole window";
  const auto* velo = qobject_cast<QGraphicsOpacityEffect*>(grande->graphicsEffect());
  ASSERT_TRUE(velo) << "it fades in";
  EXPECT_LT(velo->opacity(), 1);
  QTest::qWait(450);
  EXPECT_FALSE(grande->graphicsEffect()) << "seen whole once faded in";
  const QImage vista = grande->grab().toImage();
  EXPECT_EQ(QColor(vista.pixel(450, 20)).rgb(), QColor(Qt::black).rgb()) << "fitted whole: black above";
  EXPECT_EQ(QColor(vista.pixel(600, 350)).rgb(), QColor(Qt::green).rgb());
  grande->ingrandisci(100, QPointF(450, 350));
  EXPECT_DOUBLE_EQ(grande->zoom(), 5) << "five times at most";
  grande->ingrandisci(0.01, QPointF(450, 350));
  EXPECT_DOUBLE_EQ(grande->zoom(), 1);
  QTest::mouseClick(grande, Qt::LeftButton, {}, QPoint(450, 350));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(grande) << "it fades out first";
  EXPECT_TRUE(grande->graphicsEffect());
  QTest::qWait(450);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(grande) << "a tap returns to the page";

  trascina(tavole->riquadro(), 500, 100);
  QTest::qWait(400);
  QTest::mouseClick(tavole->riquadro(), Qt::LeftButton, {}, QPoint(300, 200));
  grande = aperta(finestra);
  ASSERT_TRUE(grande);
  EXPECT_EQ(grande->objectName(), QStringLiteral("libro:tavola_grande.prova_manca"))
      << "the empty page still opens";
  ASSERT_EQ(grande->chiudi()->objectName(), QStringLiteral("libro:chiudi_tavola"));
  EXPECT_EQ(grande->chiudi()->geometry().topRight(), QPoint(900 - 1 - 8, 8));
  QTest::mouseClick(grande->chiudi(), Qt::LeftButton);
  QTest::qWait(450);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(grande) << "the close button returns too";
}

}  // namespace
}  // namespace orv::ui
