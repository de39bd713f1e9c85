#pragma once

// What the editor keeps while the hand stencil is open: the reduced copy the preview is
// drawn from, how much smaller it is than the photo, the listener that redraws it and
// the floating panel.

#include <QImage>
#include <QPointer>
#include <optional>

#include "orv_canvas_ui/src/features/design/foto_pro/foto_pro_panel.h"
#include "platform/src/base/change_notifier.h"

namespace orv::ui {

struct StencilManoRecord {
  static constexpr int kLatoAnteprima = 2560;
  static constexpr int kLatoMassimo = 8192;
  // The photo under the preview's stencil.
  static constexpr double kOpacitaFotoSotto = 0.35;

  std::optional<QImage> sorgente{};
  double scala = 1;
  ChangeNotifier::ListenerId ascolto = 0;
  QPointer<FotoPannelloSpostabile> pannello{};
};

}  // namespace orv::ui
