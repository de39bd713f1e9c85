#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_corpo_zone_3d.h"

#include <algorithm>
#include <cmath>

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

}  // namespace orv::ui
