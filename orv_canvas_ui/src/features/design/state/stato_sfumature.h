#pragma once

// Working state of the gradient tool, and the picture of a gradient over the sheet.

#include <QPainterPath>
#include <QPointF>
#include <QSizeF>
#include <QtGlobal>
#include <optional>

#include "orv_canvas_ui/src/features/design/state/stato_pannello.h"
#include "orv_design_core/src/surface/canvas_picture.h"

namespace orv::ui {

class StatoSfumature : public ContatoreCambi {
 public:
  bool aperta = false;
  std::optional<QPointF> inizio;
  std::optional<QPointF> fine;
  quint32 coloreInizio = 0xFF000000;
  quint32 coloreFine = 0;
  bool radiale = false;
  bool ritagliaAllaZona = true;
  std::optional<int> puntatore;
  // 0 the start, 1 the end, nothing for a new gradient.
  std::optional<int> capoTenuto;
  bool mosso = false;
  std::optional<QPointF> giuVista;

  // Both points set and more than 1 apart.
  bool pronta() const;
  // Closes the tool; colours, radial and clip choices stay for the next opening.
  void chiudi();
  void dispose() { disposeContatore(); }
};

// The gradient over the whole sheet, drawn in sheet units and scaled to the output pixels.
CanvasPicture disegnoSfumatura(QPointF inizio, QPointF fine, quint32 coloreInizio, quint32 coloreFine,
                               QSizeF dimensioneLogica, int larghezzaPx, int altezzaPx, bool radiale,
                               const std::optional<QPainterPath>& ritaglio);

}  // namespace orv::ui
