#include "orv_design_core/src/gpu/motore/quadro_tenuto.h"

#include <bit>

#include "orv_design_core/src/gpu/motore/composito_gpu.h"
#include "orv_design_core/src/gpu/motore/contesto_gpu.h"

namespace orv {

namespace {

std::uint64_t bitDi(double v) {
  return std::bit_cast<std::uint64_t>(v);
}

std::uint64_t serialDi(const GpuImage& img) {
  return img ? img->serial() : 0;
}

void affineNelQuadro(std::vector<std::uint64_t>& s, const std::optional<GpuAffine>& m) {
  s.push_back(m.has_value());
  if (m)
    for (const double v : {m->a, m->b, m->c, m->d, m->tx, m->ty}) s.push_back(bitDi(v));
}

void coloreNelQuadro(std::vector<std::uint64_t>& s, const std::optional<std::array<double, 4>>& c) {
  s.push_back(c.has_value());
  if (c)
    for (const double v : *c) s.push_back(bitDi(v));
}

void nome(ImpostazioniDelQuadro& s, const std::optional<std::string>& n) {
  s.numeri.push_back(n.has_value());
  s.nomi.push_back(n.value_or(std::string()));
}

// A new image of the size, cleared; the kept frame draws into its own images again and
// again, so their serials do not follow their pixels.
GpuImage nuova(QSize misura) {
  return immagineDa(misura.width(), misura.height(), [](TelaGpu&) {});
}

}  // namespace

ImpostazioniDelQuadro impostazioniDelQuadro(const LivelloGpu& l) {
  ImpostazioniDelQuadro s;
  std::vector<std::uint64_t>& n = s.numeri;
  // Whether the layer is drawn at all also decides which layers form a group's run.
  n.push_back(saltatoNelDocumento(l));
  n.push_back(l.visibile);
  n.push_back(bitDi(l.opacita));
  n.push_back(static_cast<std::uint64_t>(l.fusione));
  affineNelQuadro(n, l.trasformazione);
  if (l.haCopertura() || l.haCoperturaPosata()) s.coloreCopertura = l.coloreCopertura;
  coloreNelQuadro(n, l.coloreCarta);
  n.push_back(bitDi(l.bagnato));
  n.push_back(l.trattoBloccato);
  n.push_back(l.zona.has_value());
  n.push_back(l.zona ? serialDi(l.zona->maschera) : 0);
  n.push_back(l.mascheraInvertita);
  nome(s, l.mascheraDi);
  nome(s, l.maschera ? std::optional<std::string>(l.maschera->id) : std::nullopt);
  nome(s, l.sotto ? std::optional<std::string>(l.sotto->id) : std::nullopt);
  nome(s, l.gruppo);
  n.push_back(bitDi(l.opacitaDelGruppo));
  n.push_back(static_cast<std::uint64_t>(l.fusioneDelGruppo));
  for (const ImmagineGpu& i : l.immagini) {
    n.push_back(serialDi(i.immagine));
    n.push_back(bitDi(i.opacita));
    n.push_back(static_cast<std::uint64_t>(i.fusione));
    affineNelQuadro(n, i.affine);
  }
  return s;
}

bool stessoQuadro(const ImpostazioniDelQuadro& prima, const ImpostazioniDelQuadro& ora) {
  if (prima.numeri != ora.numeri || prima.nomi != ora.nomi) return false;
  if (!prima.coloreCopertura || !ora.coloreCopertura) return true;
  for (std::size_t i = 0; i < 4; ++i)
    if (bitDi((*prima.coloreCopertura)[i]) != bitDi((*ora.coloreCopertura)[i])) return false;
  return true;
}

std::size_t QuadroTenuto::divisione(const DocumentoGpu& doc) {
  const std::vector<LivelloGpuPtr>& ls = doc.livelli;
  std::size_t p = 0;
  while (p < ls.size() && ls[p]->id != doc.attivo) ++p;
  if (p == ls.size()) return 0;
  std::size_t primo = p;
  while (primo < ls.size() && saltatoNelDocumento(*ls[primo])) ++primo;
  if (primo == ls.size() || !ls[primo]->gruppo) return p;
  // A group's run cannot be cut: the composite under the division ends where it begins.
  std::size_t d = p;
  for (std::size_t i = p; i-- > 0;) {
    if (saltatoNelDocumento(*ls[i])) continue;
    if (ls[i]->gruppo != ls[primo]->gruppo) break;
    d = i;
  }
  return d;
}

QRect QuadroTenuto::nelDispositivo(const QRectF& d, const QTransform& t, QSize canvas) {
  if (d.isEmpty()) return QRect();
  // One pixel around on either side: a sampled image reaches its neighbours.
  const QRect r = t.mapRect(d.adjusted(-1, -1, 1, 1)).toAlignedRect().adjusted(-1, -1, 1, 1);
  return r.intersected(QRect(QPoint(0, 0), canvas));
}

void QuadroTenuto::butta() {
  sottofondo_.reset();
  serialeDelSottofondo_ = 0;
  sotto_.reset();
  quadro_.reset();
  visti_.clear();
}

std::vector<GpuImage> QuadroTenuto::immagini() const {
  std::vector<GpuImage> out;
  for (const GpuImage& i : {sotto_, quadro_})
    if (i) out.push_back(i);
  return out;
}

GpuImage QuadroTenuto::aggiorna(QSize canvas, const QTransform& t, const DocumentoGpu& doc, QSizeF misura,
                                double scala, const GpuImage& sotto) {
  if (!ContestoGpu::instance() || canvas.isEmpty()) return nullptr;
  if (sotto && QSize(sotto->width(), sotto->height()) != canvas) return nullptr;
  const std::size_t div = divisione(doc);
  const std::uint64_t serialeDelSotto = sotto ? sotto->serial() : 0;
  bool tutto = !quadro_ || canvas != canvas_ || t != trasformazione_ ||
               serialeDelSotto != serialeDelSottofondo_ || bitDi(scala) != bitDi(scala_) ||
               misura != misura_ || div != divisione_ || visti_.size() != doc.livelli.size();
  canvas_ = canvas;
  trasformazione_ = t;
  sottofondo_ = sotto;
  serialeDelSottofondo_ = serialeDelSotto;
  scala_ = scala;
  misura_ = misura;
  QRectF danno;
  QRectF dannoSotto;
  bool trasformati = false;
  for (std::size_t i = 0; i < doc.livelli.size() && !tutto; ++i) {
    const LivelloGpu& l = *doc.livelli[i];
    const Visto& v = visti_[i];
    trasformati = trasformati || l.trasformazione.has_value();
    if (v.livello.lock() != doc.livelli[i] || !stessoQuadro(v.impostazioni, impostazioniDelQuadro(l))) {
      tutto = true;
      break;
    }
    const std::optional<QRectF> d = l.pixelCambiatiDa(v.pixel);
    if (!d) {
      tutto = true;
      break;
    }
    if (d->isEmpty()) continue;
    danno = danno.united(*d);
    // A mask layer may mask a layer under the division.
    if (i < div || l.mascheraDi) dannoSotto = dannoSotto.united(*d);
  }
  // A layer drawn through a content transform (its mask with it) shows its pixels elsewhere.
  if (trasformati && !danno.isEmpty()) tutto = true;
  if (tutto) {
    rifai(doc, div);
  } else {
    aggiorna(doc, nelDispositivo(danno, t, canvas), nelDispositivo(dannoSotto, t, canvas));
  }
  ricorda(doc);
  sottofondo_.reset();
  return quadro_;
}

void QuadroTenuto::rifai(const DocumentoGpu& doc, std::size_t div) {
  if (!quadro_ || QSize(quadro_->width(), quadro_->height()) != canvas_) {
    sotto_ = nuova(canvas_);
    quadro_ = nuova(canvas_);
  }
  divisione_ = div;
  ridisegna(sotto_, QRect(QPoint(0, 0), canvas_), sottofondo_, doc, 0, div);
  ridisegna(quadro_, QRect(QPoint(0, 0), canvas_), sotto_, doc, div, doc.livelli.size());
  ridisegnato_ = QRect(QPoint(0, 0), canvas_);
  intero_ = true;
}

void QuadroTenuto::ridisegna(const GpuImage& dove, const QRect& area, const GpuImage& base,
                             const DocumentoGpu& doc, std::size_t da, std::size_t a) {
  TelaGpu t(dove->id(), canvas_.width(), canvas_.height());
  t.ritaglia(area);
  if (base)
    t.copiaDa(base, area);
  else
    t.clear();
  t.concat(trasformazione_);
  disegnaLivelli(t, doc, misura_, scala_, da, a);
}

void QuadroTenuto::aggiorna(const DocumentoGpu& doc, const QRect& area, const QRect& areaSotto) {
  if (!areaSotto.isEmpty()) ridisegna(sotto_, areaSotto, sottofondo_, doc, 0, divisione_);
  if (!area.isEmpty()) ridisegna(quadro_, area, sotto_, doc, divisione_, doc.livelli.size());
  ridisegnato_ = area;
  intero_ = false;
}

void QuadroTenuto::ricorda(const DocumentoGpu& doc) {
  visti_.clear();
  visti_.reserve(doc.livelli.size());
  for (const LivelloGpuPtr& l : doc.livelli) visti_.push_back({l, impostazioniDelQuadro(*l), l->fotoPixel()});
}

}  // namespace orv
