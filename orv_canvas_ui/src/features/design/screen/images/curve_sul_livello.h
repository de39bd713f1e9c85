#pragma once

// What photo-pro keeps in the editor: the pending preview (shared by the layer curves and
// the CPU photo preview) and the adjusted rendering shown in place of the active layer; the
// image it edits with its reduced source and what the preview last drew; the compare hold;
// the floating panel and the offset all photo panels share.

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "orv_design_core/src/photo/anteprima_zona.h"
#include "orv_design_core/src/photo/foto_regolazione.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/base/timer_service.h"

namespace orv::ui {

class FotoPannelloSpostabile;

// What the photo-pro preview shows: on a layer its adjustments, on an image the live stack
// with its zone and the two view switches.
struct FotoProDisegno {
  std::optional<PhotoAdjustments> livello{};
  std::vector<FotoRegolazione> pila{};
  std::optional<ZonaMaschera> zona{};
  bool zonaMostrata = false;
  bool mappa = false;

  friend bool operator==(const FotoProDisegno&, const FotoProDisegno&) = default;
};

struct CurveSulLivello {
  static constexpr std::int64_t kPreviewDelayMicros = 300'000;
  static constexpr std::int64_t kFotoCpuDelayMicros = 250'000;
  // The preview works on a copy this long at most; the kept base photo on this.
  static constexpr int kLatoAnteprima = 2560;
  static constexpr int kLatoBase = 8192;

  TimerHandle timer{};
  std::optional<QImage> anteprima{};
  // The image the open panel edits; none while it edits the active layer.
  std::optional<QString> fotoProImmagineId{};
  std::optional<QImage> fotoProSorgente{};
  std::optional<FotoProDisegno> fotoProDisegnato{};
  // On the CPU road, the preview of the step whose zone is painted and what it was made for
  // (the drawn key with the zone left out): a change of the zone alone recomposes only the
  // box it changed, at the next frame. The render on its way for such a key, and whether a
  // frame is already asked for.
  std::shared_ptr<AnteprimaZona> anteprimaZona{};
  std::optional<FotoProDisegno> anteprimaZonaPer{};
  std::optional<FotoProDisegno> anteprimaZonaInArrivo{};
  bool zonaAlFotogramma = false;
  ChangeNotifier::ListenerId fotoProAscolto = 0;
  // The pointer painting the zone, and whether it is a pen.
  std::optional<int> fotoZonaPuntatore{};
  bool fotoZonaPenna = false;
  // The pointer holding the compare, showing the photo as it was.
  std::optional<int> fotoProComEraPuntatore{};
  QPointer<FotoPannelloSpostabile> pannello{};
  // Whether the panel offers the lasso; the canvas's repaints tell when the outline changed
  // (the notifier is kept for as long as the subscription).
  bool lazoOfferto = false;
  std::shared_ptr<ValueNotifier<int>> lazoTick{};
  ListenerSubscription lazoAscolto{};
  std::shared_ptr<ValueNotifier<QPointF>> pannelloOffset = std::make_shared<ValueNotifier<QPointF>>();
};

}  // namespace orv::ui
