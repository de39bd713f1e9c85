#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/panels/editor_side_record.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/appunti_dell_editor.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selezione_rettangolo.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"
#include "platform/src/preferences.h"

namespace orv::ui {
namespace {

// An editor on layers "L0".."L<n-1>" (bottom first) with its notices in a pill host, a text
// field beside the canvas and its preferences in memory.
struct ShortcutEditor : testing::StrokeEditor {
  MemoryPreferences store;
  TenantPrefs tenant{store, [] { return std::optional<QString>("ns"); }};
  PortaAvvisi host;
  QWidget* screen = new QWidget;
  QLineEdit* field = new QLineEdit(screen);

  explicit ShortcutEditor(int n) {
    state._tenantPrefs = &tenant;
    auto* column = new QVBoxLayout(screen);
    column->addWidget(field);
    host.setChild(screen);
    host.resize(400, 300);
    host.show();
    state._screenWidget = screen;
    a._docLayers()->clear();
    a._docLayers()->addAll(testing::numberedLayers(n));
    a._docActiveLayerIdx(0);
  }
  bool press(int key, Qt::KeyboardModifiers mods = {}, QEvent::Type type = QEvent::KeyPress) {
    const QKeyEvent event(type, key, mods);
    return DesignScreenSettings(state)._onEditorShortcutKey(event);
  }
  QStringList names() const {
    QStringList out;
    for (const DesignLayerPtr& layer : *a._docLayers()) out << layer->name;
    return out;
  }
  QString activeName() const { return (*a._docLayers())[std::size_t(a._docActiveLayerIdx())]->name; }
  void typeInField() {
    QApplication::setActiveWindow(&host);
    field->setFocus();
    QApplication::processEvents();
  }
};

TEST(EditorShortcuts, BracketsStepTheBrushAndShowItsSize) {
  ShortcutEditor e(1);
  e.a._tool(DrawTool::pen);
  e.a._penWidth(0.5);
  EXPECT_TRUE(e.press(Qt::Key_BracketLeft));
  EXPECT_EQ(e.a._penWidth(), 0.5);
  EXPECT_EQ(e.host.testo(), QStringLiteral("⌀ 0.5 px"));
  EXPECT_EQ(e.host.durataMs(), DesignScreenSettings::kSizeHudMs);
  e.a._penWidth(200);
  EXPECT_TRUE(e.press(Qt::Key_BracketRight, Qt::ShiftModifier)) << "Shift changes nothing";
  EXPECT_EQ(e.a._penWidth(), 200);
  EXPECT_EQ(e.host.testo(), QStringLiteral("⌀ 200.0 px"));
  EXPECT_FALSE(e.store.read(QStringLiteral("orv_canvas_pen_width::ns"))) << "the pen width is not saved here";

  e.a._tool(DrawTool::eraser);
  e.a._eraserWidth(12);
  EXPECT_TRUE(e.press(Qt::Key_BracketRight));
  EXPECT_EQ(e.a._eraserWidth(), 13);
  EXPECT_EQ(e.host.testo(), QStringLiteral("⌀ 26.0 px"));
  EXPECT_EQ(e.store.read(QStringLiteral("orv_canvas_eraser_width::ns")), Preferences::Value(13.0));
  e.a._eraserWidth(120);
  EXPECT_EQ(DesignScreenSettings(e.state)._stepBrushSize(1), 240);
  e.a._eraserWidth(0.5);
  EXPECT_EQ(DesignScreenSettings(e.state)._stepBrushSize(-1), 1);
}

TEST(EditorShortcuts, CommandBracketsMoveTheActiveLayerOneStep) {
  ShortcutEditor e(3);
  EXPECT_TRUE(e.press(Qt::Key_BracketLeft, Qt::ControlModifier));
  EXPECT_EQ(e.names(), QStringList({"L0", "L1", "L2"})) << "the bottom layer stays at 0";
  EXPECT_FALSE(e.state._history.canUndo());

  EXPECT_TRUE(e.press(Qt::Key_BracketRight, Qt::ControlModifier));
  EXPECT_EQ(e.names(), QStringList({"L1", "L0", "L2"})) << "one step up, not two";
  EXPECT_EQ(e.activeName(), "L0");
  EXPECT_TRUE(e.press(Qt::Key_BracketRight, Qt::MetaModifier));
  EXPECT_TRUE(e.press(Qt::Key_BracketRight, Qt::ControlModifier));
  EXPECT_EQ(e.names(), QStringList({"L1", "L2", "L0"})) << "the top layer stays on top";
  EXPECT_EQ(e.a._docActiveLayerIdx(), 2);

  EXPECT_TRUE(e.press(Qt::Key_BracketLeft, Qt::ControlModifier));
  EXPECT_EQ(e.names(), QStringList({"L1", "L0", "L2"}));
  EXPECT_TRUE(e.press(Qt::Key_Z, Qt::ControlModifier));
  EXPECT_EQ(e.names(), QStringList({"L1", "L2", "L0"})) << "each move is one undo step";
}

TEST(EditorShortcuts, HistoryAndLayerCommands) {
  ShortcutEditor e(2);
  e.a._docActiveLayerIdx(1);
  EXPECT_TRUE(e.press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier)) << "nothing to redo, still taken";
  EXPECT_EQ(e.names(), QStringList({"L0", "L1"}));

  EXPECT_TRUE(e.press(Qt::Key_D, Qt::ControlModifier));
  ASSERT_EQ(e.a._docLayers()->length(), 3u);
  EXPECT_FALSE(e.press(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier));
  EXPECT_EQ(e.a._docLayers()->length(), 3u);
  EXPECT_TRUE(e.press(Qt::Key_E, Qt::ControlModifier));
  EXPECT_EQ(e.a._docLayers()->length(), 2u) << "merged into the layer below";

  EXPECT_TRUE(e.press(Qt::Key_Z, Qt::ControlModifier));
  EXPECT_EQ(e.a._docLayers()->length(), 3u);
  EXPECT_TRUE(e.press(Qt::Key_Y, Qt::ControlModifier));
  EXPECT_EQ(e.a._docLayers()->length(), 2u);
  EXPECT_TRUE(e.press(Qt::Key_Z, Qt::ControlModifier));
  EXPECT_TRUE(e.press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier));
  EXPECT_EQ(e.a._docLayers()->length(), 2u);

  EXPECT_FALSE(e.press(Qt::Key_A, Qt::ControlModifier)) << "other command keys are left alone";
  EXPECT_FALSE(e.press(Qt::Key_Q));
}

// The keyboard's copy, cut and paste act as the rail's chips: on the selection, then on
// the clipboard layer when neither clipboard holds anything.
TEST(EditorShortcuts, CommandCXVCopyCutAndPasteTheSelection) {
  ShortcutEditor e(2);
  const DesignLayerPtr layer = e.layer(0);
  ASSERT_EQ(layer->strokes.size(), 1u);
  DesignScreenSelezioneRettangolo(e.state)._prendiSelezione(tuttoIlLayer(*layer), *layer);
  EXPECT_TRUE(e.press(Qt::Key_C, Qt::ControlModifier));
  const std::optional<AppuntiRettangolo>& held = editorSideRecord<AppuntiDellEditor>(e.state)->_appuntiRett;
  ASSERT_TRUE(held);
  EXPECT_FALSE(held->vuoti());
  EXPECT_EQ(layer->strokes.size(), 1u) << "a copy leaves the selection where it is";
  EXPECT_TRUE(e.press(Qt::Key_V, Qt::ControlModifier));
  EXPECT_EQ(layer->strokes.size(), 2u) << "the pasted copy";
  EXPECT_TRUE(e.press(Qt::Key_X, Qt::ControlModifier));
  EXPECT_EQ(layer->strokes.size(), 1u) << "the pasted copy, still selected, cut";
  EXPECT_TRUE(e.press(Qt::Key_V, Qt::ControlModifier));
  EXPECT_EQ(layer->strokes.size(), 2u);

  ShortcutEditor empty(1);
  empty.state._doc().clipboardLayer = testing::numberedLayers(1)[0];
  EXPECT_TRUE(empty.press(Qt::Key_V, Qt::ControlModifier));
  EXPECT_EQ(empty.names(), (QStringList{"L0", "L0 (paste)"})) << "the clipboard layer";
}

TEST(EditorShortcuts, DeleteRemovesTheActiveLayerButNeverTheLast) {
  ShortcutEditor e(2);
  e.a._docActiveLayerIdx(1);
  EXPECT_TRUE(e.press(Qt::Key_Backspace));
  EXPECT_EQ(e.names(), QStringList({"L0"}));
  EXPECT_TRUE(e.press(Qt::Key_Delete));
  EXPECT_EQ(e.names(), QStringList({"L0"})) << "the only layer stays";
  EXPECT_FALSE(e.press(Qt::Key_Delete, Qt::ControlModifier));
}

TEST(EditorShortcuts, ToolKeys) {
  ShortcutEditor e(1);
  struct Case {
    int key;
    Qt::KeyboardModifiers mods;
    DrawTool tool;
  };
  const Case cases[] = {
      {Qt::Key_E, {}, DrawTool::eraser},
      {Qt::Key_B, Qt::ShiftModifier, DrawTool::pen},
      {Qt::Key_P, {}, DrawTool::pan},
      {Qt::Key_V, {}, DrawTool::select},
      {Qt::Key_E, Qt::AltModifier, DrawTool::eraser},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(e.press(c.key, c.mods)) << c.key;
    EXPECT_EQ(e.a._tool(), c.tool) << c.key;
  }
  e.a._selectionWorkflow(SelectionWorkflowMode::drawContour);
  EXPECT_TRUE(e.press(Qt::Key_V));
  EXPECT_EQ(e.a._selectionWorkflow(), SelectionWorkflowMode::objectSelect);
}

TEST(EditorShortcuts, KeysLeftAloneOutsideTheCanvasOnKeyUpAndWhileTyping) {
  ShortcutEditor e(2);
  e.a._tool(DrawTool::pen);
  EXPECT_FALSE(e.press(Qt::Key_P, {}, QEvent::KeyRelease)) << "key-ups are never taken";
  EXPECT_EQ(e.a._tool(), DrawTool::pen);
  const QKeyEvent repeat(QEvent::KeyPress, Qt::Key_E, {}, QString(), true);
  EXPECT_TRUE(DesignScreenSettings(e.state)._onEditorShortcutKey(repeat)) << "a held key repeats";

  e.a._navSection(DesignNavSection::mannequin);
  EXPECT_TRUE(e.press(Qt::Key_B));
  e.a._navSection(DesignNavSection::stencil);
  EXPECT_FALSE(e.press(Qt::Key_E));
  EXPECT_FALSE(e.press(Qt::Key_S, Qt::ControlModifier));
  EXPECT_EQ(e.a._tool(), DrawTool::pen);
  e.a._navSection(DesignNavSection::editor);

  e.typeInField();
  ASSERT_EQ(QApplication::focusWidget(), e.field);
  for (const auto& [key, mods] :
       std::vector<std::pair<int, Qt::KeyboardModifiers>>{{Qt::Key_Z, Qt::ControlModifier},
                                                          {Qt::Key_D, Qt::ControlModifier},
                                                          {Qt::Key_C, Qt::ControlModifier},
                                                          {Qt::Key_X, Qt::ControlModifier},
                                                          {Qt::Key_V, Qt::ControlModifier},
                                                          {Qt::Key_E, {}},
                                                          {Qt::Key_Backspace, {}},
                                                          {Qt::Key_BracketRight, {}}}) {
    EXPECT_FALSE(e.press(key, mods)) << key;
  }
  EXPECT_EQ(e.a._tool(), DrawTool::pen);
  EXPECT_EQ(e.a._docLayers()->length(), 2u);
}

TEST(EditorShortcuts, SaveAnswersWhileTypingAndKeysReachTheScreenThroughItsFilter) {
  ShortcutEditor e(0);
  e.a._tool(DrawTool::pen);
  new DesignScreenShortcutFilter(e.state, e.screen);
  e.typeInField();
  QTest::keyClick(e.field, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(e.host.testo(), S::current()->t(QStringLiteral("design.portfolio_save_empty")))
      << "an empty document is refused by the save it ran";
  QTest::keyClick(e.field, Qt::Key_E);
  EXPECT_EQ(e.field->text(), "e");
  EXPECT_EQ(e.a._tool(), DrawTool::pen);

  e.screen->setFocus();
  QTest::keyClick(e.screen, Qt::Key_E);
  EXPECT_EQ(e.a._tool(), DrawTool::eraser);
}

// A window whose central widget holds the editor screen and the chrome around it (a rail
// button, a search field), with a page laid over the whole window.
struct EditorWindow : testing::StrokeEditor {
  PortaAvvisi window;
  QWidget* central = new QWidget;
  QWidget* screen = new QWidget(central);
  QPushButton* rail = new QPushButton(QStringLiteral("rail"), central);
  QLineEdit* search = new QLineEdit(central);
  QWidget* page = new QWidget(&window);
  QPushButton* pageButton = new QPushButton(QStringLiteral("page"), page);

  EditorWindow() {
    state._tenantPrefs = &tenant;
    auto* row = new QHBoxLayout(central);
    row->addWidget(screen);
    row->addWidget(rail);
    row->addWidget(search);
    screen->setFocusPolicy(Qt::StrongFocus);
    window.setChild(central);
    window.resize(400, 300);
    window.show();
    QApplication::setActiveWindow(&window);
    state._screenWidget = screen;
    new DesignScreenShortcutFilter(state, screen);
  }
  // The key typed with the keyboard on `focused`; answers whether the eraser was taken.
  bool eraserFrom(QWidget* focused, bool pageShown, bool screenCovered) {
    a._tool(DrawTool::pen);
    screen->setAttribute(Qt::WA_TransparentForMouseEvents, screenCovered);
    page->setVisible(pageShown);
    if (pageShown) page->raise();
    focused->setFocus();
    QApplication::processEvents();
    QTest::keyClick(focused, Qt::Key_E);
    return a._tool() == DrawTool::eraser;
  }
  MemoryPreferences store;
  TenantPrefs tenant{store, [] { return std::optional<QString>("ns"); }};
};

TEST(EditorShortcuts, KeysReachTheScreenFromItsChromeButNotFromTypingOrAPageOverTheWindow) {
  EditorWindow w;
  struct Case {
    const char* where;
    QWidget* focused;
    bool pageShown;
    bool screenCovered;
    bool taken;
  };
  for (const Case& c :
       {Case{"the screen", w.screen, false, false, true}, Case{"a rail button", w.rail, false, false, true},
        Case{"a search field beside the screen", w.search, false, false, false},
        Case{"a button of a page over the window", w.pageButton, true, false, false},
        Case{"a rail button over a section covering the screen", w.rail, false, true, false}}) {
    EXPECT_EQ(w.eraserFrom(c.focused, c.pageShown, c.screenCovered), c.taken) << c.where;
  }
  EXPECT_EQ(w.search->text(), "e") << "the field kept its letter";

  // Save answers in the editor's own typing, but not in text typed outside the screen.
  w.screen->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  w.search->setFocus();
  QTest::keyClick(w.search, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(w.window.testo(), QString());
  w.rail->setFocus();
  QTest::keyClick(w.rail, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(w.window.testo(), S::current()->t(QStringLiteral("design.portfolio_save_empty")));
}

}  // namespace
}  // namespace orv::ui
