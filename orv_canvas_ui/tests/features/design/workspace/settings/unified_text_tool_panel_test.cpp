#include "orv_canvas_ui/src/features/design/workspace/settings/unified_text_tool_panel.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_chip.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_slider_row.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/unified_text_ai_bar.h"
#include "orv_canvas_ui/tests/features/design/editor_test_support.h"

namespace orv::ui {
namespace {

// The panel over a bridge the test fills, republished by hand.
struct Panel {
  Panel() {
    b->textFontFamilies = {QStringLiteral("Inter"), QStringLiteral("Serif"), QStringLiteral("Monospace")};
    b->textFontFamily = QStringLiteral("Inter");
    b->textFontSize = 24;
    b->setTextMode = [this](TextElementMode m) { modes.push_back(m); };
    b->setTextOutlineWidth = [this](double w) { outlines.push_back(w); };
    panel = std::make_unique<UnifiedTextToolPanel>(app.container);
    panel->show();
  }
  void republish() {
    auto epoch = app.container.notifier(unifiedSelectionEpochProvider);
    epoch->setState(epoch->state() + 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  template <typename W = QWidget>
  W* find(const char* name) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return panel->findChild<W*>(QString::fromLatin1(name));
  }
  void click(const char* name) {
    QWidget* w = find(name);
    ASSERT_NE(w, nullptr) << name;
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
  }
  TextElementPtr edit() {
    auto text = std::make_shared<TextElement>();
    text->text = QStringLiteral("Rosa");
    b->editingText = text;
    republish();
    return text;
  }

  AppContainer app;
  std::shared_ptr<DesignScreenBridge> b = app.container.read(designScreenBridgeProvider);
  std::unique_ptr<UnifiedTextToolPanel> panel;
  std::vector<TextElementMode> modes;
  std::vector<double> outlines;
};

TEST(UnifiedTextToolPanel, WithNothingEditedItShowsTheNextTextsSettingsOnly) {
  Panel p;
  EXPECT_FALSE(p.panel->campoContenuto()->isVisible());
  for (const char* hidden : {"testo-modo-line", "testo-interlinea", "testo-contorno"})
    EXPECT_EQ(p.find(hidden), nullptr) << hidden;
  auto* size = p.find<SettingsSliderRow>("testo-dimensione");
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(size->valueText(), QStringLiteral("24 pt"));
  auto* families = p.find<QListWidget>("testo-famiglie");
  ASSERT_NE(families, nullptr);
  ASSERT_EQ(families->count(), 3);
  EXPECT_TRUE(families->item(0)->font().bold()) << "Inter is marked";
  EXPECT_FALSE(families->item(1)->font().bold());
  EXPECT_NE(p.find("testo-importa-font"), nullptr);
}

TEST(UnifiedTextToolPanel, TheLineModeAsksForALineOnlyWhenTheTextHasNone) {
  Panel p;
  const TextElementPtr text = p.edit();
  EXPECT_TRUE(p.panel->campoContenuto()->isVisible());
  p.click("testo-modo-line");
  EXPECT_TRUE(p.b->disegnoLineaTesto->value());
  text->linePoints = {{0, 0}, {40, 0}};
  p.republish();
  p.click("testo-modo-line");
  EXPECT_FALSE(p.b->disegnoLineaTesto->value());
  p.b->disegnoLineaTesto->setValue(true);
  p.click("testo-modo-vertical");
  EXPECT_FALSE(p.b->disegnoLineaTesto->value());
  EXPECT_EQ(p.modes, (std::vector<TextElementMode>{TextElementMode::line, TextElementMode::line,
                                                   TextElementMode::vertical}));
}

// The editor republishes at every step of a size drag: the rows stay and take the new
// values, so the drag goes on under the pointer from 6 to 200.
TEST(UnifiedTextToolPanel, ASizeDragGoesOnThroughTheRepublicationsItCauses) {
  Panel p;
  const TextElementPtr text = p.edit();
  std::vector<double> sizes;
  p.b->setTextFontSize = [&](double v) {
    sizes.push_back(v);
    text->fontSize = v;
    p.republish();
  };
  QPointer<SettingsSliderRow> row = p.find<SettingsSliderRow>("testo-dimensione");
  ASSERT_TRUE(row);
  QSlider* slider = row->slider();
  slider->setSliderDown(true);
  for (int step = 0; step <= slider->maximum(); step += 50) slider->setValue(step);
  slider->setSliderDown(false);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(row) << "the row the pointer holds is kept";
  EXPECT_EQ(p.find<SettingsSliderRow>("testo-dimensione"), row.data());
  ASSERT_EQ(sizes.size(), 5u);
  EXPECT_DOUBLE_EQ(sizes.front(), 6);
  EXPECT_DOUBLE_EQ(sizes[1], 6 + 194 * 50.0 / 200);
  EXPECT_DOUBLE_EQ(sizes.back(), 200);
  EXPECT_EQ(row->valueText(), QStringLiteral("200 pt"));

  // A value from elsewhere moves the slider without sending it back.
  text->fontSize = 103;
  p.republish();
  EXPECT_EQ(slider->value(), 100);
  EXPECT_EQ(row->valueText(), QStringLiteral("103 pt"));
  EXPECT_EQ(sizes.size(), 5u);
  // Another text has rows of its own.
  p.edit();
  EXPECT_FALSE(row);
}

TEST(UnifiedTextToolPanel, TheOutlineReadsInMillimetresOnAKnownSheetAndInPixelsOtherwise) {
  Panel p;
  const TextElementPtr text = p.edit();
  text->outlineWidth = 12;
  p.b->pxPerMmDelFoglio = 10;
  p.republish();
  auto* outline = p.find<SettingsSliderRow>("testo-contorno");
  ASSERT_NE(outline, nullptr);
  EXPECT_EQ(outline->valueText(), QStringLiteral("1,2 mm"));
  QSlider* slider = outline->slider();
  slider->setValue(slider->minimum() + qRound((slider->maximum() - slider->minimum()) * 2.5 / 3));
  ASSERT_FALSE(p.outlines.empty());
  EXPECT_NEAR(p.outlines.back(), 25, 0.1) << "2.5 mm, within one slider step";

  p.b->pxPerMmDelFoglio.reset();
  p.republish();
  outline = p.find<SettingsSliderRow>("testo-contorno");
  EXPECT_EQ(outline->valueText(), QStringLiteral("12 px"));
  outline->slider()->setValue(outline->slider()->maximum());
  EXPECT_NEAR(p.outlines.back(), 24, 0.01) << "0..24 pixels";

  EXPECT_EQ(UnifiedTextToolPanel::testoInterlinea(1.24), QStringLiteral("1,2"));
  EXPECT_EQ(UnifiedTextToolPanel::testoSpaziatura(2.46), QStringLiteral("2.5"));
  EXPECT_EQ(UnifiedTextToolPanel::codiceColore(0xFFF44336), QStringLiteral("#f44336"));
}

TEST(UnifiedTextToolPanel, TheColourDialogRingsTheTextsColourAndTheFieldKeepsItsCaret) {
  Panel p;
  p.panel->resize(600, 800);
  quint32 chosen = 0;
  p.b->setTextColor = [&](quint32 c) { chosen = c; };
  const TextElementPtr text = p.edit();
  text->color = 0xFFF44336;
  p.republish();
  p.click("testo-colore");
  auto* red = p.find<QPushButton>("testo-colore-f44336");
  ASSERT_NE(red, nullptr);
  EXPECT_TRUE(red->property("anello").toBool());
  EXPECT_FALSE(p.find<QPushButton>("testo-colore-000000")->property("anello").toBool());
  p.click("testo-colore-2196f3");
  for (int i = 0; i < 3000 && chosen == 0; ++i) QTest::qWait(10);
  EXPECT_EQ(chosen, 0xFF2196F3u);

  QPlainTextEdit* field = p.panel->campoContenuto();
  QTextCursor cursor = field->textCursor();
  cursor.setPosition(2);
  field->setTextCursor(cursor);
  p.republish();
  EXPECT_EQ(field->textCursor().position(), 2) << "the same text republished keeps the caret";
  auto other = std::make_shared<TextElement>();
  other->text = QStringLiteral("Giglio");
  p.b->editingText = other;
  p.republish();
  EXPECT_EQ(field->toPlainText(), QStringLiteral("Giglio"));
}

// The session's providers are reset as the editor goes, also while the window around the
// popup is being destroyed: building widgets then crashed the studio on closing.
TEST(UnifiedTextToolPanel, OnceItsEditorHasEndedThePopupBuildsNothingAndCloses) {
  AppContainer app;
  QWidget screen;
  screen.resize(1200, 800);
  screen.show();
  AliveFlag editor;
  QPointer<QWidget> popup = new QWidget(&screen);
  popup->setObjectName(QString::fromLatin1(UnifiedTextToolPanel::kPopupName));
  auto* column = new QVBoxLayout(popup);
  column->addWidget(new UnifiedTextToolPanel(app.container, editor.token(), popup));
  column->addWidget(new UnifiedTextAiBar(app.container, editor.token(), popup));
  popup->show();
  auto* panel = screen.findChild<UnifiedTextToolPanel*>();
  auto* bar = screen.findChild<UnifiedTextAiBar*>();
  ASSERT_TRUE(panel && bar);
  const auto built = panel->findChildren<QWidget*>().size();
  const auto barBuilt = bar->findChildren<QWidget*>().size();
  editor.kill();
  auto epoch = app.container.notifier(unifiedSelectionEpochProvider);
  epoch->setState(epoch->state() + 1);
  EXPECT_EQ(panel->findChildren<QWidget*>().size(), built) << "nothing was built";
  EXPECT_EQ(bar->findChildren<QWidget*>().size(), barBuilt) << "nothing was built in the AI bar";
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(popup) << "its popup closed";
}

}  // namespace
}  // namespace orv::ui
