#include "orv_canvas_ui/src/features/design/workspace/scuola/corpo/scuola_corpo_zone_3d.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv::ui {

double _Vettore::lunghezza() const {
  return std::sqrt(x * x + y * y + z * z);
}

std::optional<_Vettore> _diTraverso(_Vettore v, const std::vector<_Vettore>& unita) {
  for (const _Vettore& u : unita) v = v - u * v.scalare(u);
  const double l = v.lunghezza();
  if (!(l > 1e-9)) return std::nullopt;
  return v * (1 / l);
}

_Vettore _posizione(const MagliaGlb& maglia, std::size_t i) {
  const std::vector<float>& p = *maglia.positions;
  return {double(p[3 * i]), double(p[3 * i + 1]), double(p[3 * i + 2])};
}

std::optional<_Segmento> _Segmento::tra(const QString& nome, _Vettore inizio, _Vettore fine) {
  const _Vettore d = fine - inizio;
  const double l = d.lunghezza();
  if (!(l > 1e-9)) return std::nullopt;
  const _Vettore direzione = d * (1 / l);
  const std::optional<_Vettore> avanti = _diTraverso({0, 0, 1}, {direzione});
  if (!avanti) return std::nullopt;
  const double s = inizio.x >= 0 ? 1 : -1;
  const std::optional<_Vettore> fuori = _diTraverso({s, 0, 0}, {direzione, *avanti});
  if (!fuori) return std::nullopt;
  return _Segmento{nome, inizio, direzione, l, *avanti, *fuori};
}

double _Segmento::t(_Vettore p) const {
  return (p - origine).scalare(direzione) / lunghezza;
}

_Vettore _Segmento::raggio(_Vettore p) const {
  return (p - origine) - direzione * (t(p) * lunghezza);
}

ZonaCorpo _Segmento::zona(_Vettore p) const {
  using Z = ZonaCorpo;
  const double tt = t(p);
  const _Vettore r = raggio(p);
  const double e = r.scalare(avanti);
  const double c = r.scalare(fuori);
  if (nome == u"shoulder") {
    if (tt < 0.22) return Z::spalla;
    if (e < -0.6 * std::abs(c)) return Z::tricipite;
    return c > 0 ? Z::braccioEsterno : Z::braccioInterno;
  }
  if (nome == u"elbow") {
    if (tt < 0.15) return e > 0 ? Z::pieGomito : Z::puntaGomito;
    if (tt <= 0.88) return e > 0 ? Z::avambraccioInterno : Z::avambraccioEsterno;
    return Z::polso;
  }
  if (nome == u"wrist") return tt < 0.12 ? Z::polso : Z::mano;
  if (nome == u"hip") {
    if (tt > 0.88) return e > 0 ? Z::ginocchio : Z::incavoGinocchio;
    if (e < 0 && tt < 0.28) return Z::glutei;
    return e > 0 ? Z::coscia : Z::retroCoscia;
  }
  if (nome == u"knee") {
    if (tt < 0.12) return e > 0 ? Z::ginocchio : Z::incavoGinocchio;
    if (tt > 0.9) return Z::caviglia;
    return e > 0 ? Z::stinco : Z::polpaccio;
  }
  return p.y > origine.y - 0.03 ? Z::caviglia : Z::piede;
}

int _ossoPiuPesante(const MagliaGlb& maglia, std::size_t vertice) {
  const std::vector<std::int32_t>& indici = *maglia.ossaIndici;
  const std::vector<float>& pesi = *maglia.ossaPesi;
  double migliore = 0;
  int osso = -1;
  for (std::size_t k = 0; k < 4; ++k) {
    const double peso = pesi[4 * vertice + k];
    if (peso > migliore) {
      migliore = peso;
      osso = indici[4 * vertice + k];
    }
  }
  return osso;
}

std::map<int, std::vector<int>> _verticiPerOsso(const MagliaGlb& maglia) {
  std::map<int, std::vector<int>> perOsso;
  if (!maglia.haOssa()) return perOsso;
  for (std::size_t v = 0; v < maglia.vertexCount(); ++v) {
    const int osso = _ossoPiuPesante(maglia, v);
    if (osso >= 0) perOsso[osso].push_back(int(v));
  }
  return perOsso;
}

std::optional<_Vettore> _giuntura(const MagliaGlb& maglia, const std::map<QString, int>& perNome,
                                  const QString& nome) {
  const auto it = perNome.find(nome);
  if (it == perNome.end() || it->second < 0 || std::size_t(it->second) >= maglia.ossa->size())
    return std::nullopt;
  const std::array<double, 3>& testa = (*maglia.ossa)[std::size_t(it->second)].testa;
  return _Vettore{testa[0], testa[1], testa[2]};
}

std::optional<_Busto> _Busto::di(const MagliaGlb& maglia, const std::map<QString, int>& perNome) {
  std::vector<int> ossa;
  for (const char16_t* nome : {u"hips", u"spine", u"chest"}) {
    if (const auto it = perNome.find(QString::fromUtf16(nome)); it != perNome.end())
      ossa.push_back(it->second);
  }
  if (ossa.empty()) return std::nullopt;
  std::vector<std::size_t> vertici;
  double basso = INFINITY;
  double alto = -INFINITY;
  for (std::size_t v = 0; v < maglia.vertexCount(); ++v) {
    if (std::find(ossa.begin(), ossa.end(), _ossoPiuPesante(maglia, v)) == ossa.end()) continue;
    vertici.push_back(v);
    const double y = _posizione(maglia, v).y;
    basso = std::min(basso, y);
    alto = std::max(alto, y);
  }
  if (vertici.empty() || !(alto > basso)) return std::nullopt;
  _Busto busto;
  busto.fondo = basso;
  busto.passo = (alto - basso) / kFette;
  std::array<double, kFette> somma{};
  std::array<int, kFette> conta{};
  for (const std::size_t v : vertici) {
    const _Vettore p = _posizione(maglia, v);
    const int k = busto.fetta(p.y);
    somma[std::size_t(k)] += p.z;
    ++conta[std::size_t(k)];
    busto.mezzaLarghezza[std::size_t(k)] = std::max(busto.mezzaLarghezza[std::size_t(k)], std::abs(p.x));
  }
  for (std::size_t k = 0; k < std::size_t(kFette); ++k) busto.zMedia[k] = conta[k] ? somma[k] / conta[k] : 0;
  return busto;
}

int _Busto::fetta(double y) const {
  const double k = std::floor((y - fondo) / passo);
  return int(std::clamp(std::isnan(k) ? 0.0 : k, 0.0, double(kFette - 1)));
}

std::optional<_Scheletro> _Scheletro::di(const MagliaGlb& maglia) {
  if (!maglia.haOssa()) return std::nullopt;
  _Scheletro scheletro;
  scheletro.maglia = &maglia;
  for (std::size_t i = 0; i < maglia.ossa->size(); ++i) scheletro.perNome[(*maglia.ossa)[i].nome] = int(i);
  struct Riga {
    const char* segmento;
    const char* da;
    const char* a;
    const char* indietro;
  };
  static constexpr Riga kArti[] = {
      {"shoulder", "shoulder", "elbow", nullptr}, {"elbow", "elbow", "wrist", nullptr},
      {"wrist", "wrist", nullptr, "elbow"},       {"hip", "hip", "knee", nullptr},
      {"knee", "knee", "ankle", nullptr},         {"ankle", "ankle", nullptr, "knee"},
  };
  for (const char* lato : {"l_", "r_"}) {
    const QString l = QString::fromLatin1(lato);
    for (const Riga& riga : kArti) {
      const auto chiave = scheletro.perNome.find(l + QLatin1String(riga.segmento));
      const std::optional<_Vettore> inizio = scheletro.giuntura(l + QLatin1String(riga.da));
      if (chiave == scheletro.perNome.end() || !inizio) continue;
      std::optional<_Vettore> fine;
      if (riga.a) {
        fine = scheletro.giuntura(l + QLatin1String(riga.a));
      } else if (const std::optional<_Vettore> dietro =
                     scheletro.giuntura(l + QLatin1String(riga.indietro))) {
        fine = *inizio + (*inizio - *dietro) * 0.45;
      }
      if (!fine) continue;
      if (std::optional<_Segmento> segmento = _Segmento::tra(QLatin1String(riga.segmento), *inizio, *fine))
        scheletro.segmenti.insert_or_assign(chiave->second, *segmento);
    }
  }
  scheletro.busto = _Busto::di(maglia, scheletro.perNome);
  return scheletro;
}

int _Scheletro::osso(const QString& nome) const {
  const auto it = perNome.find(nome);
  return it == perNome.end() ? -1 : it->second;
}

const _Segmento* _Scheletro::segmento(const QString& nome) const {
  const auto it = segmenti.find(osso(nome));
  return it == segmenti.end() ? nullptr : &it->second;
}

QString _latoDellaManica(const _Scheletro& scheletro) {
  const std::optional<_Vettore> spalla = scheletro.giuntura(QStringLiteral("l_shoulder"));
  return spalla && spalla->x > 0 ? QStringLiteral("l") : QStringLiteral("r");
}

std::vector<int> _ossaDelBraccio(const _Scheletro& scheletro) {
  const QString lato = _latoDellaManica(scheletro);
  std::vector<int> ossa;
  for (const char* parte : {"_shoulder", "_elbow", "_wrist"}) {
    const int osso = scheletro.osso(lato + QLatin1String(parte));
    if (osso >= 0 && std::find(ossa.begin(), ossa.end(), osso) == ossa.end()) ossa.push_back(osso);
  }
  return ossa;
}

std::vector<std::uint8_t> braccioDellaManica(const MagliaGlb& maglia) {
  std::vector<std::uint8_t> maschera(maglia.vertexCount(), 0);
  const std::optional<_Scheletro> scheletro = _Scheletro::di(maglia);
  if (!scheletro) return maschera;
  const std::vector<int> braccio = _ossaDelBraccio(*scheletro);
  for (std::size_t v = 0; v < maschera.size(); ++v) {
    if (std::find(braccio.begin(), braccio.end(), _ossoPiuPesante(maglia, v)) != braccio.end())
      maschera[v] = 1;
  }
  return maschera;
}

std::optional<ArtoDelCorpo> artoDelCorpo(const MagliaGlb& maglia) {
  const std::optional<_Scheletro> scheletro = _Scheletro::di(maglia);
  if (!scheletro) return std::nullopt;
  const QString nome = _latoDellaManica(*scheletro) + QStringLiteral("_elbow");
  const _Segmento* segmento = scheletro->segmento(nome);
  if (!segmento) return std::nullopt;
  ArtoDelCorpo arto{nome,
                    segmento->origine.lista(),
                    segmento->direzione.lista(),
                    segmento->lunghezza,
                    segmento->avanti.lista(),
                    segmento->fuori.lista(),
                    {}};
  const int osso = scheletro->osso(nome);
  for (std::size_t v = 0; v < maglia.vertexCount(); ++v) {
    if (_ossoPiuPesante(maglia, v) == osso) arto.vertici.push_back(int(v));
  }
  return arto;
}

std::vector<std::int8_t> zoneDelCorpo(const MagliaGlb& maglia) {
  using Z = ZonaCorpo;
  std::vector<std::int8_t> zone(maglia.vertexCount(), -1);
  const std::optional<_Scheletro> scheletro = _Scheletro::di(maglia);
  if (!scheletro) return zone;
  const int testa = scheletro->osso(QStringLiteral("head"));
  const int collo = scheletro->osso(QStringLiteral("neck"));
  const int petto = scheletro->osso(QStringLiteral("chest"));
  const int schiena = scheletro->osso(QStringLiteral("spine"));
  const int fianchi = scheletro->osso(QStringLiteral("hips"));
  const std::optional<_Vettore> giuntoFianchi = scheletro->giuntura(QStringLiteral("hips"));
  const std::optional<_Busto>& busto = scheletro->busto;
  const auto del = [](Z z) { return std::int8_t(z); };
  for (std::size_t v = 0; v < zone.size(); ++v) {
    const int osso = _ossoPiuPesante(maglia, v);
    if (osso < 0) continue;
    const _Vettore p = _posizione(maglia, v);
    if (osso == testa) {
      zone[v] = del(Z::testa);
    } else if (osso == collo) {
      zone[v] = del(Z::collo);
    } else if (osso == petto || osso == schiena || osso == fianchi) {
      if (!busto) continue;
      const auto k = std::size_t(busto->fetta(p.y));
      const bool davanti = p.z > busto->zMedia[k];
      const double mezza = busto->mezzaLarghezza[k];
      const double b = mezza > 0 ? std::abs(p.x) / mezza : 0;
      if (osso == petto) {
        zone[v] = del(b > 0.8 ? Z::costato : davanti ? Z::petto : b >= 0.15 ? Z::scapole : Z::colonna);
      } else if (osso == schiena) {
        zone[v] = del(davanti ? (b > 0.8 ? Z::fianco : Z::pancia)
                              : (b > 0.85    ? Z::fianco
                                 : b >= 0.15 ? Z::lombari
                                             : Z::colonna));
      } else if (davanti) {
        zone[v] = del(b > 0.8 ? Z::fianco : Z::pancia);
      } else {
        zone[v] = del(giuntoFianchi && p.y > giuntoFianchi->y ? Z::lombari : Z::glutei);
      }
    } else if (const auto segmento = scheletro->segmenti.find(osso); segmento != scheletro->segmenti.end()) {
      zone[v] = del(segmento->second.zona(p));
    }
  }
  return zone;
}

bool _nelTriangolo(QPointF p, QPointF a, QPointF b, QPointF c) {
  const auto croce = [](QPointF u, QPointF v) { return u.x() * v.y() - u.y() * v.x(); };
  const double d1 = croce(b - a, p - a);
  const double d2 = croce(c - b, p - b);
  const double d3 = croce(a - c, p - c);
  const bool negativo = d1 < 0 || d2 < 0 || d3 < 0;
  const bool positivo = d1 > 0 || d2 > 0 || d3 > 0;
  return !(negativo && positivo);
}

std::optional<ZonaCorpo> zonaDelTriangolo(const std::vector<std::int8_t>& zone, std::int64_t i0,
                                          std::int64_t i1, std::int64_t i2) {
  const auto n = std::int64_t(zone.size());
  if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= n || i1 >= n || i2 >= n) return std::nullopt;
  int z = zone[std::size_t(i0)];
  const int z1 = zone[std::size_t(i1)];
  if (z1 == zone[std::size_t(i2)] && z1 != z) z = z1;
  if (z < 0 || z >= kZoneCorpo) return std::nullopt;
  return ZonaCorpo(z);
}

std::optional<ZonaCorpo> zonaSottoIlDito(const ProiezioneMaglia& proiezione,
                                         const std::vector<std::int8_t>& zone, QPointF p) {
  const std::vector<std::int32_t>& triangoli = proiezione.triangoli;
  const std::vector<float>& punti = proiezione.punti;
  const auto punto = [&](std::int32_t i) -> std::optional<QPointF> {
    if (i < 0 || 2 * std::size_t(i) + 1 >= punti.size()) return std::nullopt;
    return QPointF(punti[2 * std::size_t(i)], punti[2 * std::size_t(i) + 1]);
  };
  for (std::size_t k = triangoli.size() / 3; k-- > 0;) {
    const std::int32_t i0 = triangoli[3 * k], i1 = triangoli[3 * k + 1], i2 = triangoli[3 * k + 2];
    const auto a = punto(i0), b = punto(i1), c = punto(i2);
    if (!a || !b || !c || !_nelTriangolo(p, *a, *b, *c)) continue;
    return zonaDelTriangolo(zone, i0, i1, i2);
  }
  return std::nullopt;
}

std::vector<LineaSulCorpo> _diFila(const std::vector<std::optional<int>>& bins) {
  std::vector<LineaSulCorpo> linee;
  if (bins.empty()) return linee;
  const auto vuoto = std::find(bins.begin(), bins.end(), std::nullopt);
  if (vuoto == bins.end()) {
    LineaSulCorpo chiusa;
    for (const std::optional<int>& bin : bins) chiusa.vertici.push_back(*bin);
    chiusa.vertici.push_back(*bins.front());
    linee.push_back(std::move(chiusa));
    return linee;
  }
  const std::size_t k = std::size_t(vuoto - bins.begin());
  std::vector<int> fila;
  const auto chiudi = [&] {
    if (fila.size() >= 3) linee.push_back({fila, false, false});
    fila.clear();
  };
  for (std::size_t passo = 1; passo <= bins.size(); ++passo) {
    const std::optional<int>& bin = bins[(k + passo) % bins.size()];
    if (!bin) {
      chiudi();
    } else if (fila.empty() || fila.back() != *bin) {
      fila.push_back(*bin);
    }
  }
  chiudi();
  return linee;
}

std::vector<LineaSulCorpo> _anelli(const MagliaGlb& maglia, const _Segmento& segmento,
                                   const std::vector<int>& vertici,
                                   const std::function<bool(int, double)>& tieni, double t) {
  constexpr int kBins = 28;
  std::vector<std::optional<int>> bins(kBins);
  std::vector<double> migliori(kBins, INFINITY);
  for (const int v : vertici) {
    const _Vettore d = _posizione(maglia, std::size_t(v)) - segmento.origine;
    const double a = d.scalare(segmento.direzione);
    const double fuori = std::abs(a - t * segmento.lunghezza);
    if (fuori > 0.012) continue;
    const _Vettore r = d - segmento.direzione * a;
    const double angolo = std::atan2(r.scalare(segmento.fuori), r.scalare(segmento.avanti));
    if (!tieni(v, angolo)) continue;
    int bin = int(std::floor((angolo + std::numbers::pi) / (2 * std::numbers::pi) * kBins)) % kBins;
    if (bin < 0) bin += kBins;
    if (fuori < migliori[std::size_t(bin)]) {
      migliori[std::size_t(bin)] = fuori;
      bins[std::size_t(bin)] = v;
    }
  }
  return _diFila(bins);
}

std::vector<LineaSulCorpo> _cerchio(const MagliaGlb& maglia, const std::vector<int>& vertici,
                                    std::optional<_Vettore> centro, double raggio) {
  if (!centro || !(raggio > 0)) return {};
  const _Vettore c = *centro;
  _Vettore somma;
  int vicini = 0;
  for (const int v : vertici) {
    const _Vettore p = _posizione(maglia, std::size_t(v));
    if ((p - c).lunghezza() <= 3 * raggio) {
      somma = somma + p;
      ++vicini;
    }
  }
  if (vicini <= 3) return {};
  const std::optional<_Vettore> n = _diTraverso(c - somma * (1.0 / vicini), {});
  if (!n) return {};
  std::optional<_Vettore> u = _diTraverso({0, 1, 0}, {*n});
  if (!u) u = _diTraverso({1, 0, 0}, {*n});
  if (!u) return {};
  const _Vettore w = n->vettoriale(*u);
  constexpr int kBins = 24;
  std::vector<std::optional<int>> bins(kBins);
  std::vector<double> migliori(kBins, INFINITY);
  for (const int v : vertici) {
    const _Vettore d = _posizione(maglia, std::size_t(v)) - c;
    if (d.scalare(*n) < -raggio) continue;
    const double distanza = std::abs(d.lunghezza() - raggio);
    if (distanza > 0.35 * raggio) continue;
    int bin = int(std::floor((std::atan2(d.scalare(w), d.scalare(*u)) + std::numbers::pi) /
                             (2 * std::numbers::pi) * kBins)) %
              kBins;
    if (bin < 0) bin += kBins;
    if (distanza < migliori[std::size_t(bin)]) {
      migliori[std::size_t(bin)] = distanza;
      bins[std::size_t(bin)] = v;
    }
  }
  return _diFila(bins);
}

std::optional<_Vettore> _puntaDi(const MagliaGlb& maglia, const _Segmento& segmento,
                                 const std::vector<int>& vertici, _Vettore verso, double t) {
  std::optional<_Vettore> punta;
  double migliore = -INFINITY;
  for (const int v : vertici) {
    const _Vettore p = _posizione(maglia, std::size_t(v));
    const _Vettore d = p - segmento.origine;
    const double a = d.scalare(segmento.direzione);
    if (std::abs(a - t * segmento.lunghezza) > 0.015) continue;
    const double quanto = (d - segmento.direzione * a).scalare(verso);
    if (!punta || quanto > migliore) {
      migliore = quanto;
      punta = p;
    }
  }
  return punta;
}

std::optional<PosaCorpo::Matrice> _giroAttorno(_Vettore perno, _Vettore asse, double angolo) {
  const double l = asse.lunghezza();
  if (!(l > 1e-9)) return std::nullopt;
  const _Vettore k = asse * (1 / l);
  const double c = std::cos(angolo);
  const double s = std::sin(angolo);
  const std::array<double, 3> kk{k.x, k.y, k.z};
  // [k]× by rows.
  const std::array<std::array<double, 3>, 3> croce{{{0, -k.z, k.y}, {k.z, 0, -k.x}, {-k.y, k.x, 0}}};
  std::array<std::array<double, 3>, 3> r{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j)
      r[i][j] = (i == j ? c : 0) + s * croce[i][j] + (1 - c) * kk[std::size_t(i)] * kk[std::size_t(j)];
  }
  PosaCorpo::Matrice m{};
  for (int col = 0; col < 3; ++col) {
    for (int riga = 0; riga < 3; ++riga) m[std::size_t(4 * col + riga)] = r[riga][col];
  }
  const std::array<double, 3> p{perno.x, perno.y, perno.z};
  for (int riga = 0; riga < 3; ++riga) {
    double rp = 0;
    for (int j = 0; j < 3; ++j) rp += r[riga][j] * p[std::size_t(j)];
    m[std::size_t(12 + riga)] = p[std::size_t(riga)] - rp;
  }
  m[15] = 1;
  return m;
}

std::optional<_Segmento> _colloDi(const _Scheletro& scheletro) {
  const std::optional<_Vettore> collo = scheletro.giuntura(QStringLiteral("neck"));
  const std::optional<_Vettore> testa = scheletro.giuntura(QStringLiteral("head"));
  if (!collo || !testa) return std::nullopt;
  return _Segmento::tra(QStringLiteral("neck"), *collo, *testa);
}

namespace {

void aggiungi(std::vector<LineaSulCorpo>& a, std::vector<LineaSulCorpo> b, std::size_t almeno = 0) {
  for (LineaSulCorpo& linea : b) {
    if (linea.vertici.size() >= almeno) a.push_back(std::move(linea));
  }
}

std::vector<int> verticiDi(const std::map<int, std::vector<int>>& perOsso, const std::vector<int>& ossa) {
  std::vector<int> vertici;
  for (const int osso : ossa) {
    if (const auto it = perOsso.find(osso); it != perOsso.end())
      vertici.insert(vertici.end(), it->second.begin(), it->second.end());
  }
  return vertici;
}

int zonaDi(const std::vector<std::int8_t>& zone, int v) {
  return v >= 0 && std::size_t(v) < zone.size() ? zone[std::size_t(v)] : -1;
}

}  // namespace

std::vector<LineaSulCorpo> lineeDellaManica(const MagliaGlb& maglia, const std::vector<std::int8_t>& zone) {
  using Z = ZonaCorpo;
  std::vector<LineaSulCorpo> linee;
  const std::optional<_Scheletro> scheletro = _Scheletro::di(maglia);
  if (!scheletro) return linee;
  const std::vector<int> ossa = _ossaDelBraccio(*scheletro);
  const std::map<int, std::vector<int>> perOsso = _verticiPerOsso(maglia);
  const std::vector<int> braccio = verticiDi(perOsso, ossa);
  const std::vector<int> diAnello = {int(Z::braccioInterno), int(Z::tricipite), int(Z::pieGomito),
                                     int(Z::puntaGomito), int(Z::polso)};
  const auto tieni = [&](int v, double) {
    return std::find(diAnello.begin(), diAnello.end(), zonaDi(zone, v)) != diAnello.end();
  };
  for (const int osso : ossa) {
    const auto segmento = scheletro->segmenti.find(osso);
    if (segmento == scheletro->segmenti.end() || segmento->second.nome == u"wrist") continue;
    for (int i = 0; i < 10; ++i)
      aggiungi(linee, _anelli(maglia, segmento->second, braccio, tieni, 0.05 + 0.1 * i), 5);
  }
  for (const Z zona : {Z::spalla, Z::braccioEsterno, Z::avambraccioInterno, Z::avambraccioEsterno}) {
    std::vector<int> suoi;
    for (const int v : braccio) {
      if (zonaDi(zone, v) == int(zona)) suoi.push_back(v);
    }
    if (suoi.size() < 8) continue;
    const auto segmento = scheletro->segmenti.find(_ossoPiuPesante(maglia, std::size_t(suoi.front())));
    if (segmento == scheletro->segmenti.end()) continue;
    const _Segmento& s = segmento->second;
    double minimo = INFINITY, massimo = -INFINITY, somma = 0;
    for (const int v : suoi) {
      const double t = s.t(_posizione(maglia, std::size_t(v)));
      minimo = std::min(minimo, t);
      massimo = std::max(massimo, t);
      somma += t;
    }
    const _Vettore verso = zona == Z::avambraccioInterno   ? s.avanti
                           : zona == Z::avambraccioEsterno ? s.avanti * -1
                                                           : s.fuori;
    const std::optional<_Vettore> centro = _puntaDi(maglia, s, suoi, verso, somma / double(suoi.size()));
    if (!centro) continue;
    aggiungi(linee,
             _cerchio(maglia, braccio, centro, std::min((massimo - minimo) * s.lunghezza * 0.3, 0.035)));
  }
  return linee;
}

std::vector<LineaSulCorpo> lineeDellePieghe(const MagliaGlb& maglia, const std::vector<std::int8_t>& zone) {
  using Z = ZonaCorpo;
  std::vector<LineaSulCorpo> linee;
  const std::optional<_Scheletro> scheletro = _Scheletro::di(maglia);
  if (!scheletro) return linee;
  const std::map<int, std::vector<int>> perOsso = _verticiPerOsso(maglia);
  const auto ossaDi = [&](const QString& lato, std::initializer_list<const char*> nomi) {
    std::vector<int> ossa;
    for (const char* nome : nomi) {
      if (const int osso = scheletro->osso(lato + QLatin1String(nome)); osso >= 0) ossa.push_back(osso);
    }
    return ossa;
  };
  const auto righe = [&](const _Segmento& s, const std::vector<int>& vertici, Z zona,
                         std::initializer_list<double> altezze) {
    const auto tieni = [&](int v, double) { return zonaDi(zone, v) == int(zona); };
    for (const double t : altezze) aggiungi(linee, _anelli(maglia, s, vertici, tieni, t));
  };
  for (const char* l : {"l_", "r_"}) {
    const QString lato = QString::fromLatin1(l);
    const std::vector<int> braccio = verticiDi(perOsso, ossaDi(lato, {"shoulder", "elbow", "wrist"}));
    const std::vector<int> gamba = verticiDi(perOsso, ossaDi(lato, {"hip", "knee", "ankle"}));
    if (const _Segmento* s = scheletro->segmento(lato + QStringLiteral("elbow"))) {
      righe(*s, braccio, Z::pieGomito, {0.03, 0.08, 0.13});
      righe(*s, braccio, Z::polso, {0.91, 0.96});
      aggiungi(linee, _cerchio(maglia, braccio, _puntaDi(maglia, *s, braccio, s->avanti * -1, 0.02), 0.035));
    }
    if (const _Segmento* s = scheletro->segmento(lato + QStringLiteral("wrist")))
      righe(*s, braccio, Z::polso, {0.04});
    if (const _Segmento* s = scheletro->segmento(lato + QStringLiteral("hip")))
      righe(*s, gamba, Z::incavoGinocchio, {0.91, 0.96});
    if (const _Segmento* s = scheletro->segmento(lato + QStringLiteral("knee"))) {
      righe(*s, gamba, Z::incavoGinocchio, {0.02, 0.07});
      aggiungi(linee, _cerchio(maglia, gamba, _puntaDi(maglia, *s, gamba, s->avanti, 0), 0.05));
    }
    if (const _Segmento* s = scheletro->segmento(lato + QStringLiteral("shoulder"))) {
      std::vector<int> conPetto = braccio;
      const std::vector<int> petto = verticiDi(perOsso, ossaDi(QString(), {"chest"}));
      conPetto.insert(conPetto.end(), petto.begin(), petto.end());
      aggiungi(linee, _cerchio(maglia, conPetto, _puntaDi(maglia, *s, braccio, s->fuori, 0.04), 0.05));
    }
  }
  const std::optional<_Segmento> collo = _colloDi(*scheletro);
  if (!collo) return linee;
  righe(*collo, verticiDi(perOsso, ossaDi(QString(), {"neck", "head", "chest"})), Z::collo,
        {0.15, 0.35, 0.55});
  return linee;
}

std::vector<LineaSulCorpo> lineeDelFlusso(const MagliaGlb& maglia) {
  std::vector<LineaSulCorpo> linee;
  const std::optional<_Scheletro> scheletro = _Scheletro::di(maglia);
  if (!scheletro) return linee;
  const std::map<int, std::vector<int>> perOsso = _verticiPerOsso(maglia);
  // The skeleton's limb order: side "l" then "r", shoulder to ankle.
  for (const char* l : {"l_", "r_"}) {
    for (const char* nome : {"shoulder", "elbow", "wrist", "hip", "knee"}) {
      const QString osso = QString::fromLatin1(l) + QLatin1String(nome);
      const _Segmento* s = scheletro->segmento(osso);
      const auto vertici = perOsso.find(scheletro->osso(osso));
      if (!s || vertici == perOsso.end()) continue;
      for (const _Vettore verso : {s->avanti, s->fuori, s->avanti * -1}) {
        LineaSulCorpo linea{{}, true, true};
        for (int passo = 0; passo <= 16; ++passo) {
          const double t = 0.1 + 0.05 * passo;
          std::optional<int> scelto;
          double migliore = 0.5;
          for (const int v : vertici->second) {
            const _Vettore p = _posizione(maglia, std::size_t(v));
            if (std::abs(s->t(p) - t) > 0.03) continue;
            const _Vettore r = s->raggio(p);
            const double lungo = r.lunghezza();
            if (!(lungo > 1e-9)) continue;
            const double coseno = r.scalare(verso) / lungo;
            if (coseno > migliore) {
              migliore = coseno;
              scelto = v;
            }
          }
          if (scelto && (linea.vertici.empty() || linea.vertici.back() != *scelto))
            linea.vertici.push_back(*scelto);
        }
        if (linea.vertici.size() >= 3) linee.push_back(std::move(linea));
      }
    }
  }
  double basso = INFINITY, alto = -INFINITY;
  for (std::size_t v = 0; v < maglia.vertexCount(); ++v) {
    const double y = _posizione(maglia, v).y;
    basso = std::min(basso, y);
    alto = std::max(alto, y);
  }
  const double h = alto - basso;
  if (!(h > 0)) return linee;
  std::vector<int> ossaDelBusto;
  for (const char* nome : {"hips", "spine", "chest", "l_shoulder", "r_shoulder"}) {
    if (const int osso = scheletro->osso(QLatin1String(nome)); osso >= 0) ossaDelBusto.push_back(osso);
  }
  std::vector<int> busto;
  for (std::size_t v = 0; v < maglia.vertexCount(); ++v) {
    if (std::find(ossaDelBusto.begin(), ossaDelBusto.end(), _ossoPiuPesante(maglia, v)) != ossaDelBusto.end())
      busto.push_back(int(v));
  }
  const auto sullaPelle = [&](double x, double y, bool davanti) -> std::optional<int> {
    std::optional<int> scelto;
    double migliore = 0;
    for (const int v : busto) {
      const _Vettore p = _posizione(maglia, std::size_t(v));
      if (std::abs(p.x - x * h) > 0.008 * h || std::abs(p.y - (alto - y * h)) > 0.008 * h) continue;
      const double quanto = davanti ? p.z : -p.z;
      if (!scelto || quanto > migliore) {
        migliore = quanto;
        scelto = v;
      }
    }
    return scelto;
  };
  const auto sulBusto = [&](const std::vector<QPointF>& piano, bool davanti, double s) {
    LineaSulCorpo linea{{}, true, true};
    for (std::size_t i = 0; i + 1 < piano.size(); ++i) {
      const QPointF a = piano[i];
      const QPointF b = piano[i + 1];
      const int n = std::max(1, int(std::ceil(std::hypot(b.x() - a.x(), b.y() - a.y()) / 0.012)));
      for (int j = i == 0 ? 0 : 1; j <= n; ++j) {
        const QPointF q = a + (b - a) * (double(j) / n);
        const std::optional<int> v = sullaPelle(q.x() * s, q.y(), davanti);
        if (v && (linea.vertici.empty() || linea.vertici.back() != *v)) linea.vertici.push_back(*v);
      }
    }
    if (linea.vertici.size() >= 3) linee.push_back(std::move(linea));
  };
  for (const double s : {1.0, -1.0}) {
    sulBusto({{0.01, 0.27}, {0.05, 0.225}, {0.095, 0.205}}, true, s);
    sulBusto({{0.075, 0.27}, {0.07, 0.36}, {0.085, 0.46}}, true, s);
    sulBusto({{0.01, 0.2}, {0.06, 0.3}, {0.08, 0.44}}, false, s);
    sulBusto({{0.01, 0.3}, {0.04, 0.38}, {0.05, 0.46}}, false, s);
  }
  sulBusto({{0.0, 0.19}, {0.0, 0.46}}, false, 1);
  return linee;
}

std::vector<SguardoSulBraccio> chiGuardaIlBraccio(const MagliaGlb& maglia) {
  std::vector<SguardoSulBraccio> sguardi;
  const std::optional<_Scheletro> scheletro = _Scheletro::di(maglia);
  if (!scheletro) return sguardi;
  for (const char* l : {"l_shoulder", "r_shoulder"}) {
    const QString nome = QLatin1String(l);
    const _Segmento* s = scheletro->segmento(nome);
    if (!s) continue;
    const int osso = scheletro->osso(nome);
    double portata = 0;
    for (std::size_t v = 0; v < maglia.vertexCount(); ++v) {
      if (_ossoPiuPesante(maglia, v) != osso) continue;
      const _Vettore p = _posizione(maglia, v);
      if (std::abs(s->t(p) - 0.5) > 0.06) continue;
      portata = std::max(portata, (p - s->origine).scalare(s->fuori));
    }
    const _Vettore mezzo = s->origine + s->direzione * (0.5 * s->lunghezza);
    sguardi.push_back({(mezzo + s->fuori * (portata + 0.55 * s->lunghezza)).lista(),
                       (mezzo + s->fuori * (portata + 0.06 * s->lunghezza)).lista()});
  }
  return sguardi;
}

PosaCorpo posaDelloStencil(const MagliaGlb& maglia) {
  const std::optional<_Scheletro> scheletro = _Scheletro::di(maglia);
  if (!scheletro) return PosaCorpo::riposo();
  const QString lato = _latoDellaManica(*scheletro);
  const _Segmento* s = scheletro->segmento(lato + QStringLiteral("_shoulder"));
  if (!s) return PosaCorpo::riposo();
  const _Vettore fuori{s->origine.x >= 0 ? 1.0 : -1.0, 0, 0};
  const double angolo = std::acos(std::clamp(s->direzione.scalare(fuori), -1.0, 1.0)) - 0.3;
  const std::optional<PosaCorpo::Matrice> m =
      _giroAttorno(s->origine, s->direzione.vettoriale(fuori), angolo);
  if (!m || !(angolo > 0)) return PosaCorpo::riposo();
  const std::vector<double> numeri(m->begin(), m->end());
  return PosaCorpo({{lato + QStringLiteral("_shoulder"), numeri},
                    {lato + QStringLiteral("_elbow"), numeri},
                    {lato + QStringLiteral("_wrist"), numeri}});
}

PosaCorpo posaDellePieghe(const MagliaGlb& maglia) {
  const std::optional<_Scheletro> scheletro = _Scheletro::di(maglia);
  if (!scheletro) return PosaCorpo::riposo();
  std::vector<std::pair<QString, std::vector<double>>> voci;
  for (const char* l : {"l_", "r_"}) {
    const QString lato = QString::fromLatin1(l);
    struct Riga {
      const char* osso;
      const char* dopo;
      double angolo;
      double verso;
    };
    for (const Riga& riga : {Riga{"elbow", "wrist", 1.05, 1}, Riga{"knee", "ankle", 0.55, -1}}) {
      const _Segmento* s = scheletro->segmento(lato + QLatin1String(riga.osso));
      if (!s) continue;
      const std::optional<PosaCorpo::Matrice> m =
          _giroAttorno(s->origine, s->direzione.vettoriale(s->avanti * riga.verso), riga.angolo);
      if (!m) continue;
      const std::vector<double> numeri(m->begin(), m->end());
      voci.emplace_back(lato + QLatin1String(riga.osso), numeri);
      voci.emplace_back(lato + QLatin1String(riga.dopo), numeri);
    }
  }
  return PosaCorpo(voci);
}

}  // namespace orv::ui
