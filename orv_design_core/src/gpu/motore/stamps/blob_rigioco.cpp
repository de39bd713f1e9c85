#include "orv_design_core/src/gpu/motore/stamps/blob_rigioco.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace orv {

namespace {

constexpr std::array<int, 9> kConteggiLetti = {22, 23, 25, 27, 28, 29, 30, 31, 32};
constexpr std::size_t kByteCampione = 24;

class Lettore {
 public:
  explicit Lettore(const std::vector<std::uint8_t>& b) : b_(b) {}
  bool resta(std::uint64_t n) const { return n <= b_.size() - pos_; }
  std::uint32_t u32() {
    std::uint32_t v = std::uint32_t(b_[pos_]) | std::uint32_t(b_[pos_ + 1]) << 8 |
                      std::uint32_t(b_[pos_ + 2]) << 16 | std::uint32_t(b_[pos_ + 3]) << 24;
    pos_ += 4;
    return v;
  }
  double f32() { return std::bit_cast<float>(u32()); }
  void vai(std::size_t p) { pos_ = p; }

 private:
  const std::vector<std::uint8_t>& b_;
  std::size_t pos_ = 0;
};

// Writes by offset into a buffer sized once.
class Scrittore {
 public:
  explicit Scrittore(std::size_t size) : b_(size), p_(b_.data()) {}
  void u8(std::uint8_t v) { *p_++ = v; }
  void u16(std::uint16_t v) {
    u8(std::uint8_t(v));
    u8(std::uint8_t(v >> 8));
  }
  void u32(std::uint32_t v) {
    p_[0] = std::uint8_t(v);
    p_[1] = std::uint8_t(v >> 8);
    p_[2] = std::uint8_t(v >> 16);
    p_[3] = std::uint8_t(v >> 24);
    p_ += 4;
  }
  void f32(double v) { u32(std::bit_cast<std::uint32_t>(static_cast<float>(v))); }
  std::vector<std::uint8_t> fine() { return std::move(b_); }

 private:
  std::vector<std::uint8_t> b_;
  std::uint8_t* p_;
};

bool vero(double v) {
  return v >= 0.5;
}

// Halves away from zero, for a value already known to be finite.
long long arrotonda(double v) {
  const double r = std::round(v);
  return static_cast<long long>(std::clamp(r, -9.0e18, 9.0e18));
}

long long interoFinito(double v, const char* campo) {
  if (!std::isfinite(v))
    throw ErroreBlobRigioco(std::string("blob di rigioco: ") + campo + " non è un numero finito");
  return arrotonda(v);
}

struct Intestazione {
  std::vector<double> h;
  std::uint32_t zona = 0;
};

std::optional<ConfigPennello> configDa(const std::vector<double>& h, int n) {
  const auto kind = gpuBrushKindFromNativeValue(interoFinito(h[0], "kind"));
  if (!kind) return std::nullopt;
  ConfigPennello c;
  c.kind = *kind;
  c.baseRadius = std::max(h[1], 0.5);
  c.rgba = {h[2] / 255, h[3] / 255, h[4] / 255, h[5] / 255};
  c.machineSimulation = vero(h[6]);
  c.footprint =
      static_cast<int>(std::clamp<long long>(interoFinito(h[7], "footprint"), INT32_MIN, INT32_MAX));
  c.needleCount = h[8];
  c.clusterSpread = h[9];
  c.dotMicro = h[10];
  c.centerNeedle = h[11];
  c.edgeFade = h[12];
  c.flow = h[13];
  c.spacingFrac = h[14];
  c.grainDepth = h[15];
  c.grainScale = h[16];
  c.grainAnchored = vero(h[17]);
  c.angleJitter = h[18];
  c.sizeJitter = h[19];
  c.scatter = h[20];
  c.followDirection = vero(h[21]);
  c.pelle = n > 22 ? h[22] : 0;
  c.shapeMask = false;
  c.anni = 0;
  if (n >= 25 && std::isfinite(h[23]) && std::isfinite(h[24])) c.origineSeme = QPointF(h[23], h[24]);
  if (n >= 27 && std::isfinite(h[25]) && std::isfinite(h[26]))
    c.posa = QPointF(double(arrotonda(h[25])), double(arrotonda(h[26])));
  c.wetMix = (n >= 28 && std::isfinite(h[27])) ? std::clamp(h[27], 0.0, 1.0) : 0.0;
  c.restaDentroLaLinea = n >= 29 && vero(h[28]);
  c.unitaDellaVelocita = (n >= 31 && std::isfinite(h[30]) && h[30] > 0) ? h[30] : 0.0;
  c.unitaDellaGrana = (n >= 32 && std::isfinite(h[31]) && h[31] > 0) ? h[31] : 0.0;
  return c;
}

// A fill or smudge stroke carries its pose in its samples.
void posaNeiCampioni(TrattoDaRigiocare& t) {
  if (t.config.posa == QPointF(0, 0)) return;
  if (t.config.kind != GpuBrushKind::sfumino && t.config.kind != GpuBrushKind::riempimento) return;
  for (GpuPointerSample& s : t.campioni) {
    s.x += t.config.posa.x();
    s.y += t.config.posa.y();
  }
  t.config.posa = QPointF(0, 0);
}

std::optional<std::vector<ZonaScelta>> leggiZone(Lettore& in, std::uint32_t tratti) {
  if (!in.resta(4)) return std::nullopt;
  const std::uint32_t z = in.u32();
  if (z > tratti) return std::nullopt;
  std::vector<ZonaScelta> zone;
  zone.reserve(z);
  for (std::uint32_t i = 0; i < z; ++i) {
    if (!in.resta(4)) return std::nullopt;
    const std::uint64_t k = in.u32();
    if (!in.resta(4 * k)) return std::nullopt;
    std::vector<float> numeri(k);
    for (float& f : numeri) f = static_cast<float>(in.f32());
    auto zona = ZonaScelta::daNumeri(numeri);
    if (!zona) return std::nullopt;
    zone.push_back(std::move(*zona));
  }
  return zone;
}

}  // namespace

std::optional<std::vector<TrattoDaRigiocare>> leggiBlobRigioco(const std::vector<std::uint8_t>& blob) {
  if (blob.size() < 8 || blob[0] != 1) return std::nullopt;
  const int n = int(blob[2]) | int(blob[3]) << 8;
  if (std::find(kConteggiLetti.begin(), kConteggiLetti.end(), n) == kConteggiLetti.end()) return std::nullopt;
  Lettore in(blob);
  in.vai(4);
  const std::uint32_t s = in.u32();
  if (s > kMassimoTrattiNelBlob) return std::nullopt;
  std::vector<TrattoDaRigiocare> out;
  std::vector<long long> indiciZona;
  // Every record takes at least its count and header floats, so a header's stroke count
  // cannot reserve more than the bytes can hold.
  const std::size_t possibili = std::min<std::size_t>(s, (blob.size() - 8) / (4 + 4 * std::size_t(n)));
  out.reserve(possibili);
  indiciZona.reserve(possibili);
  for (std::uint32_t i = 0; i < s; ++i) {
    if (!in.resta(4 + 4 * std::uint64_t(n))) return std::nullopt;
    const std::uint64_t m = in.u32();
    std::vector<double> h(std::size_t(std::max(n, 32)), std::numeric_limits<double>::quiet_NaN());
    for (int j = 0; j < n; ++j) h[std::size_t(j)] = in.f32();
    auto config = configDa(h, n);
    if (!config || !in.resta(kByteCampione * m)) return std::nullopt;
    TrattoDaRigiocare t{{}, std::move(*config)};
    t.campioni.reserve(std::size_t(m));
    for (std::uint64_t k = 0; k < m; ++k) {
      const double x = in.f32(), y = in.f32(), p = in.f32(), tilt = in.f32(), az = in.f32();
      t.campioni.push_back(GpuPointerSample{x, y, p, tilt, az, in.f32()});
    }
    posaNeiCampioni(t);
    indiciZona.push_back(n >= 30 && std::isfinite(h[29]) ? arrotonda(h[29]) : 0);
    out.push_back(std::move(t));
  }
  if (n < 30) return out;
  const auto zone = leggiZone(in, s);
  if (!zone) return std::nullopt;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const long long e = indiciZona[i];
    if (e == 0) continue;
    if (e < 0 || e > static_cast<long long>(zone->size())) return std::nullopt;
    out[i].config = out[i].config._copia((*zone)[std::size_t(e - 1)], out[i].config.anni);
  }
  return out;
}

namespace {

int conteggioPer(const std::vector<TrattoDaRigiocare>& tratti, bool conZone) {
  const auto any = [&](auto pred) { return std::any_of(tratti.begin(), tratti.end(), pred); };
  if (any([](const TrattoDaRigiocare& t) { return t.config.unitaDellaGrana > 0; })) return 32;
  if (any([](const TrattoDaRigiocare& t) { return t.config.unitaDellaVelocita > 0; })) return 31;
  if (conZone) return 30;
  if (any([](const TrattoDaRigiocare& t) { return t.config.restaDentroLaLinea; })) return 29;
  if (any([](const TrattoDaRigiocare& t) { return !(t.config.wetMix == 0); })) return 28;
  return 23;
}

void scriviConfig(Scrittore& out, const ConfigPennello& c, int n, std::uint32_t zona) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  out.f32(nativeValue(c.kind));
  out.f32(c.baseRadius);
  for (double v : c.rgba) out.f32(double(arrotonda(v * 255)));
  for (double v :
       {double(c.machineSimulation), double(c.footprint), c.needleCount, c.clusterSpread, c.dotMicro,
        c.centerNeedle, c.edgeFade, c.flow, c.spacingFrac, c.grainDepth, c.grainScale,
        double(c.grainAnchored), c.angleJitter, c.sizeJitter, c.scatter, double(c.followDirection), c.pelle})
    out.f32(v);
  if (n >= 28) {
    for (int i = 0; i < 4; ++i) out.f32(nan);
    out.f32(c.wetMix);
  }
  if (n >= 29) out.f32(c.restaDentroLaLinea ? 1 : 0);
  if (n >= 30) out.f32(zona);
  if (n >= 31) out.f32(c.unitaDellaVelocita);
  if (n >= 32) out.f32(c.unitaDellaGrana);
}

}  // namespace

std::vector<std::uint8_t> scriviBlobRigioco(const std::vector<TrattoDaRigiocare>& tratti) {
  std::vector<ZonaScelta> zone;
  std::vector<std::uint32_t> indici;
  for (const TrattoDaRigiocare& t : tratti) {
    if (!t.config.zona) {
      indici.push_back(0);
      continue;
    }
    auto it = std::find(zone.begin(), zone.end(), *t.config.zona);
    if (it == zone.end()) it = zone.insert(zone.end(), *t.config.zona);
    indici.push_back(std::uint32_t(it - zone.begin()) + 1);
  }
  std::vector<std::vector<float>> piatte;
  for (const ZonaScelta& z : zone) piatte.push_back(z.aNumeri());
  const int n = conteggioPer(tratti, !zone.empty());
  std::size_t size = 8;
  for (const TrattoDaRigiocare& t : tratti)
    size += 4 + 4 * std::size_t(n) + kByteCampione * t.campioni.size();
  if (n >= 30) {
    for (const auto& p : piatte) size += 4 + 4 * p.size();
    size += 4;
  }
  Scrittore out(size);
  out.u8(1);
  out.u8(0);
  out.u16(std::uint16_t(n));
  out.u32(std::uint32_t(tratti.size()));
  for (std::size_t i = 0; i < tratti.size(); ++i) {
    out.u32(std::uint32_t(tratti[i].campioni.size()));
    scriviConfig(out, tratti[i].config, n, indici[i]);
    for (const GpuPointerSample& s : tratti[i].campioni)
      for (double v : {s.x, s.y, s.pressure, s.tilt, s.azimuth, s.timestampSec}) out.f32(v);
  }
  if (n >= 30) {
    out.u32(std::uint32_t(piatte.size()));
    for (const auto& p : piatte) {
      out.u32(std::uint32_t(p.size()));
      for (float f : p) out.f32(f);
    }
  }
  return out.fine();
}

ConfigPennello configComeNelBlob(const ConfigPennello& c) {
  const auto letti = leggiBlobRigioco(scriviBlobRigioco({TrattoDaRigiocare{{}, c}}));
  if (!letti || letti->size() != 1)
    throw ErroreBlobRigioco("la zona del pennello non passa per la sua forma piatta");
  ConfigPennello r = letti->front().config;
  if (c.shapeMask) {
    r.shapeMask = true;
    r.anni = 0;
    r.origineSeme.reset();
    r.posa = QPointF(0, 0);
  }
  if (r.anni != c.anni) r.anni = c.anni;
  return r;
}

}  // namespace orv
