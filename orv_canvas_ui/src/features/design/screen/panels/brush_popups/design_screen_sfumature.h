#pragma once

// The grey-gradient tool on the editor: a drag on the sheet lays a two-colour gradient
// (linear, or round about its start), its ends are moved or recoloured by hand, "done"
// bakes it into an image on the active layer, and the layer's greys can be recoloured onto
// a colour scale. Also the sheet-to-screen conversions other overlays use.

#include <qcoro/qcorotask.h>

#include <QPainterPath>
#include <QPointF>
#include <QTransform>
#include <QWidget>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/pen_input/pointer_event.h"

namespace orv::ui {

class DesignScreenSfumature {
 public:
  explicit DesignScreenSfumature(DesignScreenState& state) : s_(state) {}

  // How near an end a press grabs it, and how far a tap may move, in screen pixels.
  static constexpr double kPresa = 28;
  static constexpr double kTocco = 6;

  // Opens the tool (nothing else in the editor does).
  void _apriSfumature();

  // The canvas pointer pipeline's handlers; true when the event is the tool's.
  bool _sfumaturaGiu(const PointerEvent& event);
  bool _sfumaturaMuovi(const PointerEvent& event);
  bool _sfumaturaSu(const PointerEvent& event, bool annullato = false);

  // The colour of end 0 (start) or 1 (end) from the colour disc sheet.
  QCoro::Task<void> _cambiaColoreSfumatura(int capo);
  // One image of the gradient on the active layer, one undo step; the tool stays open.
  void _fissaSfumatura();
  // The active layer's greys onto the colours, darkest first; one undo step.
  QCoro::Task<void> _grigiSulLivello(std::vector<quint32> colori);

  // The selection's outline in sheet coordinates while it clips the gradient.
  std::optional<QPainterPath> _zonaPerSfumatura() const;
  bool _haSelezione() const;
  QPointF _origineFoglioSuScena() const;
  QPointF _foglioASchermo(QPointF foglio) const;
  QTransform _foglioASchermoMatrice() const;

  // The preview over the whole canvas area, none while it has nothing to show.
  QWidget* _anteprimaSfumatura(QWidget* parent);
  // The option bar and the grey-scale panel while the tool is open.
  QWidget* _barraSfumature(QWidget* parent);
  QWidget* _pannelloGrigi(QWidget* parent);

 private:
  void cambia();
  DesignScreenState& s_;
};

}  // namespace orv::ui
