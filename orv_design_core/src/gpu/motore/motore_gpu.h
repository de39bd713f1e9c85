#pragma once

// The drawing engine of one canvas: its GPU document of layers, the brush programs, layer
// snapshots and brush textures, and the one live stroke that may be in progress. A change
// notifier: listeners repaint the engine view, deferred while the view is held.

#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orv_design_core/src/gpu/motore/documento_gpu.h"
#include "orv_design_core/src/gpu/motore/istantanee_gpu.h"
#include "orv_design_core/src/gpu/motore/livelli_uniti.h"
#include "orv_design_core/src/gpu/motore/pennelli_caricati.h"
#include "orv_design_core/src/gpu/motore/pixel_letti_gpu.h"
#include "orv_design_core/src/gpu/motore/records/gpu_affine.h"
#include "orv_design_core/src/gpu/motore/records/gpu_layer_pixels.h"
#include "orv_design_core/src/gpu/motore/records/vista_sullo_schermo.h"
#include "orv_design_core/src/gpu/motore/sfumino_gpu.h"
#include "orv_design_core/src/gpu/motore/stamps/blob_rigioco.h"
#include "orv_design_core/src/gpu/motore/stamps/config_pennello.h"
#include "orv_design_core/src/gpu/motore/stamps/riflessi_dal_vivo.h"
#include "orv_design_core/src/gpu/motore/stamps/timbri_del_tratto.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/base/timer_service.h"

namespace orv {

// The capability names, in the order the engine reports them.
struct GpuCapabilitySet {
  std::vector<std::string> nomi;
  bool has(const std::string& nome) const;
  bool fusioni() const { return has("blend"); }
  bool replayBatch() const { return has("strokeReplayBatch"); }
  bool maschere() const { return has("mask"); }
};

std::string toString(const GpuCapabilitySet& caps);

class MotoreGpu : public ChangeNotifier {
 public:
  // timers: the idle lay-down's clock; the process's Qt timers when none.
  explicit MotoreGpu(TimerService* timers = nullptr);
  ~MotoreGpu() override;

  static constexpr std::int64_t kPosaQuandoFermoMicros = 350'000;
  // After the engine starts, the compositing paints are warmed one per turn of the event
  // loop from this long on, so the first stroke does not wait for their code.
  static constexpr std::int64_t kRiscaldoDopoMicros = 500'000;

  const GpuCapabilitySet& ensureCapabilities();
  void resize(long long w, long long h);
  void clear();
  // Publishes a new frame of the canvas: the frame counter moves on.
  void present() {
    ++fotogramma;
    avvisaLaVista();
  }
  void beginStroke(std::vector<GpuAffine> specchi, std::optional<ZonaScelta> zona);
  void appendPointerSamples(const std::vector<GpuPointerSample>& campioni);
  void endStroke();
  void impostaPennello(const ConfigPennello& config);
  // False (slot kept) for a size outside 1..the largest texture or too few bytes.
  bool setBrushTexture(const QString& slot, const std::vector<std::uint8_t>& rgba, long long w, long long h,
                       long long celle);
  void setContentTransform(const std::optional<std::string>& layerId, const GpuAffine& affine);
  void resetContentTransform(const std::optional<std::string>& layerId);
  void bakeContentTransform(const std::optional<std::string>& layerId);
  void layerSync(const std::string& attivo, const std::vector<GpuLayerEntry>& voci);
  void setActiveLayer(const std::string& id);
  void layerClear(const std::string& id);
  GpuSnapshotResult layerSnapshot(const std::string& layerId, const std::string& snapshotId);
  bool layerRestore(const std::string& layerId, const std::string& snapshotId);
  void layerSnapshotRelease(const std::string& snapshotId) { istantanee.libera(snapshotId); }
  std::optional<GpuLayerPixels> layerPixels(const std::string& layerId);
  // The same pixels shared, and kept for the next read of a layer that did not change since.
  std::shared_ptr<const GpuLayerPixels> pixelLetti(const std::string& layerId);
  bool strokeReplayBatch(const std::vector<TrattoDaRigiocare>& tratti, const std::string& layerId,
                         double anni);
  MemoriaDelMotore memoria() const;
  // Paints the document on the canvas; the engine view also says where the document lies
  // on the screen and whether that view is moving.
  void disegna(TelaGpu& tela, std::optional<double> scala = std::nullopt,
               std::optional<VistaSulloSchermo> vista = std::nullopt, bool inMovimento = false);
  // The engine view's picture of its canvas (`canvas` device pixels, the document drawn
  // through `t`) over `sotto`, a picture of that size or none: see LivelliUniti.
  GpuImage quadroDellaVista(QSize canvas, const QTransform& t, double scala, const VistaSulloSchermo& vista,
                            bool inMovimento, const GpuImage& sotto);
  void dispose();

  void tieniLaVista() { ++tenuteDellaVista; }
  void lasciaLaVista();
  void avvisaLaVista();

  int larghezza = 0;
  int altezza = 0;
  // Frames published by present().
  std::int64_t fotogramma = 0;
  int tenuteDellaVista = 0;
  bool avvisoRimandato = false;
  DocumentoGpu documento;
  PennelliCaricati pennelli;
  IstantaneeGpu istantanee;
  std::map<QString, GpuImage> texture;
  GpuCapabilitySet capacita;
  ConfigPennello config;
  std::optional<TimbriDelTratto> timbratore;
  LivelloGpuPtr livelloDalVivo;
  LivelloGpuPtr livelloInZona;
  std::optional<ZonaScelta> zonaDelTratto;
  RiflessiDalVivo specchi;
  // Runs of quiet layers merged at screen resolution while the view is zoomed out; the
  // view's kept frame otherwise.
  LivelliUniti uniti;
  std::optional<std::vector<GpuPointerSample>> campioniDiRiempimento;
  // A live stroke of a kind that tapers its ends, sample by sample since its first, on
  // `livelloDalVivo`: its length is known only when it ends, when it is stamped again whole.
  std::vector<GpuPointerSample> campioniDaAssottigliare;
  // From the stroke's first smudge batch to its end, a brush change or a clear.
  std::optional<SfuminoDelTratto> sfuminoDelTratto;
  // The layer whose ink the smudge source froze.
  LivelloGpuPtr livelloDelloSfumino;
  PixelLettiGpu letti;

  bool haMisura() const { return larghezza > 0 && altezza > 0; }
  bool posaArmata() const { return timerDiPosa_.isActive(); }

 private:
  void _posaQuandoFermo();
  // Draws what the stroke's stampers still hold (a pen's first stamp while it waits for its
  // first segment) before they go.
  void _chiudiITimbri();
  bool _assottigliaIlTratto();
  void _sfuma(const LivelloGpuPtr& livello, const std::vector<Timbro>& timbri);
  void _lasciaLoSfumino();
  void chiudiIlTrattoSu(const LivelloGpuPtr& attivo);
  void _riscalda(int passo);

  TimerService* timers_;
  std::unique_ptr<TimerService> timersPropri_;
  TimerHandle timerDiPosa_;
  TimerHandle timerDiRiscaldo_;
};

}  // namespace orv
