#include "orv_design_core/src/file/file_a_livelli_corse.h"

#include <QtConcurrent/QtConcurrent>
#include <algorithm>
#include <cmath>
#include <cstring>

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

// PackBits into out, which has room for packedRowBound(length); answers the bytes written.
// A literal stops in front of a pair of equal neighbours, which starts a run.
int packRow(const unsigned char* row, int length, char* const out) {
  char* o = out;
  int a = 0;
  while (a < length) {
    const unsigned char first = row[a];
    int run = 1;
    while (a + run < length && run < 128 && row[a + run] == first) ++run;
    if (run >= 2) {
      *o++ = char(257 - run);
      *o++ = char(first);
      a += run;
      continue;
    }
    int taken = 0;
    while (taken < 128 && a + taken < length) {
      const int at = a + taken;
      if (at + 1 < length && row[at] == row[at + 1]) break;
      ++taken;
    }
    *o++ = char(taken - 1);
    std::memcpy(o, row + a, size_t(taken));
    o += taken;
    a += taken;
  }
  return int(o - out);
}

// Compression 1 over `rows` rows of `width` bytes that gather(row, line) copies out: the
// 2-byte lengths first, then the packed rows. Each row packs into a scratch row of its
// worst case; the section grows only by what the rows really took.
template <typename Gather>
QByteArray packedSection(int rows, int width, const Gather& gather) {
  const qsizetype lengthsEnd = 2 + qsizetype(rows) * 2;
  QByteArray out(lengthsEnd, '\0');
  out[1] = 1;
  // Rows of real pictures pack to about their width or less: room for that up front.
  out.reserve(lengthsEnd + qsizetype(rows) * width);
  std::vector<unsigned char> line(size_t(std::max(width, 1)));
  std::vector<char> packed(size_t(std::max<qsizetype>(packedRowBound(width), 1)));
  for (int r = 0; r < rows; ++r) {
    gather(r, line.data());
    const int n = packRow(line.data(), width, packed.data());
    out[2 + 2 * r] = char(n >> 8);
    out[3 + 2 * r] = char(n & 0xff);
    out.append(packed.data(), n);
  }
  return out;
}

// Every 4th byte from source into line: one channel of a row of pixels.
void gatherChannel(const char* source, int width, unsigned char* line) {
  for (int x = 0; x < width; ++x) line[x] = static_cast<unsigned char>(source[qint64(x) * 4]);
}

// d over white-or-below at coverage a/255, rounded half up: the same bytes as rounding
// s * k + d * (1 - k) with k = a / 255, whose exact value is never a half.
inline unsigned char overAtFullOpacity(unsigned s, unsigned d, unsigned a) {
  return static_cast<unsigned char>((2 * (s * a + d * (255 - a)) + 255) / 510);
}

void composeLayer(unsigned char* dst, const unsigned char* src, int w, const RiquadroLivello& box,
                  double opacity) {
  for (int y = box.top; y < box.bottom; ++y) {
    const qint64 rowStart = qint64(w) * y;
    for (int x = box.left; x < box.right; ++x) {
      const unsigned char* s = src + (rowStart + x) * 4;
      const unsigned a = s[3];
      if (a == 0) continue;
      unsigned char* d = dst + (rowStart + x) * 4;
      if (opacity >= 1.0) {
        for (int c = 0; c < 3; ++c) d[c] = overAtFullOpacity(s[c], d[c], a);
        continue;
      }
      const double k = a * opacity / 255.0;
      for (int c = 0; c < 3; ++c) d[c] = static_cast<unsigned char>(std::round(s[c] * k + d[c] * (1.0 - k)));
    }
  }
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

QByteArray corseCanale(const QByteArray& rgba, int w, const RiquadroLivello& box, int canale) {
  if (box.vuoto()) return QByteArray(2, '\0');
  const char* const pixels = rgba.constData();
  return packedSection(box.altezza(), box.larghezza(), [&](int r, unsigned char* line) {
    gatherChannel(pixels + (qint64(w) * (box.top + r) + box.left) * 4 + canale, box.larghezza(), line);
  });
}

RiquadroLivello riquadroVisibile(const QByteArray& rgba, int w, int h) {
  int top = h, left = w, bottom = 0, right = 0;
  const auto* px = reinterpret_cast<const unsigned char*>(rgba.constData());
  for (int y = 0; y < h; ++y) {
    const unsigned char* row = px + qint64(w) * y * 4;
    int first = -1, last = -1;
    for (int x = 0; x < w; ++x) {
      if (row[qint64(x) * 4 + 3] != 0) {
        if (first < 0) first = x;
        last = x;
      }
    }
    if (first < 0) continue;
    top = std::min(top, y);
    bottom = y + 1;
    left = std::min(left, first);
    right = std::max(right, last + 1);
  }
  if (bottom == 0) return {};
  return {top, left, bottom, right};
}

QByteArray componiSulBianco(int w, int h, const std::vector<LivelloFile>& livelli,
                            const std::vector<RiquadroLivello>& riquadri) {
  const qint64 pixels = qint64(w) * h;
  QByteArray out(pixels * 4, char(255));
  auto* dst = reinterpret_cast<unsigned char*>(out.data());
  for (size_t i = 0; i < livelli.size(); ++i) {
    const LivelloFile& layer = livelli[i];
    if (!layer.visibile || layer.rgba.size() < pixels * 4) continue;
    // An opacity above 1 would push channel values past 255.
    const double opacity = std::isfinite(layer.opacita) ? std::clamp(layer.opacita, 0.0, 1.0) : 0.0;
    if (opacity <= 0) continue;
    const RiquadroLivello box = i < riquadri.size() ? riquadri[i] : riquadroVisibile(layer.rgba, w, h);
    if (box.vuoto()) continue;
    composeLayer(dst, reinterpret_cast<const unsigned char*>(layer.rgba.constData()), w, box, opacity);
  }
  return out;
}

QByteArray corseImmagine(const QByteArray& rgba, int w, int h) {
  const char* const pixels = rgba.constData();
  // The three planes pack on workers, then join behind one header.
  std::vector<int> planes = {0, 1, 2};
  const QList<QByteArray> packed = QtConcurrent::blockingMapped<QList<QByteArray>>(planes, [&](int plane) {
    return packedSection(h, w, [&](int y, unsigned char* line) {
      gatherChannel(pixels + qint64(w) * y * 4 + plane, w, line);
    });
  });
  // Each plane's section starts with its own compression code; the image has one.
  QByteArray out;
  qsizetype total = 2;
  for (const QByteArray& p : packed) total += p.size() - 2;
  out.reserve(total);
  out.append(packed[0].constData(), 2);
  const qsizetype rowsBytes = qsizetype(h) * 2;
  for (const QByteArray& p : packed) out.append(p.constData() + 2, rowsBytes);
  for (const QByteArray& p : packed) out.append(p.constData() + 2 + rowsBytes, p.size() - 2 - rowsBytes);
  return out;
}

void _decodifica(LettoreBE& reader, QByteArray& row, qint64 fine) {
  if (fine > reader.posizione() + reader.rimasti()) throw FileFuoriDalFile("fuori dal file");
  char* const out = row.data();
  const qsizetype width = row.size();
  qsizetype filled = 0;
  while (reader.posizione() < fine && filled < width) {
    const int n = reader.u8();
    if (n < 128) {
      for (int i = 0; i <= n; ++i) {
        const int value = reader.u8();
        if (filled < width) out[filled++] = char(value);
      }
    } else if (n > 128) {
      const int value = reader.u8();
      const qsizetype count = std::min<qsizetype>(257 - n, width - filled);
      std::fill(out + filled, out + filled + count, char(value));
      filled += count;
    }
  }
  reader.vaiA(fine);
}

void leggiCanale(LettoreBE& reader, int larghezza, int altezza, const MettiByte& put) {
  const int compression = reader.u16();
  if (compression == 0) {
    if (qint64(larghezza) * altezza > reader.rimasti()) throw FileFuoriDalFile("fuori dal file");
    for (int y = 0; y < altezza; ++y) {
      put(0, y, reader.dati() + reader.posizione(), larghezza);
      reader.salta(larghezza);
    }
    return;
  }
  if (compression != 1) throw FileFormatoNonLetto("compressione non letta");
  const std::vector<qint64> counts = readRowCounts(reader, altezza);
  QByteArray row(larghezza, '\0');
  for (int y = 0; y < altezza; ++y) {
    row.fill('\0');
    _decodifica(reader, row, reader.posizione() + counts[size_t(y)]);
    put(0, y, row.constData(), larghezza);
  }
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
