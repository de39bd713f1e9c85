#pragma once

// Which brush the pen's strokes use.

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

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
