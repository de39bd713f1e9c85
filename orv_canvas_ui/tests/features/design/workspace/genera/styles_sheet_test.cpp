#include "orv_canvas_ui/src/features/design/workspace/genera/styles_sheet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "orv_canvas_ui/src/features/design/workspace/genera/style_accuracy_bar.h"
#include "orv_canvas_ui/src/features/design/workspace/genera/style_editor_page.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

QString text(const char* key) {
  return S::current()->t(QString::fromLatin1(key));
}

template <typename W>
W* child(const QWidget& in, const QString& key) {
  return in.findChild<W*>(key);
}

struct StylesSheetFixture : ::testing::Test {
  StylesSheetInputs inputs() {
    StylesSheetInputs in;
    in.rows = [this] { return rows; };
    in.onSelect = [this](const QString& id) {
      for (StylesSheetRow& row : rows) row.selected = row.id == id;
    };
    in.onEdit = [this](const QString& id) { edited.push_back(id); };
    in.buildEditor = [this](const QString& id, std::function<void()> back, std::function<void()>,
                            QWidget* parent) -> QWidget* {
      auto* page = new QPushButton(QStringLiteral("page of ") + id, parent);
      page->setObjectName(QStringLiteral("pagina-di-prova"));
      backs.push_back(std::move(back));
      return page;
    };
    return in;
  }

  std::vector<StylesSheetRow> rows{{QStringLiteral("fineline"), true, false, 0},
                                   {QStringLiteral("blackwork"), false, true, 0.5},
                                   {QStringLiteral("dotwork"), false, false, 0}};
  std::vector<QString> edited;
  std::vector<std::function<void()>> backs;
};

TEST_F(StylesSheetFixture, RowsShowTheSelectionTheSavedPromptAndTheAccuracyOnlyWhenThereIsOne) {
  StylesSheet sheet(inputs());
  sheet.show();
  QWidget* fine = child<QWidget>(sheet, QStringLiteral("stile-riga-fineline"));
  QWidget* black = child<QWidget>(sheet, QStringLiteral("stile-riga-blackwork"));
  ASSERT_TRUE(fine && black && child<QWidget>(sheet, QStringLiteral("stile-riga-dotwork")));
  EXPECT_TRUE(child<QLabel>(*fine, QStringLiteral("stile-nome"))->font().bold());
  EXPECT_FALSE(child<QLabel>(*black, QStringLiteral("stile-nome"))->font().bold());
  EXPECT_FALSE(child<QLabel>(*fine, QStringLiteral("stile-prompt-proprio")));
  EXPECT_FALSE(child<StyleAccuracyBar>(*fine, QStringLiteral("stile-riga-accuratezza")));
  ASSERT_TRUE(child<QLabel>(*black, QStringLiteral("stile-prompt-proprio")));
  EXPECT_EQ(child<QLabel>(*black, QStringLiteral("stile-prompt-proprio"))->text(),
            text("design.custom_prompt"));
  ASSERT_TRUE(child<StyleAccuracyBar>(*black, QStringLiteral("stile-riga-accuratezza")));
  EXPECT_DOUBLE_EQ(child<StyleAccuracyBar>(*black, QStringLiteral("stile-riga-accuratezza"))->accuracy(),
                   0.5);

  // A tap on a row selects its style; the sheet stays on the list.
  QTest::mouseClick(black, Qt::LeftButton, {}, QPoint(20, 10));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(rows[1].selected);
  EXPECT_FALSE(sheet.editing());
  black = child<QWidget>(sheet, QStringLiteral("stile-riga-blackwork"));
  ASSERT_TRUE(black);
  EXPECT_TRUE(child<QLabel>(*black, QStringLiteral("stile-nome"))->font().bold());
}

TEST_F(StylesSheetFixture, TheEditButtonShowsTheStylesPageAndBackReturnsToTheList) {
  StylesSheet sheet(inputs());
  sheet.show();
  QToolButton* edit = child<QToolButton>(sheet, QStringLiteral("stile-modifica-dotwork"));
  ASSERT_TRUE(edit);
  EXPECT_EQ(edit->toolTip(), text("common.edit"));
  edit->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(edited, std::vector<QString>{QStringLiteral("dotwork")});
  EXPECT_EQ(sheet.editing(), QStringLiteral("dotwork"));
  EXPECT_TRUE(child<QWidget>(sheet, QStringLiteral("pagina-di-prova")));
  EXPECT_FALSE(child<QWidget>(sheet, QStringLiteral("stile-riga-dotwork")));
  EXPECT_TRUE(rows[0].selected) << "editing selects nothing";
  ASSERT_EQ(backs.size(), 1u);
  backs.front()();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(sheet.editing());
  EXPECT_TRUE(child<QWidget>(sheet, QStringLiteral("stile-riga-dotwork")));
}

TEST_F(StylesSheetFixture, ItsHeightStartsAtThreeQuartersAndADragStaysWithinItsBounds) {
  QWidget window;
  window.resize(600, 1000);
  auto* sheet = new StylesSheet(inputs(), &window);
  window.show();
  EXPECT_EQ(sheet->sizeHint().height(), 750);
  sheet->dragBy(-1000);
  EXPECT_DOUBLE_EQ(sheet->heightFraction(), StylesSheet::kMaxHeight);
  sheet->dragBy(2000);
  EXPECT_DOUBLE_EQ(sheet->heightFraction(), StylesSheet::kMinHeight);
  sheet->dragBy(-100);
  EXPECT_NEAR(sheet->heightFraction(), 0.5, 1e-9);
  EXPECT_EQ(sheet->sizeHint().height(), 500);
}

struct StyleEditorFixture : ::testing::Test {
  StyleEditorInputs with(int images) {
    StyleEditorInputs in;
    in.style = QStringLiteral("blackwork");
    for (int i = 0; i < images; ++i)
      in.paths.push_back(i == 0 ? picture : QStringLiteral("/gone/%1.jpg").arg(i));
    in.accuracy = std::min(1.0, images / 8.0);
    in.prompt = prompt;
    in.onRemove = [this](int index) { removed.push_back(index); };
    in.onAdd = [this] { ++added; };
    in.onGenerate = [this] { ++asked; };
    in.onSave = [this](const QString& saved) { this->saved.push_back(saved); };
    return in;
  }

  StyleEditorFixture() {
    QImage image(120, 80, QImage::Format_ARGB32);
    image.fill(Qt::red);
    image.save(picture);
  }

  orv::testing::TempDir dir;
  QString picture = QString::fromStdString((dir.path() / "a.jpg").string());
  std::shared_ptr<TextEditController> prompt = std::make_shared<TextEditController>();
  std::vector<int> removed;
  std::vector<QString> saved;
  int added = 0;
  int asked = 0;
};

TEST_F(StyleEditorFixture, WhatThePageOffersFollowsTheNumberOfImages) {
  const struct {
    int images;
    bool count;
    const char* percent;
    bool add;
  } cases[] = {{0, false, nullptr, true},
               {3, true, "38%", true},
               {8, true, "100%", true},
               {10, true, "100%", false},
               {12, true, "100%", false}};
  for (const auto& c : cases) {
    StyleEditorPage page(with(c.images));
    EXPECT_EQ(page.findChildren<QWidget*>(QRegularExpression(QStringLiteral("^stile-immagine-\\d+$"))).size(),
              c.images);
    auto* count = child<QLabel>(page, QStringLiteral("stile-conteggio"));
    EXPECT_EQ(count != nullptr, c.count) << c.images;
    auto* percent = child<QLabel>(page, QStringLiteral("stile-accuratezza"));
    EXPECT_EQ(percent != nullptr, c.percent != nullptr) << c.images;
    if (percent && c.percent) {
      EXPECT_EQ(percent->text(), QString::fromLatin1(c.percent));
    }
    EXPECT_EQ(child<QPushButton>(page, QStringLiteral("stile-genera-prompt")) != nullptr, c.images > 0)
        << c.images;
    EXPECT_EQ(child<QPushButton>(page, QStringLiteral("stile-aggiungi")) != nullptr, c.add) << c.images;
  }
}

TEST_F(StyleEditorFixture, ThePageSendsItsActionsAndFollowsTheSharedPromptField) {
  prompt->setText(QStringLiteral("bold"));
  StyleEditorInputs in = with(2);
  in.generating = true;
  {
    StyleEditorPage waiting(in);
    QPushButton* ask = child<QPushButton>(waiting, QStringLiteral("stile-genera-prompt"));
    EXPECT_FALSE(ask->isEnabled());
    EXPECT_TRUE(ask->text().contains(text("design.prompt_generating")));
  }
  StyleEditorPage page(with(2));
  QPushButton* ask = child<QPushButton>(page, QStringLiteral("stile-genera-prompt"));
  EXPECT_TRUE(ask->isEnabled());
  EXPECT_EQ(ask->text(), text("design.generate_prompt"));
  ask->click();
  child<QToolButton>(page, QStringLiteral("stile-rimuovi-1"))->click();
  child<QPushButton>(page, QStringLiteral("stile-aggiungi"))->click();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(removed, std::vector<int>{1});
  EXPECT_EQ(added, 1);

  EXPECT_EQ(page.promptField()->toPlainText(), QStringLiteral("bold"));
  prompt->setText(QStringLiteral("from the back end"));
  EXPECT_EQ(page.promptField()->toPlainText(), QStringLiteral("from the back end"));
  page.promptField()->setPlainText(QStringLiteral("  typed lines  "));
  EXPECT_EQ(prompt->text(), QStringLiteral("  typed lines  "));
  child<QPushButton>(page, QStringLiteral("stile-salva"))->click();
  EXPECT_EQ(saved, std::vector<QString>{QStringLiteral("typed lines")});
}

}  // namespace
}  // namespace orv::ui
