#include "orv_canvas_ui/src/features/mannequin/corpo_manuale_popup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "orv_canvas_ui/src/features/mannequin/corpo_del_cliente_popup.h"
#include "orv_canvas_ui/tests/features/mannequin/maglie_di_prova.h"
#include "platform/src/haptics.h"
#include "platform/testing/fake_file_picker.h"
#include "platform/testing/wait_until.h"

namespace orv::ui {
namespace {

using orv::testing::waitUntil;

TEST(CorpoManuale, ThePhotosSizeFollowsTheLineAndTheTypedLength) {
  EXPECT_EQ(misuraDellaFoto(QSize(2400, 1800), 960, 12), QSizeF(300, 225));
  EXPECT_EQ(misuraDellaFoto(QSize(2400, 1800), 4, 1), QSizeF(6000, 4500));
  EXPECT_FALSE(misuraDellaFoto(QSize(2400, 1800), 3.99, 12));
  EXPECT_FALSE(misuraDellaFoto(QSize(2400, 1800), 960, 0));
  EXPECT_FALSE(misuraDellaFoto(QSize(0, 1800), 960, 12));
  const struct {
    const char* testo;
    double cm;
  } casi[] = {{"12", 12}, {" 12,5 ", 12.5}, {"7.25", 7.25}, {"0", 0},  {"-3", 0},
              {"abc", 0}, {"", 0},          {"inf", 0},     {"nan", 0}};
  for (const auto& c : casi) EXPECT_EQ(leggiCmManuale(QString::fromUtf8(c.testo)), c.cm) << c.testo;
}

TEST(CorpoManuale, TheChooserReportsExactlyTheTileTapped) {
  RecordingHaptics haptics;
  std::vector<QString> scelte;
  CorpoDelClientePopup popup([&](const QString& s) { scelte.push_back(s); }, &haptics);
  popup.show();
  for (const char* nome : {"corpo-del-cliente-scansiona", "corpo-del-cliente-manuale"}) {
    auto* tile = popup.findChild<QWidget*>(QString::fromLatin1(nome));
    ASSERT_TRUE(tile) << nome;
    const QPointF c = QRectF(tile->rect()).center();
    QMouseEvent su(QEvent::MouseButtonRelease, c, tile->mapToGlobal(c), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(tile, &su);
  }
  EXPECT_EQ(scelte, (std::vector<QString>{"scansiona", "manuale"}));
  EXPECT_EQ(haptics.impacts, (std::vector<HapticImpact>{HapticImpact::light, HapticImpact::light}));
}

PickedFile fotoDi(int w, int h) {
  return PickedFile{
      .name = QStringLiteral("braccio.png"), .path = std::nullopt, .bytes = pngDiProva(w, h, 0xFF806040)};
}

// The popup over a picker that answers queued photos; its done and cancel actions counted.
struct PopupDiProva {
  orv::testing::FakeFilePicker picker;
  ProviderContainer container{
      std::vector<ProviderOverride>{filePickerProvider.overrideWithValue(static_cast<FilePicker*>(&picker))}};
  std::vector<std::vector<FotoManuale>> consegne;
  int annullati = 0;
  CorpoManualePopup popup{container, [this](std::vector<FotoManuale> f) { consegne.push_back(std::move(f)); },
                          [this] { ++annullati; }};

  PopupDiProva() {
    popup.resize(520, 700);
    popup.show();
  }
  template <typename W = QPushButton>
  W* trova(const char* nome) {
    return popup.findChild<W*>(QString::fromLatin1(nome));
  }
  QString chiave() {
    for (QObject* c : popup.children())
      if (c->objectName().startsWith("corpo-manuale-passo-")) return c->objectName();
    return {};
  }
  bool prendi(int w, int h) {
    picker.imageAnswers.push_back({fotoDi(w, h)});
    const int prima = popup.passo();
    const QSize attesa(w, h);
    trova("corpo-manuale-galleria")->click();
    return waitUntil([&] { return popup.passoDi(prima).foto.size() == attesa; });
  }
  void scrivi(const char* testo) { trova<QLineEdit>("corpo-manuale-cm")->setText(QString::fromUtf8(testo)); }
  bool avantiAttivo() {
    QPushButton* b = trova("corpo-manuale-avanti");
    if (!b) b = trova("corpo-manuale-metti");
    return b && b->isEnabled();
  }
  // Drags a handle by (dx, dy) screen pixels.
  void trascina(const char* nome, QPointF d) {
    QWidget* m = trova<QWidget>(nome);
    const QPointF c(18, 18);
    const QPointF g = m->mapToGlobal(c);
    QMouseEvent giu(QEvent::MouseButtonPress, c, g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m, &giu);
    QMouseEvent muovi(QEvent::MouseMove, c + d, g + d, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m, &muovi);
    QMouseEvent su(QEvent::MouseButtonRelease, c + d, g + d, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(m, &su);
  }
};

TEST(CorpoManuale, AStepIsMeasuredFromItsPhotoItsLineAndItsLength) {
  PopupDiProva p;
  EXPECT_EQ(p.chiave(), "corpo-manuale-passo-0-0");
  EXPECT_TRUE(p.trova("corpo-manuale-annulla"));
  EXPECT_FALSE(p.trova<QLineEdit>("corpo-manuale-cm"));  // no photo yet
  EXPECT_FALSE(p.avantiAttivo());
  ASSERT_TRUE(p.prendi(2400, 1800));
  EXPECT_EQ(p.chiave(), "corpo-manuale-passo-0-1");
  EXPECT_DOUBLE_EQ(p.popup.passoDi(0).distanzaPx(), 960);
  EXPECT_FALSE(p.avantiAttivo());
  p.scrivi("12");
  EXPECT_TRUE(p.avantiAttivo());
  EXPECT_EQ(*p.popup.passoDi(0).misuraMm(), QSizeF(300, 225));
  for (const char* t : {"0", "-2", "dodici"}) {
    p.scrivi(t);
    EXPECT_FALSE(p.avantiAttivo()) << t;
  }
  p.scrivi("12,5");
  EXPECT_TRUE(p.avantiAttivo());

  // A handle stops at the photo's edge; both ends on one point give no measure.
  p.trascina("corpo-manuale-a", QPointF(-5000, -5000));
  EXPECT_EQ(p.popup.passoDi(0).a, QPointF(0, 0));
  p.trascina("corpo-manuale-b", QPointF(5000, 5000));
  EXPECT_EQ(p.popup.passoDi(0).b, QPointF(1, 1));
  EXPECT_DOUBLE_EQ(p.popup.passoDi(0).distanzaPx(), 3000);
  QWidget* a = p.trova<QWidget>("corpo-manuale-a");
  QWidget* b = p.trova<QWidget>("corpo-manuale-b");
  p.trascina("corpo-manuale-b", QPointF(a->pos() - b->pos()));
  EXPECT_LT(p.popup.passoDi(0).distanzaPx(), 4);
  EXPECT_FALSE(p.avantiAttivo());
  p.trascina("corpo-manuale-b", QPointF(100, 0));
  EXPECT_TRUE(p.avantiAttivo());
  const QPointF fineA = p.popup.passoDi(0).a, fineB = p.popup.passoDi(0).b;

  // A second photo replaces the first and keeps the line and the length.
  ASSERT_TRUE(p.prendi(1200, 900));
  EXPECT_EQ(p.chiave(), "corpo-manuale-passo-0-2");
  EXPECT_EQ(p.popup.passoDi(0).a, fineA);
  EXPECT_EQ(p.popup.passoDi(0).b, fineB);
  EXPECT_EQ(p.trova<QLineEdit>("corpo-manuale-cm")->text(), "12,5");

  // Forward, then back: the step is as it was left.
  p.trova("corpo-manuale-avanti")->click();
  EXPECT_EQ(p.popup.passo(), 1);
  EXPECT_FALSE(p.trova<QLineEdit>("corpo-manuale-cm"));
  EXPECT_FALSE(p.avantiAttivo());
  p.trova("corpo-manuale-indietro")->click();
  EXPECT_EQ(p.popup.passo(), 0);
  EXPECT_EQ(p.popup.passoDi(0).foto.size(), QSize(1200, 900));
  EXPECT_EQ(p.popup.passoDi(0).a, fineA);
  EXPECT_EQ(p.trova<QLineEdit>("corpo-manuale-cm")->text(), "12,5");
  // A cancelled picker and a file that is no picture change nothing.
  p.trova("corpo-manuale-galleria")->click();
  p.picker.imageAnswers.push_back(
      {PickedFile{.name = "x.png", .path = std::nullopt, .bytes = QByteArray("no")}});
  p.trova("corpo-manuale-galleria")->click();
  QApplication::processEvents();
  EXPECT_EQ(p.popup.passoDi(0).foto.size(), QSize(1200, 900));
  p.trova("corpo-manuale-annulla")->click();
  EXPECT_EQ(p.annullati, 1);
  EXPECT_TRUE(p.consegne.empty());
}

TEST(CorpoManuale, TheLastStepHandsOverTheFourSidesInOrder) {
  PopupDiProva p;
  const QSize misure[] = {{2400, 1800}, {1800, 2400}, {1000, 1000}, {800, 400}};
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(p.prendi(misure[i].width(), misure[i].height())) << i;
    p.scrivi("10");
    if (i < 3) p.trova("corpo-manuale-avanti")->click();
  }
  EXPECT_FALSE(p.trova("corpo-manuale-avanti"));
  p.trova("corpo-manuale-metti")->click();
  ASSERT_EQ(p.consegne.size(), 1u);
  const std::vector<FotoManuale>& f = p.consegne.front();
  ASSERT_EQ(f.size(), 4u);
  const LatoBraccio lati[] = {LatoBraccio::davanti, LatoBraccio::dietro, LatoBraccio::interno,
                              LatoBraccio::esterno};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(f[i].lato, lati[i]);
    const double d = 0.4 * misure[i].width();  // the line as it starts, across the photo
    EXPECT_NEAR(f[i].larghezzaMm, misure[i].width() * 100 / d, 1e-9) << i;
    EXPECT_NEAR(f[i].altezzaMm, misure[i].height() * 100 / d, 1e-9) << i;
    EXPECT_EQ(QImage::fromData(f[i].byte).size(), misure[i]);
  }
}

}  // namespace
}  // namespace orv::ui
