#include "orv_canvas_ui/src/widgets/altezza_per_larghezza.h"

#include <gtest/gtest.h>

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/widgets/scala_che_misura.h"

namespace orv::ui {
namespace {

// A card 200 px wide: a title that wraps, a switch, a help line that wraps onto several
// lines shown once the switch is on, and a button under it.
struct Scheda {
  QWidget* card = new QWidget;
  QLabel* title = new QLabel(QStringLiteral("Modifica una parte dell'immagine scelta sul foglio"), card);
  QPushButton* toggle = new QPushButton(QStringLiteral("Dipingi la zona da cambiare"), card);
  QLabel* help = new QLabel(
      QStringLiteral("Dipingi sull'immagine: cambia solo la parte dipinta, il resto resta com'era"), card);
  QPushButton* apply = new QPushButton(QStringLiteral("Applica"), card);

  Scheda() {
    card->setFixedWidth(200);
    auto* column = new QVBoxLayout(card);
    title->setWordWrap(true);
    column->addWidget(title);
    column->addWidget(toggle);
    help->setWordWrap(true);
    help->hide();
    column->addWidget(help);
    column->addWidget(apply);
    card->adjustSize();
  }
  bool helpHasAllItsLines() const {
    return help->height() >= help->heightForWidth(help->width()) &&
           help->geometry().bottom() < apply->geometry().top();
  }
};

bool settles(const std::function<bool()>& done) {
  for (int i = 0; i < 50 && !done(); ++i) QTest::qWait(5);
  return done();
}

// Shown through a graphics proxy (as the cards over the canvas are), the card gains the
// wrapped line at full height instead of the one line its size hint gives it.
TEST(AltezzaPerLarghezza, ACardOverTheCanvasGrowsToAllTheLinesOfAWrappedTextShownLater) {
  QGraphicsScene scene;
  Scheda s;
  scene.addWidget(s.card);
  seguiAltezzaPerLarghezza(*s.card);
  QCoreApplication::processEvents();
  s.help->show();
  ASSERT_TRUE(settles([&] { return s.helpHasAllItsLines(); }))
      << s.help->height() << " of " << s.help->heightForWidth(s.help->width());
  EXPECT_EQ(s.card->height(), s.card->heightForWidth(200));
  ASSERT_GT(s.help->heightForWidth(s.help->width()), 2 * s.help->fontMetrics().lineSpacing()) << "it wraps";

  // A fixed height is left as it is.
  s.card->setFixedHeight(60);
  s.help->hide();
  s.help->show();
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(s.card->height(), 60);
}

// The scaled view of a card sizes it the same way.
TEST(AltezzaPerLarghezza, AScaledCardIsAsTallAsItsWrappedTextNeeds) {
  Scheda s;
  s.help->show();
  ScalaCheMisura scala(0.5, s.card);
  QCoreApplication::processEvents();
  EXPECT_TRUE(s.helpHasAllItsLines())
      << s.help->height() << " of " << s.help->heightForWidth(s.help->width());
  EXPECT_EQ(scala.sizeHint().height(), (s.card->heightForWidth(200) + 1) / 2);
}

}  // namespace
}  // namespace orv::ui
