#pragma once

// The selection's measures in centimetres and degrees, as the transform card shows and
// types them: the selected image, else the selected layers' frame. Each typed change is one
// history step; the layers can also be turned to an absolute angle inside a running gesture.

#include <QSizeF>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/selection/misure_selezione.h"

namespace orv::ui {

class DesignScreenMisureSelezione {
 public:
  explicit DesignScreenMisureSelezione(DesignScreenState& state) : s_(state) {}

  // The active canvas's pixels per centimetre of the document's width (40 for a document
  // without a width); none before the canvas has a width.
  std::optional<double> _pxPerCmMisure() const;
  // None without a known scale or without a target.
  std::optional<MisureSelezione> _misureSelezione() const;
  // True when the typed measures changed the target. Refused while a layer gesture or a
  // pinch of the selection runs, and when the measures are the ones shown.
  bool _impostaMisureSelezione(std::optional<double> larghezzaCm, std::optional<double> altezzaCm,
                               std::optional<double> gradi, bool proporzioni = true);
  // The selected layers resized about their frame's centre and turned, as one history step.
  void _misureSulLivello(QSizeF dimensione, double angolo);
  // The image resized about its centre and turned, as one history step.
  void _misureSullImmagine(const ImageElementPtr& immagine, QSizeF dimensione, double angolo);
  // Turns the selected layers to `angolo` radians the short way round; the history step is
  // the surrounding layer gesture's.
  void _ruotaLivelliA(double angolo);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
