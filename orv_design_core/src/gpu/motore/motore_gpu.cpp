#include "orv_design_core/src/gpu/motore/motore_gpu.h"

#include <algorithm>
#include <utility>

#include "orv_design_core/src/gpu/motore/composito_gpu.h"
#include "orv_design_core/src/gpu/motore/contesto_gpu.h"
#include "orv_design_core/src/gpu/motore/dal_vivo_gpu.h"
#include "orv_design_core/src/gpu/motore/inchiostro_gpu.h"
#include "orv_design_core/src/gpu/motore/livello_gpu.h"
#include "orv_design_core/src/gpu/motore/ricolora_gpu.h"
#include "orv_design_core/src/gpu/motore/stamps/blob_rigioco.h"
#include "orv_design_core/src/gpu/motore/vista_filtrata_gpu.h"
#include "orv_design_core/src/gpu/motore/zona_gpu.h"

namespace orv {

namespace {

// Native canvases never exceed this side, whatever the driver allows.
constexpr long long kLatoMassimo = 8192;

int latoConsentito(long long v) {
  long long massimo = kLatoMassimo;
  if (ContestoGpu* c = ContestoGpu::instance()) massimo = std::min<long long>(massimo, c->maxTextureSize());
  return int(std::clamp<long long>(v, 1, std::max<long long>(massimo, 1)));
}

}  // namespace

bool GpuCapabilitySet::has(const std::string& nome) const {
  return std::find(nomi.begin(), nomi.end(), nome) != nomi.end();
}

std::string toString(const GpuCapabilitySet& caps) {
  std::vector<std::string> sorted = caps.nomi;
  std::sort(sorted.begin(), sorted.end());
  std::string out = "gpuCaps{";
  for (std::size_t i = 0; i < sorted.size(); ++i) out += (i ? "," : "") + sorted[i];
  return out + "}";
}

MotoreGpu::MotoreGpu(TimerService* timers) : timers_(timers) {
  if (!timers_) {
    timersPropri_ = std::make_unique<QtTimerService>();
    timers_ = timersPropri_.get();
  }
}

MotoreGpu::~MotoreGpu() {
  timerDiPosa_.cancel();
  timerDiRiscaldo_.cancel();
}

const GpuCapabilitySet& MotoreGpu::ensureCapabilities() {
  if (!capacita.nomi.empty()) return capacita;
  pennelli.carica();
  caricaVistaFiltrata();
  _riscalda(0);
  capacita.nomi = {"docBatch",    "imageTransform", "layerSnapshot", "strokeReplayBatch",
                   "layerPixels", "blend",          "mask"};
  return capacita;
}

void MotoreGpu::_riscalda(int passo) {
  timerDiRiscaldo_ = timers_->oneShot(passo == 0 ? kRiscaldoDopoMicros : 0, [this, passo] {
    if (riscaldaIComposti(passo)) _riscalda(passo + 1);
  });
}

void MotoreGpu::resize(long long w, long long h) {
  const int W = latoConsentito(w);
  const int H = latoConsentito(h);
  if (W == larghezza && H == altezza) return;
  const bool avevaMisura = haMisura();
  larghezza = W;
  altezza = H;
  istantanee.liberaTutte();
  letti.libera();
  if (!avevaMisura) return;
  for (const LivelloGpuPtr& l : documento.livelli) ridimensionaInchiostro(*l, W, H);
}

void MotoreGpu::clear() {
  for (const LivelloGpuPtr& l : documento.livelli) {
    l->sostituisciInchiostro(nullptr);
    l->lasciaCopertura();
    l->trasformazione.reset();
    if (l->zona) l->zona->libera();
    l->zona.reset();
  }
  istantanee.liberaTutte();
  timbratore.reset();
  _lasciaLoSfumino();
  livelloDalVivo.reset();
  livelloInZona.reset();
  campioniDaAssottigliare.clear();
}

void MotoreGpu::beginStroke(std::vector<GpuAffine> mirrors, std::optional<ZonaScelta> zona) {
  endStroke();
  zonaDelTratto = std::move(zona);
  timerDiPosa_.cancel();
  timbratore = config.timbratore();
  specchi.imposta(std::move(mirrors));
}

void MotoreGpu::chiudiIlTrattoSu(const LivelloGpuPtr& attivo) {
  // A stroke that moves to another layer first finishes what it left on the previous one.
  if (livelloDalVivo && livelloDalVivo != attivo) {
    _assottigliaIlTratto();
    fondiCopertura(*livelloDalVivo, larghezza, altezza);
    livelloDalVivo.reset();
  }
  if (livelloInZona && livelloInZona != attivo) {
    chiudiZonaDelTratto(*livelloInZona, larghezza, altezza);
    livelloInZona.reset();
  }
}

void MotoreGpu::appendPointerSamples(const std::vector<GpuPointerSample>& campioni) {
  const LivelloGpuPtr l = documento.risolvi(std::nullopt);
  if (!l || !haMisura() || campioni.empty()) return;
  chiudiIlTrattoSu(l);
  const std::optional<ZonaScelta>& zona = config.zona ? config.zona : zonaDelTratto;
  if (apriZonaDelTratto(*l, zona, larghezza, altezza)) livelloInZona = l;
  if (config.kind == GpuBrushKind::riempimento) {
    if (!campioniDiRiempimento) campioniDiRiempimento.emplace();
    campioniDiRiempimento->insert(campioniDiRiempimento->end(), campioni.begin(), campioni.end());
    return;
  }
  if (!timbratore) timbratore = config.timbratore();
  if (assottigliaLeEstremita(config.kind))
    campioniDaAssottigliare.insert(campioniDaAssottigliare.end(), campioni.begin(), campioni.end());
  const std::vector<Timbro> t = timbratore->timbra(campioni);
  if (t.empty() && specchi.affini().empty()) return;
  if (config.kind == GpuBrushKind::sfumino) {
    _sfuma(l, t);
    return;
  }
  if (!t.empty() && timbraDalVivo(*l, larghezza, altezza, t, config, pennelli)) livelloDalVivo = l;
  for (const std::vector<Timbro>& copia : specchi.timbra(config, campioni))
    if (timbraDalVivo(*l, larghezza, altezza, copia, config, pennelli)) livelloDalVivo = l;
}

void MotoreGpu::_chiudiITimbri() {
  std::vector<std::vector<Timbro>> resti = specchi.chiudi();
  if (timbratore)
    if (std::vector<Timbro> t = timbratore->chiudi(); !t.empty()) resti.insert(resti.begin(), std::move(t));
  if (resti.empty()) return;
  const LivelloGpuPtr l = documento.risolvi(std::nullopt);
  if (!l || !haMisura()) return;
  chiudiIlTrattoSu(l);
  for (const std::vector<Timbro>& t : resti)
    if (timbraDalVivo(*l, larghezza, altezza, t, config, pennelli)) livelloDalVivo = l;
}

// The whole live stroke of a kind that tapers its ends stamped again, now that its length is
// known: its coverage so far gives way to the same stamps, each tapered by how far along the
// stroke it lies, as a replay of the stroke lays them. False when there was nothing to taper.
bool MotoreGpu::_assottigliaIlTratto() {
  const std::vector<GpuPointerSample> campioni = std::exchange(campioniDaAssottigliare, {});
  if (campioni.empty() || !livelloDalVivo || !assottigliaLeEstremita(config.kind)) return false;
  LivelloGpu& l = *livelloDalVivo;
  l.lasciaCopertura();
  // The stroke, then each mirror copy, from a fresh stamper as each was stamped live.
  const auto timbraTutto = [&](const std::vector<GpuPointerSample>& s) {
    TimbriDelTratto tutto = config.timbratore();
    std::vector<Timbro> t = tutto.timbra(s);
    for (const Timbro& resto : tutto.chiudi()) t.push_back(resto);
    if (!t.empty()) timbraDalVivo(l, larghezza, altezza, t, conLaLunghezza(config, t), pennelli);
  };
  timbraTutto(campioni);
  for (const GpuAffine& m : specchi.affini()) {
    std::vector<GpuPointerSample> copia;
    copia.reserve(campioni.size());
    for (const GpuPointerSample& s : campioni) copia.push_back(riflettiCampione(m, s));
    timbraTutto(copia);
  }
  return true;
}

void MotoreGpu::endStroke() {
  if (_assottigliaIlTratto()) {
    timbratore.reset();
    specchi.imposta({});
  }
  _chiudiITimbri();
  timbratore.reset();
  specchi.imposta({});
  if (campioniDiRiempimento) {
    const LivelloGpuPtr l = documento.risolvi(std::nullopt);
    if (l && haMisura()) {
      // A tap's read of the layer, kept while the layer is as it was read, is what lies under the fill.
      const std::shared_ptr<const GpuLayerPixels> ora = letti.tenuti(*l, larghezza, altezza);
      riempiSuInchiostro(*l, larghezza, altezza, *campioniDiRiempimento, config.rgba, ora.get());
    }
  }
  campioniDiRiempimento.reset();
  _lasciaLoSfumino();
  if (LivelloGpuPtr l = std::move(livelloDalVivo)) fondiCopertura(*l, larghezza, altezza);
  livelloDalVivo.reset();
  if (LivelloGpuPtr l = std::move(livelloInZona)) chiudiZonaDelTratto(*l, larghezza, altezza);
  livelloInZona.reset();
  zonaDelTratto.reset();
  _posaQuandoFermo();
}

void MotoreGpu::_posaQuandoFermo() {
  timerDiPosa_.cancel();
  const bool pendenti = std::any_of(documento.livelli.begin(), documento.livelli.end(),
                                    [](const LivelloGpuPtr& l) { return !l->tasselli().vuota(); });
  if (!pendenti) return;
  timerDiPosa_ = timers_->oneShot(kPosaQuandoFermoMicros, [this] {
    if (timbratore) return;
    for (const LivelloGpuPtr& l : documento.livelli)
      if (!l->tasselli().vuota()) l->posaTasselli();
    avvisaLaVista();
  });
}

void MotoreGpu::impostaPennello(const ConfigPennello& c) {
  _chiudiITimbri();
  _assottigliaIlTratto();
  config = configComeNelBlob(c);
  // A kind's programs link when it is chosen, not in the first drag that draws with it.
  if (!capacita.nomi.empty()) {
    pennelli.programma(config.kind);
    pennelli.posa(config.kind);
  }
  timbratore.reset();
  specchi.riparti();
  campioniDiRiempimento.reset();
  _lasciaLoSfumino();
}

void MotoreGpu::_sfuma(const LivelloGpuPtr& l, const std::vector<Timbro>& timbri) {
  // A stroke moved to another layer smears that layer's ink, not the first one's.
  if (sfuminoDelTratto && livelloDelloSfumino != l) _lasciaLoSfumino();
  // The source is frozen at the first batch, so the stroke never picks up ink it moved.
  if (!sfuminoDelTratto) {
    l->posaTasselli();
    sfuminoDelTratto.emplace();
    sfuminoDelTratto->sorgente = l->inchiostroGrezzo();
    livelloDelloSfumino = l;
  }
  sfumaDalVivo(*l, larghezza, altezza, timbri, config, pennelli, *sfuminoDelTratto);
}

void MotoreGpu::_lasciaLoSfumino() {
  sfuminoDelTratto.reset();
  livelloDelloSfumino.reset();
}

bool MotoreGpu::setBrushTexture(const QString& slot, const std::vector<std::uint8_t>& rgba, long long w,
                                long long h, long long celle) {
  GpuImage img = caricaRgba(rgba, w, h);
  if (!img) return false;
  texture[slot] = img;
  pennelli.usaTexture(slot, img, int(std::clamp<long long>(celle, 0, 1 << 20)));
  return true;
}

void MotoreGpu::setContentTransform(const std::optional<std::string>& id, const GpuAffine& affine) {
  if (const LivelloGpuPtr l = documento.risolvi(id)) l->trasformazione = affine;
}

void MotoreGpu::resetContentTransform(const std::optional<std::string>& id) {
  if (const LivelloGpuPtr l = documento.risolvi(id)) l->trasformazione.reset();
}

void MotoreGpu::bakeContentTransform(const std::optional<std::string>& id) {
  if (const LivelloGpuPtr l = documento.risolvi(id)) cuociTrasformazione(*l, larghezza, altezza);
}

void MotoreGpu::layerSync(const std::string& attivo, const std::vector<GpuLayerEntry>& voci) {
  documento.sync(voci, attivo);
}

void MotoreGpu::setActiveLayer(const std::string& id) {
  documento.attivo = id;
}

void MotoreGpu::layerClear(const std::string& id) {
  if (const LivelloGpuPtr l = documento.livello(id)) {
    l->sostituisciInchiostro(nullptr);
    l->lasciaCopertura();
  }
}

GpuSnapshotResult MotoreGpu::layerSnapshot(const std::string& layerId, const std::string& snapshotId) {
  const LivelloGpuPtr l = documento.livello(layerId);
  if (!l) return {false, 0};
  return istantanee.fotografa(*l, snapshotId);
}

bool MotoreGpu::layerRestore(const std::string& layerId, const std::string& snapshotId) {
  const LivelloGpuPtr l = documento.livello(layerId);
  return l && istantanee.ripristina(*l, snapshotId, larghezza, altezza);
}

std::optional<GpuLayerPixels> MotoreGpu::layerPixels(const std::string& layerId) {
  const LivelloGpuPtr l = documento.livello(layerId);
  if (!l || !haMisura()) return std::nullopt;
  // A copy of the kept pixels costs less than reading the engine back; a fresh read is not
  // kept, so it costs no copy.
  if (const std::shared_ptr<const GpuLayerPixels> kept = letti.tenuti(*l, larghezza, altezza)) return *kept;
  return leggiPixelLivello(*l, larghezza, altezza);
}

std::shared_ptr<const GpuLayerPixels> MotoreGpu::pixelLetti(const std::string& layerId) {
  const LivelloGpuPtr l = documento.livello(layerId);
  if (!l || !haMisura()) return nullptr;
  return letti.leggi(*l, larghezza, altezza);
}

bool MotoreGpu::strokeReplayBatch(const std::vector<TrattoDaRigiocare>& tratti, const std::string& layerId,
                                  double anni) {
  const LivelloGpuPtr l = documento.livello(layerId);
  if (!l || !haMisura()) return false;
  return rigiocaSuInchiostro(*l, larghezza, altezza, tratti, pennelli, anni);
}

MemoriaDelMotore MotoreGpu::memoria() const {
  ContoDelleImmagini conto;
  MemoriaDelMotore m;
  for (const LivelloGpuPtr& l : documento.livelli) m.inchiostro += conto.conta(l->inchiostroTenuto());
  for (const LivelloGpuPtr& l : documento.livelli)
    for (const ImmagineGpu& i : l->immagini) m.immagini += conto.conta({i.immagine});
  m.istantanee = conto.conta(istantanee.tenute());
  for (const auto& [slot, img] : texture) m.altro += conto.conta({img});
  m.uniti = conto.conta(uniti.immagini());
  return m;
}

namespace {

// The layer a stroke in progress is changing, drawn directly by the view rather than
// composed into a piece again at every frame.
LivelloGpuPtr livelloCheCambia(MotoreGpu& m) {
  if (!m.timbratore) return nullptr;
  return m.livelloDalVivo ? m.livelloDalVivo : m.documento.risolvi(std::nullopt);
}

}  // namespace

void MotoreGpu::disegna(TelaGpu& tela, std::optional<double> scala, std::optional<VistaSulloSchermo> vista,
                        bool inMovimento) {
  if (!vista || !scala) {
    disegnaDocumento(tela, documento, QSizeF(larghezza, altezza), scala);
    return;
  }
  const LivelloGpuPtr dalVivo = livelloCheCambia(*this);
  uniti.disegna(tela, documento, QSizeF(larghezza, altezza), inMovimento, *vista, *scala, dalVivo);
}

GpuImage MotoreGpu::quadroDellaVista(QSize canvas, const QTransform& t, double scala,
                                     const VistaSulloSchermo& vista, bool inMovimento,
                                     const GpuImage& sotto) {
  const LivelloGpuPtr dalVivo = livelloCheCambia(*this);
  return uniti.quadroDellaVista(canvas, t, documento, QSizeF(larghezza, altezza), inMovimento, vista, scala,
                                dalVivo, sotto);
}

void MotoreGpu::dispose() {
  timerDiPosa_.cancel();
  timerDiRiscaldo_.cancel();
  _lasciaLoSfumino();
  istantanee.liberaTutte();
  letti.libera();
  uniti.butta();
  for (const LivelloGpuPtr& l : documento.livelli) l->libera();
  texture.clear();
  tenuteDellaVista = 0;
  avvisoRimandato = false;
  ChangeNotifier::dispose();
}

void MotoreGpu::lasciaLaVista() {
  if (tenuteDellaVista == 0) return;
  if (--tenuteDellaVista <= 0 && avvisoRimandato) {
    avvisoRimandato = false;
    notifyListeners();
  }
}

void MotoreGpu::avvisaLaVista() {
  if (tenuteDellaVista < 1)
    notifyListeners();
  else
    avvisoRimandato = true;
}

}  // namespace orv
