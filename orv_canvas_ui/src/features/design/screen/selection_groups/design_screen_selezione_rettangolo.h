#pragma once

// The marquee of the select tool: the press that starts it, what the finished rectangle
// takes from the active layer (kept as the current rectangle selection and shown as the
// selected layer bounds), its distortion, and the texts a gesture carries, as history sees
// them.

#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/commands/canvas_command.h"
#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/selection/appunti_rettangolo.h"
#include "orv_canvas_ui/src/features/design/selection/selezione_rettangolo.h"
#include "orv_design_core/src/canvas/geometry/handle_type.h"
#include "orv_design_core/src/pen_input/pointer_event.h"
#include "platform/src/async.h"

namespace orv::ui {

// Text id to a copy of the text as a gesture left it, or none where it is gone.
using TestiDopoIlGesto = QHash<QString, std::optional<TextElement>>;

class DesignScreenSelezioneRettangolo {
 public:
  explicit DesignScreenSelezioneRettangolo(DesignScreenState& state) : s_(state) {}

  // Starts a marquee at the press in the active sheet's coordinates; the selected image
  // and any pending press are let go.
  void _iniziaRettangolo(const PointerEvent& event, QPointF sheetPoint);
  // Replaces the selection by what the rectangle takes in the active layer; a marquee
  // begun on the sheet that takes anything selects the whole layer. None clears it.
  void _selezionaColRettangolo(const std::optional<QRectF>& rect, bool sulFoglio = false);
  // The point lies on the active sheet's canvas, which a marquee can begin on.
  bool _sulFoglioAttivo(QPointF sheetPoint) const;

  // Makes the pick the current selection, its bounds the selected layer bounds.
  void _prendiSelezione(const SelezioneRettangolo& pick, const DesignLayer& layer);
  // A move the engine showed alone is given to the strokes first; a lifted selection's
  // layer is drawn again with its content back in place.
  void _lasciaSelezioneRettangolo();
  // Keeps the selection only while the select tool holds it on the active layer, with no
  // image selected, and every member is still there.
  void _riconciliaSelezioneRettangolo();
  // The current selection when it belongs to the layer.
  const SelezioneRettangolo* _selezioneRettPer(const DesignLayer& layer) const;
  // Before the first change of what the selection holds, in GPU document mode: its content
  // leaves its layer's engine ink for the selection layer.
  void _sollevaSelezioneSeServe();
  void _sollevaSelezioneDallaGpu(const SelezioneRettangolo& selezione, const DesignLayerPtr& layer);

  // The editor's clipboard of the selection, each edit one undo step. Copy and cut need a
  // selection and layers; delete, paste and mirror act on the active layer, and delete and
  // mirror only while it is the selection's layer. A paste becomes the selection.
  void _copiaSelezioneRett();
  void _tagliaSelezioneRett();
  void _eliminaSelezioneRettangolo();
  void _incollaSelezioneRett();
  // Left to right about the selection's centre (`orizzontale`), else top to bottom.
  void _specchiaSelezioneRett(bool orizzontale);
  // Pastes the clipboard into the layer as one undo step, and the pasted elements become
  // the selection.
  void _incollaComePasso(const AppuntiRettangolo& appunti, const DesignLayerPtr& target);

  // Pulls the dragged corner of the selection's start box to the point and bends what the
  // selection holds through the quad; images show warped until the release.
  void _distorciSelezioneVerso(HandleType corner, QPointF point);
  // Bakes the held images through their quads, then records the distortion as one step.
  QCoro::Task<void> _chiudiDistorsioneSelezione();

  // The texts the selection holds as they are now, or none.
  std::optional<QHash<QString, TestoPresoPrima>> _fotografaTestiPresi() const;
  // The texts of `prima` as they are now, each looked up in its layer on any sheet.
  TestiDopoIlGesto _testiDopoIlGesto(const QHash<QString, TestoPresoPrima>& prima) const;
  // One "text.replace" for each carried text whose position, turn, font size or wrap width
  // changed; none when a text was not there before or is gone now.
  std::optional<std::vector<CanvasCommandPtr>> _comandiTestiDelGesto(
      const QHash<QString, TestoPresoPrima>& prima, const TestiDopoIlGesto& dopo) const;
  // Puts the texts back as they were before the gesture (`comeEranoPrima`) or after it.
  void _rimettiTestiDelGesto(const QHash<QString, TestoPresoPrima>& prima, const TestiDopoIlGesto& dopo,
                             bool comeEranoPrima);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
