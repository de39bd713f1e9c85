#include "orv_design_core/src/gpu/motore/dal_vivo_gpu.h"

#include <QImage>
#include <QPainter>
#include <cmath>

#include "orv_design_core/src/gpu/motore/composito_gpu.h"
#include "orv_design_core/src/gpu/motore/inchiostro_gpu.h"
#include "orv_design_core/src/gpu/motore/livello_gpu.h"
#include "orv_design_core/src/gpu/motore/pennelli_caricati.h"
#include "orv_design_core/src/gpu/motore/stamps/geometria_timbro.h"
#include "orv_design_core/src/gpu/motore/tratto_al_massimo.h"

namespace orv {

QRectF doveCadono(const std::vector<Timbro>& timbri, const ConfigPennello& config) {
  QRectF out;
  bool primo = true;
  for (const Timbro& t : timbri) {
    const QRectF r = doveCade(t, config);
    out = primo ? r : out.united(r);
    primo = false;
  }
  return out;
}

namespace {

bool spostamentoIntero(const QTransform& t) {
  return t.type() <= QTransform::TxTranslate && t.dx() == std::round(t.dx()) && t.dy() == std::round(t.dy());
}

}  // namespace

void dentroIlRitaglio(TelaGpu& tela, const std::optional<QPainterPath>& ritaglio, const DisegnoGpu& disegno,
                      MascheraDelRitaglio* maschere, QSize livello) {
  if (!ritaglio) {
    disegno(tela);
    return;
  }
  // Moved by whole pixels, the path's mask made once in layer pixels lands on the same
  // pixels as one filled for this canvas.
  if (maschere && spostamentoIntero(tela.transform())) {
    const std::optional<MascheraDelRitaglio::Maschera>& m = maschere->per(*ritaglio, livello);
    if (!m) return;
    const QRect sullaTela = m->dove.translated(int(tela.transform().dx()), int(tela.transform().dy()));
    if (!sullaTela.intersects(QRect(0, 0, tela.width(), tela.height()))) return;
    tela.saveLayer(QRectF(m->dove));
    disegno(tela);
    tela.drawImage(m->immagine, QPointF(m->dove.topLeft()), pittura(OpGpu::dstIn));
    tela.restore();
    return;
  }
  QImage mask(tela.width(), tela.height(), QImage::Format_ARGB32_Premultiplied);
  mask.fill(Qt::transparent);
  {
    QPainter p(&mask);
    p.setTransform(tela.transform());
    p.fillPath(*ritaglio, Qt::white);
  }
  tela.saveLayer(std::nullopt);
  disegno(tela);
  tela.save();
  tela.concat(tela.transform().inverted());
  tela.drawImage(immagineDaQImage(mask), QPointF(0, 0), pittura(OpGpu::dstIn));
  tela.restore();
  tela.restore();
}

namespace {

bool laPennaBlocca(const LivelloGpu& l, GpuBrushKind k) {
  return l.blocca && k != GpuBrushKind::eraser && k != GpuBrushKind::sfumino &&
         k != GpuBrushKind::riempimento;
}

}  // namespace

bool timbraDalVivo(LivelloGpu& l, int w, int h, const std::vector<Timbro>& timbri, const ConfigPennello& c,
                   PennelliCaricati& pennelli) {
  const bool massimo = componeAlMassimo(c);
  const bool bloccato = laPennaBlocca(l, c.kind);
  const bool posato = !massimo && (siMescola(c) || bloccato);
  const std::optional<QPainterPath> ritaglio = l.ritaglio;
  if (siMescola(c) || bloccato) {
    l.bagnato = siMescola(c) ? c.wetMix : 0;
    l.coloreCarta = pennelli.carta;
    l.trattoBloccato = bloccato;
  }
  std::optional<QRectF> u;
  for (const std::vector<Timbro>& pezzo : aPezziPerImmagine(timbri)) {
    const DisegnoGpu disegno = [&](TelaGpu& t) {
      dentroIlRitaglio(
          t, ritaglio, [&](TelaGpu& d) { pennelli.disegna(d, pezzo, c, true); }, &l.mascheraDelRitaglio,
          QSize(w, h));
    };
    const auto r = TasselliGpu::tasselloPer(doveCadono(pezzo, c), w, h);
    if (posato) {
      if (r) l.aggiungiTasselloBagnato(*r, w, h, disegno);
      continue;
    }
    if (r) {
      l.aggiungiTassello(*r, w, h, disegno, massimo);
      u = u ? u->united(*r) : *r;
    }
    if (massimo) l.coloreCopertura = c.rgba;
  }
  if (massimo && u && l.haCopertura())
    if (QOpenGLShaderProgram* posa = pennelli.posa(c.kind)) l.posaATasselli(*u, w, h, c.rgba, *posa);
  return massimo || posato;
}

void fondiCopertura(LivelloGpu& l, int w, int h) {
  const std::optional<QRectF> u = l.limitiDelTratto;
  const std::optional<std::array<double, 4>> k = l.coloreCopertura;
  const double x = l.bagnato;
  const bool haPosata = l.haCoperturaPosata();
  const bool haViva = k && l.haCopertura();
  if ((x > 0 || l.trattoBloccato) && (haPosata || haViva)) {
    const GpuImage tratto = haPosata
                                ? l.coperturaPosata()
                                : immagineDa(w, h, [&](TelaGpu& t) { posaCopertura(t, l.copertura(), *k); });
    posaTrattoAParte(l, w, h, tratto, l.coloreCarta, l.trattoBloccato, x);
    l.lasciaCopertura();
    return;
  }
  const DisegnoGpu tratto = [&](TelaGpu& t) { l.disegnaCopertura(t, 1); };
  if (haPosata) {
    if (u)
      l.aggiungiTassello(*u, w, h, tratto);
    else
      disegnaSuInchiostro(l, w, h, [&](TelaGpu& t) { t.drawImage(l.coperturaPosata(), QPointF(0, 0)); });
  } else if (haViva) {
    if (u)
      l.aggiungiTassello(*u, w, h, tratto);
    else
      disegnaSuInchiostro(l, w, h, [&](TelaGpu& t) { posaCopertura(t, l.copertura(), *k); });
  }
  l.lasciaCopertura();
}

}  // namespace orv
