#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "orv_canvas_ui/src/features/design/ai/segni_modifica.h"
#include "orv_canvas_ui/src/features/design/canvas/canvas_stack_chrome.h"
#include "orv_canvas_ui/src/features/design/canvas/design_canvas_area.h"
#include "orv_canvas_ui/src/features/design/design_screen.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_zones.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/componi_state.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/modifica_state.h"
#include "orv_canvas_ui/src/features/design/workspace/shell/canvas_widget_overlay.h"
#include "orv_canvas_ui/src/theme/chrome_fonts.h"
#include "orv_canvas_ui/src/widgets/scala_che_misura.h"
#include "zr_design/src/main_window.h"
#include "zr_design/tests/studio_fixture.h"

namespace zr {
namespace ai_edit_window_test {

using orv::ui::CanvasStateAccessors;

constexpr int kLimit = 60000;

// The studio's window over the stand-in, on a new project's editor.
class AiEditWindowTest : public testing::StudioTest {
 protected:
  void SetUp() override {
    testing::StudioTest::SetUp();
    // The studio's own fonts, as it starts with them: the cards are measured in them.
    orv::ui::loadChromeFonts();
  }
  void TearDown() override {
    window.reset();
    testing::StudioTest::TearDown();
  }
  bool openEditor() {
    start();
    window = std::make_unique<MainWindow>(*container);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) return false;
    QPushButton* fresh = nullptr;
    if (!QTest::qWaitFor(
            [&] {
              return (fresh = window->findChild<QPushButton*>(QStringLiteral("portfolio_nuovo_disegno")));
            },
            kLimit))
      return false;
    fresh->click();
    return QTest::qWaitFor(
        [&] { return window->designScreen() && !window->designScreen()->canvasStackChrome().loadingVeil(); },
        kLimit);
  }
  orv::ui::DesignScreenState& state() { return window->designScreen()->state(); }
  // An image of one colour, 200 × 200, placed on the first layer at a point of the sheet.
  orv::ImageElementPtr place(QColor colour, QPointF at = QPointF(100, 150)) {
    auto image = std::make_shared<orv::ImageElement>();
    image->position = at;
    image->size = QSizeF(200, 200);
    QImage pixels(200, 200, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(colour);
    image->image = pixels;
    orv::ui::DesignScreenCommandHost(state()).mutate(
        [&] { (*CanvasStateAccessors(state())._layers())[0]->images.push_back(image); });
    return image;
  }
  void select(const orv::ImageElementPtr& image) {
    orv::ui::DesignScreenImageHelpers(state())._selectImageState(image->id);
    orv::ui::DesignScreenBridgeSelectionSync(state())._syncUnifiedSelectionBridge();
  }
  // A control of the window by its key, also where the canvas overlay's scene holds it.
  template <typename T = QWidget>
  T* chrome(const QString& key) {
    if (T* found = window->findChild<T*>(key)) return found;
    for (QWidget* widget : QApplication::allWidgets()) {
      if (widget->objectName() != key) continue;
      if (T* found = qobject_cast<T*>(widget)) return found;
    }
    return nullptr;
  }
  // A control once shown and laid out: a card opening grows to its width after it shows,
  // and a tap goes where the control stands once it stays.
  template <typename T = QWidget>
  T* waitFor(const QString& key) {
    T* found = nullptr;
    QRect last;
    QElapsedTimer still;
    [[maybe_unused]] const bool shown = QTest::qWaitFor(
        [&] {
          found = chrome<T>(key);
          if (!found || !found->isVisible()) return false;
          const QRect now(found->mapTo(found->window(), QPoint()), found->size());
          if (now != last || !still.isValid()) still.start();
          last = now;
          return still.elapsed() >= 200;
        },
        kLimit);
    return found;
  }
  void click(QWidget& widget) {
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      widget.mapTo(window.get(), widget.rect().center()));
  }
  orv::ui::CanvasWidgetOverlay* overlay() { return window->findChild<orv::ui::CanvasWidgetOverlay*>(); }
  // Where a point of a widget in the canvas overlay's scene is drawn, in the window.
  std::optional<QPoint> inScene(QWidget& widget, QPointF point) {
    orv::ui::CanvasWidgetOverlay* o = overlay();
    const std::optional<QPointF> drawn = o ? orv::ui::puntoNellaScena(*o, widget, point) : std::nullopt;
    if (!drawn) return std::nullopt;
    return o->viewport()->mapTo(window.get(), o->mapFromScene(*drawn));
  }
  bool clickInScene(QWidget& widget) {
    const std::optional<QPoint> at = inScene(widget, QPointF(widget.rect().center()));
    if (!at) return false;
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, *at);
    return true;
  }
  // The AI's provider notice and age question, answered yes whenever they show.
  void answerAiQuestions() {
    for (const char* key : {"avviso_fornitori_continua", "domanda_eta_si"}) {
      if (auto* button = window->findChild<QAbstractButton*>(QString::fromLatin1(key));
          button && button->isVisible())
        button->click();
    }
  }
  orv::ImageElementPtr findImage(const QString& id) {
    return orv::ui::DesignScreenImageHelpers(state())._findImageById(id);
  }

  std::unique_ptr<MainWindow> window;
};

// The edit as an artist first tries it: an image placed and selected, the AI gateway's
// edit opened, a zone painted down the image's left quarter, a change typed and sent; the
// stand-in's picture replaces the image inside the zone only, and undo brings it back.
TEST_F(AiEditWindowTest, AnEditPaintedDownTheImageChangesOnlyThatStripAndUndoBringsItBack) {
  ASSERT_TRUE(openEditor());
  const orv::ImageElementPtr image = place(QColor(128, 128, 128));
  select(image);
  QWidget* gateway = waitFor(QStringLiteral("barra_ai"));
  ASSERT_TRUE(gateway);
  click(*gateway);
  QWidget* editTile = waitFor(QStringLiteral("porta_ai_tessera_modifica"));
  ASSERT_TRUE(editTile) << "the gateway shows its edit tile";
  click(*editTile);
  QWidget* paintSwitch = nullptr;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        paintSwitch = chrome(QStringLiteral("zona-modifica-accendi"));
        return paintSwitch && paintSwitch->isVisible();
      },
      kLimit))
      << "the edit card stands beside the selection";
  ASSERT_TRUE(clickInScene(*paintSwitch));
  ASSERT_TRUE(QTest::qWaitFor([&] { return container->read(orv::ui::dipingiZonaAccesoProvider); }, kLimit));
  auto* help = waitFor<QLabel>(QStringLiteral("zona-modifica-aiuto"));
  ASSERT_TRUE(help);
  EXPECT_GE(help->height(), help->heightForWidth(help->width())) << "the help line is as high as its lines";
  QWidget* zone = nullptr;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        zone = chrome(QStringLiteral("zona-modifica-foglio"));
        return zone && zone->isVisible() && inScene(*zone, QPointF(10, 10));
      },
      kLimit))
      << "the zone's view lies over the image";
  // One drag down the image a quarter in, with the brush as it starts.
  const std::optional<QPoint> top = inScene(*zone, QPointF(zone->width() * 0.25, 4));
  const std::optional<QPoint> bottom = inScene(*zone, QPointF(zone->width() * 0.25, zone->height() - 4));
  ASSERT_TRUE(top && bottom);
  QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, *top);
  for (int i = 1; i <= 12; ++i) QTest::mouseMove(window->windowHandle(), *top + (*bottom - *top) * i / 12, 5);
  QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, *bottom);
  const orv::ZonaMaschera painted = container->read(orv::ui::zonaModificaProvider);
  ASSERT_EQ(painted.tratti.size(), 1u);
  EXPECT_GT(painted.tratti[0].punti.size(), 5u);

  auto* field = chrome<QPlainTextEdit>(QStringLiteral("modifica-prompt"));
  ASSERT_TRUE(field);
  ASSERT_TRUE(clickInScene(*field));
  for (const char key : std::string("more red")) QTest::keyClick(window->windowHandle(), key);
  QWidget* send = chrome(QStringLiteral("modifica-tasto"));
  ASSERT_TRUE(send);
  ASSERT_TRUE(clickInScene(*send));
  const QImage before = *image->image;
  orv::ImageElementPtr edited;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        answerAiQuestions();
        edited = findImage(image->id);
        return edited && edited->url && edited->url->contains(QStringLiteral("/ai/"));
      },
      kLimit))
      << "the stand-in's result took the image's place";
  ASSERT_TRUE(edited->image);
  const QImage after = *edited->image;
  EXPECT_NE(after.pixel(after.width() / 4, after.height() / 2), before.pixel(50, 100)) << "inside the zone";
  EXPECT_EQ(after.pixel(after.width() * 7 / 8, after.height() / 2), before.pixel(175, 100))
      << "outside the zone the image stays";

  QTest::keyClick(window->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const orv::ImageElementPtr now = findImage(image->id);
        return now && now->image && *now->image == before && !now->url;
      },
      kLimit))
      << "undo gives back the image";
}

// Compose as an artist first tries it: two images on the sheet taken into the first two
// slots by tapping them, a prompt typed, compose pressed; the stand-in's result reaches the
// AI bar among the project's ready results.
TEST_F(AiEditWindowTest, TwoSheetImagesTakenIntoSlotsComposeAResultThatReachesTheAiBar) {
  ASSERT_TRUE(openEditor());
  const orv::ImageElementPtr first = place(QColor(200, 40, 40));
  const orv::ImageElementPtr second = place(QColor(40, 40, 200), QPointF(400, 150));
  QWidget* gateway = waitFor(QStringLiteral("barra_ai"));
  ASSERT_TRUE(gateway);
  click(*gateway);
  QWidget* composeTile = waitFor(QStringLiteral("porta_ai_tessera_componi"));
  ASSERT_TRUE(composeTile);
  click(*composeTile);
  const auto slot = [&](int i) { return container->read(orv::ui::componiProvider).caselle[std::size_t(i)]; };
  for (const auto& [index, image] : {std::pair(0, first), std::pair(1, second)}) {
    QWidget* fromSheet = waitFor(QStringLiteral("componi-dal-foglio-") + QString::number(index));
    ASSERT_TRUE(fromSheet) << "slot " << index << " offers the sheet";
    click(*fromSheet);
    const QPointF middle = image->position + QPointF(100, 100);
    const QPoint at = orv::ui::DesignScreenBridgeZones(state())._sceneToCanvasViewport(middle).toPoint();
    QWidget& area = window->designScreen()->canvasArea();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, area.mapTo(window.get(), at));
    ASSERT_TRUE(QTest::qWaitFor([&] { return slot(index).has_value(); }, kLimit))
        << "the tapped image fills slot " << index;
    const QImage taken = QImage::fromData(slot(index)->bytes);
    EXPECT_EQ(taken.pixel(10, 10), image->image->pixel(10, 10)) << "slot " << index << " holds its image";
  }
  auto* prompt = chrome<QPlainTextEdit>(QStringLiteral("componi-prompt"));
  ASSERT_TRUE(prompt);
  click(*prompt);
  for (const char key : std::string("both together")) QTest::keyClick(window->windowHandle(), key);
  QWidget* compose = waitFor(QStringLiteral("componi-tasto"));
  ASSERT_TRUE(compose);
  click(*compose);
  const auto ready = [&] {
    const auto bridge = container->read(orv::ui::designScreenBridgeProvider);
    for (const auto* list : {&bridge->projectReadyItems, &bridge->personalReadyItems})
      for (const orv::ui::AiJobBridgeItem& item : *list)
        if (item.imageUrl && item.imageUrl->contains(QStringLiteral("/ai/"))) return true;
    return false;
  };
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        answerAiQuestions();
        return ready();
      },
      kLimit))
      << "the composed picture is among the AI bar's results";
  EXPECT_FALSE(slot(0) || slot(1)) << "a turn that worked empties the slots";
}

}  // namespace ai_edit_window_test
}  // namespace zr
