#pragma once

// The photo adjustment panel over the canvas: the before/after compare touch on the photo,
// and the selection the open panel keeps to itself.

#include <qcoro/qcorotask.h>

#include <QImage>
#include <QPointF>
#include <QString>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/pointer_event.h"

namespace orv::ui {

class DesignScreenFotoPro {
 public:
  explicit DesignScreenFotoPro(DesignScreenState& state) : s_(state) {}

  // True when a single pointer inside the photo starts the compare.
  bool _fotoProComEraGiu(const PointerEvent& event, QPointF scenePos);
  // The open panel with the select tool keeps a lone pointer from the selection.
  bool _pannelloFotoTieneLaSelezione() const;

  // Opens the panel on an image, or on the active layer without one; on a layer the
  // preview follows.
  void _fotoProApri(std::optional<QString> imageId);
  // Closes the panel; its preview and its target go.
  void _fotoProChiudi();
  bool _pannelloFotoAperto() const;
  std::optional<QString> _fotoProImmagineId() const;
  // The panel's adjustments applied to the picture (their levels and curves); the same
  // picture for identity adjustments, none when they cannot be applied.
  QCoro::Task<std::optional<QImage>> _fotoProProcessa(QImage image);
  // Applies the panel; without a target image, as curves on the active layer.
  QCoro::Task<void> _fotoProApplica();

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
