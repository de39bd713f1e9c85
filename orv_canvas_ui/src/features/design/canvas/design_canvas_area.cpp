#include "orv_canvas_ui/src/features/design/canvas/design_canvas_area.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTabletEvent>
#include <QTouchEvent>
#include <QTransform>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

#include "orv_canvas_ui/src/features/design/canvas/motore_nell_area.h"
#include "orv_canvas_ui/src/features/design/canvas/sfumature_sopra_la_tela.h"
#include "orv_canvas_ui/src/features/design/canvas/sopra_la_tela.h"
#include "orv_canvas_ui/src/features/design/gpu/inchiostro_del_foglio_pittore.h"
#include "orv_canvas_ui/src/features/design/pointer/hover_cursor_painter.h"
#include "orv_canvas_ui/src/features/design/pointer/pointer_geometry.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_zones.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_canvas_area.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_inchiostro_nitido.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_geom.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_immagini_del_grigio.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_finestra_riferimento.h"
#include "orv_canvas_ui/src/features/design/screen/pointer_sessions/design_screen_pointer.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_zona_selezione.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_fogli_passivi.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke.h"
#include "orv_canvas_ui/src/features/design/viewport/viewport_controller.h"
#include "orv_canvas_ui/src/features/design/viewport/vista_ferma.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/chrome_pointers.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_design_core/src/canvas/canvas_render_strokes.h"
#include "orv_design_core/src/canvas/geometry/symmetry_variants.h"
#include "orv_design_core/src/canvas/live_ink_change.h"
#include "orv_design_core/src/surface/pen_pieces.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace orv::ui {
namespace {

// Up to this many separate boxes of live ink are painted again one by one; more as the one
// box around them.
constexpr std::size_t kFewInkBoxes = 4;

// One notch of the wheel (in eighths of a degree) with Alt held turns the view this far
// (15 degrees).
constexpr int kWheelNotch = 120;
constexpr double kWheelTurnStep = std::numbers::pi / 12;

// The boxes around the parts of `region` that touch one another: the moves of a frame grow
// each copy of a mirrored stroke, and each copy stays a box of its own.
std::vector<QRect> touchingParts(const QRegion& region) {
  std::vector<QRect> parts(region.begin(), region.end());
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < parts.size() && !merged; ++i) {
      for (std::size_t j = i + 1; j < parts.size(); ++j) {
        if (!parts[i].adjusted(-1, -1, 1, 1).intersects(parts[j])) continue;
        parts[i] |= parts[j];
        parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(j));
        merged = true;
        break;
      }
    }
  }
  return parts;
}

// The pixels of `box` from one image into another of the same size and format.
void copyPixels(const QImage& from, QImage& to, QRect box) {
  box &= from.rect();
  const qsizetype bytes = static_cast<qsizetype>(box.width()) * from.depth() / 8;
  for (int y = box.top(); y <= box.bottom(); ++y) {
    std::memcpy(to.scanLine(y) + static_cast<qsizetype>(box.left()) * from.depth() / 8,
                from.constScanLine(y) + static_cast<qsizetype>(box.left()) * from.depth() / 8, bytes);
  }
}

// Whether every pixel of a premultiplied picture is clear (all its bytes zero).
bool tuttoTrasparente(const QImage& picture) {
  const qsizetype words = static_cast<qsizetype>(picture.width()) * picture.depth() / 32;
  for (int y = 0; y < picture.height(); ++y) {
    const auto* row = reinterpret_cast<const quint32*>(picture.constScanLine(y));
    quint32 any = 0;
    for (qsizetype x = 0; x < words; ++x) any |= row[x];
    if (any != 0) return false;
  }
  return true;
}

constexpr quint32 kSceneBackground = 0xFFE5E5EAu;

QTransform transformOf(const ViewMatrix& m) {
  return QTransform(m[0], m[1], m[4], m[5], m[12], m[13]);
}

bool isIdentity(const ViewMatrix& m) {
  return m == identityViewMatrix();
}

}  // namespace

DesignCanvasArea::DesignCanvasArea(DesignScreenState& state, QWidget* parent) : QWidget(parent), s_(state) {
  setObjectName(kObjectName);
  setAttribute(Qt::WA_AcceptTouchEvents);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setTabletTracking(true);
  // A stroke follows every sample of a fast pointer, also while a move takes long to draw.
  CanvasPointerTranslator::keepEveryMove();
  const auto repaint = [this] {
    sottoDaRifare_ = true;
    seguiIlMotore();
  };
  const auto repaintOver = [this] { seguiIlMotore(); };
  repaintSubscription_ = ListenerSubscription(*s_._canvasRepaintTick, [this, repaint] {
    if (const auto& cambio = s_._cambioNelFoglio;
        cambio && seguiIlCambioNelFoglio(cambio->box, cambio->strato))
      return;
    repaint();
  });
  stackSubscription_ = ListenerSubscription(*s_._canvasStackTick, repaint);
  viewSubscription_ = ListenerSubscription(s_._viewport().transformController(), repaint);
  hoverSubscription_ = ListenerSubscription(s_._hoverCursor, [this] { seguiLAnello(); });
  liveInkSubscription_ = ListenerSubscription(s_._liveInkTick, [this] { seguiLInchiostro(); });
  passiveSubscription_ = ListenerSubscription(s_._passiveSheetRepaintTick, repaint);
  // What the painters read beside the ticks: a photo's pixel preview and the skin's age.
  pixelPreviewSubscription_ = ListenerSubscription(*s_._pixelPreview, repaint);
  skinAgeSubscription_ = ListenerSubscription(s_._anniPelleNotifier, repaint);
  // The sheet card's choice changes the sheet's size, after the request is cleared, and a
  // paper size gives a sheet new millimetres: the layout takes them once the apply step is over.
  const auto relayoutSoon = [this] {
    QMetaObject::invokeMethod(
        this,
        [this] {
          relayout();
          update();
        },
        Qt::QueuedConnection);
  };
  sheetSizeSubscription_ = ListenerSubscription(s_._sheetSizeRequest, relayoutSoon);
  sheetMmSubscription_ = ListenerSubscription(s_._sheetMmTick, relayoutSoon);
  sharpInkSubscription_ = ListenerSubscription(s_._sharpInkShown, repaintOver);
  // The zone is drawn over the engine's picture only.
  zoneSubscription_ = ListenerSubscription(s_._zonaDellaSelezione, repaintOver);
  // The chrome over the sheet (a shape on trial with its handles, frames, guides).
  overlaySubscription_ = ListenerSubscription(s_._overlayRepaintTick, repaintOver);
  new SopraLaTela(s_, nullptr, this);
  new SfumatureSopraLaTela(s_, this);
  DesignScreenFinestraRiferimento(s_)._finestraRiferimentoSopraLaTela(this);
  motore_ = std::make_unique<MotoreNellArea>(s_, *this);
  gommaTenuta_ = std::make_shared<KeptEraserShares>();
  inchiostroAlProssimoFotogramma_ = std::make_unique<PostFrameOnce>(s_._frames(), [this] {
    if (std::exchange(inchiostroDaSeguire_, false)) seguiLInchiostroOra();
    // A paint since the request may have shown it already.
    if (!soloInchiostro_.isEmpty()) update(soloInchiostro_);
  });
}

DesignCanvasArea::~DesignCanvasArea() = default;

void DesignCanvasArea::seguiIlMotore() {
  scenaDaRifare_ = true;
  sopraDaRifare_ = true;
  motore_->segui();
  if (motoreAVista()) {
    presentaPresto();
  } else {
    update();
  }
}

void DesignCanvasArea::seguiLAnello() {
  const std::optional<HoverCursorState>& ring = s_._hoverCursor.value();
  const QRect box = ring ? HoverCursorPainter::box(*ring) : QRect();
  const QRegion changed = QRegion(anello_) | QRegion(box);
  anello_ = box;
  motore_->segui();
  if (motoreAVista()) {
    presentaPresto();
    return;
  }
  update(changed);
}

void DesignCanvasArea::seguiLInchiostro() {
  if (motoreAVista() && CanvasStateAccessors(s_)._metalCanvasInputActive()) {
    // The engine draws the live ink: nothing the CPU paints under it changed.
    seguiIlMotore();
    return;
  }
  if (motoreAVista() && seguiLaGommaSulMotore()) return;
  if (motoreAVista()) {
    // What lies under the engine is painted whole.
    sottoDaRifare_ = true;
    seguiIlMotore();
    return;
  }
  // Told at the frame, for all the moves since the last paint at once: the box is found
  // from the whole stroke as painted and as it is now (a stamp brush lays its stamps out
  // along all of it), and the ink is painted at the frame anyway.
  inchiostroDaSeguire_ = true;
  inchiostroAlProssimoFotogramma_->request();
}

void DesignCanvasArea::seguiLInchiostroOra() {
  ++inkChangesTold_;
  const std::optional<QRegion> box = boxOfTheInkChange();
  if (!box) {
    sottoDaRifare_ = true;
    seguiIlMotore();
    return;
  }
  soloInchiostro_ |= *box;
  detto_ = inchiostroOra();
}

bool DesignCanvasArea::seguiIlCambioNelFoglio(const QRectF& box, int strato) {
  if (motoreAVista() || scenaDaRifare_ || scena_.isNull()) return false;
  const QPointF origin = DesignScreenCanvasArea(s_)._activeSheetOrigin();
  const QRect inArea = transformOf(s_._viewport().matrix())
                           .mapRect(box.translated(origin))
                           .toAlignedRect()
                           .adjusted(-2, -2, 2, 2) &
                       rect();
  // What lies under the layer the scene is split at stands unless the change lies under it.
  if (strato < stratoSottoAlVivo_) {
    sottoAlVivo_ = QImage();
    stratoSottoAlVivo_ = -1;
  }
  if (inArea.isEmpty()) return true;
  soloCambio_ |= inArea;
  update(inArea);
  return true;
}

bool DesignCanvasArea::seguiLaGommaSulMotore() {
  const DrawStrokePtr& live = s_._liveStroke;
  const CanvasStateAccessors a(s_);
  if (!live || !live->isEraser || !a._metalCanvasEraserActive()) return false;
  // The picture over the engine must stand as painted with this same stroke, at this size.
  const DipintoPer now{(QSizeF(size()) * devicePixelRatioF()).toSize(), devicePixelRatioF()};
  if (sopraDaRifare_ || sopraPer_ != now || gommaSopra_.di != live || !gommaSopra_.tratto) return false;
  if (DesignScreenStroke(s_)._symmetryConfigForLiveInk()) return false;
  const std::optional<std::vector<QRectF>> change = liveInkChange(*gommaSopra_.tratto, *live, a._anniPelle());
  if (!change) return false;
  const QPointF origin = DesignScreenCanvasArea(s_)._activeSheetOrigin();
  const QTransform toDevice = QTransform::fromTranslate(origin.x(), origin.y()) *
                              transformOf(s_._viewport().matrix()) * QTransform::fromScale(now.dpr, now.dpr);
  const QRect frame(QPoint(), now.device);
  for (const QRectF& box : *change)
    sopraSoloIn_ |= toDevice.mapRect(box).toAlignedRect().adjusted(-2, -2, 2, 2) & frame;
  if (!sopraSoloIn_.isEmpty()) presentaPresto();
  return true;
}

void DesignCanvasArea::ripassaIlSopra(const DipintoPer& now) {
  if (sopra_.isNull()) {
    sopra_ = QImage(now.device, QImage::Format_ARGB32_Premultiplied);
    sopra_.fill(Qt::transparent);
  }
  paintScene(sopra_, Strato::sopra, sopraSoloIn_.boundingRect());
  sopraSoloIn_ = QRegion();
}

void DesignCanvasArea::ricordaLaGommaSopra() {
  const DrawStrokePtr& live = s_._liveStroke;
  gommaSopra_.di = live && live->isEraser ? live : nullptr;
  // Built afresh: assigning a stroke counts as a change of strokes.
  gommaSopra_.tratto.reset();
  if (gommaSopra_.di) gommaSopra_.tratto.emplace(*gommaSopra_.di);
}

std::optional<QRegion> DesignCanvasArea::boxOfTheInkChange() const {
  const DrawStrokePtr& live = s_._liveStroke;
  const InchiostroVisto& visto = detto_ ? *detto_ : dipinto_;
  if (scenaDaRifare_ || scena_.isNull() || !live || (visto.tratto && live != visto.tratto) ||
      (visto.tratto && !visto.inchiostro) || motoreAVista())
    return std::nullopt;
  const CanvasStateAccessors a(s_);
  if (a._anniPelle() != visto.anni || a._metalCanvasOverlayVisible() || a._metalCanvasInputActive())
    return std::nullopt;
  // Fresh machine strokes are drawn from more than the stroke.
  if (!s_._freshMachineStrokes.empty()) return std::nullopt;
  // The copies of a symmetry are drawn as strokes of their own, each changing as its stroke.
  const std::optional<CanvasSymmetryConfig> symmetry = DesignScreenStroke(s_)._symmetryConfigForLiveInk();
  if (symmetry != visto.simmetria) return std::nullopt;
  // A stroke begun since the last paint has all of its ink to show; an eraser's press may
  // also have its layer drawn from its strokes instead of its bitmap from then on.
  DrawStroke primaDelTratto;
  if (!visto.tratto) {
    if (live->isEraser && !laGommaTagliaLaBitmap()) return std::nullopt;
    primaDelTratto = *live;
    primaDelTratto.points.clear();
  }
  // Wet paint picks its colour up from the picture of the active layer taken at the press;
  // while the last paint drew with that same picture, each wet stamp lies where it lay.
  // Without one it picks up the ink laid so far, each paint drawing on the ones before.
  const bool wet = s_._penWetMix > 0.000001;
  const bool fixedPickUp = wet && s_._wetMixSampler && s_._wetMixSampler == visto.campionatore;
  if (wet && !fixedPickUp) return theAreaOverTheKeptLayers();
  const DrawStroke& before = visto.tratto ? *visto.inchiostro : primaDelTratto;
  std::optional<std::vector<QRectF>> change =
      liveInkChange(before, *live, visto.anni, &sitiDelVivo_,
                    fixedPickUp ? WetPickUp::fromAFixedPicture : WetPickUp::asItGoes);
  if (!change) return theAreaOverTheKeptLayers();
  if (symmetry) {
    const std::vector<DrawStrokePtr> then =
        symmetryStrokeVariants(std::make_shared<DrawStroke>(before), *symmetry);
    const std::vector<DrawStrokePtr> now = symmetryStrokeVariants(live, *symmetry);
    if (then.size() != now.size()) return std::nullopt;
    sitiDelleCopie_.resize(now.size());
    for (std::size_t i = 1; i < now.size(); ++i) {
      if (!then[i] || !now[i]) return std::nullopt;
      const std::optional<std::vector<QRectF>> copy =
          liveInkChange(*then[i], *now[i], visto.anni, &sitiDelleCopie_[i],
                        fixedPickUp ? WetPickUp::fromAFixedPicture : WetPickUp::asItGoes);
      if (!copy) return std::nullopt;
      change->insert(change->end(), copy->begin(), copy->end());
    }
  }
  // The needle's hits of the last sampling step show over the stroke until the next step
  // (and over its copies, which mirror them).
  if (s_._liveMachineDots != visto.punti) {
    if (symmetry) return std::nullopt;
    change->push_back(machineDotsInkBox(visto.punti) | machineDotsInkBox(s_._liveMachineDots));
  }
  const QPointF origin = DesignScreenCanvasArea(s_)._activeSheetOrigin();
  const QTransform toArea = transformOf(s_._viewport().matrix());
  QRegion inArea;
  for (const QRectF& box : *change) {
    if (box.isEmpty()) continue;
    inArea |= toArea.mapRect(box.translated(origin)).toAlignedRect().adjusted(-2, -2, 2, 2) & rect();
  }
  return inArea;
}

std::optional<QRegion> DesignCanvasArea::theAreaOverTheKeptLayers() const {
  // Only the live ink's layer changed: the layers under it stand.
  const std::optional<int> vivo = stratoDelVivo();
  if (!vivo || *vivo != stratoSottoAlVivo_ || sottoAlVivo_.size() != scena_.size()) return std::nullopt;
  return QRegion(rect());
}

bool DesignCanvasArea::laGommaTagliaLaBitmap() const {
  const DesignLayerPtr layer = CanvasStateAccessors(s_)._activeLayer();
  if (!layer || layer->opacity < 0.9999 || layer->blendMode != ImageBlendMode::normal) return false;
  const auto bitmap = s_._layerCache.constFind(layer->id);
  const auto cursor = s_._layerRasterBakeCursor.constFind(layer->id);
  if (bitmap == s_._layerCache.constEnd() || cursor == s_._layerRasterBakeCursor.constEnd()) return false;
  // A bitmap that holds every stroke was drawn alone before the press, as it lies in the
  // layer's own layer under the eraser after it.
  if (cursor->strokes != static_cast<int>(layer->strokes.size()) ||
      cursor->machines != static_cast<int>(layer->machineStrokes.size()))
    return false;
  return DesignCanvasPainter::erasersCutItsBitmap(*layer, &*bitmap, &*cursor);
}

DesignCanvasArea::InchiostroVisto DesignCanvasArea::inchiostroOra() const {
  InchiostroVisto now;
  now.tratto = s_._liveStroke;
  // Built afresh: assigning a stroke counts as a change of strokes.
  if (now.tratto) now.inchiostro.emplace(*now.tratto);
  now.anni = CanvasStateAccessors(s_)._anniPelle();
  now.simmetria = DesignScreenStroke(s_)._symmetryConfigForLiveInk();
  if (now.tratto) now.punti = s_._liveMachineDots;
  now.campionatore = s_._wetMixSampler;
  return now;
}

bool DesignCanvasArea::motoreAVista() const {
  const metal::MetalCanvasView* view = motore_->vista();
  return motore_->mostraIlMotore() && view && view->isVisible();
}

void DesignCanvasArea::presentaPresto() {
  // Many changes in one turn of the event loop give one picture. The engine's view covers
  // the area, so no paint event of the area would come to do it.
  if (presentazioneInCoda_) return;
  presentazioneInCoda_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        presentazioneInCoda_ = false;
        if (!motoreAVista()) return;
        // The engine's view shows the scene now: the CPU's whole scene is painted afresh
        // when the view goes.
        scena_ = QImage();
        scenaDaRifare_ = true;
        sottoAlVivo_ = QImage();
        stratoSottoAlVivo_ = -1;
        const DipintoPer now{(QSizeF(size()) * devicePixelRatioF()).toSize(), devicePixelRatioF()};
        // The picture under the engine is handed over when painted and held by the view
        // from then on (a view that holds none, a new one, is given it again).
        std::optional<QImage> sotto;
        if (sottoDaRifare_ || sottoPer_ != now || !motore_->tieneIlSotto()) {
          sotto = renderScene(Strato::sotto);
          sottoPer_ = now;
          sottoDaRifare_ = false;
        }
        if (sopraDaRifare_ || sopraPer_ != now) {
          sopra_ = renderSceneSenzaAnello(Strato::sopra);
          // Nothing over the engine: no picture the size of the area, clear in every pixel.
          if (tuttoTrasparente(sopra_)) sopra_ = QImage();
          sopraPer_ = now;
          sopraDaRifare_ = false;
          sopraSoloIn_ = QRegion();
        } else if (!sopraSoloIn_.isEmpty()) {
          ripassaIlSopra(now);
        }
        ricordaLaGommaSopra();
        QPoint ringAt;
        const QImage& ring = ringSprite(ringAt);
        motore_->presenta(std::move(sotto), sopra_, ring, ringAt);
      },
      Qt::QueuedConnection);
}

double DesignCanvasArea::sideMargin() const {
  return std::max(0.0, (width() - s_._sheetPaintSize.width()) / 2);
}

void DesignCanvasArea::storeCanvasBox() {
  if (size().isEmpty()) {
    s_._canvasBox.reset();
    return;
  }
  s_._canvasBox = QRectF(mapToGlobal(QPointF()), QSizeF(size()));
}

void DesignCanvasArea::relayout() {
  const QSizeF area = size();
  const QSizeF sheetBefore = s_._sheetPaintSize;
  storeCanvasBox();
  if (area.isEmpty()) return;
  DesignScreenCanvasArea(s_)._layoutCanvasArea(area, area);
  publishCanvasView();
  followTheLayout(std::exchange(laidOutSize_, area), sheetBefore);
  if (laidOut_) laidOut_();
  // The workspace hears of the new layout once the frame is done.
  DesignScreenState* state = &s_;
  s_._frames().addPostFrameCallback([state, alive = s_._aliveToken()] {
    if (alive.isAlive()) DesignScreenBridgeSelectionSync(*state)._syncUnifiedSelectionBridge();
  });
  // A view never moved is framed on the active section once the layout is done.
  if (isIdentity(s_._viewport().matrix())) {
    s_._frames().addPostFrameCallback([state, alive = s_._aliveToken()] {
      if (!alive.isAlive() || !state->_mounted()) return;
      if (isIdentity(state->_viewport().matrix())) DesignScreenBridgeZones(*state)._centerCameraOnEditor();
    });
  }
  s_._frames().scheduleFrame();
  sottoDaRifare_ = true;
  seguiIlMotore();
}

void DesignCanvasArea::followTheLayout(std::optional<QSizeF> areaBefore, QSizeF sheetBefore) {
  if (const std::optional<double> from = s_._restoredViewFromScale) {
    // A view a project brought back before this canvas had a size.
    DesignScreenBridgeZones(s_)._placeRestoredView(*from);
    return;
  }
  const QSizeF area = size();
  const bool areaChanged = areaBefore && *areaBefore != area;
  if (!areaBefore || isIdentity(s_._viewport().matrix())) return;
  if (!areaChanged && s_._sheetPaintSize == sheetBefore) return;
  DesignScreenBridgeZones zones(s_);
  if (zones._viewAsLastFramed()) {
    // Framed for the old size: framed again for this one, at once, so no frame shows the
    // sheet where the old size had it.
    zones._reframeForNewSize();
  } else if (areaChanged) {
    // A view the artist moved keeps what it showed in its middle there.
    zones._traslaViewportDiSchermo(
        QPointF(area.width() - areaBefore->width(), area.height() - areaBefore->height()) / 2);
  }
}

void DesignCanvasArea::publishCanvasView() {
  ProviderContainer* container = s_._container();
  if (!container || container->isDisposed()) return;
  const std::shared_ptr<DesignScreenBridge> bridge = container->read(designScreenBridgeProvider);
  const std::shared_ptr<ViewportSession> session = s_._viewportShared();
  bridge->viewportController =
      std::shared_ptr<ValueNotifier<ViewMatrix>>(session, &session->transformController());
  if (!bridge->canvasKey) bridge->canvasKey = std::make_shared<WidgetKey>();
  bridge->canvasKey->attach(this);
  bridge->canvasViewBox = [area = QPointer<DesignCanvasArea>(this)] {
    return area ? QRectF(area->rect()) : QRectF();
  };
  bridge->activeCanvasSize = s_._sheetPaintSize;
}

void DesignCanvasArea::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  relayout();
}

QImage DesignCanvasArea::renderScene(Strato strato) const {
  QImage frame = renderSceneSenzaAnello(strato);
  if (strato != Strato::sotto) paintRing(frame, QPoint());
  return frame;
}

QImage DesignCanvasArea::renderSceneSenzaAnello(Strato strato) const {
  QImage frame((QSizeF(size()) * devicePixelRatioF()).toSize(), QImage::Format_ARGB32_Premultiplied);
  paintScene(frame, strato);
  return frame;
}

void DesignCanvasArea::paintScene(QImage& frame, Strato strato, std::optional<QRect> only,
                                  std::optional<Taglio> taglio) const {
  const double dpr = devicePixelRatioF();
  frame.setDevicePixelRatio(1);
  const bool first = !taglio || taglio->sotto;
  const bool last = !taglio || !taglio->sotto;
  const QColor background =
      strato == Strato::sopra ? QColor(Qt::transparent) : QColor::fromRgba(kSceneBackground);
  if (first && only) {
    QPainter fill(&frame);
    fill.setCompositionMode(QPainter::CompositionMode_Source);
    fill.fillRect(*only, background);
  } else if (first) {
    frame.fill(background);
  }
  {
    QPainterCanvas canvas(frame);
    if (only) canvas.clipRect(QRectF(*only));
    canvas.scale(dpr, dpr);
    canvas.save();
    canvas.concat(transformOf(s_._viewport().matrix()));
    if (first && strato != Strato::sopra) paintPassiveSheets(canvas, strato == Strato::sotto);
    paintActiveSheet(canvas, strato, taglio);
    if (last && strato != Strato::sotto) paintGreyAreaImages(canvas);
    canvas.restore();
    canvas.flush();
  }
  frame.setDevicePixelRatio(dpr);
}

std::optional<int> DesignCanvasArea::stratoDelVivo() const {
  const CanvasStateAccessors a(s_);
  if (a._metalCanvasOverlayVisible() || a._metalCanvasInputActive()) return std::nullopt;
  const DesignLayerListPtr layers = a._docLayers();
  if (!layers) return std::nullopt;
  if (!s_._liveStroke && DesignScreenCanvasArea(s_)._caretMostraIlTesto(s_._testoInModifica))
    return static_cast<int>(layers->length());
  const int active = a._docActiveLayerIdx();
  if (!DesignCanvasPainter::splitsAt(layers->items(), active)) return std::nullopt;
  return active;
}

void DesignCanvasArea::paintTheWholeScene() {
  ++scenesPainted_;
  const std::optional<int> vivo = stratoDelVivo();
  sottoAlVivo_ = QImage();
  stratoSottoAlVivo_ = -1;
  if (!vivo) {
    scena_ = renderSceneSenzaAnello(Strato::tutto);
    return;
  }
  scena_ = QImage((QSizeF(size()) * devicePixelRatioF()).toSize(), QImage::Format_ARGB32_Premultiplied);
  paintScene(scena_, Strato::tutto, std::nullopt, Taglio{.sotto = true, .strato = *vivo});
  // Shared until the part over the layer is painted into the scene.
  sottoAlVivo_ = scena_;
  stratoSottoAlVivo_ = *vivo;
  paintScene(scena_, Strato::tutto, std::nullopt, Taglio{.sotto = false, .strato = *vivo});
}

void DesignCanvasArea::paintRing(QImage& pixels, QPoint at) const {
  QPoint topLeft;
  const QImage& sprite = ringSprite(topLeft);
  if (sprite.isNull()) return;
  const double kept = pixels.devicePixelRatio();
  pixels.setDevicePixelRatio(1);
  {
    QPainter painter(&pixels);
    painter.drawImage(topLeft - at, sprite);
  }
  pixels.setDevicePixelRatio(kept);
}

const QImage& DesignCanvasArea::ringSprite(QPoint& topLeft) const {
  static const QImage none;
  if (!s_._hoverCursor.value()) return none;
  const double dpr = devicePixelRatioF();
  HoverCursorState ring = *s_._hoverCursor.value();
  // The ring is drawn once into a picture of its own for each size, colour and place
  // within a pixel, and that picture laid at each whole pixel the pointer passes.
  const QPointF device = ring.position * dpr;
  const QPoint whole(static_cast<int>(std::floor(device.x())), static_cast<int>(std::floor(device.y())));
  const int centre = static_cast<int>(std::ceil((std::max(ring.radiusPx, 1.4) + 3.5) * dpr)) + 1;
  ring.position = (device - QPointF(whole) + QPointF(centre, centre)) / dpr;
  if (ringSprite_.isNull() || ringSpriteOf_ != ring || ringSpriteDpr_ != dpr) {
    ringSprite_ = QImage(2 * centre + 1, 2 * centre + 1, QImage::Format_ARGB32_Premultiplied);
    ringSprite_.fill(Qt::transparent);
    {
      QPainterCanvas canvas(ringSprite_);
      canvas.scale(dpr, dpr);
      auto state = std::make_shared<HoverCursorNotifier>(ring);
      HoverCursorPainter(state).paint(canvas);
      canvas.flush();
    }
    ringSpriteOf_ = ring;
    ringSpriteDpr_ = dpr;
  }
  topLeft = whole - QPoint(centre, centre);
  return ringSprite_;
}

void DesignCanvasArea::paintPassiveSheets(Canvas& canvas, bool fromKeptInk) const {
  const auto& sheets = s_._doc().sheets();
  if (!sheets) return;
  const int active = s_._doc().activeSheetIndex();
  const double pxPerCm = DesignScreenCanvasArea(s_)._viewportInputs().pxPerCm;
  DesignScreenFogliPassivi passive(s_);
  // Free canvases lie under the floating sheets.
  for (const bool free : {true, false}) {
    for (int i = 0; i < static_cast<int>(sheets->length()); ++i) {
      const DesignCanvasSheetPtr& sheet = (*sheets)[static_cast<std::size_t>(i)];
      if (i == active || !sheet || !sheet->sceneOrigin || sheet->freeCanvas != free) continue;
      const QRectF rect = passive._rettangoloDelFoglio(i);
      const std::vector<DesignLayerPtr> layers =
          sheet->layers ? sheet->layers->items() : std::vector<DesignLayerPtr>{};
      const int layerIndex = std::clamp(sheet->activeLayerIndex, 0, std::max(0, int(layers.size()) - 1));
      const PittoreDelFoglio pittore = [&](const InchiostroDelFoglio* ink, std::vector<DesignLayerPtr> list) {
        DesignCanvasPainterInputs in;
        in.skipBackgroundFill = free;
        in.isLightBackground = true;
        in.hideImageSelectionHandles = true;
        in.layerCacheVersion = s_._passiveSheetRepaintTick.value();
        in.anniPelle = s_._anniPelleNotifier.value();
        if (ink) conInchiostroDelFoglio(in, *ink);
        return DesignCanvasPainter(layerIndex, free ? 0x00000000u : 0xFFFFFFFFu, std::move(list), pxPerCm,
                                   std::move(in));
      };
      canvas.save();
      canvas.translate(rect.left(), rect.top());
      if (!free) canvas.clipRect(QRectF(QPointF(), rect.size()));
      if (fromKeptInk) {
        passive._foglioPassivoAdesso(canvas, layers, pittore, i, rect.size());
      } else {
        // Painted from its vectors: asking for its kept ink would bake it on this thread
        // for a picture nobody shows.
        pittore(nullptr, layers).paint(canvas, rect.size());
      }
      canvas.restore();
    }
  }
}

void DesignCanvasArea::paintActiveSheet(Canvas& canvas, Strato strato, std::optional<Taglio> taglio) const {
  const DesignScreenCanvasArea area(s_);
  const CanvasStateAccessors a(s_);
  const CanvasViewportInputs inputs = area._viewportInputs();
  const QPointF origin = area._activeSheetOrigin();
  const QSizeF content = area._activeSheetContentSize();
  const bool overlayVisible = a._metalCanvasOverlayVisible();
  canvas.save();
  canvas.translate(origin.x(), origin.y());
  if (!a._activeSheetIsFreeCanvas()) canvas.clipRect(QRectF(QPointF(), content));
  const bool soloSotto = taglio && taglio->sotto;
  if (strato != Strato::sopra) {
    MakePainterSwitches document{.chromeSplit = !overlayVisible, .keptEraserShares = gommaTenuta_};
    if (soloSotto) document.layersTo = taglio->strato;
    if (taglio && !soloSotto) document.layersFrom = taglio->strato;
    area.makePainter(inputs, document).paint(canvas, content);
  }
  // What lies under a layer ends with the layers under it.
  if (soloSotto) {
    canvas.restore();
    return;
  }
  if (!overlayVisible) {
    area.makePainter(inputs, {.chromeOverlayOnly = true, .chromeSplit = true}).paint(canvas, content);
  } else if (strato == Strato::sopra) {
    // Over the engine: the sharp vector ink once the view rests, then the chrome.
    if (s_._sharpInkShown.value())
      area.makePainter(inputs, {.chromeSplit = true, .soloVettori = true}).paint(canvas, content);
    area.makePainter(inputs, {.chromeOverlayOnly = true}).paint(canvas, content);
  }
  if (strato != Strato::sotto) DesignScreenZonaSelezione(s_)._zonaSulFoglio(content).paint(canvas);
  canvas.restore();
}

void DesignCanvasArea::paintGreyAreaImages(Canvas& canvas) const {
  const std::optional<ImmaginiDelGrigio> overlay =
      DesignScreenImmaginiDelGrigio(s_)._immaginiDelGrigioSuiFogli();
  if (!overlay) return;
  QPainterPath sheets;
  for (const QRectF& rect : overlay->fogli) sheets.addRect(rect);
  DesignCanvasPainterInputs in;
  in.skipBackgroundFill = true;
  in.isLightBackground = true;
  in.hideImageSelectionHandles = true;
  in.selectionTransformEpoch = s_._canvasRepaintTick->value();
  const double pxPerCm = DesignScreenCanvasArea(s_)._viewportInputs().pxPerCm;
  const DesignCanvasPainter painter(0, 0x00000000u, overlay->layers, pxPerCm, std::move(in));
  canvas.save();
  canvas.translate(overlay->origin.x(), overlay->origin.y());
  canvas.clipPath(sheets.simplified());
  painter.paint(canvas, overlay->size);
  canvas.restore();
}

void DesignCanvasArea::paintEvent(QPaintEvent* event) {
  // A window placed by its frame after it was shown hears of no move: each frame checks.
  storeCanvasBox();
  if (motoreAVista()) {
    // The engine's view covers the area and shows the CPU's pictures around the engine;
    // whoever asked for this paint may have changed what lies under it.
    sottoDaRifare_ = true;
    sopraDaRifare_ = true;
    scena_ = QImage();
    presentaPresto();
    return;
  }
  // Every change of the scene marks it to be painted again, so a paint that follows none
  // (moves of the ring, changes of the live ink alone, a part of the window shown again, the
  // paints of the widgets over the canvas) takes the scene of the last paint, painted again
  // where the ink changed.
  const double dpr = devicePixelRatioF();
  const QRegion ink = std::exchange(soloInchiostro_, QRegion());
  const QRegion changed = std::exchange(soloCambio_, QRegion());
  const bool kept =
      !scenaDaRifare_ && scena_.size() == (QSizeF(size()) * dpr).toSize() && scena_.devicePixelRatio() == dpr;
  if (!kept) {
    paintTheWholeScene();
    scenaDaRifare_ = false;
    dipinto_ = inchiostroOra();
    detto_.reset();
  } else {
    paintAgainIn(changed, ink);
  }
  const QRect box = event->rect();
  const QRect pixels =
      QRectF(QPointF(box.topLeft()) * dpr, QSizeF(box.size()) * dpr).toAlignedRect() & scena_.rect();
  const QRectF target(QPointF(pixels.topLeft()) / dpr, QSizeF(pixels.size()) / dpr);
  QPainter painter(this);
  if (s_._hoverCursor.value() && anello_.intersects(box)) {
    QImage part = scena_.copy(pixels);
    part.setDevicePixelRatio(dpr);
    paintRing(part, pixels.topLeft());
    painter.drawImage(target, part);
  } else {
    painter.drawImage(target, scena_, QRectF(pixels));
  }
  if (motore_->daSeguire()) {
    // This paint placed the engine's canvas, or the engine came: mount or show its view
    // after the paint.
    QMetaObject::invokeMethod(
        this, [this] { seguiIlMotore(); }, Qt::QueuedConnection);
  }
}

void DesignCanvasArea::paintAgainIn(const QRegion& changed, const QRegion& ink) {
  const double dpr = devicePixelRatioF();
  const auto inPixels = [&](const QRect& box) {
    return QRectF(QPointF(box.topLeft()) * dpr, QSizeF(box.size()) * dpr).toAlignedRect() & scena_.rect();
  };
  // From what lies under the layer the scene is split at, when that still stands.
  const std::optional<int> vivo = stratoDelVivo();
  const bool split = vivo && *vivo == stratoSottoAlVivo_ && sottoAlVivo_.size() == scena_.size();
  const auto paintIn = [&](const QRect& only) {
    if (split) {
      copyPixels(sottoAlVivo_, scena_, only);
      paintScene(scena_, Strato::tutto, only, Taglio{.sotto = false, .strato = *vivo});
    } else {
      paintScene(scena_, Strato::tutto, only);
    }
  };
  if (!changed.isEmpty()) paintIn(inPixels(changed.boundingRect()));
  if (!ink.isEmpty()) {
    // A few boxes apart (the copies of a mirrored stroke) are painted each on its own.
    const std::vector<QRect> parts = touchingParts(ink);
    if (parts.size() <= kFewInkBoxes) {
      for (const QRect& box : parts) paintIn(inPixels(box));
    } else {
      paintIn(inPixels(ink.boundingRect()));
    }
  }
  if (detto_) dipinto_ = *std::exchange(detto_, std::nullopt);
}

void DesignCanvasArea::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (panWithMiddleButton(*event)) return;
  if (const auto report = translator_.fromMouse(*event)) deliver(*report);
}

void DesignCanvasArea::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  if (panWithMiddleButton(*event)) return;
  if (const auto report = translator_.fromMouse(*event)) deliver(*report);
}

void DesignCanvasArea::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (panWithMiddleButton(*event)) return;
  if (const auto report = translator_.fromMouse(*event)) deliver(*report);
}

bool DesignCanvasArea::panWithMiddleButton(const QMouseEvent& event) {
  switch (event.type()) {
    case QEvent::MouseButtonPress:
      if (middlePan_) return true;
      // Not while the left button draws, nor for a mouse made up from a pen or a finger.
      if (event.button() != Qt::MiddleButton || event.buttons() != Qt::MiddleButton ||
          event.source() != Qt::MouseEventNotSynthesized)
        return false;
      middlePan_ = event.position();
      s_._vistaFerma().inizia(GestoDiVista::viewer);
      return true;
    case QEvent::MouseMove: {
      if (!middlePan_) return false;
      const QPointF delta = event.position() - *middlePan_;
      middlePan_ = event.position();
      ValueNotifier<ViewMatrix>& view = s_._viewport().transformController();
      ViewMatrix m = view.value();
      m[12] += delta.x();
      m[13] += delta.y();
      view.setValue(m);
      return true;
    }
    case QEvent::MouseButtonRelease:
      if (!middlePan_ || event.button() != Qt::MiddleButton) return middlePan_.has_value();
      middlePan_.reset();
      s_._vistaFerma().finisci(GestoDiVista::viewer);
      return true;
    default:
      return false;
  }
}

void DesignCanvasArea::tabletEvent(QTabletEvent* event) {
  // Accepted, so Qt makes up no mouse event from it.
  if (const auto report = translator_.fromTablet(*event)) deliver(*report);
  event->accept();
}

void DesignCanvasArea::wheelEvent(QWheelEvent* event) {
  event->accept();
  if (event->modifiers() & Qt::AltModifier) {
    // With Alt held some platforms report the wheel as a sideways one.
    const QPoint angle = event->angleDelta();
    // A fine wheel sends parts of a notch: they add up to whole notches.
    altTurn_ += angle.y() != 0 ? angle.y() : angle.x();
    const int notches = altTurn_ / kWheelNotch;
    altTurn_ -= notches * kWheelNotch;
    if (notches != 0) DesignScreenImageGeom(s_)._turnCanvasAbout(event->position(), notches * kWheelTurnStep);
    return;
  }
  // A trackpad reports its scroll in pixels; a mouse wheel in notches only.
  const bool trackpadScroll = !event->pixelDelta().isNull() && !(event->modifiers() & Qt::ControlModifier);
  if (trackpadScroll) {
    if (!s_._activePointerIds.empty() || s_._twoFingerNavActive) return;
    ValueNotifier<ViewMatrix>& view = s_._viewport().transformController();
    ViewMatrix m = view.value();
    m[12] += event->pixelDelta().x();
    m[13] += event->pixelDelta().y();
    view.setValue(m);
    return;
  }
  const int turn = event->angleDelta().y();
  if (turn == 0) return;
  DesignScreenImageGeom(s_)._zoomCanvasAbout(event->position(), wheelZoomRatio(turn));
}

void DesignCanvasArea::leaveEvent(QEvent* event) {
  DesignScreenPointer(s_)._clearHoverCursor();
  QWidget::leaveEvent(event);
}

bool DesignCanvasArea::eventFilter(QObject* watched, QEvent* event) {
  if (watched == watchedWindow_ && event->type() == QEvent::Move) storeCanvasBox();
  return QWidget::eventFilter(watched, event);
}

bool DesignCanvasArea::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::ParentChange: {
      // The box is kept in screen coordinates: a move of the window moves it too.
      QWidget* top = window();
      if (top != this && top != watchedWindow_) {
        if (watchedWindow_) watchedWindow_->removeEventFilter(this);
        watchedWindow_ = top;
        top->installEventFilter(this);
      }
      storeCanvasBox();
      return QWidget::event(event);
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
      for (const CanvasPointerReport& report : translator_.fromTouch(*static_cast<QTouchEvent*>(event))) {
        deliver(report);
      }
      event->accept();
      return true;
    default:
      return QWidget::event(event);
  }
}

void DesignCanvasArea::deliver(const CanvasPointerReport& report) {
  if (tap_) tap_(report);
  panWith(report);
  // The view fills the area, so the editor reads the area's own positions.
  const PointerEvent& event = report.event;
  DesignScreenPointer pointer(s_);
  switch (report.phase) {
    case CanvasPointerPhase::down:
      pointer._onPointerDown(event);
      break;
    case CanvasPointerPhase::move:
      pointer._onPointerMove(event);
      break;
    case CanvasPointerPhase::up:
      pointer._onPointerUp(event);
      break;
    case CanvasPointerPhase::hover:
      pointer._onPointerHover(event);
      break;
    case CanvasPointerPhase::cancel:
      pointer._onPointerCancel(event);
      if (s_._activePointerIds.empty()) DesignScreenInchiostroNitido(s_)._armaInchiostroNitido();
      break;
  }
}

void DesignCanvasArea::panWith(const CanvasPointerReport& report) {
  const int id = report.event.pointer;
  if (report.phase == CanvasPointerPhase::down) {
    const bool portfolio = s_._workspaceSection() == WorkspaceMegaSection::portfolio;
    if (panPointer_ || !DesignScreenCanvasArea(s_)._viewerPanEnabled(portfolio)) return;
    if (isChromePointer(s_._container(), id)) return;
    panPointer_ = id;
    panLast_ = report.event.position;
    s_._vistaFerma().inizia(GestoDiVista::viewer);
    return;
  }
  if (panPointer_ != id) return;
  if (report.phase == CanvasPointerPhase::move) {
    const QPointF delta = report.event.position - panLast_;
    panLast_ = report.event.position;
    ValueNotifier<ViewMatrix>& view = s_._viewport().transformController();
    ViewMatrix m = view.value();
    m[12] += delta.x();
    m[13] += delta.y();
    view.setValue(m);
  } else if (report.phase == CanvasPointerPhase::up || report.phase == CanvasPointerPhase::cancel) {
    panPointer_.reset();
    s_._vistaFerma().finisci(GestoDiVista::viewer);
  }
}

}  // namespace orv::ui
