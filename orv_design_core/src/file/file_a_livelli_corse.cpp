#include "orv_design_core/src/file/file_a_livelli_corse.h"

#include <QtConcurrent/QtConcurrent>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define ORV_LIVELLI_SSE2 1
#endif

namespace orv {

namespace {

// The most one row of `length` bytes can take packed. A pair of equal bytes always starts
// a run, so the worst row alternates a one-byte literal (2 bytes) with a run of two
// (2 bytes): 4 bytes for every 3, plus a header for a lone byte at the end.
constexpr qsizetype packedRowBound(int length) {
  return length + (qsizetype(length) + 2) / 3;
}
// Row byte counts are 2-byte numbers: the widest row must fit one.
static_assert(packedRowBound(kFileALivelliMaxSide) <= 65535);

// The end of the run of bytes equal to row[from] that starts there, at most at `end`.
int runEnd(const unsigned char* row, int from, int end) {
  const unsigned char first = row[from];
  int i = from + 1;
#ifdef ORV_LIVELLI_SSE2
  const __m128i same = _mm_set1_epi8(char(first));
  for (; i + 16 <= end; i += 16) {
    const unsigned equal = unsigned(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i)), same)));
    if (equal != 0xFFFFu) return i + std::countr_zero(~equal);
  }
#endif
  while (i < end && row[i] == first) ++i;
  return i;
}

// The first i in [from, end) whose byte equals the next one of the row's `length`, or end.
int firstPair(const unsigned char* row, int from, int end, int length) {
  int i = from;
#ifdef ORV_LIVELLI_SSE2
  for (; i < end && i + 17 <= length; i += 16) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i + 1));
    const unsigned equal = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(here, next)));
    if (equal) return std::min(i + std::countr_zero(equal), end);
  }
#endif
  while (i < end && !(i + 1 < length && row[i] == row[i + 1])) ++i;
  return std::min(i, end);
}

// PackBits into out, which has room for packedRowBound(length); answers the bytes written.
// A literal stops in front of a pair of equal neighbours, which starts a run.
int packRow(const unsigned char* row, int length, char* const out) {
  char* o = out;
  int a = 0;
  while (a < length) {
    const int run = runEnd(row, a, std::min(a + 128, length)) - a;
    if (run >= 2) {
      *o++ = char(257 - run);
      *o++ = char(row[a]);
      a += run;
      continue;
    }
    const int taken = firstPair(row, a, std::min(a + 128, length), length) - a;
    *o++ = char(taken - 1);
    std::memcpy(o, row + a, size_t(taken));
    o += taken;
    a += taken;
  }
  return int(o - out);
}

// Rows [fromRow, toRow) of the box packed channel by channel, each row into a scratch row
// of its worst case, the output growing only by what the rows really took.
BandaCorse packBand(const char* pixels, int w, const RiquadroLivello& box, const std::vector<int>& channels,
                    int fromRow, int toRow);

// The bytes at the given offsets (0..3) of each pixel of a row into one line each: the
// row is read once for all of them.
void gatherChannels(const char* row, int width, const std::vector<int>& channels,
                    unsigned char* const* lines) {
  int x = 0;
#ifdef ORV_LIVELLI_SSE2
  const __m128i low = _mm_set1_epi32(0xFF);
  for (; x + 16 <= width; x += 16) {
    __m128i v[4];
    for (int k = 0; k < 4; ++k)
      v[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + qint64(x + 4 * k) * 4));
    for (size_t c = 0; c < channels.size(); ++c) {
      const __m128i shift = _mm_cvtsi32_si128(8 * channels[c]);
      __m128i b[4];
      for (int k = 0; k < 4; ++k) b[k] = _mm_and_si128(_mm_srl_epi32(v[k], shift), low);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(lines[c] + x),
                       _mm_packus_epi16(_mm_packs_epi32(b[0], b[1]), _mm_packs_epi32(b[2], b[3])));
    }
  }
#endif
  for (; x < width; ++x) {
    for (size_t c = 0; c < channels.size(); ++c)
      lines[c][x] = static_cast<unsigned char>(row[qint64(x) * 4 + channels[c]]);
  }
}

// d over white-or-below at coverage a/255, rounded half up: the same bytes as rounding
// s * k + d * (1 - k) with k = a / 255, whose exact value is never a half.
inline unsigned char overAtFullOpacity(unsigned s, unsigned d, unsigned a) {
  return static_cast<unsigned char>((2 * (s * a + d * (255 - a)) + 255) / 510);
}

#ifdef ORV_LIVELLI_SSE2
// overAtFullOpacity over the first pixels of a row, four a step, onto a backdrop whose
// alpha is 255 and stays so; answers how many it did. With x = s * a + d * (255 - a) the
// byte is (x + 127) / 255, taken in 16 bits as (v + 1 + (v >> 8)) >> 8 for v = x + 127,
// which is exact while v stays below 65153 (x is at most 65025). An alpha of 0 gives d.
int overRowAtFullOpacity(unsigned char* d, const unsigned char* s, int n) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi16(255);
  const __m128i half = _mm_set1_epi16(127);
  const __m128i one = _mm_set1_epi16(1);
  const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
  const auto twoPixels = [&](__m128i s16, __m128i d16) {
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
    const __m128i x = _mm_add_epi16(_mm_mullo_epi16(s16, a), _mm_mullo_epi16(d16, _mm_sub_epi16(full, a)));
    const __m128i v = _mm_add_epi16(x, half);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
  };
  int x = 0;
  for (; x + 4 <= n; x += 4) {
    const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + qint64(x) * 4));
    const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + qint64(x) * 4));
    const __m128i low = twoPixels(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero));
    const __m128i high = twoPixels(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + qint64(x) * 4),
                     _mm_or_si128(_mm_packus_epi16(low, high), opaque));
  }
  return x;
}
#endif

// Rows [fromRow, toRow) of the layer's box, onto the opaque composite's rows from fromRow
// (dst is the first of them).
void composeLayer(unsigned char* dst, const unsigned char* src, int w, const RiquadroLivello& box,
                  double opacity, int fromRow, int toRow) {
  for (int y = std::max(box.top, fromRow); y < std::min(box.bottom, toRow); ++y) {
    const qint64 rowStart = qint64(w) * y;
    unsigned char* const dstRow = dst + qint64(w) * (y - fromRow) * 4;
    int from = box.left;
#ifdef ORV_LIVELLI_SSE2
    if (opacity >= 1.0)
      from += overRowAtFullOpacity(dstRow + qint64(from) * 4, src + (rowStart + from) * 4, box.right - from);
#endif
    for (int x = from; x < box.right; ++x) {
      const unsigned char* s = src + (rowStart + x) * 4;
      const unsigned a = s[3];
      if (a == 0) continue;
      unsigned char* d = dstRow + qint64(x) * 4;
      if (opacity >= 1.0) {
        for (int c = 0; c < 3; ++c) d[c] = overAtFullOpacity(s[c], d[c], a);
        continue;
      }
      const double k = a * opacity / 255.0;
      for (int c = 0; c < 3; ++c) d[c] = static_cast<unsigned char>(std::round(s[c] * k + d[c] * (1.0 - k)));
    }
  }
}

// Rows split into bands of `bandRows` for the workers: [first, second) each.
constexpr int kBandRows = 64;
std::vector<std::pair<int, int>> rowBands(int rows, int bandRows = kBandRows) {
  std::vector<std::pair<int, int>> bands;
  for (int from = 0; from < rows; from += bandRows) bands.emplace_back(from, std::min(rows, from + bandRows));
  return bands;
}

// Whether any of the n pixels from p has alpha above 0, eight bytes at a time.
bool anyVisible(const unsigned char* p, int n) {
  int x = 0;
#ifdef ORV_LIVELLI_SSE2
  const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
  for (; x + 16 <= n; x += 16) {
    const auto* at = reinterpret_cast<const __m128i*>(p + qint64(x) * 4);
    const __m128i any = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(at), _mm_loadu_si128(at + 1)),
                                     _mm_or_si128(_mm_loadu_si128(at + 2), _mm_loadu_si128(at + 3)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(any, alpha), _mm_setzero_si128())) != 0xFFFF)
      return true;
  }
#endif
  for (; x + 2 <= n; x += 2) {
    std::uint64_t two;
    std::memcpy(&two, p + qint64(x) * 4, sizeof two);
    if (two & 0xFF000000FF000000ull) return true;
  }
  return x < n && p[qint64(x) * 4 + 3] != 0;
}

#ifdef ORV_LIVELLI_SSE2
// One bit a byte of the four pixels from p, set where the pixel's alpha is 0.
inline unsigned clearOf4(const unsigned char* p) {
  const __m128i alpha =
      _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), _mm_set1_epi32(int(0xFF000000u)));
  return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())));
}
#endif

// The first pixel of [from, to) with alpha above 0; to when none.
int firstVisible(const unsigned char* row, int from, int to) {
  int x = from;
#ifdef ORV_LIVELLI_SSE2
  for (; x + 4 <= to; x += 4) {
    const unsigned clear = clearOf4(row + qint64(x) * 4);
    if (clear != 0xFFFFu) return x + std::countr_zero(~clear & 0xFFFFu) / 4;
  }
#endif
  while (x < to && row[qint64(x) * 4 + 3] == 0) ++x;
  return x;
}

// The last pixel of [from, to) with alpha above 0; from - 1 when none.
int lastVisible(const unsigned char* row, int from, int to) {
  int x = to;
#ifdef ORV_LIVELLI_SSE2
  for (; x - 4 >= from; x -= 4) {
    const unsigned clear = clearOf4(row + qint64(x - 4) * 4);
    if (clear != 0xFFFFu) return x - 4 + (31 - std::countl_zero(~clear & 0xFFFFu)) / 4;
  }
#endif
  while (x > from && row[qint64(x - 1) * 4 + 3] == 0) --x;
  return x - 1;
}

BandaCorse packBand(const char* pixels, int w, const RiquadroLivello& box, const std::vector<int>& channels,
                    int fromRow, int toRow) {
  const int width = box.larghezza(), rows = toRow - fromRow;
  BandaCorse band;
  band.lunghezze.assign(channels.size(), QByteArray(qsizetype(rows) * 2, '\0'));
  band.righe.resize(channels.size());
  // Rows of real pictures pack to about their width or less: room for that up front.
  for (QByteArray& packed : band.righe) packed.reserve(qsizetype(rows) * width);
  std::vector<std::vector<unsigned char>> lines(channels.size(), std::vector<unsigned char>(size_t(width)));
  std::vector<unsigned char*> starts;
  for (auto& line : lines) starts.push_back(line.data());
  std::vector<char> packed(size_t(std::max<qsizetype>(packedRowBound(width), 1)));
  for (int r = 0; r < rows; ++r) {
    gatherChannels(pixels + (qint64(w) * (box.top + fromRow + r) + box.left) * 4, width, channels,
                   starts.data());
    for (size_t c = 0; c < channels.size(); ++c) {
      const int n = packRow(lines[c].data(), width, packed.data());
      band.lunghezze[c][2 * r] = char(n >> 8);
      band.lunghezze[c][2 * r + 1] = char(n & 0xff);
      band.righe[c].append(packed.data(), n);
    }
  }
  return band;
}

std::vector<qint64> readRowCounts(LettoreBE& reader, qint64 count) {
  if (count * 2 > reader.rimasti()) throw FileFuoriDalFile("fuori dal file");
  std::vector<qint64> counts(static_cast<size_t>(count));
  for (auto& c : counts) c = reader.u16();
  return counts;
}

}  // namespace

QByteArray corseRiga(const char* row, int length) {
  QByteArray out;
  out.resize(packedRowBound(std::max(length, 0)));
  out.resize(packRow(reinterpret_cast<const unsigned char*>(row), std::max(length, 0), out.data()));
  return out;
}

void copiaPezzi(char* out, const std::vector<PezzoDaCopiare>& pezzi) {
  QtConcurrent::blockingMap(pezzi, [out](const PezzoDaCopiare& p) {
    if (p.quanti > 0) std::memcpy(out + p.a, p.da, size_t(p.quanti));
  });
}

namespace {
constexpr char kPacked[2] = {0, 1};   // compression 1: run-length rows
constexpr char kNothing[2] = {0, 0};  // an empty box: compression 0 and no bytes
}  // namespace

CorseInBande::CorseInBande(const std::vector<SorgenteCorse>& sorgenti, const std::vector<int>& canali)
    : channels_(canali.size()) {
  struct Piece {
    size_t source;
    std::pair<int, int> rows;
  };
  std::vector<Piece> pieces;
  for (size_t i = 0; i < sorgenti.size(); ++i) {
    ofSource_.emplace_back(pieces.size(), pieces.size());
    if (sorgenti[i].riquadro.vuoto()) continue;
    for (const std::pair<int, int>& band : rowBands(sorgenti[i].riquadro.altezza()))
      pieces.push_back({i, band});
    ofSource_.back().second = pieces.size();
  }
  bands_ = QtConcurrent::blockingMapped<std::vector<BandaCorse>>(pieces, [&](const Piece& piece) {
    const SorgenteCorse& source = sorgenti[piece.source];
    return packBand(source.rgba.constData(), source.larghezza, source.riquadro, canali, piece.rows.first,
                    piece.rows.second);
  });
}

qsizetype CorseInBande::sezione(size_t sorgente, size_t canale) const {
  qsizetype total = 2;
  for (size_t b = ofSource_[sorgente].first; b < ofSource_[sorgente].second; ++b)
    total += bands_[b].lunghezze[canale].size() + bands_[b].righe[canale].size();
  return total;
}

void CorseInBande::pezzi(size_t sorgente, size_t canale, qsizetype a,
                         std::vector<PezzoDaCopiare>& out) const {
  const auto [first, end] = ofSource_[sorgente];
  out.push_back({first == end ? kNothing : kPacked, 2, a});
  a += 2;
  for (size_t b = first; b < end; ++b) {
    const QByteArray& lengths = bands_[b].lunghezze[canale];
    out.push_back({lengths.constData(), lengths.size(), a});
    a += lengths.size();
  }
  for (size_t b = first; b < end; ++b) {
    const QByteArray& rows = bands_[b].righe[canale];
    out.push_back({rows.constData(), rows.size(), a});
    a += rows.size();
  }
}

qsizetype CorseInBande::immagine() const {
  qsizetype total = 2;
  for (size_t c = 0; c < channels_; ++c) total += sezione(0, c) - 2;
  return total;
}

void CorseInBande::pezziImmagine(qsizetype a, std::vector<PezzoDaCopiare>& out) const {
  out.push_back({kPacked, 2, a});
  a += 2;
  const auto [first, end] = ofSource_.front();
  for (size_t c = 0; c < channels_; ++c) {
    for (size_t b = first; b < end; ++b) {
      const QByteArray& lengths = bands_[b].lunghezze[c];
      out.push_back({lengths.constData(), lengths.size(), a});
      a += lengths.size();
    }
  }
  for (size_t c = 0; c < channels_; ++c) {
    for (size_t b = first; b < end; ++b) {
      const QByteArray& rows = bands_[b].righe[c];
      out.push_back({rows.constData(), rows.size(), a});
      a += rows.size();
    }
  }
}

std::vector<std::vector<QByteArray>> corseDeiRiquadri(const std::vector<SorgenteCorse>& sorgenti,
                                                      const std::vector<int>& canali) {
  const CorseInBande packed(sorgenti, canali);
  std::vector<std::vector<QByteArray>> out(sorgenti.size(), std::vector<QByteArray>(canali.size()));
  std::vector<PezzoDaCopiare> pieces;
  for (size_t i = 0; i < sorgenti.size(); ++i) {
    for (size_t c = 0; c < canali.size(); ++c) {
      out[i][c] = QByteArray(packed.sezione(i, c), Qt::Uninitialized);
      pieces.clear();
      packed.pezzi(i, c, 0, pieces);
      for (const PezzoDaCopiare& p : pieces) std::memcpy(out[i][c].data() + p.a, p.da, size_t(p.quanti));
    }
  }
  return out;
}

QByteArray corseCanale(const QByteArray& rgba, int w, const RiquadroLivello& box, int canale) {
  return corseDeiRiquadri({{rgba, w, box}}, {canale}).front().front();
}

namespace {

// The box of the visible pixels of rows [fromRow, toRow).
RiquadroLivello boxOfRows(const unsigned char* px, int w, int fromRow, int toRow) {
  const auto row = [&](int y) { return px + qint64(w) * y * 4; };
  int top = fromRow;
  while (top < toRow && !anyVisible(row(top), w)) ++top;
  if (top == toRow) return {};
  int bottom = toRow;
  while (!anyVisible(row(bottom - 1), w)) --bottom;
  int left = firstVisible(row(top), 0, w), right = lastVisible(row(top), left, w) + 1;
  // Between the first and last rows only what lies outside the box so far is read.
  for (int y = top + 1; y < bottom; ++y) {
    left = firstVisible(row(y), 0, left);
    right = std::max(right, lastVisible(row(y), right, w) + 1);
  }
  return {top, left, bottom, right};
}

RiquadroLivello unionOf(const RiquadroLivello& a, const RiquadroLivello& b) {
  if (a.vuoto()) return b;
  if (b.vuoto()) return a;
  return {std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
          std::max(a.right, b.right)};
}

}  // namespace

RiquadroLivello riquadroVisibile(const QByteArray& rgba, int w, int h) {
  return boxOfRows(reinterpret_cast<const unsigned char*>(rgba.constData()), w, 0, h);
}

std::vector<RiquadroLivello> riquadriVisibili(const std::vector<LivelloFile>& livelli, int w, int h) {
  struct Piece {
    size_t layer;
    std::pair<int, int> rows;
  };
  // Bands of every layer on the workers, so a few layers still keep every core reading.
  std::vector<Piece> pieces;
  for (size_t i = 0; i < livelli.size(); ++i) {
    for (int from = 0; from < h; from += 4 * kBandRows)
      pieces.push_back({i, {from, std::min(h, from + 4 * kBandRows)}});
  }
  const std::vector<RiquadroLivello> parts =
      QtConcurrent::blockingMapped<std::vector<RiquadroLivello>>(pieces, [&](const Piece& piece) {
        return boxOfRows(reinterpret_cast<const unsigned char*>(livelli[piece.layer].rgba.constData()), w,
                         piece.rows.first, piece.rows.second);
      });
  std::vector<RiquadroLivello> boxes(livelli.size());
  for (size_t p = 0; p < pieces.size(); ++p)
    boxes[pieces[p].layer] = unionOf(boxes[pieces[p].layer], parts[p]);
  return boxes;
}

namespace {

// A layer the composite shows: its pixels, its box and its opacity within 0 to 1.
struct VisibleLayer {
  const unsigned char* rgba;
  RiquadroLivello box;
  double opacity;
  size_t index;  // among the layers given
};

std::vector<VisibleLayer> visibleLayers(int w, int h, const std::vector<LivelloFile>& livelli,
                                        const std::vector<RiquadroLivello>& riquadri) {
  const qint64 pixels = qint64(w) * h;
  std::vector<VisibleLayer> visible;
  for (size_t i = 0; i < livelli.size(); ++i) {
    const LivelloFile& layer = livelli[i];
    if (!layer.visibile || layer.rgba.size() < pixels * 4) continue;
    // An opacity above 1 would push channel values past 255.
    const double opacity = std::isfinite(layer.opacita) ? std::clamp(layer.opacita, 0.0, 1.0) : 0.0;
    if (opacity <= 0) continue;
    const RiquadroLivello box = i < riquadri.size() ? riquadri[i] : riquadroVisibile(layer.rgba, w, h);
    if (box.vuoto()) continue;
    visible.push_back({reinterpret_cast<const unsigned char*>(layer.rgba.constData()), box, opacity, i});
  }
  return visible;
}

// The composite's rows [band.first, band.second) into rows, which holds just them: white,
// then each layer in order, so every pixel sees the same steps whatever the bands.
void composeBand(unsigned char* rows, int w, const std::vector<VisibleLayer>& visible,
                 const std::pair<int, int>& band) {
  std::memset(rows, 255, size_t(qint64(w) * (band.second - band.first) * 4));
  for (const VisibleLayer& layer : visible)
    composeLayer(rows, layer.rgba, w, layer.box, layer.opacity, band.first, band.second);
}

}  // namespace

QByteArray componiSulBianco(int w, int h, const std::vector<LivelloFile>& livelli,
                            const std::vector<RiquadroLivello>& riquadri) {
  QByteArray out(qint64(w) * h * 4, Qt::Uninitialized);
  auto* dst = reinterpret_cast<unsigned char*>(out.data());
  const std::vector<VisibleLayer> visible = visibleLayers(w, h, livelli, riquadri);
  QtConcurrent::blockingMap(rowBands(h), [&](const std::pair<int, int>& band) {
    composeBand(dst + qint64(w) * band.first * 4, w, visible, band);
  });
  return out;
}

// Rows of the canvas a worker packs and composes together: the composite's rows and one
// layer's part of them stay in one core's own cache between the layer's packing and its
// composition.
constexpr int kFileBandRows = 32;

CorseDelFile CorseInBande::delFile(int w, int h, const std::vector<LivelloFile>& livelli,
                                   const std::vector<RiquadroLivello>& riquadri,
                                   const std::vector<int>& canali) {
  const std::vector<VisibleLayer> visible = visibleLayers(w, h, livelli, riquadri);
  struct Band {
    std::vector<std::pair<size_t, BandaCorse>> layers;  // each layer's rows of the band, in order
    BandaCorse composite;
  };
  std::vector<Band> done = QtConcurrent::blockingMapped<std::vector<Band>>(
      rowBands(h, kFileBandRows), [&](const std::pair<int, int>& band) {
        Band out;
        thread_local std::vector<unsigned char> rows;
        const int count = band.second - band.first;
        rows.resize(size_t(qint64(w) * count * 4));
        std::memset(rows.data(), 255, rows.size());
        size_t next = 0;
        for (size_t i = 0; i < livelli.size(); ++i) {
          const RiquadroLivello& box = riquadri[i];
          const int from = std::max(band.first, box.top), to = std::min(band.second, box.bottom);
          if (!box.vuoto() && from < to)
            out.layers.emplace_back(
                i, packBand(livelli[i].rgba.constData(), w, box, canali, from - box.top, to - box.top));
          // Composed in the layers' order, so every pixel sees the same steps as componiSulBianco's.
          if (next < visible.size() && visible[next].index == i) {
            const VisibleLayer& layer = visible[next++];
            composeLayer(rows.data(), layer.rgba, w, layer.box, layer.opacity, band.first, band.second);
          }
        }
        out.composite = packBand(reinterpret_cast<const char*>(rows.data()), w,
                                 RiquadroLivello{0, 0, count, w}, {0, 1, 2}, 0, count);
        return out;
      });
  CorseInBande packed;
  packed.channels_ = canali.size();
  for (size_t i = 0; i < livelli.size(); ++i) {
    packed.ofSource_.emplace_back(packed.bands_.size(), packed.bands_.size());
    for (Band& band : done) {
      for (auto& [layer, rows] : band.layers) {
        if (layer == i) packed.bands_.push_back(std::move(rows));
      }
    }
    packed.ofSource_.back().second = packed.bands_.size();
  }
  CorseInBande composite;
  composite.channels_ = 3;
  for (Band& band : done) composite.bands_.push_back(std::move(band.composite));
  composite.ofSource_ = {{0, composite.bands_.size()}};
  return CorseDelFile{std::move(packed), std::move(composite)};
}

QByteArray corseImmagine(const QByteArray& rgba, int w, int h) {
  // Rows of no pixels pack to nothing: each has a length of 0.
  if (w < 1 || h < 1) return QByteArray("\0\1", 2) + QByteArray(qsizetype(std::max(h, 0)) * 6, '\0');
  const CorseInBande planes({{rgba, w, RiquadroLivello{0, 0, h, w}}}, {0, 1, 2});
  QByteArray out(planes.immagine(), Qt::Uninitialized);
  std::vector<PezzoDaCopiare> pieces;
  planes.pezziImmagine(0, pieces);
  copiaPezzi(out.data(), pieces);
  return out;
}

void _decodifica(LettoreBE& reader, QByteArray& row, qint64 fine) {
  const qint64 fileEnd = reader.posizione() + reader.rimasti();
  if (fine > fileEnd) throw FileFuoriDalFile("fuori dal file");
  const auto* in = reinterpret_cast<const unsigned char*>(reader.dati());
  qint64 at = reader.posizione();
  char* const out = row.data();
  const qsizetype width = row.size();
  qsizetype filled = 0;
  while (at < fine && filled < width) {
    const int n = in[at++];
    if (n < 128) {
      // A literal may run on past the row's end, but never past the file's.
      const qint64 count = n + 1;
      if (count > fileEnd - at) throw FileFuoriDalFile("fuori dal file");
      const qsizetype kept = std::min<qsizetype>(count, width - filled);
      std::memcpy(out + filled, in + at, size_t(kept));
      filled += kept;
      at += count;
    } else if (n > 128) {
      if (at >= fileEnd) throw FileFuoriDalFile("fuori dal file");
      const char value = char(in[at++]);
      const qsizetype count = std::min<qsizetype>(257 - n, width - filled);
      std::fill(out + filled, out + filled + count, value);
      filled += count;
    }
  }
  reader.vaiA(fine);
}

RigheDelCanale::RigheDelCanale(LettoreBE& reader, int larghezza, int altezza)
    : reader_(reader), larghezza_(larghezza) {
  const int compression = reader_.u16();
  if (compression == 0) {
    if (qint64(larghezza) * altezza > reader_.rimasti()) throw FileFuoriDalFile("fuori dal file");
    return;
  }
  if (compression != 1) throw FileFormatoNonLetto("compressione non letta");
  packed_ = true;
  counts_ = readRowCounts(reader_, altezza);
  row_ = QByteArray(larghezza, '\0');
}

const char* RigheDelCanale::prossima() {
  if (!packed_) {
    const char* row = reader_.dati() + reader_.posizione();
    reader_.salta(larghezza_);
    return row;
  }
  row_.fill('\0');
  _decodifica(reader_, row_, reader_.posizione() + counts_[y_++]);
  return row_.constData();
}

void leggiCanale(LettoreBE& reader, int larghezza, int altezza, const MettiByte& put) {
  RigheDelCanale rows(reader, larghezza, altezza);
  for (int y = 0; y < altezza; ++y) put(0, y, rows.prossima(), larghezza);
}

qint64 byteMinimiDiPiani(int compressione, qint64 larghezza, qint64 altezza, qint64 piani) {
  if (compressione == 0) return larghezza * altezza * piani;
  // A row count each, and at least one two-byte run per 128 bytes of every row.
  return altezza * piani * (2 + 2 * ((larghezza + 127) / 128));
}

std::optional<QByteArray> leggiImmagine(LettoreBE& reader, int w, int h, int canali) {
  const qint64 pixels = qint64(w) * h;
  const int compression = reader.u16();
  if (compression != 0 && compression != 1) return std::nullopt;
  // Checked before the canvas is allocated: a short file cannot claim a huge one.
  if (byteMinimiDiPiani(compression, w, h, canali) > reader.rimasti())
    throw FileFuoriDalFile("fuori dal file");
  QByteArray out(pixels * 4, '\0');
  auto* dst = reinterpret_cast<unsigned char*>(out.data());
  for (qint64 i = 0; i < pixels; ++i) dst[i * 4 + 3] = 255;
  const auto planeTarget = [&](int plane) {
    return plane < 3 ? plane : (plane == 3 && canali >= 4 ? 3 : -1);
  };
  const auto putRow = [&](int plane, int y, const char* row) {
    const int target = planeTarget(plane);
    if (target < 0) return;
    unsigned char* d = dst + qint64(w) * y * 4 + target;
    for (int x = 0; x < w; ++x) d[qint64(x) * 4] = static_cast<unsigned char>(row[x]);
  };
  if (compression == 0) {
    if (pixels * canali > reader.rimasti()) throw FileFuoriDalFile("fuori dal file");
    for (int plane = 0; plane < canali; ++plane) {
      for (int y = 0; y < h; ++y) {
        putRow(plane, y, reader.dati() + reader.posizione());
        reader.salta(w);
      }
    }
    return out;
  }
  const std::vector<qint64> counts = readRowCounts(reader, qint64(canali) * h);
  QByteArray row(w, '\0');
  for (int plane = 0; plane < canali; ++plane) {
    for (int y = 0; y < h; ++y) {
      row.fill('\0');
      _decodifica(reader, row, reader.posizione() + counts[size_t(plane) * h + y]);
      putRow(plane, y, row.constData());
    }
  }
  return out;
}

}  // namespace orv
