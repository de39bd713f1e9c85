#pragma once

// Which brush the pen's strokes use, and the brush registry's load for the screen.

#include <qcoro/qcorotask.h>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/gpu/finestra_gpu.h"
#include "orv_canvas_ui/src/features/design/tool/editor_session.h"
#include "orv_design_core/src/tattoo_needle_preset.h"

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
  // The load itself, one attempt per screen: the factory brushes and the tips of the
  // machine's and the pen's needles. A failed step is logged and the editor goes on.
  QCoro::Task<void> _loadBrushRegistryOnce();
  // What the end of the load changes, on a screen still there: pen needle tips go through
  // the machine sampler and, when the host prefers it, the classic or needle pen becomes the
  // pen needle's brush with that needle's geometry (both once a stroke being drawn has
  // ended); the canvas drops its loading veil at once.
  void _brushRegistryLoaded();
  // Stabilisation, minimum point distance and pen width for a needle's tip.
  void _applyPenNeedleGeometryDefaults(TattooNeedlePreset preset);
  // Reads the brush base settings from the library's preferences and has every later
  // change written back there while this screen lives.
  void _caricaImpostazioniBase();

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
