#include "orv_design_core/src/gpu/motore/pennelli_caricati.h"

#include <QOpenGLShaderProgram>
#include <algorithm>
#include <cmath>

#include "orv_design_core/src/gpu/motore/contesto_gpu.h"
#include "orv_design_core/src/gpu/motore/sfumino_gemello_cpu.h"
#include "orv_design_core/src/painter_rules/stamp_rules.h"
#include "platform/src/asset_store.h"

namespace orv {

namespace {

using K = GpuBrushKind;

const std::map<K, PennelloShader>& descrizioni() {
  static const std::map<K, PennelloShader> kTabella = {
      {K::technicalPen, {false, false, {}, "penna_tecnica"}},
      {K::pencil, {true, false, {}, "matita"}},
      {K::airbrush, {true, true, {}, "aerografo"}},
      {K::roundLiner, {false, false, {}, "aghi"}},
      {K::eraser, {false, false, {}, "gomma"}},
      {K::texturedStamp, {false, false, {}, "timbro_texture"}},
      {K::lavaggio, {true, false, {}, "lavaggio"}},
      {K::pennarello, {true, false, {}, "pennarello"}},
      {K::pennarelloPelle, {true, false, {}, "pennarello_pelle"}},
      {K::pennino, {true, false, {}, "pennino"}},
      {K::puntini, {true, false, {}, "puntini"}},
      {K::frusta, {true, false, {}, "frusta"}},
      {K::schizzi, {true, false, {}, "schizzi"}},
      {K::graffio, {true, false, {}, "graffio"}},
      {K::sumi, {true, false, {}, "sumi"}},
      {K::motivo, {true, false, {}, "motivo"}},
      {K::sfumino, {false, false, {}, "sfumino"}},
      {K::acquerello, {true, false, QStringLiteral("acquerello"), "acquerello"}},
      {K::carboncino, {true, false, {}, "carboncino"}},
      {K::inchiostroSecco, {true, false, {}, "inchiostro_secco"}},
      {K::inchiostratore, {true, false, {}, "inchiostratore"}},
      {K::bagnato, {true, false, {}, "bagnato"}},
  };
  return kTabella;
}

void extra(K kind, const ConfigPennello& c, const Timbro& s, std::array<float, 32>& u) {
  switch (kind) {
    case K::roundLiner:
      for (auto [i, v] : {std::pair{19, double(c.footprint)},
                          {20, c.needleCount},
                          {21, c.clusterSpread},
                          {22, c.dotMicro},
                          {23, c.centerNeedle},
                          {24, c.edgeFade},
                          {25, c.pelle},
                          {26, c.anni}})
        u[std::size_t(i)] = float(v);
      break;
    case K::eraser:
      u[19] = c.shapeMask ? 1 : 0;
      u[21] = float(c.edgeFade);
      // The stroke's previous stamp, whose pass this one takes only what it left (22-23 its
      // centre, 24 its radius, 0 for the stroke's first stamp).
      if (s.prima) {
        Timbro prima = s;
        prima.x = s.prima->x;
        prima.y = s.prima->y;
        prima.pressione = s.prima->pressione;
        prima.inclinazione = s.prima->inclinazione;
        const GeometriaTimbro g = GeometriaTimbro::di(prima, c);
        u[22] = float(g.centro.x());
        u[23] = float(g.centro.y());
        u[24] = float(std::max(g.raggio, 1e-3));
      }
      break;
    case K::texturedStamp:
      u[20] = float(c.grainDepth);
      u[21] = float(c.grainScale);
      u[22] = c.grainAnchored ? 1 : 0;
      break;
    case K::frusta:
      u[19] = float(s.distanza);
      break;
    // The inker tapers its ends by how far along the whole stroke the stamp lies.
    case K::inchiostratore:
      u[19] = float(s.distanza);
      u[20] = float(c.lunghezzaDelTratto);
      break;
    // The grainy kinds lay specks of the stroke's own over the paper's grain.
    case K::pencil:
    case K::carboncino:
      u[19] = float(s.seme);
      break;
    case K::inchiostroSecco:
      u[19] = float(s.distanza);
      u[20] = float(s.seme);
      break;
    case K::sumi:
    case K::bagnato:
      u[19] = float(s.distanza);
      u[20] = float(s.seme);
      break;
    case K::motivo:
      u[19] = float(indiceMotivo(s.distanza, c.baseRadius));
      break;
    default:
      break;
  }
}

OpGpu opDi(const ConfigPennello& c, const PennelloShader& d) {
  if (inCopertura(c)) return d.additivo ? OpGpu::plus : OpGpu::massimo;
  return c.kind == K::eraser ? OpGpu::dstOut : OpGpu::srcOver;
}

// A pen's segment laid as coverage that keeps nearly the whole ink is laid over the coverage
// before it, as the CPU lays such a pen segment over segment: the stroke's coverage builds
// up where its segments overlap.
OpGpu opDelPezzo(const ConfigPennello& c, const PennelloShader& d, const Timbro& t) {
  const OpGpu op = opDi(c, d);
  return op == OpGpu::massimo && alfaDellaVelocita(c, t) >= kPenOpaqueEnough ? OpGpu::srcOver : op;
}

// An alpha that a byte of 255 gives and 254 does not.
constexpr double kPennaOpaca = 254.5 / 255;

// Stamp programs take their values per instance; the smudge program and the lay-down one
// are drawn a quad at a time with uniforms.
QOpenGLShaderProgram* compila(const QString& file, bool perIstanza) {
  ContestoGpu* c = ContestoGpu::instance();
  if (!c) return nullptr;
  const auto src = caricaShaderDelPackage(file);
  if (!src) return nullptr;
  return perIstanza ? c->programmaDeiTimbri(file, *src) : c->programma(file, *src);
}

// Stamps drawn by one instanced draw at most.
constexpr std::size_t kTimbriPerDisegno = 4096;

// The value receiving the shape's cell count, for the programs that sample the shape.
std::optional<std::size_t> indiceCelle(const PennelloShader& d) {
  if (d.nome == QStringLiteral("gomma")) return 20;
  if (d.nome == QStringLiteral("timbro_texture")) return 19;
  return std::nullopt;
}

// The round liner's print (seven needles within 0.54 of its centre, their smoothed rim
// 0.31 past them) leaves nothing beyond 0.85 of its radius, whatever its turn.
constexpr double kPortataDelLiner = 0.85;

// The whole-pixel rectangle a stamp is drawn in: its square, or for the round liner the
// square around what its print can reach, which leaves the same pixels with fewer drawn.
QRectF riquadroDelTimbro(const GeometriaTimbro& g, const ConfigPennello& c) {
  const QRectF quadrato = g.riquadro();
  if (c.kind != K::roundLiner || (c.footprint != 0 && c.clusterSpread >= 0.001) || c.footprint >= 10)
    return riquadroAPixelInteri(quadrato);
  const double h = kPortataDelLiner * std::max(g.raggio, 1e-4);
  return riquadroAPixelInteri(QRectF(g.centro - QPointF(h, h), QSizeF(2 * h, 2 * h)).intersected(quadrato));
}

// The rectangle a pen's piece is drawn in: its curve's hull and its radius, with a pixel of
// edge.
QRectF riquadroDelPezzo(const PezzoDiPenna& p, double raggio) {
  const double l = std::min({p.daX, p.perX, p.aX}) - raggio - 1;
  const double t = std::min({p.daY, p.perY, p.aY}) - raggio - 1;
  const double r = std::max({p.daX, p.perX, p.aX}) + raggio + 1;
  const double b = std::max({p.daY, p.perY, p.aY}) + raggio + 1;
  return QRectF(QPointF(l, t), QPointF(r, b));
}

// A pen's piece is as wide as the mean of the widths at its segment's two samples, as the
// CPU pen's segment is drawn at the width of its samples' mean.
double raggioDelPezzo(const Timbro& t, const ConfigPennello& c) {
  Timbro da = t, a = t;
  da.pressione = t.pezzo->pressioneDa;
  a.pressione = t.pezzo->pressioneA;
  return (GeometriaTimbro::di(da, c).raggio + GeometriaTimbro::di(a, c).raggio) / 2;
}

bool disegnaIlPezzo(const Timbro& t, const ConfigPennello& c) {
  return c.kind == K::technicalPen && t.pezzo;
}

}  // namespace

QRectF doveCade(const Timbro& t, const ConfigPennello& c) {
  if (disegnaIlPezzo(t, c)) return riquadroDelPezzo(*t.pezzo, raggioDelPezzo(t, c));
  return GeometriaTimbro::di(t, c).riquadro();
}

std::optional<QString> PennelloShader::filePosa() const {
  if (!nomePosa) return std::nullopt;
  return QStringLiteral("shaders/posa_") + *nomePosa + QStringLiteral(".frag");
}

std::array<float, 32> PennelloShader::imposta(const ConfigPennello& c, const Timbro& s,
                                              const GeometriaTimbro& g, const RiferimentoGrana& grana) const {
  std::array<float, 32> u{};
  // A pen drawn as coverage writes it in every channel: white at its alpha.
  const bool bianco = !alMassimo && inCopertura(c);
  const double vals[] = {g.centro.x(),
                         g.centro.y(),
                         g.raggio,
                         g.angolo,
                         bianco ? 1.0 : c.rgba[0],
                         bianco ? 1.0 : c.rgba[1],
                         bianco ? 1.0 : c.rgba[2],
                         alfaDelTimbro(c, s),
                         g.pressione,
                         g.inclinazione,
                         s.azimut,
                         s.caso,
                         1 / std::max(c.baseRadius, 1.0),
                         c.flow > 0 ? c.flow : 1.0,
                         s.x,
                         s.y,
                         grana.k,
                         grana.ox,
                         grana.oy};
  for (std::size_t i = 0; i < std::size(vals); ++i) u[i] = float(vals[i]);
  extra(c.kind, c, s, u);
  return u;
}

bool inCopertura(const ConfigPennello& c) {
  const PennelloShader* d = descrizioneDi(c.kind);
  if (d && d->alMassimo) return true;
  return c.kind == K::technicalPen && (c.rgba[3] < kPennaOpaca || c.unitaDellaVelocita > 0);
}

double alfaDellaVelocita(const ConfigPennello& c, const Timbro& s) {
  if (c.kind != K::technicalPen || !(c.unitaDellaVelocita > 0)) return c.rgba[3];
  return speedOpacity(c.rgba[3], s.segmento / c.unitaDellaVelocita);
}

// A pen lays each segment's alpha with the pen's grain by the cell the segment starts in, as
// the CPU painter lays its segments, once it knows how large a sheet unit is.
double alfaDelTimbro(const ConfigPennello& c, const Timbro& s) {
  const double unita = c.unitaDellaVelocita > 0 ? c.unitaDellaVelocita : c.unitaDellaGrana;
  if (c.kind != K::technicalPen || !(unita > 0)) return c.rgba[3];
  return penGrain(alfaDellaVelocita(c, s), QPointF(s.daX, s.daY) / unita);
}

const PennelloShader* descrizioneDi(GpuBrushKind kind) {
  const auto& t = descrizioni();
  const auto it = t.find(kind);
  return it == t.end() ? nullptr : &it->second;
}

std::vector<std::vector<Timbro>> aPezziPerImmagine(const std::vector<Timbro>& timbri) {
  std::vector<std::vector<Timbro>> out;
  for (std::size_t i = 0; i < timbri.size(); i += kTimbriPerPezzo)
    out.emplace_back(timbri.begin() + std::ptrdiff_t(i),
                     timbri.begin() + std::ptrdiff_t(std::min(timbri.size(), i + kTimbriPerPezzo)));
  return out;
}

int PennelliCaricati::carica() {
  pronti_ = true;
  // Every kind links on its first use, the smudge too. The CPU painter smudges with the
  // smudge program's twin from now on wherever the engine runs and has the program's source;
  // should the program then not link, the twin goes with it.
  if (!sfuminoPerIlPainter() && ContestoGpu::instance() &&
      caricaShaderDelPackage(descrizioneDi(K::sfumino)->file()))
    impostaSfuminoPerIlPainter(std::make_shared<SfuminoGemelloCpu>());
  return int(std::count_if(programmi_.begin(), programmi_.end(), [](const auto& p) { return p.second; }));
}

QOpenGLShaderProgram* PennelliCaricati::collegato(std::map<GpuBrushKind, QOpenGLShaderProgram*>& programmi,
                                                  GpuBrushKind kind, bool posa) const {
  if (const auto it = programmi.find(kind); it != programmi.end()) return it->second;
  const PennelloShader* d = descrizioneDi(kind);
  const std::optional<QString> file = !d ? std::nullopt : posa ? d->filePosa() : std::optional(d->file());
  // Before the brushes are readied, or without an engine, nothing is linked, and asked
  // again later.
  if (!pronti_ || !file || !ContestoGpu::instance()) return nullptr;
  QOpenGLShaderProgram* p = compila(*file, !posa && kind != K::sfumino);
  // A program that does not link stays absent: its kind draws no stamps on the engine, and
  // the CPU painter no smudge either.
  programmi.emplace(kind, p);
  if (!p && kind == K::sfumino && !posa) impostaSfuminoPerIlPainter(nullptr);
  return p;
}

QOpenGLShaderProgram* PennelliCaricati::posa(GpuBrushKind kind) const {
  return collegato(programmiPosa_, kind, true);
}

QOpenGLShaderProgram* PennelliCaricati::programma(GpuBrushKind kind) const {
  return collegato(programmi_, kind, false);
}

void PennelliCaricati::usaTexture(const QString& slot, const GpuImage& image, int celle) {
  if (slot == QStringLiteral("shape")) {
    forma_ = image;
    celle_ = celle > 0 ? celle : 1;
  } else if (slot == QStringLiteral("grain")) {
    grana_ = image;
  }
}

GpuImage PennelliCaricati::bianca() {
  if (!bianca_) {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    bianca_ = immagineDaRgbaPremoltiplicato(white, 1, 1);
  }
  return bianca_;
}

void PennelliCaricati::legaTexture(const PennelloShader& d, QOpenGLShaderProgram& p,
                                   std::array<float, 32>& u) {
  const std::optional<std::size_t> celle = indiceCelle(d);
  if (!celle) return;
  u[*celle] = forma_ ? float(celle_) : 1.f;
  ContestoGpu* c = ContestoGpu::instance();
  auto& gl = c->gl();
  const GpuImage t0 = forma_ ? forma_ : bianca();
  const GpuImage t1 = grana_ ? grana_ : bianca();
  const bool texture = d.nome == QStringLiteral("timbro_texture");
  gl.glActiveTexture(GL_TEXTURE0);
  gl.glBindTexture(GL_TEXTURE_2D, t0->id());
  gl.glBindSampler(0, c->campionatore(true));
  gl.glActiveTexture(GL_TEXTURE1);
  gl.glBindTexture(GL_TEXTURE_2D, texture ? t1->id() : t0->id());
  gl.glBindSampler(1, c->campionatore(true));
  p.setUniformValue("uTex0", 0);
  p.setUniformValue("uTex1", 1);
}

std::size_t TimbriPronti::quadi() const {
  return istanze.size() / ContestoGpu::kFloatPerTimbro;
}

namespace {

QRectF rettangoloDelQuad(const TimbriPronti& p, std::size_t i) {
  const float* r = p.istanze.data() + i * ContestoGpu::kFloatPerTimbro;
  return QRectF(QPointF(r[0], r[1]), QPointF(r[2], r[3]));
}

}  // namespace

QRectF TimbriPronti::dove() const {
  QRectF out;
  for (std::size_t i = 0; i < quadi(); ++i) out = out.united(rettangoloDelQuad(*this, i));
  return out;
}

double TimbriPronti::frammenti() const {
  double out = 0;
  for (std::size_t i = 0; i < quadi(); ++i) {
    const QRectF r = rettangoloDelQuad(*this, i);
    out += std::max(0.0, r.width()) * std::max(0.0, r.height());
  }
  return out;
}

TimbriPronti TimbriPronti::dentro(const QRectF& parte) const {
  TimbriPronti out;
  out.istanze.reserve(istanze.size());
  const std::size_t n = quadi();
  for (std::size_t k = 0; k < operatori.size(); ++k) {
    out.operatori.emplace_back(out.quadi(), operatori[k].second);
    const std::size_t a = k + 1 < operatori.size() ? operatori[k + 1].first : n;
    for (std::size_t i = operatori[k].first; i < a; ++i)
      if (rettangoloDelQuad(*this, i).intersects(parte)) {
        const float* da = istanze.data() + i * ContestoGpu::kFloatPerTimbro;
        out.istanze.insert(out.istanze.end(), da, da + ContestoGpu::kFloatPerTimbro);
      }
  }
  return out;
}

TimbriPronti preparaTimbri(const std::vector<Timbro>& timbri, const ConfigPennello& c,
                           const RiferimentoGrana& grana, float celle) {
  TimbriPronti out;
  const PennelloShader* d = descrizioneDi(c.kind);
  if (!d || c.kind == K::sfumino || timbri.empty()) return out;
  const std::optional<std::size_t> indice = indiceCelle(*d);
  const bool penna = c.kind == K::technicalPen;
  OpGpu op = opDi(c, *d);
  out.operatori.emplace_back(0, op);
  out.istanze.reserve(std::min(timbri.size(), kTimbriPerDisegno) * ContestoGpu::kFloatPerTimbro);
  for (const Timbro& timbro : timbri) {
    // A pen lays each segment as one piece, carried by the segment's first stamp.
    if (penna && timbro.nelPezzo) continue;
    // A pen's segment that keeps the whole ink goes over the segments before it, as the
    // CPU lays an opaque pen; a lighter one joins the stroke's coverage at its maximum.
    if (const OpGpu suo = penna ? opDelPezzo(c, *d, timbro) : op; suo != op) {
      op = suo;
      out.operatori.emplace_back(out.quadi(), op);
    }
    GeometriaTimbro g = GeometriaTimbro::di(timbro, c);
    QRectF r = riquadroDelTimbro(g, c);
    if (disegnaIlPezzo(timbro, c)) {
      g.centro = QPointF(timbro.pezzo->daX, timbro.pezzo->daY);
      g.raggio = raggioDelPezzo(timbro, c);
      r = riquadroAPixelInteri(riquadroDelPezzo(*timbro.pezzo, g.raggio));
    }
    std::array<float, 32> u = d->imposta(c, timbro, g, grana);
    if (indice) u[*indice] = celle;
    if (penna) {
      // The piece's far end and its pull (a lone dot's own centre): the program draws the
      // curve between them at the piece's radius.
      const PezzoDiPenna pezzo = timbro.pezzo.value_or(PezzoDiPenna{
          g.centro.x(), g.centro.y(), g.centro.x(), g.centro.y(), g.centro.x(), g.centro.y(), 0, 0});
      for (auto [i, v] :
           {std::pair{19, pezzo.aX}, {20, pezzo.aY}, {21, g.raggio}, {22, pezzo.perX}, {23, pezzo.perY}})
        u[std::size_t(i)] = float(v);
    }
    out.istanze.insert(out.istanze.end(),
                       {float(r.left()), float(r.top()), float(r.right()), float(r.bottom())});
    out.istanze.insert(out.istanze.end(), u.begin(), u.end());
  }
  return out;
}

// The stamps go many to an instanced draw, each with its whole-pixel rectangle and its 32
// values. The smudge is refused: it reads its source and draws a pair of quads per stamp
// with uniforms (its own drawing).
bool PennelliCaricati::disegna(TelaGpu& tela, const std::vector<Timbro>& timbri, const ConfigPennello& c,
                               bool spartito) {
  if (!descrizioneDi(c.kind) || !programma(c.kind) || c.kind == K::sfumino) return false;
  return disegna(tela, preparaTimbri(timbri, c, grana, celleDellaForma()), c, spartito);
}

bool PennelliCaricati::disegna(TelaGpu& tela, const TimbriPronti& pronti, const ConfigPennello& c,
                               bool spartito) {
  const PennelloShader* d = descrizioneDi(c.kind);
  QOpenGLShaderProgram* p = programma(c.kind);
  if (!d || !p || c.kind == K::sfumino) return false;
  const QRectF dove = pronti.dove();
  const auto timbri = [&](TelaGpu& t, const TimbriPronti& questi) {
    t.usaProgramma(*p, opDi(c, *d));
    // The cell count is the same for every stamp: set once by the binding.
    std::array<float, 32> celle{};
    legaTexture(*d, *p, celle);
    ContestoGpu* gpu = ContestoGpu::instance();
    const std::size_t quadi = questi.quadi();
    for (std::size_t k = 0; k < questi.operatori.size(); ++k) {
      const auto [da, op] = questi.operatori[k];
      const std::size_t a = k + 1 < questi.operatori.size() ? questi.operatori[k + 1].first : quadi;
      if (k > 0) t.usaProgramma(*p, op);
      for (std::size_t i = da; i < a; i += kTimbriPerDisegno)
        gpu->quadiDeiTimbri(questi.istanze.data() + i * ContestoGpu::kFloatPerTimbro,
                            int(std::min(kTimbriPerDisegno, a - i)));
    }
  };
  conLaPosa(c, tela, [&](TelaGpu& t) {
    if (!spartito) {
      timbri(t, pronti);
      return;
    }
    t.disegnaSpartito(dove, pronti.frammenti(), [&](TelaGpu& t, const QRectF& parte) {
      if (parte.contains(dove))
        timbri(t, pronti);
      else
        timbri(t, pronti.dentro(parte));
    });
  });
  return true;
}

}  // namespace orv
