#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "orv_canvas_ui/src/features/portfolio/prepara/firma_controller.h"
#include "orv_canvas_ui/src/features/portfolio/prepara/immagine_proposta.h"
#include "orv_canvas_ui/src/features/portfolio/prepara/prepara_dialoghi.h"
#include "orv_canvas_ui/src/features/portfolio/prepara/prepara_scheda.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/tests/features/design/editor_stores_test_support.h"
#include "orv_design_core/src/surface/canvas_picture.h"
#include "platform/src/json/json.h"
#include "platform/src/share_sheet.h"
#include "platform/testing/fake_file_save_dialog.h"
#include "platform/testing/test_support.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

// The keys themselves as texts, so tests read which text is shown.
class ProposalCards : public ::testing::Test {
 protected:
  ProposalCards() {
    S::makeCurrent(std::make_shared<S>(QStringLiteral("it"), Json::object(), std::vector<Json>{}));
  }
  ~ProposalCards() override { S::makeCurrent(before_); }

  static Proposta filled() {
    Proposta p;
    p.zona = QStringLiteral("polso");
    p.prezzo = QStringLiteral("350");
    return p;
  }

 private:
  std::shared_ptr<const S> before_ = S::current();
};

std::vector<const CanvasOp*> opsOf(const RecordingCanvas& canvas, CanvasOp::Kind kind) {
  std::vector<const CanvasOp*> out;
  for (const CanvasOp& op : canvas.commands()) {
    if (op.kind == kind) out.push_back(&op);
  }
  return out;
}

TEST_F(ProposalCards, TheShareCardFitsThePreviewAndListsOnlyFilledFields) {
  RecordingCanvas square;
  _dipingiScheda(square, QStringLiteral("w"), QImage(500, 500, QImage::Format_ARGB32), Proposta{}, "Title");
  const auto images = opsOf(square, CanvasOp::Kind::drawImageRect);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0]->rect, QRectF(48, 82, 936, 936));
  EXPECT_EQ(images[0]->paint.filterQuality, CanvasFilterQuality::high);
  // Nothing filled, no answer: the panel, the title and the heading only.
  EXPECT_EQ(opsOf(square, CanvasOp::Kind::drawPath).size(), 3u);
  EXPECT_EQ(opsOf(square, CanvasOp::Kind::drawRect).size(), 1u);

  RecordingCanvas two;
  Proposta answered = filled();
  answered.esito = EsitoProposta{TipoEsito::approvato, QDateTime::currentDateTime(), {}, {}};
  _dipingiScheda(two, QStringLiteral("w"), QImage(), answered, "Title");
  const auto rects = opsOf(two, CanvasOp::Kind::drawRect);
  ASSERT_EQ(rects.size(), 3u);  // background and two dividers
  EXPECT_GE(rects[2]->rect->top() - rects[1]->rect->top(), 34 + 20 + 10);
  EXPECT_EQ(rects[1]->rect->left(), 1076);
  EXPECT_EQ(rects[1]->rect->right(), 1708);
  EXPECT_NEAR(rects[1]->rect->height(), 1.5, 1e-9);
  const auto texts = opsOf(two, CanvasOp::Kind::drawPath);
  // panel, title, heading, two labels, two values, the answer in green
  ASSERT_EQ(texts.size(), 8u);
  EXPECT_EQ(texts.back()->paint.color, 0xFF1F7A3E);
  EXPECT_LE(texts[4]->path.boundingRect().right(), 1708 + 0.5) << "a value ends at the column's end";

  const std::optional<QByteArray> png = immagineProposta(QStringLiteral("w"), QImage(), answered, "Title");
  ASSERT_TRUE(png);
  EXPECT_EQ(QImage::fromData(*png).size(), QSize(1800, 1100));
}

TEST_F(ProposalCards, LongTextsStopAfterTwoLinesWithAnEllipsis) {
  QFont font;
  font.setPixelSize(28);
  font.setBold(true);
  const QStringList one = righeTesto(QStringLiteral("350 €"), font, 396);
  EXPECT_EQ(one, QStringList{QStringLiteral("350 €")});
  const QString longText =
      QStringLiteral("avambraccio interno sinistro, dal polso fino al gomito, con sfumature");
  const QStringList lines = righeTesto(longText + longText, font, 396);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[1].endsWith(QChar(0x2026))) << lines[1].toStdString();
  for (const QString& line : lines) EXPECT_LE(QFontMetricsF(font).horizontalAdvance(line), 396);
  EXPECT_EQ(righeTesto(QString(), font, 396), QStringList{});
}

TEST_F(ProposalCards, SharingHandsOnePngOrSavesItWhereTheUserSays) {
  std::vector<SharedFile> shared;
  QString subject;
  ShareSheet::setFileSharerForTest(
      [&](const std::vector<SharedFile>& files, const QString& s, const QRectF&) {
        shared = files;
        subject = s;
        return true;
      });
  EXPECT_TRUE(orv::testing::waitTask(condividiProposta("png-bytes", "Rose", QRectF(1, 2, 3, 4), nullptr)));
  ShareSheet::setFileSharerForTest({});
  ASSERT_EQ(shared.size(), 1u);
  EXPECT_EQ(shared[0].mimeType, "image/png");
  EXPECT_TRUE(QFileInfo(shared[0].path).fileName().startsWith("proposta_"));
  EXPECT_EQ(readWholeFile(shared[0].path.toStdU16String()), QByteArray("png-bytes"));
  EXPECT_EQ(subject, "Rose");

  // No share sheet here: a save-as, and nothing when it is cancelled.
  orv::testing::TempDir dir;
  orv::testing::FakeFileSaveDialog saveAs;
  saveAs.answers.push_back(dir.path() / "card.png");
  EXPECT_TRUE(orv::testing::waitTask(condividiProposta("png-bytes", "Rose", std::nullopt, &saveAs)));
  EXPECT_EQ(readWholeFile(dir.path() / "card.png"), QByteArray("png-bytes"));
  ASSERT_EQ(saveAs.requests.size(), 1u);
  EXPECT_EQ(saveAs.requests[0].extension, "png");
  EXPECT_FALSE(orv::testing::waitTask(condividiProposta("png-bytes", "Rose", std::nullopt, &saveAs)));
}

QString valoreDellaRiga(QWidget& card, CampoProposta campo) {
  auto* row = card.findChild<QWidget*>(QStringLiteral("prepara_riga_") + nomeCampo(campo));
  if (!row) return QStringLiteral("<none>");
  return row->findChild<QLabel*>(QStringLiteral("valore"))
      ->text()
      .replace(QLatin1Char('\n'), QLatin1Char(' '));
}

TEST_F(ProposalCards, TheStudioFaceListsEveryFieldAndTheClientFaceOnlyTheFilledOnes) {
  std::vector<CampoProposta> edited;
  PreparaScheda card(std::make_shared<FirmaController>(),
                     {.modifica = [&](CampoProposta campo) { edited.push_back(campo); }});
  card.resize(420, 700);
  card.show();
  card.mostra(Proposta{}, QStringLiteral("w"), false);
  for (const CampoProposta campo : kCampiProposta) {
    EXPECT_EQ(valoreDellaRiga(card, campo), "portfolio.prepara_da_scrivere")
        << nomeCampo(campo).toStdString();
  }
  EXPECT_FALSE(card.findChild<QWidget*>(QStringLiteral("prepara_firma_area"))->isVisible());
  QTest::mouseClick(card.findChild<QWidget*>(QStringLiteral("prepara_riga_prezzo")), Qt::LeftButton);
  EXPECT_EQ(edited, std::vector<CampoProposta>{CampoProposta::prezzo});

  Proposta widthOnly = filled();
  widthOnly.larghezzaCm = 10;
  card.mostra(widthOnly, QStringLiteral("w"), true);
  EXPECT_EQ(valoreDellaRiga(card, CampoProposta::zona), "polso");
  EXPECT_EQ(valoreDellaRiga(card, CampoProposta::misura), "<none>");
  EXPECT_EQ(valoreDellaRiga(card, CampoProposta::sedute), "<none>");
  EXPECT_TRUE(card.findChild<QWidget*>(QStringLiteral("prepara_firma_area"))->isVisible());
  QTest::mouseClick(card.findChild<QWidget*>(QStringLiteral("prepara_riga_zona")), Qt::LeftButton);
  EXPECT_EQ(edited.size(), 1u) << "client rows do not react";
  EXPECT_TRUE(card.findChild<QWidget*>(QStringLiteral("prepara_manda"))->isVisible());
}

TEST_F(ProposalCards, AnAnswerReplacesTheSigningAreaAndOnlyTheStudioMayRedoIt) {
  orv::testing::TempDir dir;
  const std::filesystem::path signature = dir.path() / "firma_1.png";
  QImage(40, 20, QImage::Format_ARGB32).save(QString::fromStdU16String(signature.u16string()));
  Proposta p = filled();
  p.esito = EsitoProposta{TipoEsito::cambi, QDateTime::currentDateTime(), QStringLiteral("più piccolo"),
                          QString::fromStdU16String(signature.u16string())};
  int redone = 0;
  PreparaScheda card(std::make_shared<FirmaController>(), {.rifai = [&] { ++redone; }});
  card.resize(420, 700);
  card.show();
  for (const bool client : {true, false}) {
    card.mostra(p, QStringLiteral("w"), client);
    EXPECT_FALSE(card.findChild<QWidget*>(QStringLiteral("prepara_firma_area"))->isVisible());
    ASSERT_TRUE(card.findChild<QWidget*>(QStringLiteral("prepara_esito")));
    EXPECT_EQ(card.findChild<QLabel*>(QStringLiteral("prepara_esito_nota"))->text(), "«più piccolo»");
    EXPECT_TRUE(card.findChild<QLabel*>(QStringLiteral("prepara_esito_firma")));
    EXPECT_EQ(card.findChild<QPushButton*>(QStringLiteral("prepara_rifai")) != nullptr, !client);
  }
  QTest::mouseClick(card.findChild<QPushButton*>(QStringLiteral("prepara_rifai")), Qt::LeftButton);
  EXPECT_EQ(redone, 1);
  // A signature from another machine is not here: the box without the picture.
  p.esito->firma = QStringLiteral("/nowhere/firma_1.png");
  card.mostra(p, QStringLiteral("w"), false);
  EXPECT_FALSE(card.findChild<QLabel*>(QStringLiteral("prepara_esito_firma")));
}

TEST(ProposalSizeDialog, TypedSizesCountBetweenZeroAndFiveHundredAndResetEveryScale) {
  Proposta p;
  p.larghezzaCm = 8;
  p.altezzaCm = 9;
  p.posizioni[QStringLiteral("a")] = {0.1, 0.2, 2.5, 0.3};
  p.posizioni[QStringLiteral("b")] = {0.4, 0.5, 0.5, 0};
  struct Case {
    const char* width;
    const char* height;
    std::optional<double> l, a;
  };
  const Case cases[] = {{"12,5", "30", 12.5, 30.0}, {" 7 ", "499.9", 7.0, 499.9}, {"0", "30", {}, {}},
                        {"500", "30", {}, {}},      {"", "30", {}, {}},           {"12", "x", {}, {}}};
  for (const Case& c : cases) {
    const Proposta out = _misura(p, QString::fromUtf8(c.width), QString::fromUtf8(c.height));
    EXPECT_EQ(out.larghezzaCm, c.l) << c.width;
    EXPECT_EQ(out.altezzaCm, c.a) << c.width;
    EXPECT_EQ(out.posizioni.at(QStringLiteral("a")), (PosizionePelle{0.1, 0.2, 1, 0.3})) << c.width;
    EXPECT_EQ(out.posizioni.at(QStringLiteral("b")).scala, 1) << c.width;
  }
  EXPECT_EQ(_cm(12.0), "12");
  EXPECT_EQ(_cm(12.5), "12.5");
  EXPECT_EQ(_cm(std::nullopt), "");
  EXPECT_EQ(_conTesto(p, CampoProposta::prezzo, QStringLiteral("  350 € ")).prezzo, "350 €");
}

class ProposalDialogs : public ProposalCards {
 protected:
  ProposalDialogs() {
    window.resize(900, 700);
    window.show();
  }
  QWidget window;
};

TEST_F(ProposalDialogs, ABlankNoteOrATapOutsideAnswersNothing) {
  auto blank = chiediNota(&window);
  auto* field = window.findChild<QPlainTextEdit*>(QStringLiteral("prepara_nota_campo"));
  ASSERT_TRUE(field);
  field->setPlainText(QStringLiteral("   \n "));
  QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("prepara_nota_invia")), Qt::LeftButton);
  EXPECT_EQ(orv::testing::waitTask(std::move(blank)), std::nullopt);

  auto written = chiediNota(&window);
  window.findChild<QPlainTextEdit*>(QStringLiteral("prepara_nota_campo"))
      ->setPlainText(QStringLiteral(" più piccolo "));
  QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("prepara_nota_invia")), Qt::LeftButton);
  EXPECT_EQ(orv::testing::waitTask(std::move(written)), std::optional<QString>("più piccolo"));

  auto dismissed = modificaCampo(&window, Proposta{}, CampoProposta::zona);
  auto* barrier = topCanvasDialogBarrier(&window);
  ASSERT_TRUE(barrier);
  QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(orv::testing::waitTask(std::move(dismissed)), std::nullopt);
}

TEST_F(ProposalDialogs, TheFieldEditorSavesTheTrimmedTextAndTheSize) {
  auto zone = modificaCampo(&window, Proposta{}, CampoProposta::zona);
  auto* text = window.findChild<QLineEdit*>(QStringLiteral("prepara_campo"));
  ASSERT_TRUE(text);
  EXPECT_EQ(text->maxLength(), 80);
  text->setText(QStringLiteral("  polso "));
  QTest::keyClick(text, Qt::Key_Return);
  const std::optional<Proposta> zoned = orv::testing::waitTask(std::move(zone));
  ASSERT_TRUE(zoned);
  EXPECT_EQ(zoned->zona, "polso");

  Proposta sized;
  sized.larghezzaCm = 12;
  auto size = modificaCampo(&window, sized, CampoProposta::misura);
  auto* width = window.findChild<QLineEdit*>(QStringLiteral("prepara_larghezza"));
  auto* height = window.findChild<QLineEdit*>(QStringLiteral("prepara_altezza"));
  ASSERT_TRUE(width && height);
  EXPECT_EQ(width->text(), "12");
  QTest::keyClicks(height, QStringLiteral("3a0"));
  EXPECT_EQ(height->text(), "30") << "letters are refused";
  QTest::keyClick(height, Qt::Key_Return);
  const std::optional<Proposta> measured = orv::testing::waitTask(std::move(size));
  ASSERT_TRUE(measured);
  EXPECT_EQ(measured->altezzaCm, 30.0);
}

TEST_F(ProposalDialogs, VersionCandidatesWithoutATitleShowTheUntitledText) {
  auto picked = scegliVersione(
      &window, {QStringLiteral("a"), QStringLiteral("b")},
      {{QStringLiteral("a"), QStringLiteral("Rose")}, {QStringLiteral("b"), QStringLiteral(" ")}},
      QLatin1Char('B'), nullptr);
  auto* b = window.findChild<QPushButton*>(QStringLiteral("prepara_candidato_b"));
  ASSERT_TRUE(b);
  EXPECT_EQ(b->findChild<QLabel*>(QStringLiteral("titolo"))->text(), "portfolio.pag_senza_titolo");
  EXPECT_EQ(window.findChild<QPushButton*>(QStringLiteral("prepara_candidato_a"))
                ->findChild<QLabel*>(QStringLiteral("titolo"))
                ->text(),
            "Rose");
  QTest::mouseClick(b, Qt::LeftButton);
  EXPECT_EQ(orv::testing::waitTask(std::move(picked)), std::optional<QString>("b"));
}

}  // namespace
}  // namespace orv::ui
