#include "orv_design_core/src/corpo/glb_maglia.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "platform/src/json/json.h"

namespace orv {

static_assert(std::endian::native == std::endian::little, "GLB bytes are little-endian");

namespace {

constexpr std::uint32_t kMagiaGlb = 0x46546C67;
constexpr std::uint32_t kPezzoJson = 0x4E4F534A;
constexpr std::uint32_t kPezzoBin = 0x004E4942;
// Far past any list or buffer a GLB can hold; numbers beyond it name nothing.
constexpr double kOltreOgniIndice = 9.0e15;
constexpr std::int64_t kIndiceNessuno = -1;

using Matrice = std::array<double, 16>;
constexpr Matrice kIdentita = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

std::uint32_t u32le(const char* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

[[noreturn]] void tipoSbagliato(const char* chiave, const char* atteso) {
  throw std::runtime_error(std::string("GLB: \"") + chiave + "\" non e' " + atteso);
}

const Json* campo(const Json& o, const char* chiave) {
  if (!o.is_object()) return nullptr;
  const auto it = o.find(chiave);
  if (it == o.end() || it->is_null()) return nullptr;
  return &*it;
}

// A number: none when absent; a value of another type is an error.
std::optional<double> numeroDi(const Json& o, const char* chiave) {
  const Json* v = campo(o, chiave);
  if (!v) return std::nullopt;
  if (!v->is_number()) tipoSbagliato(chiave, "un numero");
  return v->get<double>();
}

// Truncated toward zero; numbers no list can reach become kIndiceNessuno.
std::int64_t tronca(double v) {
  if (!std::isfinite(v) || std::fabs(v) >= kOltreOgniIndice) return kIndiceNessuno;
  return static_cast<std::int64_t>(std::trunc(v));
}

std::optional<std::int64_t> interoDi(const Json& o, const char* chiave) {
  const std::optional<double> v = numeroDi(o, chiave);
  if (!v) return std::nullopt;
  return tronca(*v);
}

std::optional<QString> testoDi(const Json& o, const char* chiave) {
  const Json* v = campo(o, chiave);
  if (!v) return std::nullopt;
  if (!v->is_string()) tipoSbagliato(chiave, "un testo");
  return QString::fromStdString(v->get<std::string>());
}

// The numeric entries of a number list, truncated; none when absent.
std::vector<std::int64_t> numeriDi(const Json& o, const char* chiave) {
  std::vector<std::int64_t> out;
  const Json* v = campo(o, chiave);
  if (!v) return out;
  if (!v->is_array()) tipoSbagliato(chiave, "una lista");
  for (const Json& e : *v) {
    if (e.is_number()) out.push_back(tronca(e.get<double>()));
  }
  return out;
}

// A list of exactly n numbers, or none.
std::optional<std::vector<double>> numeriEsatti(const Json& o, const char* chiave, std::size_t n) {
  const Json* v = campo(o, chiave);
  if (!v || !v->is_array() || v->size() != n) return std::nullopt;
  std::vector<double> out;
  out.reserve(n);
  for (const Json& e : *v) {
    if (!e.is_number()) tipoSbagliato(chiave, "una lista di numeri");
    out.push_back(e.get<double>());
  }
  return out;
}

// The object elements of a top-level list; nothing when it is not a list.
std::vector<const Json*> listaDi(const Json& root, const char* chiave) {
  std::vector<const Json*> out;
  const Json* v = campo(root, chiave);
  if (!v || !v->is_array()) return out;
  for (const Json& e : *v) {
    if (e.is_object()) out.push_back(&e);
  }
  return out;
}

const Json* elemento(const std::vector<const Json*>& lista, std::optional<std::int64_t> i) {
  if (!i || *i < 0 || static_cast<std::uint64_t>(*i) >= lista.size()) return nullptr;
  return lista[static_cast<std::size_t>(*i)];
}

Matrice per(const Matrice& a, const Matrice& b) {
  Matrice r{};
  for (int c = 0; c < 4; ++c) {
    for (int row = 0; row < 4; ++row) {
      double s = 0;
      for (int k = 0; k < 4; ++k) s += a[k * 4 + row] * b[c * 4 + k];
      r[c * 4 + row] = s;
    }
  }
  return r;
}

Matrice localeDi(const Json& nodo) {
  if (const auto m = numeriEsatti(nodo, "matrix", 16)) {
    Matrice out;
    std::copy(m->begin(), m->end(), out.begin());
    return out;
  }
  const std::vector<double> t = numeriEsatti(nodo, "translation", 3).value_or(std::vector<double>{0, 0, 0});
  const std::vector<double> q = numeriEsatti(nodo, "rotation", 4).value_or(std::vector<double>{0, 0, 0, 1});
  const std::vector<double> s = numeriEsatti(nodo, "scale", 3).value_or(std::vector<double>{1, 1, 1});
  const double x = q[0], y = q[1], z = q[2], w = q[3];
  return {(1 - 2 * (y * y + z * z)) * s[0],
          2 * (x * y + w * z) * s[0],
          2 * (x * z - w * y) * s[0],
          0,
          2 * (x * y - w * z) * s[1],
          (1 - 2 * (x * x + z * z)) * s[1],
          2 * (y * z + w * x) * s[1],
          0,
          2 * (x * z + w * y) * s[2],
          2 * (y * z - w * x) * s[2],
          (1 - 2 * (x * x + y * y)) * s[2],
          0,
          t[0],
          t[1],
          t[2],
          1};
}

struct NodoVisitato {
  const Json* nodo;
  Matrice mondo;
  std::int64_t indice;
};

// Pre-order from each root, each node once (by the first path that reaches it), with an
// explicit stack so that a long chain of nodes cannot exhaust the call stack.
std::vector<NodoVisitato> percorriLaScena(const Json& root, const std::vector<const Json*>& nodi) {
  std::vector<NodoVisitato> fatti;
  if (nodi.empty()) return fatti;
  std::vector<std::int64_t> radici;
  const std::vector<const Json*> scene = listaDi(root, "scenes");
  if (const Json* scena = elemento(scene, interoDi(root, "scene").value_or(0))) {
    const Json* lista = campo(*scena, "nodes");
    if (lista && lista->is_array()) radici = numeriDi(*scena, "nodes");
  }
  if (radici.empty()) {
    for (std::size_t i = 0; i < nodi.size(); ++i) radici.push_back(static_cast<std::int64_t>(i));
  }
  std::vector<bool> visto(nodi.size(), false);
  std::vector<std::pair<std::int64_t, Matrice>> pila;
  for (const std::int64_t r : radici) {
    pila.emplace_back(r, kIdentita);
    while (!pila.empty()) {
      auto [i, genitore] = pila.back();
      pila.pop_back();
      if (i < 0 || static_cast<std::uint64_t>(i) >= nodi.size() || visto[std::size_t(i)]) continue;
      visto[std::size_t(i)] = true;
      const Json& nodo = *nodi[std::size_t(i)];
      const Matrice mondo = per(genitore, localeDi(nodo));
      fatti.push_back({&nodo, mondo, i});
      const std::vector<std::int64_t> figli = numeriDi(nodo, "children");
      for (auto it = figli.rbegin(); it != figli.rend(); ++it) pila.emplace_back(*it, mondo);
    }
  }
  return fatti;
}

// One accessor's elements over the BIN chunk.
struct Accessore {
  const unsigned char* base = nullptr;
  std::int64_t stride = 0;
  std::int64_t count = 0;
  int k = 0;
  int size = 0;
  int tipo = 0;

  std::int64_t valori() const { return count * k; }
  double operator()(std::int64_t i, int j) const {
    const unsigned char* p = base + stride * i + size * j;
    switch (tipo) {
      case 5120:
        return static_cast<double>(static_cast<std::int8_t>(*p));
      case 5121:
        return static_cast<double>(*p);
      case 5122: {
        std::int16_t v;
        std::memcpy(&v, p, 2);
        return v;
      }
      case 5123: {
        std::uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
      }
      case 5125: {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
      }
      default: {
        float v;
        std::memcpy(&v, p, 4);
        return v;
      }
    }
  }
};

int dimensioneDi(std::int64_t tipo) {
  switch (tipo) {
    case 5120:
    case 5121:
      return 1;
    case 5122:
    case 5123:
      return 2;
    case 5125:
    case 5126:
      return 4;
    default:
      return 0;
  }
}

struct Lettura {
  const Json& root;
  std::vector<const Json*> accessori;
  std::vector<const Json*> viste;
  const unsigned char* bin = nullptr;
  std::int64_t lunghezzaBin = 0;

  std::optional<Accessore> accessore(std::optional<std::int64_t> indice, int k) const {
    const Json* a = elemento(accessori, indice);
    if (!a) return std::nullopt;
    const double conteggio = numeroDi(*a, "count").value_or(0);
    const int size = dimensioneDi(tronca(numeroDi(*a, "componentType").value_or(0)));
    const Json* vista = elemento(viste, interoDi(*a, "bufferView"));
    if (!(conteggio >= 1) || size == 0 || !vista) return std::nullopt;
    // Every element takes k × size bytes of its own: a count the BIN cannot hold that
    // tightly is refused before anything is allocated for it.
    if (conteggio > double(lunghezzaBin) / double(k * size)) return std::nullopt;
    const std::int64_t count = tronca(conteggio);
    const std::int64_t start =
        tronca(numeroDi(*vista, "byteOffset").value_or(0)) + tronca(numeroDi(*a, "byteOffset").value_or(0));
    const std::optional<double> passo = numeroDi(*vista, "byteStride");
    const std::int64_t stride = passo ? tronca(*passo) : std::int64_t(size) * k;
    if (count < 1 || start < 0 || stride < 0 || start > lunghezzaBin) return std::nullopt;
    const std::int64_t ultimo = std::int64_t(k) * size;
    if (ultimo > lunghezzaBin - start) return std::nullopt;
    if (stride > 0 && count - 1 > (lunghezzaBin - start - ultimo) / stride) return std::nullopt;
    Accessore out;
    out.base = bin + start;
    out.stride = stride;
    out.count = count;
    out.k = k;
    out.size = size;
    out.tipo = static_cast<int>(tronca(numeroDi(*a, "componentType").value_or(0)));
    return out;
  }
};

struct Raccolta {
  std::vector<float> positions, normals, uvs;
  std::vector<std::int32_t> indices, ossaIndici;
  std::vector<float> ossaPesi;
  std::optional<std::int64_t> materiale;
  bool hasUv = false;
};

std::optional<Accessore> attributo(const Lettura& l, const Json& attributi, const char* nome, int k) {
  const std::optional<std::int64_t> i = interoDi(attributi, nome);
  if (!i) return std::nullopt;
  return l.accessore(i, k);
}

// What a primitive adds: its vertices and its indices, a whole number of triangles (the
// remainder of a count that is no multiple of 3 is dropped, so it cannot shift the next
// primitive's triangles). None when the primitive adds nothing.
struct Conta {
  Accessore pos;
  std::optional<Accessore> idx;
  std::int64_t vertici = 0;
  std::int64_t indici = 0;
};

std::optional<Conta> contaDi(const Lettura& l, const Json& primitiva) {
  const Json* attributi = campo(primitiva, "attributes");
  if (!attributi || !attributi->is_object()) return std::nullopt;
  const std::optional<std::int64_t> posizione = interoDi(*attributi, "POSITION");
  if (!posizione) return std::nullopt;
  const std::optional<Accessore> pos = l.accessore(posizione, 3);
  if (!pos) return std::nullopt;
  Conta c{*pos, std::nullopt, pos->count, 0};
  if (!campo(primitiva, "indices")) {
    c.indici = c.vertici - c.vertici % 3;
  } else if ((c.idx = l.accessore(interoDi(primitiva, "indices"), 1))) {
    c.indici = c.idx->count - c.idx->count % 3;
  }
  return c;
}

void aggiungiPrimitiva(const Lettura& l, const Json& primitiva, const Conta& conta, const Matrice& m,
                       Raccolta& r) {
  const Json& attributi = *campo(primitiva, "attributes");
  const Accessore& pos = conta.pos;
  const std::int64_t base = static_cast<std::int64_t>(r.positions.size() / 3);
  const std::optional<Accessore> nor = attributo(l, attributi, "NORMAL", 3);
  const std::optional<Accessore> uv = attributo(l, attributi, "TEXCOORD_0", 2);
  const std::optional<Accessore> giunti = attributo(l, attributi, "JOINTS_0", 4);
  const std::optional<Accessore> pesi = attributo(l, attributi, "WEIGHTS_0", 4);
  if (uv) r.hasUv = true;
  const std::int64_t n = pos.count;
  const bool pelle = giunti && pesi && giunti->valori() >= 4 * n && pesi->valori() >= 4 * n;
  for (std::int64_t s = 0; s < 4 * n; ++s) {
    r.ossaIndici.push_back(pelle ? static_cast<std::int32_t>(tronca((*giunti)(s / 4, int(s % 4)))) : 0);
    r.ossaPesi.push_back(pelle ? static_cast<float>((*pesi)(s / 4, int(s % 4))) : 0.0f);
  }
  for (std::int64_t i = 0; i < n; ++i) {
    const double x = pos(i, 0), y = pos(i, 1), z = pos(i, 2);
    r.positions.push_back(static_cast<float>(m[0] * x + m[4] * y + m[8] * z + m[12]));
    r.positions.push_back(static_cast<float>(m[1] * x + m[5] * y + m[9] * z + m[13]));
    r.positions.push_back(static_cast<float>(m[2] * x + m[6] * y + m[10] * z + m[14]));
    if (nor && nor->count > i) {
      const double a = (*nor)(i, 0), b = (*nor)(i, 1), c = (*nor)(i, 2);
      r.normals.push_back(static_cast<float>(m[0] * a + m[4] * b + m[8] * c));
      r.normals.push_back(static_cast<float>(m[1] * a + m[5] * b + m[9] * c));
      r.normals.push_back(static_cast<float>(m[2] * a + m[6] * b + m[10] * c));
    } else {
      r.normals.insert(r.normals.end(), {0.0f, 0.0f, 0.0f});
    }
    if (uv && uv->count > i) {
      r.uvs.push_back(static_cast<float>((*uv)(i, 0)));
      r.uvs.push_back(static_cast<float>((*uv)(i, 1)));
    } else {
      r.uvs.insert(r.uvs.end(), {0.0f, 0.0f});
    }
  }
  for (std::int64_t i = 0; i < conta.indici; ++i) {
    const std::int64_t v = conta.idx ? tronca((*conta.idx)(i, 0)) : i;
    r.indices.push_back(static_cast<std::int32_t>(base + v));
  }
  if (!r.materiale) r.materiale = interoDi(primitiva, "material");
}

std::optional<std::pair<QByteArray, std::optional<QString>>> tessituraDi(
    const Lettura& l, std::optional<std::int64_t> materiale) {
  const Json* mat = elemento(listaDi(l.root, "materials"), materiale);
  const Json* pbr = mat ? campo(*mat, "pbrMetallicRoughness") : nullptr;
  const Json* colore = pbr && pbr->is_object() ? campo(*pbr, "baseColorTexture") : nullptr;
  if (!colore || !colore->is_object()) return std::nullopt;
  const Json* tex = elemento(listaDi(l.root, "textures"), interoDi(*colore, "index"));
  const Json* img = tex ? elemento(listaDi(l.root, "images"), interoDi(*tex, "source")) : nullptr;
  const Json* vista = img ? elemento(l.viste, interoDi(*img, "bufferView")) : nullptr;
  if (!vista) return std::nullopt;
  const std::int64_t offset = tronca(numeroDi(*vista, "byteOffset").value_or(0));
  const std::int64_t lunghezza = tronca(numeroDi(*vista, "byteLength").value_or(0));
  if (lunghezza <= 0 || offset < 0 || offset > l.lunghezzaBin || lunghezza > l.lunghezzaBin - offset) {
    return std::nullopt;
  }
  QByteArray bytes(reinterpret_cast<const char*>(l.bin + offset), static_cast<qsizetype>(lunghezza));
  return std::make_pair(std::move(bytes), testoDi(*img, "mimeType"));
}

std::optional<std::vector<OssoMaglia>> scheletroDi(const Lettura& l, const std::vector<const Json*>& nodi,
                                                   const std::vector<NodoVisitato>& visitati) {
  const std::vector<const Json*> pelli = listaDi(l.root, "skins");
  if (pelli.empty()) return std::nullopt;
  const Json* lista = campo(*pelli[0], "joints");
  if (!lista || !lista->is_array()) return std::nullopt;
  const std::vector<std::int64_t> giunti = numeriDi(*pelli[0], "joints");
  std::map<std::int64_t, const Matrice*> mondo;
  for (const NodoVisitato& v : visitati) mondo.emplace(v.indice, &v.mondo);
  std::map<std::int64_t, std::int64_t> genitore;
  for (std::size_t i = 0; i < nodi.size(); ++i) {
    for (const std::int64_t figlio : numeriDi(*nodi[i], "children")) genitore[figlio] = std::int64_t(i);
  }
  std::vector<OssoMaglia> ossa;
  for (std::size_t j = 0; j < giunti.size(); ++j) {
    const std::int64_t s = giunti[j];
    const auto m = mondo.find(s);
    if (s < 0 || static_cast<std::uint64_t>(s) >= nodi.size() || m == mondo.end()) return std::nullopt;
    OssoMaglia o;
    o.nome = testoDi(*nodi[std::size_t(s)], "name").value_or(QStringLiteral("osso_") + QString::number(j));
    if (const auto g = genitore.find(s); g != genitore.end()) {
      const auto at = std::find(giunti.begin(), giunti.end(), g->second);
      if (at != giunti.end()) o.genitore = at - giunti.begin();
    }
    o.mondo = *m->second;
    o.testa = {o.mondo[12], o.mondo[13], o.mondo[14]};
    ossa.push_back(std::move(o));
  }
  return ossa;
}

}  // namespace

MagliaGlbErrore::MagliaGlbErrore(const QString& messaggio)
    : std::runtime_error(("MagliaGlbErrore: " + messaggio).toStdString()), messaggio_(messaggio) {}

MagliaGlbPtr leggiMagliaGlb(const QByteArray& bytes) {
  const qsizetype fine = bytes.size();
  if (fine < 20) throw MagliaGlbErrore(QStringLiteral("file troppo corto"));
  const char* d = bytes.constData();
  if (u32le(d) != kMagiaGlb) throw MagliaGlbErrore(QStringLiteral("non è un GLB"));
  std::optional<std::string_view> testo;
  const unsigned char* bin = nullptr;
  std::int64_t lunghezzaBin = 0;
  std::int64_t offset = 12;
  while (offset + 8 <= fine) {
    const std::int64_t lunghezza = u32le(d + offset);
    const std::uint32_t tipo = u32le(d + offset + 4);
    const std::int64_t inizio = offset + 8;
    if (inizio + lunghezza > fine) break;
    if (tipo == kPezzoJson && !testo) testo = std::string_view(d + inizio, std::size_t(lunghezza));
    if (tipo == kPezzoBin && !bin) {
      bin = reinterpret_cast<const unsigned char*>(d + inizio);
      lunghezzaBin = lunghezza;
    }
    offset = (inizio + lunghezza + 3) / 4 * 4;
  }
  if (!testo) throw MagliaGlbErrore(QStringLiteral("manca il pezzo JSON"));
  // glTF nests a handful of levels; deeper text is refused before a tree of it exists.
  const std::optional<Json> json = parseJsonWithin(*testo, 64);
  if (!json) throw std::runtime_error("GLB: il pezzo JSON non e' JSON valido");
  if (!json->is_object()) throw std::runtime_error("GLB: il pezzo JSON non e' un oggetto");
  const Json& root = *json;

  Lettura l{root, listaDi(root, "accessors"), listaDi(root, "bufferViews"), bin, lunghezzaBin};
  const std::vector<const Json*> maglie = listaDi(root, "meshes");
  if (maglie.empty()) throw MagliaGlbErrore(QStringLiteral("nessuna maglia nel file"));
  const std::vector<const Json*> nodi = listaDi(root, "nodes");
  const std::vector<NodoVisitato> visitati = percorriLaScena(root, nodi);

  // Every primitive to add, with the world matrix it is added with, in walk order.
  std::vector<std::pair<const Json*, const Matrice*>> daAggiungere;
  const auto aggiungiMaglia = [&](const Json& maglia, const Matrice& m) {
    const Json* primitive = campo(maglia, "primitives");
    if (!primitive || !primitive->is_array()) return;
    for (const Json& p : *primitive) {
      if (p.is_object()) daAggiungere.emplace_back(&p, &m);
    }
  };
  bool conMaglia = false;
  for (const NodoVisitato& v : visitati) {
    if (const Json* maglia = elemento(maglie, interoDi(*v.nodo, "mesh"))) {
      conMaglia = true;
      aggiungiMaglia(*maglia, v.mondo);
    }
  }
  if (!conMaglia) aggiungiMaglia(*maglie[0], kIdentita);
  // A small file can name one large accessor from many primitives or nodes: the whole
  // expansion is counted before anything is allocated for it.
  std::vector<std::optional<Conta>> conte;
  conte.reserve(daAggiungere.size());
  std::int64_t vertici = 0, indici = 0;
  for (const auto& [p, m] : daAggiungere) {
    conte.push_back(contaDi(l, *p));
    if (!conte.back()) continue;
    vertici += conte.back()->vertici;
    indici += conte.back()->indici;
    if (vertici > kGlbVerticiMassimi || indici / 3 > kGlbTriangoliMassimi) {
      throw MagliaGlbErrore(QString::fromLatin1(kGlbTroppoGrande));
    }
  }
  Raccolta r;
  r.positions.reserve(std::size_t(3 * vertici));
  r.normals.reserve(std::size_t(3 * vertici));
  r.uvs.reserve(std::size_t(2 * vertici));
  r.ossaIndici.reserve(std::size_t(4 * vertici));
  r.ossaPesi.reserve(std::size_t(4 * vertici));
  r.indices.reserve(std::size_t(indici));
  for (std::size_t i = 0; i < daAggiungere.size(); ++i) {
    if (conte[i]) aggiungiPrimitiva(l, *daAggiungere[i].first, *conte[i], *daAggiungere[i].second, r);
  }
  if (r.indices.size() < 3) throw MagliaGlbErrore(QString::fromLatin1(kGlbSenzaTriangoli));

  completaLeNormali(r.positions, r.normals, r.indices);
  auto tessitura = tessituraDi(l, r.materiale);
  MagliaGlb::Extra extra;
  const std::optional<std::vector<OssoMaglia>> ossa = scheletroDi(l, nodi, visitati);
  const bool pesata = std::any_of(r.ossaPesi.begin(), r.ossaPesi.end(), [](float p) { return p > 0; });
  if (ossa && !ossa->empty() && pesata) {
    extra.ossa = {listaMaglia(*ossa), listaMaglia(std::move(r.ossaIndici)),
                  listaMaglia(std::move(r.ossaPesi))};
  }
  std::optional<QByteArray> byte;
  std::optional<QString> mime;
  if (tessitura) {
    byte = std::move(tessitura->first);
    mime = std::move(tessitura->second);
  }
  return MagliaGlb::crea(std::move(r.positions), std::move(r.normals), std::move(r.uvs), std::move(r.indices),
                         std::move(byte), std::move(mime), r.hasUv, std::move(extra));
}

namespace {

struct Scrittura {
  QByteArray bin;
  Json viste = Json::array();
  Json accessori = Json::array();

  int vista(const void* dati, std::size_t lunghezza) {
    const qsizetype prima = bin.size();
    bin.append(static_cast<const char*>(dati), static_cast<qsizetype>(lunghezza));
    while (bin.size() % 4 != 0) bin.append('\0');
    viste.push_back(Json{{"buffer", 0}, {"byteOffset", prima}, {"byteLength", lunghezza}});
    return static_cast<int>(viste.size()) - 1;
  }

  int accessoreFloat(const std::vector<float>& lista, int k, bool minMax) {
    const std::size_t count = lista.size() / std::size_t(k);
    Json a{{"bufferView", vista(lista.data(), lista.size() * sizeof(float))},
           {"componentType", 5126},
           {"count", count},
           {"type", k == 2 ? "VEC2" : "VEC3"}};
    if (minMax && count > 0) {
      const std::size_t kk = static_cast<std::size_t>(k);
      std::vector<double> lo(kk), hi(kk);
      bool finiti = true;
      for (int c = 0; c < k; ++c) {
        lo[std::size_t(c)] = hi[std::size_t(c)] = lista[std::size_t(c)];
        for (std::size_t i = 0; i < count; ++i) {
          const double v = lista[i * std::size_t(k) + std::size_t(c)];
          finiti = finiti && std::isfinite(v);
          lo[std::size_t(c)] = std::min(lo[std::size_t(c)], v);
          hi[std::size_t(c)] = std::max(hi[std::size_t(c)], v);
        }
      }
      // JSON has no NaN or infinity: a mesh holding one gets no bounds rather than nulls.
      if (finiti) {
        a["min"] = lo;
        a["max"] = hi;
      }
    }
    accessori.push_back(std::move(a));
    return static_cast<int>(accessori.size()) - 1;
  }
};

void aggiungiU32(QByteArray& out, std::uint32_t v) {
  out.append(reinterpret_cast<const char*>(&v), 4);
}

}  // namespace

QByteArray scriviMagliaGlb(const MagliaGlb& maglia) {
  Scrittura s;
  s.bin.reserve(static_cast<qsizetype>(
      4 * (maglia.positions->size() + maglia.normals->size() + maglia.uvs->size() + maglia.indices->size()) +
      16 + (maglia.textureBytes ? maglia.textureBytes->size() : 0)));
  Json attributi = Json::object();
  attributi["POSITION"] = s.accessoreFloat(*maglia.positions, 3, true);
  attributi["NORMAL"] = s.accessoreFloat(*maglia.normals, 3, false);
  if (maglia.haTessitura()) attributi["TEXCOORD_0"] = s.accessoreFloat(*maglia.uvs, 2, false);
  // Triangle mode takes whole triangles only: a remainder is not written.
  const std::vector<std::int32_t>& idx = *maglia.indices;
  std::vector<std::uint32_t> senzaSegno(idx.begin(), idx.end() - std::ptrdiff_t(idx.size() % 3));
  s.accessori.push_back(Json{{"bufferView", s.vista(senzaSegno.data(), senzaSegno.size() * 4)},
                             {"componentType", 5125},
                             {"count", senzaSegno.size()},
                             {"type", "SCALAR"}});
  Json primitiva{{"attributes", std::move(attributi)},
                 {"indices", static_cast<int>(s.accessori.size()) - 1},
                 {"mode", 4}};
  const bool conTessitura = maglia.textureBytes && !maglia.textureBytes->isEmpty();
  if (conTessitura) primitiva["material"] = 0;
  Json root{{"asset", {{"version", "2.0"}, {"generator", "orv_canvas_ui maglia_taglio"}}},
            {"scene", 0},
            {"scenes", Json::array({Json{{"nodes", Json::array({0})}}})},
            {"nodes", Json::array({Json{{"mesh", 0}}})},
            {"meshes", Json::array({Json{{"primitives", Json::array({std::move(primitiva)})}}})}};
  if (conTessitura) {
    const int vista = s.vista(maglia.textureBytes->constData(), std::size_t(maglia.textureBytes->size()));
    root["materials"] = Json::array(
        {Json{{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}, {"metallicFactor", 0}}}}});
    root["textures"] = Json::array({Json{{"source", 0}}});
    root["images"] = Json::array(
        {Json{{"bufferView", vista},
              {"mimeType", maglia.mimeType.value_or(QStringLiteral("image/png")).toStdString()}}});
  }
  root["bufferViews"] = std::move(s.viste);
  root["accessors"] = std::move(s.accessori);
  root["buffers"] = Json::array({Json{{"byteLength", s.bin.size()}}});

  std::string testo = dumpJson(root);
  while (testo.size() % 4 != 0) testo.push_back(' ');
  const std::size_t totale = 28 + testo.size() + std::size_t(s.bin.size());
  QByteArray out;
  out.reserve(static_cast<qsizetype>(totale));
  aggiungiU32(out, kMagiaGlb);
  aggiungiU32(out, 2);
  aggiungiU32(out, static_cast<std::uint32_t>(totale));
  aggiungiU32(out, static_cast<std::uint32_t>(testo.size()));
  aggiungiU32(out, kPezzoJson);
  out.append(testo.data(), static_cast<qsizetype>(testo.size()));
  aggiungiU32(out, static_cast<std::uint32_t>(s.bin.size()));
  aggiungiU32(out, kPezzoBin);
  out.append(s.bin);
  return out;
}

}  // namespace orv
