#include "orv_metal_canvas/src/metal_stroke_batch_codec.h"

#include <algorithm>
#include <limits>

namespace orv::metal {

namespace {

constexpr std::size_t kByteCampione = 24;

bool conPosaDalVivo(const MetalReplayStroke& s) {
  return s.liveSamples.has_value() && s.liveOffset.has_value();
}

// The zone table and each stroke's index in it (0 for none); lists equal by value share an entry.
struct TabellaZone {
  std::vector<const std::vector<float>*> voci;
  std::vector<std::uint32_t> indici;
};

TabellaZone tabellaZone(const std::vector<MetalReplayStroke>& strokes, bool extended) {
  TabellaZone t;
  t.indici.reserve(strokes.size());
  for (const MetalReplayStroke& s : strokes) {
    if (!extended || !s.zoneNumbers) {
      t.indici.push_back(0);
      continue;
    }
    std::size_t i = 0;
    while (i < t.voci.size() && !MetalStrokeBatchCodec::_stessiNumeri(*t.voci[i], *s.zoneNumbers)) ++i;
    if (i == t.voci.size()) t.voci.push_back(&*s.zoneNumbers);
    t.indici.push_back(std::uint32_t(i + 1));
  }
  return t;
}

std::size_t scriviCampioni(std::uint8_t* b, std::size_t o, const std::vector<MetalPointerSample>& campioni) {
  for (const MetalPointerSample& c : campioni)
    for (double v : {c.x, c.y, c.pressure, c.tilt, c.azimuth, c.timestampSec}) o = scriviF32(b, o, v);
  return o;
}

std::size_t scriviExtra(std::uint8_t* b, std::size_t o, const MetalReplayStroke& s, int n,
                        std::uint32_t zona) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  o = scriviF32(b, o, s.seedOrigin ? s.seedOrigin->x() : nan);
  o = scriviF32(b, o, s.seedOrigin ? s.seedOrigin->y() : nan);
  o = scriviF32(b, o, conPosaDalVivo(s) ? s.liveOffset->x() : nan);
  o = scriviF32(b, o, conPosaDalVivo(s) ? s.liveOffset->y() : nan);
  o = scriviF32(b, o, s.wetMix);
  o = scriviF32(b, o, s.insideLine ? 1 : 0);
  if (n >= 30) o = scriviF32(b, o, double(zona));
  if (n >= 31) o = scriviF32(b, o, s.speedUnit);
  if (n >= 32) o = scriviF32(b, o, s.grainUnit);
  return o;
}

}  // namespace

const std::vector<MetalPointerSample>& MetalStrokeBatchCodec::_campioni(const MetalReplayStroke& stroke,
                                                                        bool extended) {
  return extended && conPosaDalVivo(stroke) ? *stroke.liveSamples : stroke.samples;
}

bool MetalStrokeBatchCodec::_stessiNumeri(const std::vector<float>& a, const std::vector<float>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!(a[i] == b[i])) return false;
  return true;
}

std::vector<std::uint8_t> MetalStrokeBatchCodec::encode(const std::vector<MetalReplayStroke>& strokes,
                                                        bool extended) {
  const TabellaZone zone = tabellaZone(strokes, extended);
  const bool veloce =
      extended && std::any_of(strokes.begin(), strokes.end(), [](const auto& s) { return s.speedUnit > 0; });
  const bool grana =
      extended && std::any_of(strokes.begin(), strokes.end(), [](const auto& s) { return s.grainUnit > 0; });
  const int n = grana ? 32 : veloce ? 31 : !zone.voci.empty() ? 30 : (extended ? 29 : 23);
  std::size_t size = 8;
  for (const MetalReplayStroke& s : strokes)
    size += 4 + 4 * std::size_t(n) + kByteCampione * _campioni(s, extended).size();
  if (n >= 30) {
    size += 4;
    for (const auto* z : zone.voci) size += 4 + 4 * z->size();
  }
  std::vector<std::uint8_t> blob(size);
  std::uint8_t* b = blob.data();
  b[0] = 1;
  b[1] = 0;
  b[2] = std::uint8_t(n);
  b[3] = 0;
  std::size_t o = scriviU32(b, 4, std::uint32_t(strokes.size()));
  for (std::size_t i = 0; i < strokes.size(); ++i) {
    const MetalReplayStroke& s = strokes[i];
    const auto& campioni = _campioni(s, extended);
    o = scriviU32(b, o, std::uint32_t(campioni.size()));
    o = s.config.writeTo(b, o);
    if (extended) o = scriviExtra(b, o, s, n, zone.indici[i]);
    o = scriviCampioni(b, o, campioni);
  }
  if (n >= 30) {
    o = scriviU32(b, o, std::uint32_t(zone.voci.size()));
    for (const auto* z : zone.voci) {
      o = scriviU32(b, o, std::uint32_t(z->size()));
      for (float f : *z) o = scriviF32(b, o, f);
    }
  }
  return blob;
}

}  // namespace orv::metal
