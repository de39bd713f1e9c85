#pragma once

// Which brush the pen's strokes use, and the brush registry's load for the screen.

#include <qcoro/qcorotask.h>

#include "orv_canvas_ui/src/features/design/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/gpu/finestra_gpu.h"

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

  // Loads the brush registry once per screen; afterwards pen needle tips go through the
  // machine sampler. A failed load is logged and the editor goes on.
  QCoro::Task<void> _loadBrushRegistryOnce();
  // Reads the brush base settings from the library's preferences and has every later
  // change written back there while this screen lives.
  void _caricaImpostazioniBase();

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
