#pragma once

// ManichinoUvPaintController: paints the strokes drawn over one mannequin zone's body view
// into the body's 2048 × 2048 skin texture, on a canvas of the in-process engine that the
// body view shows on the body. View points go through the zone's touch-to-skin mapper, the
// seam stitcher and the stroke edges turn them into canvas steps island by island, and
// every stroke is recorded in texels, with its pieces' islands and width factors, for undo,
// redo, the replay onto a new canvas and the saved session. One per zone, for its whole
// life; user-interface thread only.

#include <qcoro/qcorotask.h>
#include <QPointF>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_uv_cuciture.h"
#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_uv_image.h"
#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_uv_lati.h"
#include "orv_canvas_ui/src/features/mannequin/stencil_usdz_controller.h"
#include "orv_canvas_ui/src/features/mannequin/tocchi_sul_corpo.h"
#include "orv_design_core/src/corpo/posa_corpo.h"
#include "orv_design_core/src/model/design_layer.h"
#include "orv_design_core/src/model/draw_stroke.h"
#include "orv_metal_canvas/src/metal_canvas_controller_ptr.h"
#include "orv_metal_canvas/src/metal_uv_paint_session.h"
#include "platform/src/base/alive_token.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/base/single_flight.h"
#include "platform/src/frame_scheduler.h"
#include "platform/src/json/json_fwd.h"

namespace orv {
class MotoreGpu;
class LivelloGpu;
}  // namespace orv

namespace orv::ui {

class ManichinoUvPaintController {
 public:
  static constexpr int kLato = 2048;
  // Two recorded points farther apart than this (0.06 of the texture) start a new piece.
  static constexpr double kSaltoTexel = 122.88;
  static constexpr double kLarghezzaMinima = 1.0;
  static constexpr double kLarghezzaMassima = 716.8;
  static constexpr double kDensitaMassima = 12.288;
  static constexpr double kMarcatore = -1000000;
  // Every this many recorded strokes the engine canvas is kept as it stands, and so many of
  // those stops are held (one 2048² image each), so an undo paints again only the strokes
  // after the newest stop it can start from.
  static constexpr std::size_t kOgniTappa = 4;
  static constexpr std::size_t kTappeTenute = 4;

  // The engine canvas as opened: its channel client (at 2048 × 2048) and the engine that
  // serves it. No client: no engine instance answered for the canvas.
  struct TelaSulMotore {
    metal::MetalCanvasControllerPtr tela;
    std::shared_ptr<MotoreGpu> motore;
  };
  // None: no in-process engine host is running.
  using ApriTela = std::function<std::optional<TelaSulMotore>()>;
  // The native UV paint session; none where the platform offers none.
  using ApriSessione = std::function<std::optional<std::shared_ptr<metal::MetalUvPaintSession>>()>;

  // `apriTela`: how the engine canvas opens; the process's engine host when empty.
  ManichinoUvPaintController(StencilUsdzController& vistaNativa, FrameScheduler& frames,
                             ApriTela apriTela = {});
  ~ManichinoUvPaintController();
  ManichinoUvPaintController(const ManichinoUvPaintController&) = delete;
  ManichinoUvPaintController& operator=(const ManichinoUvPaintController&) = delete;

  // Set by the body-view flow when the zone's body opens.
  std::shared_ptr<TocchiSulCorpo> tocchi;
  // Engine canvas mode; the flow disposes the controller before changing it.
  bool usaMotore = false;
  // Publishes the engine to the zone's body view.
  ValueNotifier<std::shared_ptr<MotoreGpu>> motoreTela;
  // How the native session opens outside engine mode.
  ApriSessione apriSessione = &metal::MetalUvPaintSession::create;

  bool guasto() const { return guasto_; }
  bool pronto() const;
  bool bakeReady() const { return !guasto_ && pronto() && magliaRegistrata_; }
  // The last beginViewStroke opened no stroke (no back end): the caller keeps a flat stroke.
  bool trattoNonAperto() const { return trattoNonAperto_; }
  bool trattoAperto() const { return trattoCorrente_ != nullptr || apertura_.running(); }
  const metal::MetalCanvasControllerPtr& tela() const { return tela_; }
  const std::shared_ptr<MotoreGpu>& motore() const { return motore_; }

  QCoro::Task<bool> ensureSession();
  QCoro::Task<> beginViewStroke(std::optional<QString> brushId, quint32 colore, bool gomma, QPointF punto,
                                double larghezzaVista, double larghezzaArea);
  void addViewSample(QPointF punto, double pressione);
  // The recorded stroke; null when nothing reached the skin.
  QCoro::Task<DrawStrokePtr> endViewStroke();
  // The stroke opening in flight (done at once without one); its error is logged, not thrown.
  QCoro::Task<> inApertura();
  // The stroke width in texels for a width in view pixels at a view point.
  double resolveStrokeWidthUv(QPointF punto, double larghezzaVista, double larghezzaArea);
  void dispose();

  // Recorded data: strokes oldest first, undone strokes, each stroke's body pose, decals.
  const std::vector<DrawStrokePtr>& tratti() const { return tratti_; }
  const std::vector<DrawStrokePtr>& rifare() const { return rifare_; }
  const std::map<std::int64_t, PosaCorpo>& posePerTratto() const { return posePerTratto_; }
  const std::vector<ManichinoUvImage>& immagini() const { return immagini_; }

  // Decals, baked through the native session from the native view's projector; the baked
  // images follow the zone layers that stand for them. Engine mode has no session, so
  // there every bake answers false or none.
  // The back end is open and the body mesh is registered with the native session.
  QCoro::Task<bool> ensureBake();
  // Re-bakes the committed images and the candidate; true when the candidate baked.
  QCoro::Task<bool> previewDecal(QByteArray bytes, double opacity);
  // Drops the preview: only the committed images stay baked.
  QCoro::Task<> resetPreview();
  // Bakes the decal for good (over the committed images, or alone on what is baked) and
  // records it as a new image; none when it did not bake.
  QCoro::Task<std::optional<ManichinoUvImage>> commitDecal(QByteArray bytes, double opacity);
  QCoro::Task<std::optional<ManichinoUvImage>> bakeCurrentDecal(QByteArray bytes, double opacity);
  // The layer that stands for the image recorded last.
  void legaUltimaImmagine(const QString& layerId);
  // Drops images whose layer is gone and takes the layers' visibility and opacity; true
  // when anything changed (the images are baked again then).
  QCoro::Task<bool> syncImagesWithLayers(std::vector<DesignLayerPtr> layers);
  QCoro::Task<> rebakeImages();
  // Takes the layers' visibility and opacity without baking.
  void adoptLayerState(const std::vector<DesignLayerPtr>& layers);

  // How many strokes the last repaint after an undo, a redo or a discard painted again.
  std::size_t trattiRidipinti() const { return trattiRidipinti_; }
  std::size_t tappeTenute() const { return tappe_.size(); }

  bool puoAnnullareTratto() const { return !trattoAperto() && !tratti_.empty(); }
  bool puoRipristinareTratto() const { return !trattoAperto() && !rifare_.empty(); }
  QCoro::Task<bool> annullaTratto();
  QCoro::Task<bool> ripristinaTratto();
  // Drops the stroke being drawn and repaints the skin without it.
  QCoro::Task<> scartaTratto();
  void seedTruth(std::vector<DrawStrokePtr> strokes, std::vector<ManichinoUvImage> images,
                 std::map<std::int64_t, PosaCorpo> poses = {});
  Json encodeStrokes() const;
  Json encodeImages() const;
  static std::vector<DrawStrokePtr> decodeStrokes(const Json& list);
  static std::vector<ManichinoUvImage> decodeImages(const Json& list);
  static std::map<std::int64_t, PosaCorpo> decodePose(const Json& list);

  // The piece marker a recorded stroke carries before a piece: its width factor, island and
  // the body view's camera when the stroke began.
  static StrokePoint staccoDelPezzo(int isola, const std::optional<std::pair<double, double>>& camera,
                                    double fattore);
  static bool eMarcatore(const StrokePoint& p) {
    return p.position().x() < -100000 && p.position().y() < -100000;
  }

 private:
  QCoro::Task<bool> _apriSessione();
  bool _registraMaglia(const StencilMeshData& dati);
  void _bakeCommittedImages();
  QCoro::Task<std::optional<std::vector<double>>> _rebakeStack(QByteArray bytes, double opacity,
                                                               bool diagnostics = false);
  ManichinoUvImage& _aggiungiImmagine(QByteArray bytes, std::vector<double> projector, double opacity);
  bool _apriTelaSulMotore();
  void _chiudiTela();
  QCoro::Task<> _apriTratto(std::optional<QString> brushId, quint32 colore, bool gomma, QPointF punto,
                            double larghezzaVista, double larghezzaArea);
  void _configureBrush(const std::optional<QString>& brushId, quint32 colore, bool gomma, double larghezza);
  std::optional<LatiDelTratto> _latiDelTratto(const std::optional<QString>& brushId, bool gomma, bool taglio,
                                              double larghezzaVista, double larghezzaTexel) const;
  std::optional<double> _resolveUvDensity(QPointF punto);
  std::optional<double> _probeUvDensity(QPointF punto, double passo = 10);
  std::optional<std::vector<float>> _mappa(const std::vector<float>& punti) const;
  void _pianificaSvuotamento();
  void _drainNow();
  void _consumeUv(const std::vector<float>& uv, const std::vector<double>& pressioni,
                  const std::vector<BordiDelCampione>* bordi);
  void _esegui(const std::vector<PassoTela>& passi);
  std::shared_ptr<LivelloGpu> _livelloDaTagliare() const;
  void _taglia(int isola, const std::shared_ptr<const std::vector<std::uint8_t>>& davanti = nullptr);
  void _larghezzaDelPezzo(double fattore);
  void _registra(QPointF texel, double pressione);
  QCoro::Task<> _aspettaAvvio();
  QCoro::Task<> _chiudiTratto();
  void _fineDelTratto();

  // Now in seconds, the time stamp of every sample sent.
  static double _adesso();
  void _replayAll();
  void _replayStroke(const DrawStroke& tratto);
  void _rebuildAll();
  void _fissaTappa();
  bool _ripartiDaTappa();
  void _liberaTappe();
  QCoro::Task<> _ricostruisciInFila();

  StencilUsdzController& vistaNativa_;
  FrameScheduler& frames_;
  ApriTela apriTela_;
  AliveFlag vivo_;
  bool tocchiPronti_ = false;
  std::shared_ptr<metal::MetalUvPaintSession> sessione_;
  metal::MetalCanvasControllerPtr tela_;
  std::shared_ptr<MotoreGpu> motore_;
  bool superficiLegate_ = false;
  bool magliaRegistrata_ = false;
  SingleFlight<bool> aperturaSessione_;
  bool guasto_ = false;
  std::vector<DrawStrokePtr> tratti_;
  std::vector<ManichinoUvImage> immagini_;
  std::vector<DrawStrokePtr> rifare_;
  std::map<std::int64_t, PosaCorpo> posePerTratto_;
  std::vector<double> puntiInAttesa_;
  std::vector<double> pressioniInAttesa_;
  bool svuotando_ = false;
  bool svuotamentoChiesto_ = false;
  CuciturePennello cuciture_{0.06};
  std::optional<LatiDelTratto> lati_;
  bool pezzoNuovo_ = false;
  double fattorePezzo_ = 1;
  double fattoreSegnato_ = 1;
  bool ritaglio_ = false;
  int isolaPezzo_ = 0;
  std::optional<std::pair<double, double>> cameraTratto_;
  std::shared_ptr<const std::vector<std::uint8_t>> facceDavanti_;
  std::optional<PosaCorpo> posaTratto_;
  DrawStrokePtr trattoCorrente_;
  std::optional<QPointF> ultimoPuntoVista_;
  double ultimaPressione_ = 0;
  std::optional<double> ultimaDensita_;
  SingleFlight<bool> apertura_;
  bool trattoNonAperto_ = false;
  // A kept canvas: the first `conta` strokes, the last of them `ultimo`, painted.
  struct Tappa {
    std::size_t conta;
    DrawStrokePtr ultimo;
    std::string id;
  };
  std::vector<Tappa> tappe_;
  std::uint64_t serieTappe_ = 0;
  std::size_t trattiRidipinti_ = 0;
};

}  // namespace orv::ui
