#pragma once

// Which brush the pen's strokes use, and the brush registry's load for the screen.

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/gpu/finestra_gpu.h"
#include "orv_canvas_ui/src/features/design/tool/editor_session.h"
#include "orv_design_core/src/brushes/tattoo_needle_preset.h"

namespace orv::ui {

class DesignScreenSettingsBrushes {
 public:
  explicit DesignScreenSettingsBrushes(DesignScreenState& state) : s_(state) {}

  // The tool state's brush, except that bucket and smudge need the GPU engine and fall
  // back to the classic vector brush without it.
  QString _penStrokeBrushId() const {
    const QString& id = s_._toolSession().value().brushId;
    const bool needsEngine = id == QLatin1String("stamp.secchiello") || id == QLatin1String("stamp.sfumino");
    if (needsEngine && !finestraGpuDisponibile()) return QStringLiteral("vector.classic");
    return id;
  }

  // Whether this screen's first brush registry load has ended (failed or not).
  bool _brushRegistryReady() const;
  // Waits for this screen's brush registry load, starting it when nobody has yet; every
  // caller during the load waits on the same one. Returns at once once it has ended.
  QCoro::Task<void> _initBrushRegistry();
  // The load itself, one attempt per screen, in this order: the factory brushes, the tips
  // of the machine's and the pen's needles, the imported brushes kept on disk, the pristine
  // copies, the own copies, the saved brush settings, the base settings and the stylus
  // preferences. A failed step is logged and the later ones still run.
  QCoro::Task<void> _loadBrushRegistryOnce();
  // Told the name of every step of a load as it begins, inside the step's guard: what it
  // throws fails that step; for tests.
  static std::function<void(const QString&)>& _passoDelCaricamento();
  // How many loads run now, of every screen, gone or not (a load runs on after its screen);
  // for tests, whose end waits for them.
  static int _caricamentiInCorso();
  // What the end of the load changes, on a screen still there: pen needle tips go through
  // the machine sampler and, when the host prefers it, the classic or needle pen becomes the
  // pen needle's brush with that needle's geometry, save the width, stabilisation and point
  // distance the user keeps (both once a stroke being drawn has ended); the canvas drops its
  // loading veil at once.
  void _brushRegistryLoaded();
  // Stabilisation, minimum point distance and pen width for a needle's tip.
  void _applyPenNeedleGeometryDefaults(TattooNeedlePreset preset);
  // Rebuilds the wet-mix sampler from the active layer while wet mix is on and the GPU
  // canvas is hidden; otherwise drops it. A failed build is logged and keeps the old one.
  QCoro::Task<void> _refreshWetMixSampler();
  // After a stroke commit: lets one turn of the event loop pass (a brush pre-warm has no
  // work here), then invalidates the layer's raster cache, with the GPU replay when asked,
  // on a screen still there. The commit does not wait for it.
  QCoro::Task<void> _invalidateLayerAfterStrokePrewarm(QString layerId, std::vector<DrawStrokePtr> strokes,
                                                       bool replayMetal = false);
  // Pixels per centimetre of the sheet for the sampler: 40 when either size is unknown.
  static double _pxPerCmDelFoglio(double paintWidth, double docWidthMm);
  // The pen width of a needle count: 0.8 for 3 needles up to 12.0 for the family's largest.
  static double _larghezzaPennaPerAghi(TattooNeedlePreset preset);
  // Switches the pen to the needle (and its diameter when given) once the brushes are there:
  // its tip brushes, its geometry and width, the machine's needle while it is simulated; the
  // pen preferences are saved.
  QCoro::Task<void> _applyPenNeedle(TattooNeedlePreset preset,
                                    std::optional<double> diameterMm = std::nullopt);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
