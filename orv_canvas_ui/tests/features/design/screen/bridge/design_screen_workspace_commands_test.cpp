#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSlider>
#include <QTest>
#include <cmath>
#include <ostream>
#include <tuple>

#include "orv_canvas_ui/src/features/design/canvas/canvas_stack_chrome.h"
#include "orv_canvas_ui/src/features/design/canvas/canvas_tool_sidebars.h"
#include "orv_canvas_ui/src/features/design/design_screen.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_canvas_area.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_share.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_typed.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_export.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/widgets/design_tool_sidebar.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_state_providers.h"
#include "orv_canvas_ui/tests/features/design/project_codec_test_support.h"
#include "orv_canvas_ui/tests/features/design/workspace/studio_fixture.h"
#include "orv_design_core/src/canvas_metrics.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

std::size_t imagesOnSheet(DesignScreen& editor) {
  std::size_t n = 0;
  for (const DesignLayerPtr& layer : *CanvasStateAccessors(editor.state())._layers())
    n += layer->images.size();
  return n;
}

struct Mounted : Studio {
  std::shared_ptr<DesignScreenBridge> bridge;
  Mounted() {
    openNewProject();
    frames.pumpFrame();
    bridge = container->read(designScreenBridgeProvider);
  }
};

TEST(EditorCommandsForTheWorkspace, TheMeasuringLineWidthRunsFromOneToSixteenAndTheRulersSidebarShowsIt) {
  Mounted m;
  ASSERT_NE(m.editor(), nullptr);
  ASSERT_TRUE(m.bridge->setMeasureLineWidth);
  // The measure sidebar stands beside the sheet while the ruler is on, and shows each new width.
  DesignScreenLayersTyped(m.editor()->state())._toggleMeasuresRulerMode();
  const auto slider = [&]() -> QSlider* {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DesignToolSidebar* measure = m.editor()->canvasStackChrome().toolSidebars().measure();
    return measure ? measure->findChild<QSlider*>(QStringLiteral("cursore-dimensione")) : nullptr;
  };
  const std::tuple<double, double, int> cases[] = {
      {-1, 1, 0}, {0, 1, 0}, {0.5, 8.5, 500}, {1, 16, 1000}, {2, 16, 1000}};
  for (const auto& [t, width, position] : cases) {
    m.bridge->setMeasureLineWidth(t);
    EXPECT_DOUBLE_EQ(m.editor()->state()._measureLineWidth, width) << t;
    ASSERT_TRUE(slider()) << t;
    EXPECT_EQ(slider()->value(), position) << t;
  }
  // The sidebar's own slider goes through the same command.
  slider()->setValue(250);
  EXPECT_DOUBLE_EQ(m.editor()->state()._measureLineWidth, 4.75);
  ASSERT_TRUE(slider());
  EXPECT_EQ(slider()->value(), 250);
  DesignScreenLayersTyped(m.editor()->state())._toggleMeasuresRulerMode();
  EXPECT_FALSE(slider()) << "the ruler switched off takes its sidebar away";
}

TEST(EditorCommandsForTheWorkspace, TheViewMovesByAScreenOffsetAndAZeroOffsetLeavesIt) {
  Mounted m;
  ASSERT_TRUE(m.bridge->traslaViewportDiSchermo);
  const ViewMatrix before = m.editor()->state()._viewport().matrix();
  m.bridge->traslaViewportDiSchermo(QPointF(30, -20));
  const ViewMatrix after = m.editor()->state()._viewport().matrix();
  EXPECT_DOUBLE_EQ(after[12], before[12] + 30);
  EXPECT_DOUBLE_EQ(after[13], before[13] - 20);
  EXPECT_DOUBLE_EQ(after[0], before[0]) << "the scale stays";
  m.bridge->traslaViewportDiSchermo(QPointF());
  EXPECT_EQ(m.editor()->state()._viewport().matrix(), after);
}

TEST(EditorCommandsForTheWorkspace, APaperTierGivesTheSectionsMotherSheetItsSize) {
  Mounted m;
  ASSERT_TRUE(m.bridge->applyMotherPaperTier);
  m.bridge->applyMotherPaperTier(WorkspaceMegaSection::editor, QStringLiteral("A3"));
  m.settle([&] { return m.bridge->editorZonePaper == QStringLiteral("A3"); }, 1000);
  EXPECT_EQ(m.bridge->editorZonePaper, QStringLiteral("A3"));
  EXPECT_EQ(m.bridge->editorZonePages, 2);
  // The tool panel's export row names as many A4 sheets as the export prints.
  struct Case {
    const char* tier;
    int sheets;
  };
  for (const Case& c : {Case{"A3", 2}, Case{"A2", 4}, Case{"A4", 1}}) {
    m.bridge->applyMotherPaperTier(WorkspaceMegaSection::editor, QString::fromLatin1(c.tier));
    m.settle([&] { return m.bridge->editorZonePaper == QString::fromLatin1(c.tier); }, 1000);
    EXPECT_EQ(m.bridge->editorSheetTiles, c.sheets) << c.tier;
    EXPECT_EQ(m.bridge->editorSheetTiles,
              DesignScreenShare(m.editor()->state())._fogliA4DellaSezione(WorkspaceMegaSection::editor))
        << c.tier << ": the count of the export dialog";
  }
}

// Where a drawing lies on its sheet, as fractions of the sheet's width and height.
struct OnTheSheet {
  QRectF ink;
  bool near(const OnTheSheet& other, double tolerance) const {
    return std::abs(ink.left() - other.ink.left()) < tolerance &&
           std::abs(ink.right() - other.ink.right()) < tolerance &&
           std::abs(ink.top() - other.ink.top()) < tolerance &&
           std::abs(ink.bottom() - other.ink.bottom()) < tolerance;
  }
};

std::ostream& operator<<(std::ostream& out, const OnTheSheet& at) {
  return out << at.ink.left() << ".." << at.ink.right() << " across, " << at.ink.top() << ".."
             << at.ink.bottom() << " down";
}

bool paper(QRgb p) {
  return qRed(p) > 235 && qGreen(p) > 235 && qBlue(p) > 235;
}
bool inked(QRgb p) {
  return qGray(p) < 100;
}

// The dark pixels inside `box`, as fractions of it.
OnTheSheet inkIn(const QImage& image, QRect box) {
  QRect ink;
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x)
      if (inked(image.pixel(x, y))) ink |= QRect(x, y, 1, 1);
  const auto across = [&](double x) { return (x - box.left()) / box.width(); };
  const auto down = [&](double y) { return (y - box.top()) / box.height(); };
  return {QRectF(QPointF(across(ink.left()), down(ink.top())),
                 QPointF(across(ink.right() + 1), down(ink.bottom() + 1)))};
}

// The white run around a point of bare paper: the sheet as the screen shows it.
QRect paperAround(const QImage& image, QPoint from) {
  QRect box(from, QSize(1, 1));
  while (box.left() > 0 && paper(image.pixel(box.left() - 1, from.y()))) box.setLeft(box.left() - 1);
  while (box.right() + 1 < image.width() && paper(image.pixel(box.right() + 1, from.y())))
    box.setRight(box.right() + 1);
  while (box.top() > 0 && paper(image.pixel(from.x(), box.top() - 1))) box.setTop(box.top() - 1);
  while (box.bottom() + 1 < image.height() && paper(image.pixel(from.x(), box.bottom() + 1)))
    box.setBottom(box.bottom() + 1);
  return box;
}

// A larger paper grows the sheet around the drawing, on the screen as in the export: a line
// drawn across the middle of an A4 sheet lies at the same place of the sheet in the canvas's
// picture and in the PNG, and a centimetre stays as many scene units as on A4.
TEST(EditorCommandsForTheWorkspace, APaperTierGrowsTheSheetOnScreenAsInTheExport) {
  Mounted m;
  DesignScreenState& s = m.editor()->state();
  ASSERT_TRUE(s._activeCanvasSize);
  const QSizeF a4 = *s._activeCanvasSize;
  const QSizeF fitted = computeCanvasSizeForDocMm(s._spazioDeiFogli, 297, 210);
  EXPECT_NEAR(a4.width(), fitted.width(), 1e-9) << "an A4 sheet fills its space as it always did";
  EXPECT_NEAR(a4.height(), fitted.height(), 1e-9);
  const double perCm = DesignScreenCanvasArea(s)._viewportInputs().pxPerCm;
  // The artist's pen across the middle of the sheet.
  DesignCanvasArea& area = m.editor()->canvasArea();
  const auto at = [&](double across, double down) {
    return DesignScreenBridgeZones(s)
        ._sceneToCanvasViewport(QPointF(a4.width() * across, a4.height() * down))
        .toPoint();
  };
  QTest::mousePress(&area, Qt::LeftButton, {}, at(0.3, 0.5));
  for (int i = 1; i <= 12; ++i) QTest::mouseMove(&area, at(0.3 + 0.4 * i / 12, 0.5), 5);
  QTest::mouseRelease(&area, Qt::LeftButton, {}, at(0.7, 0.5));
  ASSERT_TRUE(m.settle([&] { return m.strokes() == 1; }, 2000));
  struct Case {
    const char* tier;
    double grow;
  };
  for (const Case& c : {Case{"A4", 1}, Case{"A3", std::sqrt(2.0)}, Case{"A2", 2}}) {
    m.bridge->applyMotherPaperTier(WorkspaceMegaSection::editor, QString::fromLatin1(c.tier));
    ASSERT_TRUE(m.settle(
        [&] {
          return s._activeCanvasSize && std::abs(s._activeCanvasSize->width() - a4.width() * c.grow) < 1;
        },
        2000))
        << c.tier << ": the sheet is " << s._activeCanvasSize->width() << " wide";
    EXPECT_EQ(s._zonePaintSizes.at(WorkspaceMegaSection::editor), *s._activeCanvasSize) << c.tier;
    // The paper's millimetres are rounded: an A3 side is 297, not 210 x sqrt(2).
    EXPECT_NEAR(DesignScreenCanvasArea(s)._viewportInputs().pxPerCm, perCm, perCm * 1e-3) << c.tier;
    EXPECT_NEAR(DesignScreenLayersTyped(s)._measurePxPerCm(), perCm, perCm * 1e-3) << c.tier;

    // Zoomed out until the whole sheet shows, its corner 20 px into the canvas.
    const QSizeF sheet = *s._activeCanvasSize;
    const double k = (area.height() - 40) / sheet.height();
    const QPointF corner = DesignScreenFloatingSheets(s)._activeSheetCraftOrigin();
    ViewMatrix view{};
    view[0] = view[5] = k;
    view[10] = view[15] = 1;
    view[12] = 20 - k * corner.x();
    view[13] = 20 - k * corner.y();
    s._viewport().transformController().setValue(view);
    m.settle([] { return false; }, 100);
    const QImage screen = area.grab().toImage();
    const QPoint bare = DesignScreenBridgeZones(s)
                            ._sceneToCanvasViewport(QPointF(sheet.width() * 0.1, sheet.height() * 0.2))
                            .toPoint();
    ASSERT_TRUE(screen.rect().contains(bare)) << c.tier;
    const QRect shown = paperAround(screen, bare);
    const OnTheSheet onScreen = inkIn(screen, shown);

    const std::optional<QByteArray> png = orv::testing::waitTask(
        DesignScreenExport(s)._exportCanvas({.maxSide = 800, .section = WorkspaceMegaSection::editor}));
    ASSERT_TRUE(png) << c.tier;
    QImage exported;
    ASSERT_TRUE(exported.loadFromData(*png, "PNG")) << c.tier;
    const OnTheSheet inExport = inkIn(exported, exported.rect());

    const OnTheSheet drawn{QRectF(QPointF(0.3 / c.grow, 0.5 / c.grow), QPointF(0.7 / c.grow, 0.5 / c.grow))};
    EXPECT_TRUE(inExport.near(drawn, 0.03)) << c.tier << ": the export has the line at " << inExport;
    EXPECT_TRUE(onScreen.near(inExport, 0.02))
        << c.tier << ": the screen shows it at " << onScreen << " of a sheet " << shown.width() << " x "
        << shown.height() << ", the export at " << inExport;
  }
}

TEST(EditorCommandsForTheWorkspace, PngBytesBecomeADraftLayerAndUnreadableBytesAddNothing) {
  Mounted m;
  ASSERT_TRUE(m.bridge->addDraftLayerFromPngBytes);
  const std::size_t before = imagesOnSheet(*m.editor());
  QFuture<void> bad =
      m.bridge->addDraftLayerFromPngBytes(QByteArray("not a picture"), QStringLiteral("X"), {});
  ASSERT_TRUE(m.settle([&] { return bad.isFinished(); }));
  EXPECT_EQ(imagesOnSheet(*m.editor()), before);

  // The project's empty layer takes the first picture; the next one gets a layer of its own.
  for (const char* name : {"Foto", "Tigre"}) {
    QFuture<void> good =
        m.bridge->addDraftLayerFromPngBytes(testing::pngOf(testing::filled(40, 20, Qt::red)),
                                            QString::fromLatin1(name), QStringLiteral("file:///tmp/") + name);
    ASSERT_TRUE(m.settle([&] { return good.isFinished(); }));
  }
  EXPECT_EQ(imagesOnSheet(*m.editor()), before + 2);
  const DesignLayerPtr last = CanvasStateAccessors(m.editor()->state())._layers()->items().back();
  EXPECT_EQ(last->name, QStringLiteral("Tigre"));
  ASSERT_EQ(last->images.size(), 1u);
  EXPECT_EQ(last->images[0]->url, QStringLiteral("file:///tmp/Tigre")) << "the image keeps its address";
}

TEST(EditorCommandsForTheWorkspace, APictureOfAKnownSizeComesInAtThatSizeInMillimetres) {
  Mounted m;
  ASSERT_TRUE(m.bridge->addImageAtSizeMmFromPngBytes);
  const std::size_t before = imagesOnSheet(*m.editor());
  QFuture<bool> bad = m.bridge->addImageAtSizeMmFromPngBytes(QByteArray("??"), QStringLiteral("X"), 50, 30,
                                                             false, std::nullopt);
  ASSERT_TRUE(m.settle([&] { return bad.isFinished(); }));
  EXPECT_EQ(imagesOnSheet(*m.editor()), before);
  EXPECT_FALSE(bad.result()) << "nothing added is said";
  QFuture<bool> done =
      m.bridge->addImageAtSizeMmFromPngBytes(testing::pngOf(testing::filled(60, 60, Qt::black)),
                                             QStringLiteral("Rosa"), 50, 30, false, std::nullopt);
  ASSERT_TRUE(m.settle([&] { return done.isFinished(); }));
  ASSERT_EQ(imagesOnSheet(*m.editor()), before + 1);
  EXPECT_TRUE(done.result());
  std::shared_ptr<ImageElement> placed;
  for (const DesignLayerPtr& layer : *CanvasStateAccessors(m.editor()->state())._layers())
    for (const auto& image : layer->images) placed = image;
  ASSERT_TRUE(placed);
  EXPECT_NEAR(placed->size.width() / placed->size.height(), 50.0 / 30.0, 1e-6)
      << "a square picture takes the size's shape";
}

TEST(EditorCommandsForTheWorkspace, AnAiResultThatCannotBeFetchedAddsNothingAndSaysNothing) {
  Mounted m;
  ASSERT_TRUE(m.bridge->addAiJobResultAsLayer) << "bound by the first publication";
  const std::size_t before = imagesOnSheet(*m.editor());
  // Outside the application's folders a file address is never read.
  QFuture<void> done = m.bridge->addAiJobResultAsLayer(QStringLiteral("file:///etc/hostname"), std::nullopt);
  ASSERT_TRUE(m.settle([&] { return done.isFinished(); }));
  EXPECT_EQ(imagesOnSheet(*m.editor()), before);
}

}  // namespace
}  // namespace orv::ui
