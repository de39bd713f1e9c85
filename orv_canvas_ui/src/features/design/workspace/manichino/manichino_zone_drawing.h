#pragma once

// The draw overlay of a mannequin zone card: it turns the zone's pointers into a stroke
// painted into the body's skin by the zone's skin painter when there is one, else into a
// stroke on the zone's active layer, drawn flat in the card's own coordinates over the
// body view (also the reserve of a skin stroke whose painter never opens), or into a
// gesture: two fingers turn and zoom the body, a quick two- or three-finger tap runs
// its bound action. Extra fingers, palms and fingers beside a pen never draw. It owns no
// document data: the card hands it the zone's sheets and settings on every rebuild.
// While the tool does not draw it lets every pointer through to the body view below.
// A finger stroke that ends before a pen could still unmask it as a palm is held until
// the pen window has passed, or until the next pointer down decides, and only then lands.

#include <qcoro/qcorotask.h>
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "orv_canvas_ui/src/features/design/pointer/canvas_pointer_translator.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/editor_settings_state.h"
#include "orv_canvas_ui/src/features/design/workspace/gira_a_due_dita.h"
#include "orv_canvas_ui/src/features/design/workspace/workspace_gesture_bindings.h"
#include "orv_canvas_ui/src/features/mannequin/manichino_zone_sheets.h"
#include "orv_design_core/src/model/draw_stroke.h"
#include "orv_design_core/src/pen_input/pointer_event.h"
#include "platform/src/base/alive_token.h"
#include "platform/src/base/timer_service.h"

namespace orv::ui {

class ManichinoUvPaintController;

struct ManichinoZoneDrawInputs {
  DrawTool drawTool = DrawTool::pan;
  // The zone's layers; never null while the card lives.
  ManichinoZoneSheets* sheets = nullptr;
  quint32 penColor = 0xFF000000;
  double eraserWidth = 20;
  double brushWidth = 4;
  std::optional<QString> brushId{};
  // Card pixels per page unit: flat strokes and the layers are kept in the zone's 820 ×
  // 1080 page units and shown at this scale; skin strokes stay in the view's pixels.
  double pageScale = 1;
  // The zone's skin painter; none when the body cannot be painted.
  ManichinoUvPaintController* uvPaint = nullptr;
  EditorSettingsState editorSettings{};
  // Waits out the pen window of a finger stroke that ended inside it; none: such a stroke
  // lands at once.
  TimerService* timers = nullptr;
  // A stroke landed on the zone's active layer.
  std::function<void()> onZoneSheetsChanged{};
  // A pointer starts a stroke; a stroke ends, is cancelled or discarded.
  std::function<void()> onDrawStart{};
  std::function<void()> onDrawEnd{};
  // Each two-finger step.
  std::function<void(const PassoADueDita&)> onPasso{};
  // A quick tap of two (or three or more) fingers.
  std::function<void(WorkspaceGestureTrigger)> onFingerTap{};
};

class ManichinoZoneDrawing : public QWidget {
  Q_OBJECT
 public:
  static constexpr double kContactRadius = 26;
  static constexpr std::int64_t kPenWindowUs = 150'000;
  static constexpr std::int64_t kTapUs = 400'000;
  static constexpr double kTapTravel = 14;
  static constexpr double kSmoothing = 0.35;
  static constexpr double kPxPerCm = 37.8;

  explicit ManichinoZoneDrawing(QWidget* parent = nullptr);

  // The inputs of this build; without a drawing tool every tracked finger and pen is
  // forgotten and pointers pass through.
  void setInputs(ManichinoZoneDrawInputs inputs);
  const ManichinoZoneDrawInputs& inputs() const { return inputs_; }
  bool isDrawingTool() const;

  // The pointer handlers, in this widget's coordinates.
  void onDrawDown(const PointerEvent& event);
  void onDrawMove(const PointerEvent& event);
  void onDrawUp(const PointerEvent& event);
  void onDrawCancel(const PointerEvent& event);

  const DrawStrokePtr& liveStroke() const { return trattoVivo_; }
  bool bodyStrokeLive() const { return trattoSulCorpo_; }
  // The flat copy kept while a skin stroke waits for its painter.
  const DrawStrokePtr& reserve() const { return riserva_; }
  // A finger stroke that ended inside the pen window and waits for the verdict.
  bool strokeHeld() const { return trattenuto_.has_value(); }
  // Lands it now, as no pen came: the section is about to go.
  void landHeldStroke() { decidiTrattenuto(nullptr); }
  // The zone's layers and the live stroke as the painter shows them.
  QImage paintedLayers(QSize size) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void tabletEvent(QTabletEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void report(const CanvasPointerReport& report);
  bool contaDita(const PointerEvent& event);
  bool palmo(const PointerEvent& event);
  double pressione(const PointerEvent& event);
  DrawStrokePtr trattoPiatto(QPointF p, bool eraser, double pressure) const;
  void scartaTrattoVivo();
  void alzaDito(const PointerEvent& event, bool cancel);
  // Lands the held stroke, or drops it when the pen of `event` unmasks it as a palm.
  void decidiTrattenuto(const PointerEvent* event);
  void posaTrattoPiatto(const DrawStrokePtr& stroke);
  // The steps of a skin stroke run one after another, each on the painter the zone has
  // when its turn comes (none: the step is skipped).
  using Passo = std::function<QCoro::Task<>(ManichinoUvPaintController&)>;
  void sulTratto(Passo passo);
  // An action that waits for the queued skin steps (a discard, say), run at once when none
  // are queued, and run even when the painter is gone by then.
  void dopoIPassi(std::function<void()> azione);
  void chiudiTrattoSulCorpo(QPointF su, double pressure, DrawStrokePtr reserve);
  void scartaSulCorpo(QString errore);
  QCoro::Task<> svuotaCoda();
  void riservaSulFoglio(const DrawStrokePtr& stroke);
  QPointF sullaPagina(QPointF punto) const;

  ManichinoZoneDrawInputs inputs_;
  CanvasPointerTranslator translator_;
  DrawStrokePtr trattoVivo_;
  std::optional<int> puntatore_;
  double ultimaPressione_ = 0.5;
  QPointF puntoGiu_;
  double distanzaMax_ = 0;
  bool trattoDaDito_ = false;
  std::map<int, QPointF> dita_;
  std::set<int> penne_;
  GiraADueDita gira_;
  int ditaMax_ = 0;
  double corsaDita_ = 0;
  std::int64_t inizioDita_ = 0;
  bool gestoSporcato_ = false;
  bool pennaVista_ = false;
  std::int64_t inizioTratto_ = 0;
  QPointF puntoLiscio_;
  bool trattoSulCorpo_ = false;
  DrawStrokePtr riserva_;
  // A finger stroke that ended inside the pen window: a flat one waits as `trattoVivo_`, a
  // skin one waits for its last steps.
  struct Trattenuto {
    bool sulCorpo = false;
    std::int64_t inizio = 0;
    QPointF su;
    double pressione = 0.5;
    DrawStrokePtr riserva;
    TimerHandle timer;
  };
  std::optional<Trattenuto> trattenuto_;
  struct VoceCoda {
    Passo passo;
    std::function<void()> azione;
  };
  std::deque<VoceCoda> coda_;
  bool inCoda_ = false;
  AliveFlag vivo_;
};

// The zone's layers with the live stroke, flat in view coordinates: the visible layers (all
// of them when none is visible) with the active one found among them, on a transparent
// ground.
void paintManichinoZoneStrokes(QImage& target, const ManichinoZoneSheets& sheets, const DrawStrokePtr& live,
                               double pageScale = 1);

}  // namespace orv::ui
