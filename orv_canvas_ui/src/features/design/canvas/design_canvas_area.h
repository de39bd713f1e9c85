#pragma once

// The editor's canvas area: the pannable scene with the active sheet's layer stack, the
// hover ring over it, and the pointer listener that hands every mouse, pen and finger
// report to the editor, and the wheel that zooms the view. The view fills the area; a view never moved is
// framed on the editor's sheet after the first layout.

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QRegion>
#include <QSize>
#include <QSizeF>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/pointer/canvas_pointer_translator.h"
#include "orv_design_core/src/canvas/live_ink_change.h"
#include "orv_design_core/src/model/canvas_symmetry_config.h"
#include "orv_design_core/src/model/draw_stroke.h"
#include "orv_design_core/src/model/machine_stroke.h"
#include "orv_design_core/src/painter_rules/canvas_wet_mix_sampler.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/frame_scheduler.h"

namespace orv {
class Canvas;
class KeptEraserShares;
}  // namespace orv

namespace orv::ui {

class MotoreNellArea;

class DesignCanvasArea : public QWidget {
  Q_OBJECT
 public:
  static constexpr const char* kObjectName = "design-canvas-area";

  explicit DesignCanvasArea(DesignScreenState& state, QWidget* parent = nullptr);
  ~DesignCanvasArea() override;

  // The room beside the sheet on each side, where the tool sidebars sit.
  double sideMargin() const;
  // What the CPU paints of the scene: all of it, or, while the engine shows the active
  // sheet, what lies under the engine and what lies over it.
  enum class Strato { tutto, sotto, sopra };
  // Draws the scene as the area shows it, at the area's size and device pixel ratio.
  QImage renderScene(Strato strato = Strato::tutto) const;
  // How many times the whole scene has been painted; the other paints lay the kept one.
  int scenesPainted() const { return scenesPainted_; }
  // How many times the box of a change of the live ink has been told.
  int inkChangesTold() const { return inkChangesTold_; }
  // The engine's view in this area (none until the engine view is asked for).
  MotoreNellArea& motore() const { return *motore_; }
  // Sees every report the listener hands to the editor, before the editor does.
  void setReportTap(std::function<void(const CanvasPointerReport&)> tap) { tap_ = std::move(tap); }
  // Called after each layout of the area, once the sheet has its size for it: what stands
  // beside the sheet is placed again then.
  void setOnLaidOut(std::function<void()> laidOut) { laidOut_ = std::move(laidOut); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void tabletEvent(QTabletEvent* event) override;
  // The mouse wheel zooms the view about the pointer; a trackpad's two-finger scroll pans
  // it, and zooms with Ctrl held.
  void wheelEvent(QWheelEvent* event) override;
  void leaveEvent(QEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void relayout();
  // Records where the area lies on screen: the view fills it, so it is the canvas box.
  void storeCanvasBox();
  // Tells the chrome over the canvas where the view is and how it is transformed.
  void publishCanvasView();
  // Keeps the view on the sheet when the area or the sheet changed size in a layout.
  void followTheLayout(std::optional<QSizeF> areaBefore, QSizeF sheetBefore);
  void deliver(const CanvasPointerReport& report);
  // The viewer's share of a report: a pan of the view while the pan is enabled.
  void panWith(const CanvasPointerReport& report);
  // The middle button drags the view whatever the tool, as the pan tool does, and inks nothing.
  bool panWithMiddleButton(const QMouseEvent& event);
  // From their kept ink only under the engine's view, the one picture that shows it; else
  // from their vectors.
  void paintPassiveSheets(Canvas& canvas, bool fromKeptInk) const;
  // One part of a scene split just under a layer of the active sheet: what lies under that
  // layer, or that layer and all that lies over it.
  struct Taglio {
    bool sotto = true;
    int strato = 0;
  };
  void paintActiveSheet(Canvas& canvas, Strato strato, std::optional<Taglio> taglio = std::nullopt) const;
  // Mounts and shows or hides the engine's view, then repaints.
  void seguiIlMotore();
  // A move of the hover ring alone: only its old and new boxes are painted again.
  void seguiLAnello();
  // Points added to or changed in the live stroke alone: only the box where its ink can
  // have changed since the last paint is painted again, when that box can be told; on the
  // CPU painter the box is told at the next frame.
  void seguiLInchiostro();
  // That box told now and added to what is to be painted, or all of the scene asked for.
  void seguiLInchiostroOra();
  // An eraser the engine draws, moved: nothing under the engine changed, and over it only
  // the box its new points reach (its part past the engine's window, its ring) is painted
  // again; false when the whole picture over the engine is to be painted.
  bool seguiLaGommaSulMotore();
  // Those boxes in the area's coordinates, or none when all of the scene is to be painted.
  std::optional<QRegion> boxOfTheInkChange() const;
  // For live ink whose change cannot be boxed (a smudge, wet paint picked up as it goes):
  // all of the area, painted from the live ink's layer up over what lies under that layer
  // as the last whole paint kept it; none when that paint did not keep it.
  std::optional<QRegion> theAreaOverTheKeptLayers() const;
  // Whether an eraser pressed on the active layer cuts the bitmap the layer was drawn from
  // before the press, so the scene painted before it stands.
  bool laGommaTagliaLaBitmap() const;
  // A change known to lie inside `box` of the active sheet, on the layer at `strato` and in
  // nothing under it: only that box is painted again, when the scene of the last paint
  // stands; false when the whole scene is to be painted.
  bool seguiIlCambioNelFoglio(const QRectF& box, int strato);
  // Paints into the kept scene again where a change (`changed`) or the live ink (`ink`)
  // asked for since the last paint, in the area's coordinates.
  void paintAgainIn(const QRegion& changed, const QRegion& ink);
  // The scene as renderScene paints it, without the hover ring.
  QImage renderSceneSenzaAnello(Strato strato) const;
  // Paints the scene into `frame`, the device pixels of the whole area; with `only`, just
  // those pixels, leaving the others as they are; with `taglio`, one part of it, the part
  // over a layer painted onto what `frame` holds.
  void paintScene(QImage& frame, Strato strato, std::optional<QRect> only = std::nullopt,
                  std::optional<Taglio> taglio = std::nullopt) const;
  // The whole scene into scena_; when the pass can be split under the layer the live ink or
  // the next stroke goes on, what lies under that layer is kept in sottoAlVivo_ on the way.
  void paintTheWholeScene();
  // The layer the live ink is drawn on, a text edited on or the next stroke will go on (the
  // active one), when the scene can be split under it: a stroke's first frame then finds
  // what lies under its layer painted; while the caret field shows the text being typed,
  // the top of the layers (the canvas leaves that text out, so no layer follows the keys).
  std::optional<int> stratoDelVivo() const;
  // The live ink as one look saw it: the stroke (none without one) and a copy of it, the
  // skin age, the symmetry and the needle hits of its last sampling step it was drawn
  // with, and the picture wet paint picked its colour up from.
  struct InchiostroVisto {
    DrawStrokePtr tratto;
    std::optional<DrawStroke> inchiostro;
    double anni = 0;
    std::optional<CanvasSymmetryConfig> simmetria;
    std::vector<MachineDot> punti;
    CanvasWetMixSamplerPtr campionatore;
  };
  // The live ink as it is now.
  InchiostroVisto inchiostroOra() const;
  // Paints the hover ring into `pixels`, the device pixels of the area from `at` on.
  void paintRing(QImage& pixels, QPoint at) const;
  // The hover ring's picture (null without a ring) and where its top-left corner lies, in
  // device pixels of the area.
  const QImage& ringSprite(QPoint& topLeft) const;
  bool motoreAVista() const;
  // Paints the CPU's pictures around the engine once the present changes are in.
  void presentaPresto();
  void paintGreyAreaImages(Canvas& canvas) const;

  DesignScreenState& s_;
  CanvasPointerTranslator translator_;
  std::function<void(const CanvasPointerReport&)> tap_;
  std::function<void()> laidOut_;
  std::optional<int> panPointer_;
  QPointF panLast_;
  // Where the middle button last was while it drags the view; none while it is up.
  std::optional<QPointF> middlePan_;
  // The wheel turned with Alt held short of a whole notch.
  int altTurn_ = 0;
  ListenerSubscription repaintSubscription_;
  ListenerSubscription stackSubscription_;
  ListenerSubscription viewSubscription_;
  ListenerSubscription hoverSubscription_;
  ListenerSubscription liveInkSubscription_;
  ListenerSubscription passiveSubscription_;
  ListenerSubscription pixelPreviewSubscription_;
  ListenerSubscription skinAgeSubscription_;
  ListenerSubscription sheetSizeSubscription_;
  ListenerSubscription sheetMmSubscription_;
  QPointer<QWidget> watchedWindow_;
  ListenerSubscription sharpInkSubscription_;
  ListenerSubscription zoneSubscription_;
  ListenerSubscription overlaySubscription_;
  std::unique_ptr<MotoreNellArea> motore_;
  // The boxes the live ink changed are painted at the next frame, however many moves of a
  // fast pointer came before it: a pointer reports more often than a screen shows.
  std::unique_ptr<PostFrameOnce> inchiostroAlProssimoFotogramma_;
  // Whether the live ink changed since the frame last told its box.
  bool inchiostroDaSeguire_ = false;
  bool presentazioneInCoda_ = false;
  // The device size and pixel ratio a picture around the engine was painted for.
  struct DipintoPer {
    QSize device;
    double dpr = 0;
    bool operator==(const DipintoPer&) const = default;
  };
  // The picture under the engine, painted again only after a change that can reach it: the
  // hover ring and the sharp ink lie over the engine. The engine's view holds it.
  DipintoPer sottoPer_;
  bool sottoDaRifare_ = true;
  // The picture over the engine without the ring, painted again after any change but a move
  // of the ring, which the engine's view lays on its own; null while nothing lies over it.
  QImage sopra_;
  DipintoPer sopraPer_;
  bool sopraDaRifare_ = true;
  // The device pixels of it a live eraser asked to paint again since it was painted, and
  // that eraser as it was painted there (none without one).
  QRegion sopraSoloIn_;
  struct GommaSopra {
    DrawStrokePtr di;
    std::optional<DrawStroke> tratto;
  };
  GommaSopra gommaSopra_;
  // Paints `sopra_` again in `sopraSoloIn_` alone.
  void ripassaIlSopra(const DipintoPer& now);
  // Keeps the live eraser as the picture over the engine now shows it.
  void ricordaLaGommaSopra();
  // The scene without the ring as the last paint rendered it, and whether a change since
  // then asks to paint it again; the box the ring takes now.
  QImage scena_;
  bool scenaDaRifare_ = true;
  int scenesPainted_ = 0;
  int inkChangesTold_ = 0;
  QRect anello_;
  // The hover ring drawn once, and the state (placed in that picture) and pixel ratio it
  // was drawn for.
  mutable QImage ringSprite_;
  mutable std::optional<HoverCursorState> ringSpriteOf_;
  mutable double ringSpriteDpr_ = 0;
  // What changes of the live ink alone asked to paint since the last paint.
  QRegion soloInchiostro_;
  // What changes known to lie in a box of the sheet asked to paint since the last paint.
  QRegion soloCambio_;
  // The stamp sites the last look at the live ink laid out, for the stroke and each copy
  // of its symmetry.
  mutable LiveInkSites sitiDelVivo_;
  mutable std::vector<LiveInkSites> sitiDelleCopie_;
  // The live ink as the scene shows it: the scene of the last paint, and the boxes told
  // since, are found from it.
  InchiostroVisto dipinto_;
  // The live ink as the last frame that told its box saw it. A paint of the boxes told
  // draws the ink as it is then, and moves since that frame may have grown it past them:
  // the scene shows it for sure only as that frame saw it, and the next frame's box is
  // found from there.
  std::optional<InchiostroVisto> detto_;
  // The scene of the last whole paint under the layer it was split at, and that layer; a
  // paint of a box over that layer starts from it. Null when that paint was not split.
  QImage sottoAlVivo_;
  int stratoSottoAlVivo_ = -1;
  // The live hard eraser's shares, kept from one paint of the scene to the next.
  std::shared_ptr<KeptEraserShares> gommaTenuta_;
  // The size of the last layout; none before the first.
  std::optional<QSizeF> laidOutSize_;
};

}  // namespace orv::ui
