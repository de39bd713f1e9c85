#pragma once

// The off-screen bake of layers' ink: a private in-process engine host with one canvas at
// the bake's native size, where each layer is replayed as the live canvas replays it (runs
// of batchable strokes in one blob, the rest through the live calls) and its ink cloned.
// Also the ink a live engine already holds, and the size limits of a bake.

#include <QHash>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/gpu/inchiostro_cotto.h"
#include "orv_canvas_ui/src/features/design/gpu/nativo_motore_unico.h"
#include "orv_canvas_ui/src/features/design/gpu/rigioco_dei_tratti.h"
#include "orv_design_core/src/brushes/brush_engine_config.h"
#include "orv_design_core/src/model/design_layer.h"
#include "orv_metal_canvas/src/metal_canvas_controller.h"
#include "platform/src/async.h"

namespace orv::ui {

inline constexpr double kPixelMassimiDiCottura = 16777216;
inline constexpr double kLatoMassimoDiCottura = 6144;

// Each scaled side at least 1, the scaled area at most 16,777,216 and the longer scaled
// side at most 6144.
bool dentroILimitiDiCottura(QSizeF foglio, double scala);
// The render scale a plain canvas would use; the size does not change it.
double scalaDellaTelaViva(QSizeF foglio, double dpr);
// Visible layers with at least one drawn or machine stroke, in order.
std::vector<DesignLayerPtr> livelliDaCuocere(const std::vector<DesignLayerPtr>& layers);

// How a bake's controller reaches its private host: the host itself unless a test puts a
// listener in between.
using CanaleDiCottura =
    std::function<std::shared_ptr<metal::BinaryMessenger>(std::shared_ptr<NativoMotoreUnico>)>;

class CotturaMotoreUnico {
 public:
  // None while the in-process host is off, or when the canvas cannot be made.
  static QCoro::Task<std::unique_ptr<CotturaMotoreUnico>> apri(RigiocoDeiTratti rigioco,
                                                               CanaleDiCottura canale = {});
  // A clone of the layer's ink after replaying its strokes; none when a replay is refused.
  QCoro::Task<std::optional<QImage>> cuoci(DesignLayerPtr layer);
  QCoro::Task<void> chiudi();
  // Closes the canvas when chiudi was not awaited.
  ~CotturaMotoreUnico();

  CotturaMotoreUnico(const CotturaMotoreUnico&) = delete;
  CotturaMotoreUnico& operator=(const CotturaMotoreUnico&) = delete;

  const std::shared_ptr<NativoMotoreUnico> host;
  const std::shared_ptr<metal::MetalCanvasController> controller;
  const std::shared_ptr<MotoreGpu> motore;
  const RigiocoDeiTratti rigioco;

  std::optional<QImage> _cuoci(const DesignLayer& layer);

 private:
  CotturaMotoreUnico(std::shared_ptr<NativoMotoreUnico> host, std::shared_ptr<metal::MetalCanvasController> c,
                     std::shared_ptr<MotoreGpu> motore, RigiocoDeiTratti rigioco);
  bool _svuota(std::vector<metal::MetalReplayStroke>& lotto, const std::string& layerId);
  bool _trattoDalVivo(const DrawStroke& stroke);
  void _chiudi();

  bool aperta_ = true;
};

// Bakes at the scale when the scaled sheet is within the bake limits; none otherwise.
QCoro::Task<std::optional<InchiostroCotto>> cuociInchiostroColMotoreUnico(
    QSizeF foglio, std::vector<DesignLayerPtr> layers, QHash<QString, BrushEngineConfig> pennelliDelProgetto,
    double anni, double scala, QString pennaDiAdesso = QStringLiteral("vector.classic"));
// Bakes in a plain canvas geometry, a GPU window or a bake geometry.
QCoro::Task<std::optional<InchiostroCotto>> cuociInchiostroNellaGeometria(
    metal::MetalCanvasGeometryPtr geometria, std::vector<DesignLayerPtr> layers, QString pennaDiAdesso,
    QHash<QString, BrushEngineConfig> pennelliDelProgetto, double anni, CanaleDiCottura canale = {});
// The layers' ink straight from a live engine; none when any layer is missing there, has
// a content transform pending or has no ink. With `solo`, only the layer of that id is read
// back (each read is a whole layer's picture): what one layer's thumbnail needs. With
// `entro`, each layer's ink is halved on the engine (four texels to one) while it stays at
// least that size on both sides before it is read, and its scale says so.
std::optional<InchiostroCotto> inchiostroGiaSulMotore(MotoreGpu& motore,
                                                      const std::vector<DesignLayerPtr>& layers, double scala,
                                                      const QString* solo = nullptr,
                                                      std::optional<QSize> entro = std::nullopt);

}  // namespace orv::ui
