#pragma once

// What one snapshot of the mannequin section writes into its session, and how a zone's
// layers come back from it. The snapshot takes copies of everything it reads, so a section
// torn down meanwhile changes nothing it writes. User-interface thread only, but for the
// encoding a snapshot hands to a worker.

#include <qcoro/qcorotask.h>

#include <QImage>
#include <QPointF>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/mannequin/manichino_session_state.h"
#include "orv_canvas_ui/src/features/mannequin/manichino_zone_sheets.h"
#include "orv_design_core/src/model/design_layer.h"
#include "platform/src/json/json_box.h"

namespace orv::ui {

struct ManichinoWorkspaceSnapshot {
  std::vector<DesignLayerPtr> rigLayers{};
  int rigActiveLayerIndex = 0;
  std::vector<DesignLayerPtr> meshLayers{};
  int meshActiveLayerIndex = 0;
  std::optional<QString> meshUsdzPath{};
  QPointF meshOverlayCenter{0.5, 0.5};
  double meshOverlayScale = 0.5;
  double meshOverlayRotation = 0.0;
  double meshOverlayDepth = 0.5;
  double rigDrawDepth = 0.5;
  double meshDrawDepth = 0.5;
  std::shared_ptr<const QImage> rigTattoo{};
  // The stored tattoo goes too when there is no tattoo (a body switch took it).
  bool clearRigTattoo = false;
  std::shared_ptr<const QImage> meshPhoto{};
  std::shared_ptr<const QImage> meshOverlay{};
  std::vector<JsonBox> rigUvStrokes{};
  std::vector<JsonBox> meshUvStrokes{};
  std::vector<JsonBox> rigUvImages{};
  std::vector<JsonBox> meshUvImages{};
  std::vector<JsonBox> rigAvvolgimenti{};
  std::vector<JsonBox> meshAvvolgimenti{};
};

// Encodes both zones' layers (through the session's layer caches: an unchanged layer is
// not encoded again) and the three images (an unchanged image object reuses its last
// text), then replaces the session with a copy holding them; the AI gallery and the body
// type are kept, an image that gives no text keeps the stored one, and no mesh path clears
// the stored path. When nothing changed since the last snapshot wrote the session, and
// nothing else changed the session meanwhile, it writes nothing.
void manichinoSnapshotFromWorkspace(ManichinoSessionController& session,
                                    const ManichinoWorkspaceSnapshot& zones);
// The same with the encoding (new strokes, layer maps, PNGs) on a worker: what it reads is
// taken before its first wait, and the session is written on the user-interface thread
// once the encoding is back, unless a snapshot taken later wrote it meanwhile.
QCoro::Task<> manichinoSnapshotOnWorker(std::shared_ptr<ManichinoSessionController> session,
                                        ManichinoWorkspaceSnapshot zones);

// Restores one zone's layers: an empty list, or one that decodes to no layers, keeps the
// zone as it is; a failure is logged as "manichino restore layer failed: ".
void restoreManichinoZoneSheets(ManichinoZoneSheets& sheets, const std::vector<JsonBox>& layerMaps,
                                int activeIndex);

}  // namespace orv::ui
