#include "orv_design_core/src/gpu/motore/inchiostro_gpu.h"

#include <QtConcurrent/QtConcurrent>
#include <algorithm>

#include "orv_design_core/src/gpu/motore/composito_gpu.h"
#include "orv_design_core/src/gpu/motore/contesto_gpu.h"
#include "orv_design_core/src/gpu/motore/dal_vivo_gpu.h"
#include "orv_design_core/src/gpu/motore/livello_gpu.h"
#include "orv_design_core/src/gpu/motore/pennelli_caricati.h"
#include "orv_design_core/src/gpu/motore/ricolora_gpu.h"
#include "orv_design_core/src/gpu/motore/sfumino_gpu.h"
#include "orv_design_core/src/gpu/motore/stamps/geometria_timbro.h"
#include "orv_design_core/src/gpu/motore/tratto_al_massimo.h"
#include "orv_design_core/src/gpu/motore/zona_gpu.h"

namespace orv {

namespace {

// What a stroke's stamps come to, worked out away from the drawing thread: nothing for a
// stroke that lays no stamps (a fill, a smudge); for a stroke drawn with its neighbours, the
// quads its program draws and where its stamps fall; for one drawn alone, its stamps.
struct TrattoPreparato {
  bool insieme = false;
  ConfigPennello config;
  std::size_t conteggio = 0;
  std::vector<Timbro> timbri;
  TimbriPronti pronti;
  QRectF dove;
};

// The stamps a thread keeps room for between strokes.
constexpr std::size_t kTimbriTenuti = 16384;

TrattoPreparato preparaTratto(const TrattoDaRigiocare& t, double anni, const RiferimentoGrana& grana,
                              float celle) {
  ConfigPennello c = t.config;
  if (c.zona && !c.zona->vuota()) c = c._copia(std::nullopt, c.anni);
  if (c.kind == GpuBrushKind::riempimento || c.kind == GpuBrushKind::sfumino) return {};
  TrattoPreparato p;
  p.config = (anni > 0 && c.kind == GpuBrushKind::roundLiner) ? c.conAnni(anni) : c;
  // A stroke's stamps are many and short-lived: each thread keeps one list for them, and lets
  // the memory of a very long stroke go.
  thread_local std::vector<Timbro> timbri;
  struct Lascia {
    ~Lascia() {
      if (timbri.capacity() > kTimbriTenuti) std::vector<Timbro>().swap(timbri);
    }
  } lascia;
  timbri.clear();
  TimbriDelTratto timbratore = p.config.timbratore();
  timbratore.timbra(t.campioni, timbri);
  for (const Timbro& resto : timbratore.chiudi()) timbri.push_back(resto);
  p.conteggio = timbri.size();
  p.config = conLaLunghezza(p.config, timbri);
  p.insieme = !siMescola(p.config) && !dentroLaLinea(p.config) && p.conteggio <= kTimbriPerPezzo;
  if (!p.insieme) {
    p.timbri = std::move(timbri);
    return p;
  }
  p.pronti = preparaTimbri(timbri, p.config, grana, celle);
  if (componeAlMassimo(p.config)) p.dove = doveCadono(timbri, p.config).translated(p.config.posa);
  return p;
}

// Consecutive plain strokes go into one new image of the ink, the old ink copied under them,
// drawn as each stroke comes while the next ones are made ready; the image replaces the ink
// when a stroke that needs the ink beneath it comes, or at the end.
class Rigioco {
 public:
  Rigioco(LivelloGpu& l, int w, int h, PennelliCaricati& p) : l_(l), w_(w), h_(h), pennelli_(p) {}

  void tratto(const TrattoDaRigiocare& t, double anni, TrattoPreparato&& preparato);
  void posaInsieme();

 private:
  void _trattoAPezzi(const ConfigPennello& c, const std::vector<Timbro>& timbri);
  void insieme(const TrattoPreparato& p);

  LivelloGpu& l_;
  int w_;
  int h_;
  PennelliCaricati& pennelli_;
  std::size_t conteggio_ = 0;
  GpuImage nuovo_;
  std::unique_ptr<TelaGpu> tela_;
  std::unique_ptr<CopertureInCanali> coperture_;
};

void Rigioco::insieme(const TrattoPreparato& p) {
  if (!tela_) {
    l_.posaTasselli();
    const GpuImage vecchio = l_.inchiostroGrezzo();
    nuovo_ = std::make_shared<GpuTexture>(ContestoGpu::instance()->prendiTexture(w_, h_), w_, h_);
    tela_ = std::make_unique<TelaGpu>(nuovo_->id(), w_, h_);
    tela_->clear();
    // On the new, clear image the old ink is copied, not composited.
    if (vecchio) tela_->drawImage(vecchio, QPointF(0, 0), pittura(OpGpu::source));
    coperture_ = std::make_unique<CopertureInCanali>(*tela_, w_, h_);
  }
  const auto timbri = [&](TelaGpu& t) { pennelli_.disegna(t, p.pronti, p.config); };
  if (!componeAlMassimo(p.config)) {
    coperture_->chiudi();
    timbri(*tela_);
    return;
  }
  if (QOpenGLShaderProgram* posa = pennelli_.posa(p.config.kind)) {
    coperture_->chiudi();
    trattoAlMassimo(*tela_, QRectF(0, 0, w_, h_), p.config.rgba, timbri, posa, p.config.posa);
    return;
  }
  // Coverage is nothing outside the stamps: a stroke without a lay-down program composes
  // over where its stamps fall only, not over the whole canvas, and many such strokes share
  // one offscreen image.
  const QRectF rect = riquadroAPixelInteri(p.dove) & QRectF(0, 0, w_, h_);
  if (!rect.isEmpty()) coperture_->aggiungi(rect.toRect(), p.config.rgba, timbri);
}

void Rigioco::posaInsieme() {
  conteggio_ = 0;
  if (!tela_) return;
  coperture_.reset();
  tela_.reset();
  l_.sostituisciInchiostro(std::move(nuovo_));
  nuovo_.reset();
  pennelli_.libera();
}

void Rigioco::_trattoAPezzi(const ConfigPennello& c, const std::vector<Timbro>& timbri) {
  const bool dentro = dentroLaLinea(c);
  const auto pezzi = aPezziPerImmagine(timbri);
  if (!componeAlMassimo(c) && (siMescola(c) || dentro)) {
    GpuImage ultima;
    for (const auto& pezzo : pezzi)
      ultima = immagineDa(w_, h_, [&](TelaGpu& t) {
        if (ultima) t.drawImage(ultima, QPointF(0, 0));
        pennelli_.disegna(t, pezzo, c);
      });
    if (!ultima) return;
    posaTrattoAParte(l_, w_, h_, ultima, pennelli_.carta, dentro, siMescola(c) ? c.wetMix : 0);
    return;
  }
  if (componeAlMassimo(c)) {
    GpuImage copertura;
    for (const auto& pezzo : pezzi)
      copertura = coperturaCresciuta(copertura, w_, h_, [&](TelaGpu& t) { pennelli_.disegna(t, pezzo, c); });
    if (!copertura) copertura = coperturaCresciuta(nullptr, w_, h_, [](TelaGpu&) {});
    if (QOpenGLShaderProgram* posa = pennelli_.posa(c.kind)) {
      posaTrattoAParte(l_, w_, h_, posaConShader(copertura, c.rgba, *posa, c.posa), pennelli_.carta, dentro,
                       c.wetMix);
    } else if (c.wetMix > 0 || dentro) {
      const GpuImage tratto = immagineDa(w_, h_, [&](TelaGpu& t) { posaCopertura(t, copertura, c.rgba); });
      posaTrattoAParte(l_, w_, h_, tratto, pennelli_.carta, dentro, c.wetMix);
    } else {
      disegnaSuInchiostro(l_, w_, h_, [&](TelaGpu& t) { posaCopertura(t, copertura, c.rgba); });
    }
    return;
  }
  for (const auto& pezzo : pezzi)
    disegnaSuInchiostro(l_, w_, h_, [&](TelaGpu& t) { pennelli_.disegna(t, pezzo, c); });
}

void Rigioco::tratto(const TrattoDaRigiocare& t, double anni, TrattoPreparato&& preparato) {
  const ConfigPennello& c = t.config;
  if (c.zona && !c.zona->vuota()) {
    posaInsieme();
    apriZonaDelTratto(l_, c.zona, w_, h_);
    tratto(TrattoDaRigiocare{t.campioni, c._copia(std::nullopt, c.anni)}, anni, std::move(preparato));
    posaInsieme();
    if (l_.zona) chiudiZonaDelTratto(l_, w_, h_);
    return;
  }
  if (c.kind == GpuBrushKind::riempimento) {
    posaInsieme();
    riempiSuInchiostro(l_, w_, h_, t.campioni, c.rgba);
    return;
  }
  if (c.kind == GpuBrushKind::sfumino) {
    posaInsieme();
    sfumaRigioco(l_, w_, h_, t, pennelli_);
    return;
  }
  if (preparato.insieme) {
    if (conteggio_ + preparato.conteggio > kTimbriPerPezzo) posaInsieme();
    conteggio_ += preparato.conteggio;
    insieme(preparato);
    return;
  }
  posaInsieme();
  _trattoAPezzi(preparato.config, preparato.timbri);
}

// Strokes are made ready in groups on the worker pool, the next group while this one draws.
constexpr std::size_t kTrattiPerGruppo = 32;

}  // namespace

bool rigiocaSuInchiostro(LivelloGpu& l, int w, int h, const std::vector<TrattoDaRigiocare>& tratti,
                         PennelliCaricati& pennelli, double anni) {
  for (const TrattoDaRigiocare& t : tratti)
    if (t.config.kind != GpuBrushKind::riempimento && !pennelli.haProgramma(t.config.kind)) return false;
  const RiferimentoGrana grana = pennelli.grana;
  const float celle = pennelli.celleDellaForma();
  std::vector<TrattoPreparato> preparati(tratti.size());
  std::vector<std::size_t> indici(tratti.size());
  for (std::size_t i = 0; i < indici.size(); ++i) indici[i] = i;
  const auto gruppo = [&](std::size_t da) {
    const auto fine = indici.begin() + std::ptrdiff_t(std::min(tratti.size(), da + kTrattiPerGruppo));
    return QtConcurrent::map(indici.begin() + std::ptrdiff_t(da), fine,
                             [&tratti, &preparati, anni, grana, celle](std::size_t i) {
                               preparati[i] = preparaTratto(tratti[i], anni, grana, celle);
                             });
  };
  Rigioco r(l, w, h, pennelli);
  QFuture<void> prossimo = gruppo(0);
  // A group still being made ready reads and writes the lists above: wait for it however
  // this ends.
  struct Attesa {
    QFuture<void>& f;
    ~Attesa() { f.waitForFinished(); }
  } attesa{prossimo};
  for (std::size_t da = 0; da < tratti.size(); da += kTrattiPerGruppo) {
    prossimo.waitForFinished();
    if (da + kTrattiPerGruppo < tratti.size()) prossimo = gruppo(da + kTrattiPerGruppo);
    for (std::size_t i = da; i < std::min(tratti.size(), da + kTrattiPerGruppo); ++i)
      r.tratto(tratti[i], anni, std::move(preparati[i]));
  }
  r.posaInsieme();
  return true;
}

void disegnaSuInchiostro(LivelloGpu& l, int w, int h, const DisegnoGpu& disegno) {
  l.posaTasselli();
  const GpuImage vecchio = l.inchiostroGrezzo();
  l.sostituisciInchiostro(immagineDa(w, h, [&](TelaGpu& t) {
    // On the new, clear image the old ink is copied, not composited.
    if (vecchio) t.drawImage(vecchio, QPointF(0, 0), pittura(OpGpu::source));
    disegno(t);
  }));
}

void posaTrattoAParte(LivelloGpu& l, int w, int h, const GpuImage& tratto,
                      const std::optional<std::array<double, 4>>& carta, bool dentro, double mix) {
  l.posaTasselli();
  const GpuImage vecchio = l.inchiostroGrezzo();
  const DisegnoGpu sotto = [&](TelaGpu& t) {
    if (vecchio) t.drawImage(vecchio, QPointF(0, 0));
  };
  const DisegnoGpu semplice = [&](TelaGpu& t) { t.drawImage(tratto, QPointF(0, 0)); };
  const DisegnoGpu disegnoTratto =
      dentro ? DisegnoGpu([&](TelaGpu& t) { dentroIlLivello(t, l, semplice, sotto); }) : semplice;
  l.sostituisciInchiostro(immagineDa(w, h, [&](TelaGpu& t) {
    sotto(t);
    if (mix > 0 && (vecchio || carta))
      mescolaBagnata(t, disegnoTratto, sotto, carta, mix, std::nullopt);
    else if (dentro)
      // Kept inside the ink, the stroke lies source-atop it and leaves its alpha as it was.
      sopraIlLivello(t, l, semplice, sotto);
    else
      semplice(t);
  }));
}

void cuociTrasformazione(LivelloGpu& l, int w, int h) {
  if (!l.trasformazione) return;
  const GpuAffine p = *l.trasformazione;
  l.trasformazione.reset();
  for (ImmagineGpu& i : l.immagini) i.affine = p.dopo(i.affine);
  l.posaTasselli();
  const GpuImage vecchio = l.inchiostroGrezzo();
  if (!vecchio) return;
  l.sostituisciInchiostro(immagineDa(w, h, [&](TelaGpu& t) {
    t.concat(p.comeTrasformazione());
    t.drawImage(vecchio, QPointF(0, 0), PaintGpu{1, OpGpu::srcOver, std::nullopt, true});
  }));
}

void ridimensionaInchiostro(LivelloGpu& l, int w, int h) {
  l.posaTasselli();
  const GpuImage vecchio = l.inchiostroGrezzo();
  if (!vecchio) return;
  l.sostituisciInchiostro(immagineDa(w, h, [&](TelaGpu& t) {
    t.drawImage(vecchio, QRectF(0, 0, vecchio->width(), vecchio->height()), QRectF(0, 0, w, h),
                PaintGpu{1, OpGpu::srcOver, std::nullopt, true});
  }));
}

}  // namespace orv
