#pragma once

// Photo-pro in the editor: opens the session on the selected image (or on the active layer
// without one), redraws a live preview of the whole adjustment stack on a reduced copy
// after every change, applies the stack at full size as one undo step that keeps the base
// photo, and runs the hold that shows the photo as it was.

#include <qcoro/qcorotask.h>

#include <QImage>
#include <QPointF>
#include <QString>
#include <optional>
#include <set>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/screen/images/curve_sul_livello.h"
#include "orv_design_core/src/pen_input/pointer_event.h"

namespace orv::ui {

class DesignScreenFotoPro {
 public:
  explicit DesignScreenFotoPro(DesignScreenState& state) : s_(state) {}

  // Opens the panel on an image, or on the active layer without one; on a layer the
  // layer curves preview follows. A session already open is closed first.
  QCoro::Task<void> _fotoProApri(std::optional<QString> imageId);
  // Redraws the preview when what it shows changed.
  void _fotoProRidisegna();
  // The kept zone preview brought up to the newest zone, and shown.
  void aggiornaZona();
  // Offers the panel the zone's lasso, or takes it away, when the outline changed.
  void _fotoProAggiornaLazo();
  // Closes the panel; its preview and its target go.
  void _fotoProChiudi();
  bool _pannelloFotoAperto() const;
  // The open panel with the select tool keeps a lone pointer from the selection.
  bool _pannelloFotoTieneLaSelezione() const;
  std::optional<QString> _fotoProImmagineId() const;

  // The panel's adjustments applied to the picture (no stack, no zone); the same picture
  // for identity adjustments, none when they cannot be applied.
  QCoro::Task<std::optional<QImage>> _fotoProProcessa(QImage image);
  // The picture, or its light and dark map when asked and the GPU can draw it.
  QImage _fotoProMappa(QImage image, bool on) const;
  // Applies the panel; without a target image, as curves on the active layer.
  QCoro::Task<void> _fotoProApplica();

  // True when a single pointer inside the photo starts the compare.
  bool _fotoProComEraGiu(const PointerEvent& event, QPointF scenePos);
  // True when the pointer was the compare's; the preview comes back.
  bool _fotoProComEraSu(const PointerEvent& event);
  void _fotoProComEraLascia();
  void _fotoProPrimaDopo(bool original);

  // The hand stencil: opened on the selection's photo (a stencil version's photo for a
  // version), redrawn after every change, created as layers over the photo and closed.
  QCoro::Task<void> _stencilManoApri();
  void _stencilManoRidisegna();
  QCoro::Task<void> _stencilManoCrea();
  // Opens, picks the mode of the preset name ("contorni", "realismo", else base) with the
  // detail and creates in one go.
  QCoro::Task<void> _stencilManoSemplice(QString preset, double detail);
  void _stencilManoChiudi();
  // The ids of every image on every sheet.
  std::set<QString> _idDelleImmagini() const;

 private:
  void apriPannello();
  void apriPannelloStencil();
  void chiudiPannello();
  void mostra(QImage image, const FotoProDisegno& key);
  // The CPU road: the kept zone preview brought up to the newest zone at the next frame, or
  // the whole preview rendered on workers after the quiet period.
  void ridisegnaSuCpu(const FotoProDisegno& key, const QImage& source, double scale);

  DesignScreenState& s_;
};

}  // namespace orv::ui
