#include "orv_design_core/src/gpu/motore/livelli_uniti.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <numeric>

#include "orv_design_core/src/gpu/motore/composito_gpu.h"
#include "orv_design_core/src/gpu/motore/contesto_gpu.h"
#include "orv_design_core/src/gpu/motore/vista_filtrata_gpu.h"

namespace orv {

namespace {

std::int64_t orologioFermo() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::uint64_t numero(double v) {
  return std::bit_cast<std::uint64_t>(v);
}

std::uint64_t di(const GpuImage& img) {
  return img ? img->serial() : 0;
}

void affine(std::vector<std::uint64_t>& s, const std::optional<GpuAffine>& m) {
  const GpuAffine a = m.value_or(GpuAffine{});
  for (const double v : {a.a, a.b, a.c, a.d, a.tx, a.ty}) s.push_back(m ? numero(v) : ~std::uint64_t(0));
}

void colore(std::vector<std::uint64_t>& s, const std::optional<std::array<double, 4>>& c) {
  for (int i = 0; i < 4; ++i) s.push_back(c ? numero((*c)[i]) : ~std::uint64_t(0));
}

bool sorgenteSopra(OpGpu op) {
  return op == OpGpu::srcOver;
}

bool inCorso(const LivelloGpu& l) {
  return l.haCopertura() || l.haCoperturaPosata() || l.zona.has_value();
}

// Drawn directly: a piece could not keep up with it or hold its effects.
bool diretto(const LivelloGpu& l, const LivelloGpu* vivo, const LivelloGpu* attivo) {
  const bool fusioneDiImmagine = std::any_of(l.immagini.begin(), l.immagini.end(),
                                             [](const ImmagineGpu& i) { return !sorgenteSopra(i.fusione); });
  if (&l == vivo || fusioneDiImmagine || l.trasformazione || inCorso(l) || l.sotto) return true;
  const LivelloGpu* k = l.maschera;
  return k && (k == vivo || k == attivo || inCorso(*k));
}

struct Voce {
  bool diretta = false;
  std::vector<LivelloGpuPtr> livelli;
};

// The layer a stroke changes is drawn directly; without a stroke, the active layer, where
// the next one goes: a stroke's first frame then draws again only around itself, where a
// plan changed from the layer's piece to the layer drawn directly (a rounding step apart)
// would draw the whole frame again.
std::vector<Voce> sequenza(const DocumentoGpu& doc, const LivelloGpu* dalVivo) {
  const LivelloGpuPtr attivoPtr = doc.livello(doc.attivo);
  const LivelloGpu* attivo = attivoPtr.get();
  const LivelloGpu* vivo = dalVivo ? dalVivo : attivo;
  std::vector<Voce> voci;
  bool aperta = false;
  for (const LivelloGpuPtr& l : doc.livelli) {
    if (saltatoNelDocumento(*l)) continue;
    if (diretto(*l, vivo, attivo)) {
      voci.push_back({true, {l}});
      aperta = false;
      continue;
    }
    const bool solo = l.get() == attivo || !sorgenteSopra(l->fusione);
    if (aperta && voci.back().livelli.back()->gruppo != l->gruppo) aperta = false;
    if (solo || !aperta) voci.push_back({false, {}});
    voci.back().livelli.push_back(l);
    aperta = !solo;
  }
  return voci;
}

// Which runs of the plan are laid from pieces: the longest, as many as the budget allows.
std::vector<bool> scelte(const std::vector<Voce>& voci, std::size_t consentiti) {
  std::vector<std::size_t> corse;
  for (std::size_t i = 0; i < voci.size(); ++i)
    if (!voci[i].diretta) corse.push_back(i);
  std::stable_sort(corse.begin(), corse.end(), [&](std::size_t x, std::size_t y) {
    return voci[x].livelli.size() > voci[y].livelli.size();
  });
  std::vector<bool> scelta(voci.size(), false);
  for (std::size_t i = 0; i < std::min(consentiti, corse.size()); ++i) scelta[corse[i]] = true;
  return scelta;
}

// The device pixels of a canvas that a change of these document pixels can reach through
// `t`: the filtered view averages blocks of `lato` document pixels, sampled between blocks.
QRect nelQuadro(const QRectF& documento, const QTransform& t, QSize canvas, double lato) {
  if (documento.isEmpty()) return QRect();
  const double m = 2 * std::max(lato, 1.0) + 1;
  const QRect r = t.mapRect(documento.adjusted(-m, -m, m, m)).toAlignedRect().adjusted(-2, -2, 2, 2);
  return r.intersected(QRect(QPoint(0, 0), canvas));
}

}  // namespace

std::vector<std::uint64_t> statoDiDisegno(const LivelloGpu& l) {
  std::vector<std::uint64_t> s;
  s.push_back(l.visibile);
  s.push_back(numero(l.opacita));
  s.push_back(static_cast<std::uint64_t>(l.fusione));
  affine(s, l.trasformazione);
  const LivelloGpu& m = l;
  s.push_back(di(m.inchiostroGrezzo()));
  s.push_back(m.haCopertura());
  s.push_back(m.haCoperturaPosata());
  colore(s, l.coloreCopertura);
  s.push_back(numero(l.bagnato));
  s.push_back(l.trattoBloccato);
  s.push_back(l.zona ? di(l.zona->maschera) : 0);
  s.push_back(static_cast<std::uint64_t>(l.tasselli().conteggio()));
  s.push_back(di(l.tasselli().ultimo()));
  s.push_back(l.mascheraInvertita);
  if (l.maschera) {
    const std::vector<std::uint64_t> k = statoDiDisegno(*l.maschera);
    s.insert(s.end(), k.begin(), k.end());
  }
  for (const ImmagineGpu& i : l.immagini) {
    s.push_back(di(i.immagine));
    s.push_back(numero(i.opacita));
    s.push_back(static_cast<std::uint64_t>(i.fusione));
    affine(s, i.affine);
  }
  return s;
}

LivelliUniti::LivelliUniti(Orologio adesso) : adesso_(std::move(adesso)) {
  if (!adesso_) adesso_ = orologioFermo;
}

int LivelliUniti::pezziConsentiti(QSize m) {
  if (m.width() < 1 || m.height() < 1) return 0;
  return static_cast<int>(tettoByte / (std::int64_t(m.width()) * m.height() * 4));
}

void LivelliUniti::butta() {
  pezzi_.clear();
  quadro_.butta();
  tenuto_ = Tenuto{};
  inPosto_.reset();
}

void LivelliUniti::riposa() {
  butta();
  finoA_ = adesso_() + riposoDopoAvvisoMicros;
}

std::vector<GpuImage> LivelliUniti::immagini() const {
  std::vector<GpuImage> out;
  for (const Pezzo& p : pezzi_) out.push_back(p.immagine);
  for (const GpuImage& i : quadro_.immagini()) out.push_back(i);
  if (tenuto_.immagine) out.push_back(tenuto_.immagine);
  return out;
}

GpuImage LivelliUniti::quadroDellaVista(QSize canvas, const QTransform& t, const DocumentoGpu& doc,
                                        QSizeF misura, bool inMovimento, const VistaSulloSchermo& vista,
                                        double scala, const LivelloGpuPtr& dalVivo, const GpuImage& sotto) {
  if (finoA_ && adesso_() >= *finoA_) finoA_.reset();
  inPosto_.reset();
  // A document that draws nothing shows the picture under as it is: no frame of its own is
  // made or kept for it until something is drawn.
  if (sotto && QSize(sotto->width(), sotto->height()) == canvas &&
      std::all_of(doc.livelli.begin(), doc.livelli.end(),
                  [](const LivelloGpuPtr& l) { return saltatoNelDocumento(*l); })) {
    butta();
    return sotto;
  }
  if (!finoA_ && !latoDellaMedia(scala)) {
    pezzi_.clear();
    tenuto_ = Tenuto{};
    const GpuImage prima = quadro_.immagini().empty() ? nullptr : quadro_.immagini().back();
    if (GpuImage q = quadro_.aggiorna(canvas, t, doc, misura, scala, sotto)) {
      if (q == prima && !quadro_.ultimoIntero()) inPosto_ = quadro_.ultimoRidisegno();
      return q;
    }
  }
  quadro_.butta();
  if (!finoA_ && ContestoGpu::instance() && !canvas.isEmpty())
    return _quadroDeiPezzi(canvas, t, doc, misura, inMovimento, vista, scala, dalVivo, sotto);
  tenuto_ = Tenuto{};
  return immagineDa(canvas.width(), canvas.height(), [&](TelaGpu& tela) {
    if (sotto) tela.drawImage(sotto, QPointF());
    tela.concat(t);
    disegna(tela, doc, misura, inMovimento, vista, scala, dalVivo);
  });
}

std::vector<std::uint64_t> LivelliUniti::_piano(const DocumentoGpu& doc, QSizeF misura,
                                                const VistaSulloSchermo& vista, const LivelloGpuPtr& dalVivo,
                                                std::vector<bool>& diretti) const {
  const std::vector<Voce> voci = sequenza(doc, dalVivo.get());
  const QRectF r(QPointF(0, 0), misura);
  const std::vector<bool> scelta =
      scelte(voci, static_cast<std::size_t>(pezziConsentiti(vista.copre(r).size())));
  std::vector<std::uint64_t> piano;
  diretti.assign(doc.livelli.size(), false);
  for (std::size_t i = 0; i < voci.size(); ++i) {
    piano.push_back(voci[i].diretta);
    piano.push_back(scelta[i]);
    piano.push_back(voci[i].livelli.size());
    if (!voci[i].diretta) continue;
    for (std::size_t j = 0; j < doc.livelli.size(); ++j)
      if (doc.livelli[j] == voci[i].livelli.front()) diretti[j] = true;
  }
  return piano;
}

GpuImage LivelliUniti::_quadroDeiPezzi(QSize canvas, const QTransform& t, const DocumentoGpu& doc,
                                       QSizeF misura, bool inMovimento, const VistaSulloSchermo& vista,
                                       double scala, const LivelloGpuPtr& dalVivo, const GpuImage& sotto) {
  std::vector<bool> diretti;
  std::vector<std::uint64_t> piano = _piano(doc, misura, vista, dalVivo, diretti);
  Tenuto& k = tenuto_;
  bool tutto = !k.immagine || k.canvas != canvas || k.t != t || k.misura != misura ||
               k.inMovimento != inMovimento || !(k.vista == vista) || k.scala != numero(scala) ||
               k.sotto != (sotto ? sotto->serial() : 0) || k.piano != piano ||
               k.visti.size() != doc.livelli.size();
  QRectF danno;
  bool trasformati = false;
  for (std::size_t i = 0; i < doc.livelli.size() && !tutto; ++i) {
    const LivelloGpu& l = *doc.livelli[i];
    const Tenuto::Visto& v = k.visti[i];
    trasformati = trasformati || l.trasformazione.has_value();
    if (v.livello.lock() != doc.livelli[i] || !stessoQuadro(v.impostazioni, impostazioniDelQuadro(l))) {
      tutto = true;
      break;
    }
    const std::optional<QRectF> d = l.pixelCambiatiDa(v.pixel);
    // A piece made again from a changed layer may differ by a rounding step beyond the
    // changed pixels: only layers drawn directly are drawn again in part.
    if (!d || (!d->isEmpty() && !diretti[i])) {
      tutto = true;
      break;
    }
    danno = danno.united(*d);
  }
  // A layer drawn through a content transform (its mask with it) shows its pixels elsewhere.
  if (trasformati && !danno.isEmpty()) tutto = true;
  const QRect tela(QPoint(0, 0), canvas);
  const QRect area = tutto ? tela : nelQuadro(danno, t, canvas, latoDellaMedia(scala).value_or(1));
  if (tutto && (!k.immagine || k.canvas != canvas))
    k.immagine = immagineDa(canvas.width(), canvas.height(), [](TelaGpu&) {});
  if (!area.isEmpty()) {
    TelaGpu c(k.immagine->id(), canvas.width(), canvas.height());
    c.ritaglia(area);
    c.clear();
    if (sotto) c.drawImage(sotto, QPointF());
    c.concat(t);
    disegna(c, doc, misura, inMovimento, vista, scala, dalVivo);
  }
  if (!tutto) inPosto_ = area;
  k.canvas = canvas;
  k.t = t;
  k.misura = misura;
  k.inMovimento = inMovimento;
  k.vista = vista;
  k.scala = numero(scala);
  k.sotto = sotto ? sotto->serial() : 0;
  k.piano = std::move(piano);
  k.visti.clear();
  for (const LivelloGpuPtr& l : doc.livelli)
    k.visti.push_back({l, impostazioniDelQuadro(*l), l->fotoPixel()});
  return k.immagine;
}

void LivelliUniti::disegna(TelaGpu& tela, const DocumentoGpu& doc, QSizeF misura, bool inMovimento,
                           const VistaSulloSchermo& vista, double scala, const LivelloGpuPtr& dalVivo) {
  if (finoA_ && adesso_() >= *finoA_) finoA_.reset();
  if (finoA_ || !latoDellaMedia(scala)) {
    pezzi_.clear();
    disegnaDocumento(tela, doc, misura, scala);
    return;
  }
  quadro_.butta();
  const QRectF r(QPointF(0, 0), misura);
  for (Pezzo& p : pezzi_) p.usato = false;
  const std::vector<Voce> voci = sequenza(doc, dalVivo.get());
  const std::vector<bool> scelta =
      scelte(voci, static_cast<std::size_t>(pezziConsentiti(vista.copre(r).size())));
  std::optional<std::string> gruppo;
  for (std::size_t i = 0; i < voci.size(); ++i) {
    gruppo = passaAlGruppo(tela, gruppo, voci[i].livelli.front().get(), r);
    if (scelta[i]) {
      _posa(tela, voci[i].livelli, r, vista, inMovimento, scala);
    } else {
      for (const LivelloGpuPtr& l : voci[i].livelli) disegnaLivello(tela, *l, r, scala);
    }
  }
  passaAlGruppo(tela, gruppo, nullptr, r);
  pezzi_.remove_if([](const Pezzo& p) { return !p.usato; });
}

void LivelliUniti::_posa(TelaGpu& tela, const std::vector<LivelloGpuPtr>& run, const QRectF& r,
                         const VistaSulloSchermo& vista, bool inMovimento, double scala) {
  std::vector<std::vector<std::uint64_t>> stati;
  for (const LivelloGpuPtr& l : run) stati.push_back(statoDiDisegno(*l));
  auto it = std::find_if(pezzi_.begin(), pezzi_.end(),
                         [&](const Pezzo& p) { return !p.usato && p.stessoContenuto(run, stati); });
  // At rest a piece must match the pose one to one; in motion it follows resampled.
  if (it != pezzi_.end() && !inMovimento && !it->vista.stessaPosa(vista)) {
    pezzi_.erase(it);
    it = pezzi_.end();
  }
  Pezzo& p = it != pezzi_.end() ? *it : _componi(run, std::move(stati), r, vista, scala);
  p.usato = true;
  const bool fusoSolo = run.size() == 1 && !sorgenteSopra(run.front()->fusione);
  PaintGpu paint;
  paint.bilineare = true;
  if (fusoSolo) {
    paint.alpha = std::isnan(run.front()->opacita) ? 0 : std::clamp(run.front()->opacita, 0.0, 1.0);
    paint.op = run.front()->fusione;
  }
  tela.save();
  tela.concat(p.vista.dalPezzo());
  if (p.immagine) tela.drawImage(p.immagine, QPointF(p.offset), paint);
  tela.restore();
}

LivelliUniti::Pezzo& LivelliUniti::_componi(const std::vector<LivelloGpuPtr>& run,
                                            std::vector<std::vector<std::uint64_t>> stati, const QRectF& r,
                                            const VistaSulloSchermo& vista, double scala) {
  const QRect box = vista.copre(r);
  const bool fusoSolo = run.size() == 1 && !sorgenteSopra(run.front()->fusione);
  GpuImage img = immagineDa(box.width(), box.height(), [&](TelaGpu& t) {
    t.translate(-box.left(), -box.top());
    t.concat(vista.nelPezzo());
    if (!fusoSolo) {
      for (const LivelloGpuPtr& l : run) disegnaLivello(t, *l, r, scala);
      return;
    }
    // Opacity and blend are applied when the piece is blitted.
    LivelloGpu& l = *run.front();
    t.saveLayer(r);
    disegnaContenutoLivello(t, l, scala);
    applicaMaschera(t, l, r, scala);
    t.restore();
  });
  pezzi_.push_back(Pezzo{run, std::move(stati), std::move(img), box.topLeft(), vista, true});
  return pezzi_.back();
}

}  // namespace orv
