#pragma once

// TocchiSulCorpoInterno: touch-to-skin for a body shown by a native perspective view, whose
// bone pose and camera come from the native view's controller. Where no native view exists
// it is never ready and maps every point to a miss.

#include <QSizeF>
#include <memory>
#include <optional>

#include "orv_canvas_ui/src/features/mannequin/maglia_interna.h"
#include "orv_canvas_ui/src/features/mannequin/stencil_usdz_controller.h"
#include "orv_canvas_ui/src/features/mannequin/tocchi_sul_corpo.h"
#include "orv_design_core/src/corpo/camera_prospettica.h"
#include "orv_design_core/src/corpo/tocco_sul_corpo.h"

namespace orv::ui {

class TocchiSulCorpoInterno : public TocchiSulCorpo {
 public:
  TocchiSulCorpoInterno(MagliaInterna& modello, StencilUsdzController& nativo)
      : modello_(modello), nativo_(nativo) {}

  QCoro::Task<bool> prepara() override;
  std::vector<float> mappa(const std::vector<float>& punti) const override;
  std::shared_ptr<const AtlanteIsole> atlante() const override;

 private:
  struct Chiavi {
    MagliaGlbPtr maglia;
    PosaCorpo posa;
    CameraProspettica camera;
    QSizeF vista;
  };

  MagliaInterna& modello_;
  StencilUsdzController& nativo_;
  AliveFlag vivo_;
  std::shared_ptr<const ToccoSulCorpo> corrente_;
  std::shared_ptr<const ToccoSulCorpo> ultimo_;
  std::optional<Chiavi> chiavi_;
};

}  // namespace orv::ui
