#pragma once

// The editor's side of the GPU document: a layer's engine ink rebuilt from its best
// checkpoint and the strokes after it (in one replay blob, or stroke by stroke through the
// live calls) and the strokes that leave the sheet.

#include <QFuture>
#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <array>
#include <cstdint>
#include <exception>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/gpu/canvas_gpu_backend.h"
#include "orv_canvas_ui/src/features/design/gpu/metal_layer_checkpoints.h"
#include "orv_canvas_ui/src/features/design/gpu/rigioco_dei_tratti.h"

namespace orv::ui {

// A layer's strokes from a plan's start in one replay blob: none when a stroke of them cannot
// go in one; an empty blob when there is nothing to replay.
using CodaInUnLotto = std::optional<std::vector<std::uint8_t>>;

// The replay blobs of whole layers, built on the worker pool while the engine replays the
// layers before them. Each is waited for when it is taken, and every one still running when
// this goes: no worker reads a layer after the run that started it.
class LottiInAnticipo {
 public:
  LottiInAnticipo() = default;
  LottiInAnticipo(const LottiInAnticipo&) = delete;
  LottiInAnticipo& operator=(const LottiInAnticipo&) = delete;
  ~LottiInAnticipo();

  void avvia(const QString& layerId, const RigiocoDeiTratti& builder, bool inProcess, DesignLayerPtr layer,
             QSet<quint64> sheetChange);
  // The whole layer's blob when one was started for it (what its building threw, thrown
  // here); none otherwise.
  std::optional<CodaInUnLotto> prendi(const QString& layerId);
  qsizetype avviati() const { return futures_.size(); }

 private:
  struct Esito {
    CodaInUnLotto coda;
    std::exception_ptr errore;
  };
  QHash<QString, QFuture<Esito>> futures_;
};

class DesignScreenMetalDocument {
 public:
  explicit DesignScreenMetalDocument(DesignScreenState& state) : s_(state) {}

  // After a move of the live stroke in GPU document mode: the first point that leaves the
  // sheet hands that part of the stroke to the CPU painter.
  void _dopoLaMossaFuoriDalFoglio();

  // Sheet points and the engine canvas's native pixels, either way, aware of a GPU window.
  QPointF _metalNativoDaScena(QPointF scene) const;
  QPointF _metalScenaDaNativo(QPointF native) const;
  // In GPU document mode a full sync of every layer; otherwise the document replayed into
  // the overlay canvas, so that it shows what a gesture will move.
  void _metalReplayDocument();
  void _metalBeginObjectGesture();
  // From the gesture's start pose to the present one, in sheet units.
  std::array<double, 6> _metalObjectForwardAffine() const;
  // The forward affine sent to the engine as the content transform of every target layer.
  void _metalSyncObjectTransform();
  // Throws what a failed engine call threw; the document steps after it are not taken.
  void _metalCommitObjectGesture();
  static bool _metalAffineNearIdentity(const std::array<double, 6>& affine);
  // True, with the selected bounds snapped, for a pure move by whole native pixels that
  // keeps every target stroke clear of the sheet's edge.
  bool _spostamentoAPixelInteri(const QRectF& startBounds);
  static QRectF _ingombroDeiPunti(const std::vector<QPointF>& points);
  // While the engine moves the object: the forward affine as a column-major 4 x 4 matrix.
  std::optional<std::array<double, 16>> _posaDalVivoPerLaChrome() const;

  // With `anticipo`, a layer replayed whole takes the blob built for it there.
  void _metalDocReplayLayerInk(CanvasGpuBackend& backend, const DesignLayerPtr& layer,
                               LottiInAnticipo* anticipo = nullptr);
  // False when the tail cannot go in one blob.
  bool _metalReplayTailBatched(CanvasGpuBackend& backend, const DesignLayer& layer,
                               const MetalLayerResyncPlan& plan, LottiInAnticipo* anticipo = nullptr);
  // The blobs of the layers of `rebuild` that no checkpoint shortens, but the first (built
  // on this thread meanwhile), started on the workers.
  void _avviaLottiInteri(CanvasGpuBackend& backend, const std::vector<DesignLayerPtr>& layers,
                         const QSet<QString>& rebuild, LottiInAnticipo& anticipo) const;
  // A pure function of its arguments: it runs on the workers too.
  static CodaInUnLotto _codaInUnLotto(const RigiocoDeiTratti& builder, bool inProcess,
                                      const DesignLayer& layer, std::size_t fromStroke,
                                      std::size_t fromMachine, const QSet<quint64>& sheetChange);
  void _metalReplayDrawStroke(const DrawStroke& stroke);
  void _metalReplayMachineStroke(const MachineStroke& stroke);
  RigiocoDeiTratti _rigiocoVivo() const;
  // The active sheet grown by 2 on every side.
  QRectF _metalSheetEscapeRect() const;
  static bool _strokeEscapesSheet(const DrawStroke& stroke, const QRectF& rect);
  static bool _machineStrokeEscapesSheet(const MachineStroke& stroke, const QRectF& rect);
  // The affine carrying content from its pose on the engine to the selection's present one.
  std::array<double, 6> _affineDallaPosa(const std::optional<QRectF>& startRect, double startAngle) const;
  ImageElementPtr _findImageById(const QString& imageId) const;
  // The live samples sent for this stroke go with it, so a replay stamps what was drawn;
  // with `continua` the record keeps its last sample for the next segment.
  void _metalAttaccaColpiDalVivo(const DrawStrokePtr& stroke, bool continua = false);

 private:
  // The sheet-to-native factors of the current geometry; a window's own size, else the
  // geometry's clamped to 1..8192.
  QPointF nativeFactors() const;
  std::array<double, 6> nativeAffine(const std::array<double, 6>& sceneAffine) const;
  void sendContentTransform(const std::array<double, 6>& sceneAffine);
  void releaseToEngine(bool wholePixel);
  void movePoseToFinal(const QRectF& start, const QRectF& now, double turn);
  void _metalSvuotaSenzaIlVivo();
  bool _inProcesso() const;

  DesignScreenState& s_;
};

}  // namespace orv::ui
