#include "orv_canvas_ui/src/features/design/screen/images/design_screen_foto_pro.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>

#include <QPushButton>

#include "orv_canvas_ui/src/features/design/foto_pro/foto_pro_operazioni.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_toolbar_commands.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/images/curve_sul_livello.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_foto_zona.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_raster_edit.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/panels/editor_side_record.h"
#include "orv_canvas_ui/src/features/design/screen/pointer_sessions/design_screen_pointer.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke.h"
#include "orv_canvas_ui/src/features/design/workspace/layer_panel/nome_livello.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"
#include "orv_design_core/src/photo/foto_pila.h"
#include "orv_design_core/src/photo/photo_gpu.h"
#include "orv_design_core/src/photo/photo_zona.h"
#include "platform/src/asset_store.h"
#include "platform/testing/test_support.h"
#include "platform/testing/wait_until.h"

namespace orv::ui {
namespace {

constexpr std::int64_t kMs = 1000;

// An asset root without the photo shaders: every photo step takes the CPU road.
class WithoutShaders {
 public:
  WithoutShaders() {
    AssetStore::instance().setRoot(dir_.path());
    PhotoGpu::_ricomincia();
  }
  ~WithoutShaders() {
    AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
    PhotoGpu::_ricomincia();
  }

 private:
  orv::testing::TempDir dir_;
};

PhotoAdjustments withLight(double exposure) {
  PhotoAdjustments a = PhotoAdjustments::identity();
  a.params.exposure = exposure;
  return a;
}

QImage grey(int value, QSize size = QSize(64, 48)) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(QColor(value, value, value));
  return image;
}

struct PhotoEditor : testing::StrokeEditor {
  WithoutShaders cpu;
  ImageElementPtr photo = std::make_shared<ImageElement>();
  int shown = 0;

  explicit PhotoEditor(bool typed = false) : StrokeEditor(typed) {
    a._docLayers()->clear();
    a._docLayers()->addAll(testing::numberedLayers(1));
    a._tool(DrawTool::select);
    photo->position = QPointF(10, 20);
    photo->size = QSizeF(64, 48);
    photo->image = grey(100);
    layer(0)->images.push_back(photo);
    state._pixelPreview->addListener([this] { ++shown; });
  }
  FotoProSession& session() { return state._fotoProSession; }
  std::shared_ptr<CurveSulLivello> record() { return editorSideRecord<CurveSulLivello>(state); }
  void open() {
    a._selectedImageId(photo->id);
    DesignScreenImageRasterEdit(state)._onSelectionRasterMode(SelectionRasterMode::curves);
  }
  void apply() { QCoro::waitFor(DesignScreenFotoPro(state)._fotoProApplica()); }
  // The CPU preview after its quiet period.
  bool previewShown() {
    timers.advance(CurveSulLivello::kFotoCpuDelayMicros);
    return orv::testing::waitUntil([this] { return state._pixelPreview->imageFor(photo->id).has_value(); });
  }
  int centre() const { return qRed(photo->image->pixel(32, 24)); }
};

TEST(FotoProInTheEditor, ApplyKeepsTheBasePhotoAndUndoBringsThePhotoBack) {
  PhotoEditor e;
  e.open();
  ASSERT_TRUE(e.session().aperta);
  EXPECT_TRUE(e.session().suImmagine);
  EXPECT_EQ(e.session().etichetta, QStringLiteral("L0"));
  EXPECT_TRUE(orv::testing::waitUntil([&] { return e.session().istogramma.has_value(); }))
      << "the histogram arrives";
  setAdjustments(e.session(), withLight(0.5));
  ASSERT_TRUE(e.previewShown());
  EXPECT_GT(qRed(e.state._pixelPreview->imageFor(e.photo->id)->pixel(10, 10)), 100)
      << "the preview is brighter";
  EXPECT_EQ(e.centre(), 100) << "the photo itself is untouched until applied";

  e.apply();
  EXPECT_GT(e.centre(), 100);
  ASSERT_TRUE(e.photo->fotoBaseId);
  EXPECT_TRUE(e.photo->fotoBaseId->startsWith(QLatin1String("foto_")));
  ASSERT_TRUE(e.photo->fotoBase);
  EXPECT_EQ(qRed(e.photo->fotoBase->pixel(32, 24)), 100);
  ASSERT_EQ(e.photo->regolazioni->size(), 1u);
  EXPECT_TRUE(e.photo->regolazioniVive());
  EXPECT_EQ(e.a._selectionRasterMode(), SelectionRasterMode::none);
  EXPECT_FALSE(e.session().aperta);
  EXPECT_FALSE(e.state._pixelPreview->targetId()) << "the preview goes with the panel";
  const int brighter = e.centre();

  DesignScreenLayersMgmt(e.state)._undoLast();
  EXPECT_EQ(e.centre(), 100);
  EXPECT_TRUE(e.photo->regolazioni->empty());
  DesignScreenLayersMgmt(e.state)._redoLast();
  EXPECT_EQ(e.centre(), brighter);
  EXPECT_EQ(e.photo->regolazioni->size(), 1u);

  e.open();
  EXPECT_EQ(e.session().adjustments, withLight(0.5)) << "a live stack reopens on its last step";
  EXPECT_EQ(e.session().indice, 0);
  tornaComEra(e.session());
  e.apply();
  EXPECT_EQ(e.centre(), 100) << "back as it was: the base photo";
  EXPECT_TRUE(e.photo->regolazioni->empty());
  EXPECT_FALSE(e.photo->regolazioniVive());
}

TEST(FotoProInTheEditor, TheSubtitleNamesTheLayerAsTheLayerListDoes) {
  PhotoEditor e;
  e.layer(0)->name = QStringLiteral("Layer 1");
  e.open();
  ASSERT_TRUE(e.session().etichetta);
  EXPECT_EQ(*e.session().etichetta, nomeLivelloMostrato(QStringLiteral("Layer 1")));
  EXPECT_NE(*e.session().etichetta, QStringLiteral("Layer 1"))
      << "the stored name is not what the list shows";
  DesignScreenImageRasterEdit(e.state)._onSelectionRasterMode(SelectionRasterMode::none);
  e.a._selectedImageId(std::nullopt);
  DesignScreenImageRasterEdit(e.state)._onSelectionRasterMode(SelectionRasterMode::curves);
  ASSERT_TRUE(e.session().etichetta);
  EXPECT_EQ(*e.session().etichetta, nomeLivelloMostrato(QStringLiteral("Layer 1")))
      << "curves on the layer too";
}

TEST(FotoProInTheEditor, ChangedPixelsBecomeANewBaseAndOldStepsNeverAdjustIt) {
  PhotoEditor e;
  e.open();
  setAdjustments(e.session(), withLight(0.5));
  e.apply();
  const QString firstBase = *e.photo->fotoBaseId;
  // An edit elsewhere leaves pixels that are not the stack's result.
  e.photo->image = grey(60);
  e.open();
  EXPECT_TRUE(e.session().pila.empty()) << "the stack no longer describes the pixels";
  e.timers.advance(5 * kMs);
  setAdjustments(e.session(), withLight(0.2));
  e.apply();
  ASSERT_TRUE(e.photo->fotoBaseId);
  EXPECT_NE(*e.photo->fotoBaseId, firstBase);
  EXPECT_EQ(qRed(e.photo->fotoBase->pixel(0, 0)), 60);
  DesignScreenLayersMgmt(e.state)._undoLast();
  DesignScreenLayersMgmt(e.state)._undoLast();
  EXPECT_EQ(e.centre(), 100);
  DesignScreenLayersMgmt(e.state)._redoLast();
  EXPECT_TRUE(e.photo->regolazioni->empty()) << "the first stack was made for another base photo";
}

TEST(FotoProInTheEditor, ThePreviewRendersOnceForChangesCloseTogetherAndNotForViewChoices) {
  PhotoEditor e;
  e.open();
  ASSERT_TRUE(orv::testing::waitUntil([&] { return e.session().istogramma.has_value(); }));
  const int before = e.shown;
  for (double light : {0.1, 0.2, 0.3}) {
    setAdjustments(e.session(), withLight(light));
    e.timers.advance(100 * kMs);
  }
  ASSERT_TRUE(e.previewShown());
  EXPECT_EQ(e.shown, before + 1) << "three changes within 250 ms render once";
  setCanale(e.session(), ToneChannel::red);
  setBusy(e.session(), true);
  setBusy(e.session(), false);
  setSelettivo(e.session(), ColoreSelettivo::gialli);
  e.timers.advance(CurveSulLivello::kFotoCpuDelayMicros);
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(e.shown, before + 1) << "choices that do not change the picture draw nothing";
}

TEST(FotoProInTheEditor, AnImageDeletedDuringTheApplyGetsNothing) {
  PhotoEditor e;
  e.open();
  setAdjustments(e.session(), withLight(0.5));
  // The image goes as the render starts: the apply finds it gone once the render is back.
  e.session().addListener([&] {
    if (e.session().busy) e.layer(0)->images.clear();
  });
  e.apply();
  EXPECT_FALSE(e.state._history.canUndo());
  EXPECT_FALSE(e.session().busy);
  EXPECT_EQ(e.centre(), 100);
  EXPECT_FALSE(e.photo->fotoBaseId);
}

TEST(FotoProInTheEditor, HoldingAFingerOnThePhotoShowsItAsItWas) {
  PhotoEditor e;
  e.open();
  DesignScreenFotoPro pro(e.state);
  PointerEvent down;
  down.pointer = 7;
  EXPECT_FALSE(pro._fotoProComEraGiu(down, QPointF(0, 0))) << "outside the photo";
  ASSERT_TRUE(pro._fotoProComEraGiu(down, QPointF(40, 40)));
  EXPECT_TRUE(e.state._pixelPreview->showingOriginal());
  PointerEvent other;
  other.pointer = 8;
  EXPECT_FALSE(pro._fotoProComEraGiu(other, QPointF(0, 0)));
  EXPECT_TRUE(e.state._pixelPreview->showingOriginal()) << "a single pointer outside leaves the hold";
  EXPECT_FALSE(pro._fotoProComEraSu(other));
  e.state._activePointerIds = {7, 8};
  EXPECT_FALSE(pro._fotoProComEraGiu(other, QPointF(40, 40))) << "two pointers are navigation";
  EXPECT_FALSE(e.state._pixelPreview->showingOriginal()) << "and end the hold";
  e.state._activePointerIds = {};
  ASSERT_TRUE(pro._fotoProComEraGiu(down, QPointF(40, 40)));
  EXPECT_TRUE(pro._fotoProComEraSu(down));
  EXPECT_FALSE(e.state._pixelPreview->showingOriginal());
  setStrumento(e.session(), ZonaStrumento::pennello);
  EXPECT_FALSE(pro._fotoProComEraGiu(down, QPointF(40, 40))) << "a zone tool paints instead";
}

PointerEvent pointerAt(int id, QPointF at, PointerDeviceKind kind = PointerDeviceKind::stylus) {
  PointerEvent event;
  event.pointer = id;
  event.position = at;
  event.kind = kind;
  return event;
}

struct ZoneEditor : PhotoEditor {
  ZoneEditor() {
    open();
    usaZona(session(), true);
  }
  DesignScreenFotoZona zone() { return DesignScreenFotoZona(state); }
  const std::vector<ZonaTratto>& strokes() { return session().zona->tratti; }
};

TEST(PhotoZoneBrush, APenPaintsInThePhotosOwnCoordinatesAndDropsPointsTooClose) {
  ZoneEditor e;
  ASSERT_EQ(e.session().strumento, ZonaStrumento::pennello) << "the zone switch picks the brush";
  ASSERT_TRUE(e.zone()._fotoProZonaGiu(pointerAt(1, {30, 30})));
  ASSERT_EQ(e.strokes().size(), 1u);
  EXPECT_EQ(e.strokes()[0].tipo, ZonaTipo::pennello);
  EXPECT_EQ(e.strokes()[0].punti.size(), 1u) << "a quick tap leaves one point";
  EXPECT_FALSE(e.strokes()[0].pressioni);
  EXPECT_TRUE(e.zone()._fotoProZonaMuovi(pointerAt(1, {30.2, 30})));
  EXPECT_EQ(e.strokes()[0].punti.size(), 1u) << "closer than 0.2 x the radius: dropped";
  EXPECT_TRUE(e.zone()._fotoProZonaMuovi(pointerAt(1, {36, 30})));
  EXPECT_EQ(e.strokes()[0].punti.size(), 2u);
  EXPECT_FALSE(e.zone()._fotoProZonaMuovi(pointerAt(2, {40, 30}))) << "another pointer is not the brush's";
  EXPECT_TRUE(e.zone()._fotoProZonaSu(pointerAt(1, {36, 30})));
  EXPECT_FALSE(e.zone()._fotoProZonaSu(pointerAt(1, {36, 30})));

  // A mirrored photo keeps the stroke on the same part of the picture.
  const QPointF plain = e.strokes()[0].punti[0];
  e.photo->flipX = true;
  setStrumento(e.session(), ZonaStrumento::gomma);
  ASSERT_TRUE(e.zone()._fotoProZonaGiu(pointerAt(3, {30, 30})));
  EXPECT_EQ(e.strokes().back().tipo, ZonaTipo::gomma);
  EXPECT_NEAR(e.strokes().back().punti[0].x(), 1 - plain.x(), 1e-9);
  EXPECT_NEAR(e.strokes().back().punti[0].y(), plain.y(), 1e-9);
}

TEST(PhotoZoneBrush, EachPointShowsAtTheNextFrameAsTheWholeRenderWouldShowIt) {
  ZoneEditor e;
  setAdjustments(e.session(), withLight(0.5));
  ASSERT_TRUE(e.previewShown());
  ASSERT_TRUE(orv::testing::waitUntil([&] { return e.record()->anteprimaZona != nullptr; }));
  const auto shown = [&] { return e.state._pixelPreview->imageFor(e.photo->id).value_or(QImage()); };
  // As the brush paints: a stroke of one point, then a point at a time.
  FotoProSession& session = e.session();
  ZonaTratto stroke;
  stroke.raggio = 0.08;
  stroke.punti = {{0.15, 0.3}};
  setZona(session, session.zona->conTratto(stroke));
  // The timers stand still from here: no quiet period comes between a point and its picture.
  for (const QPointF at : {QPointF(0.3, 0.4), QPointF(0.45, 0.5), QPointF(0.6, 0.55), QPointF(0.8, 0.45)}) {
    const QImage before = shown();
    setZona(session, session.zona->conUltimo(session.zona->tratti.back().conPunto(at)));
    EXPECT_TRUE(orv::testing::waitUntil([&] { return shown() != before; })) << "the point at " << at.x();
  }
  const QImage source = *e.record()->fotoProSorgente;
  const std::optional<QImage> whole = QCoro::waitFor(FotoPila::rendi(source, pilaViva(e.session()), 1));
  ASSERT_TRUE(whole);
  const QImage mask = e.session().zona->rasterizza(source.width(), source.height());
  const QImage expected = PhotoZona::conZonaVisibile(*whole, mask);
  EXPECT_EQ(shown().convertToFormat(expected.format()), expected);
}

TEST(PhotoZoneBrush, FingersGiveWayToThePenAndToNavigation) {
  ZoneEditor e;
  e.state._stylusSeen = true;
  EXPECT_TRUE(e.zone()._fotoProZonaGiu(pointerAt(1, {30, 30}, PointerDeviceKind::touch)))
      << "after a pen, with pencil-only on, a finger is taken";
  EXPECT_TRUE(e.strokes().empty()) << "and paints nothing";
  e.state._pencilOnly = false;
  ASSERT_TRUE(e.zone()._fotoProZonaGiu(pointerAt(1, {30, 30}, PointerDeviceKind::touch)));
  ASSERT_EQ(e.strokes().size(), 1u);
  e.state._activePointerIds = {1, 2};
  EXPECT_FALSE(e.zone()._fotoProZonaMuovi(pointerAt(1, {40, 30}, PointerDeviceKind::touch)))
      << "a second finger hands over to navigation";
  EXPECT_FALSE(e.zone()._fotoProZonaMuovi(pointerAt(1, {45, 30}, PointerDeviceKind::touch)));
  EXPECT_FALSE(e.zone()._fotoProZonaGiu(pointerAt(2, {30, 30}, PointerDeviceKind::touch)));
  EXPECT_EQ(e.strokes().size(), 1u);

  e.state._activePointerIds = {};
  setStrumento(e.session(), ZonaStrumento::pennello);
  ASSERT_EQ(e.session().strumento, ZonaStrumento::nessuno) << "the brush chip chosen again turns it off";
  EXPECT_FALSE(e.zone()._fotoProZonaGiu(pointerAt(4, {30, 30})));
  EXPECT_TRUE(DesignScreenFotoPro(e.state)._fotoProComEraGiu(pointerAt(4, {30, 30}), QPointF(30, 30)))
      << "with no zone tool the hold can start";
}

// Photo-pro in a window, so its panel exists.
struct LassoEditor : PhotoEditor {
  PortaAvvisi host;
  QWidget* screen = new QWidget;
  LassoEditor() {
    host.setChild(screen);
    host.resize(600, 900);
    host.show();
    state._screenWidget = screen;
    open();
  }
  ~LassoEditor() { DesignScreenImageRasterEdit(state)._onSelectionRasterMode(SelectionRasterMode::none); }
  // Widgets taken away are deleted once the event loop turns.
  template <typename W>
  W* shown(const char* name) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return screen->window()->findChild<W*>(QString::fromLatin1(name));
  }
  QPushButton* lassoChip() { return shown<QPushButton>("foto_zona_lazo"); }
  void lassoMode() {
    DesignScreenToolbarCommands(state)._setSelectRasterModeFromWorkspace(QStringLiteral("freehand"));
  }
  // A closed outline through the pointer pipeline, from the photo's top left past its
  // bottom right and back; its scene points.
  std::vector<QPointF> drawOutline(int id) {
    const std::vector<QPointF> path{{20, 30},  {60, 30},  {120, 30}, {120, 70}, {120, 110},
                                    {60, 110}, {20, 110}, {20, 70},  {22, 40}};
    DesignScreenPointer pointer(state);
    std::vector<QPointF> scene;
    for (std::size_t i = 0; i < path.size(); ++i) {
      const PointerEvent event = pointerAt(id, path[i], PointerDeviceKind::mouse);
      scene.push_back(DesignScreenStroke(state)._sceneFromCanvasGlobal(event));
      if (i == 0) {
        pointer._onPointerDown(event);
      } else {
        pointer._onPointerMove(event);
      }
    }
    pointer._onPointerUp(pointerAt(id, path.back(), PointerDeviceKind::mouse));
    return scene;
  }
};

TEST(PhotoZoneLasso, TheSelectToolsOutlineOverThePhotoBecomesAnOutlineOfTheZone) {
  LassoEditor e;
  ASSERT_TRUE(e.session().aperta);
  EXPECT_FALSE(DesignScreenFotoZona(e.state)._fotoProZonaLazo()) << "no outline, no lasso";
  usaZona(e.session(), true);
  setPiuControlli(e.session(), true);
  e.lassoMode();
  EXPECT_TRUE(e.session().aperta) << "the lasso keeps the panel open";
  EXPECT_EQ(e.a._selectionRasterMode(), SelectionRasterMode::curves);
  EXPECT_EQ(e.a._selectionWorkflow(), SelectionWorkflowMode::drawContour);
  EXPECT_EQ(e.session().strumento, ZonaStrumento::nessuno) << "the brush would take the pointer first";
  EXPECT_FALSE(e.lassoChip());

  const QPointF photoAt = e.photo->position;
  const std::vector<QPointF> drawn = e.drawOutline(1);
  ASSERT_TRUE(e.state._contourClosed);
  EXPECT_EQ(e.photo->position, photoAt) << "a press on the photo draws, it does not move it";
  EXPECT_FALSE(e.state._pixelPreview->showingOriginal()) << "nor holds the photo as it was";
  QPushButton* chip = e.lassoChip();
  ASSERT_TRUE(chip) << "a closed outline offers the lasso";
  EXPECT_TRUE(chip->isVisibleTo(e.screen->window()));
  const std::vector<QPointF> outline = e.state._contourPoints;
  chip->click();
  ASSERT_EQ(e.session().zona->tratti.size(), 1u);
  const ZonaTratto& stroke = e.session().zona->tratti[0];
  EXPECT_EQ(stroke.tipo, ZonaTipo::contorno);
  EXPECT_EQ(stroke.raggio, 0.04);
  ASSERT_EQ(stroke.punti.size(), outline.size());
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const QPointF expected = PhotoZona::scenaInImmagine(e.photo->rect(), 0, false, false, outline[i]);
    EXPECT_NEAR(stroke.punti[i].x(), expected.x(), 1e-9);
    EXPECT_NEAR(stroke.punti[i].y(), expected.y(), 1e-9);
  }
  EXPECT_EQ(outline.front(), drawn.front()) << "the outline starts where the pointer went down";
  EXPECT_TRUE(std::any_of(stroke.punti.begin(), stroke.punti.end(), [](QPointF p) {
    return p.x() < 0 || p.x() > 1;
  })) << "points beyond the photo are kept as they are";
  EXPECT_EQ(e.state._contourPoints, outline) << "the outline itself stays";

  // A new press starts another outline: the lasso goes until it closes.
  DesignScreenPointer(e.state)._onPointerDown(pointerAt(2, {200, 200}, PointerDeviceKind::mouse));
  EXPECT_FALSE(e.state._contourClosed);
  EXPECT_FALSE(e.lassoChip());
  DesignScreenPointer(e.state)._onPointerUp(pointerAt(2, {200, 200}, PointerDeviceKind::mouse));
}

TEST(PhotoZoneLasso, WithoutAZoneTheLassoMakesOneAndNothingOnceThePhotoIsGone) {
  LassoEditor e;
  e.lassoMode();
  e.drawOutline(1);
  const std::function<void()> lasso = DesignScreenFotoZona(e.state)._fotoProZonaLazo();
  ASSERT_TRUE(lasso);
  lasso();
  ASSERT_TRUE(e.session().zona);
  EXPECT_EQ(e.session().zona->tratti.size(), 1u);
  EXPECT_FALSE(e.session().zona->invertita);
  EXPECT_EQ(e.session().zona->morbidezza, 0.02);
  e.layer(0)->images.clear();
  lasso();
  EXPECT_EQ(e.session().zona->tratti.size(), 1u) << "the photo is gone: nothing is added";
}

TEST(PhotoZoneLasso, AnotherSelectModeClosesPhotoProAndItsPreview) {
  LassoEditor e;
  setAdjustments(e.session(), withLight(0.5));
  ASSERT_TRUE(e.previewShown());
  DesignScreenToolbarCommands(e.state)._enterUniversalSelect();
  DesignScreenToolbarCommands(e.state)._setSelectRasterModeFromWorkspace(QStringLiteral("rectangle"));
  EXPECT_FALSE(e.session().aperta);
  EXPECT_FALSE(e.state._pixelPreview->targetId());
  EXPECT_FALSE(e.shown<QWidget>("edita_pannello"));
  EXPECT_EQ(e.a._selectionRasterMode(), SelectionRasterMode::rectangle);
}

}  // namespace
}  // namespace orv::ui
