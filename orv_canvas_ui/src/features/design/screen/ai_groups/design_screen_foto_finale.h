#pragma once

// Two one-step AI actions over the whole drawing: the final photo of a tattoo drawn on a 3D
// body (the body and its tattoo rendered, cropped to the body view and sent as a "mockup"
// job whose result lands in the results strip), and the split of the selection into three
// layers (lines, greys, blacks), one job each, whose results land in the strip and on new
// layers. A refused submission stops the split.

#include <qcoro/qcorotask.h>

#include <QString>
#include <functional>
#include <optional>

#include "orv_canvas_ui/src/features/design/ai/corpo_col_tatuaggio.h"
#include "orv_canvas_ui/src/features/design/ai/image_gen_choices.h"
#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

namespace orv::ui {

struct DesignScreenBridge;

struct CorpoDelFoglio {
  CorpoColTatuaggio corpo;
  int sheetIndex = 0;
};

class DesignScreenFotoFinale {
 public:
  explicit DesignScreenFotoFinale(DesignScreenState& state) : s_(state) {}

  // The active sheet first, then the others in order; the first body with a tattoo.
  std::optional<CorpoDelFoglio> _corpoColTatuaggio() const;
  QCoro::Task<> _fotoFinaleDalCorpo(ImageGenTier tier, std::optional<QString> notes);
  void _registerFotoFinale(DesignScreenBridge& bridge);

 private:
  DesignScreenState& s_;
};

// "scomponi_tre.grigi" for "decompose_grays", "scomponi_tre.neri" for "decompose_blacks",
// else "scomponi_tre.linee", looked up.
QString nomeScomposizione(const QString& mode);

class DesignScreenScomponi {
 public:
  explicit DesignScreenScomponi(DesignScreenState& state) : s_(state) {}

  QCoro::Task<> _scomponiInTreLivelli();
  QCoro::Task<> _scomponiUnLivello(QString mode, QString reference, std::function<void()> onFailure);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
