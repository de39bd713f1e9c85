#pragma once

// What the curves mode keeps while photo-pro edits a layer: the pending preview and the
// adjusted rendering shown in place of the active layer; and the image photo-pro edits.

#include <QImage>
#include <QString>
#include <functional>
#include <optional>

#include "platform/src/timer_service.h"

namespace orv::ui {

struct CurveSulLivello {
  static constexpr std::int64_t kPreviewDelayMicros = 300'000;

  TimerHandle timer{};
  std::optional<QImage> anteprima{};
  // The image the open panel edits; none while it edits the active layer.
  std::optional<QString> fotoProImmagineId{};
  // Closes the open curves card; empty while none is open.
  std::function<void()> chiudiScheda{};
};

}  // namespace orv::ui
