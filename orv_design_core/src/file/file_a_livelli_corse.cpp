#include "orv_design_core/src/file/file_a_livelli_corse.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

void appendU16(QByteArray& out, int value) {
  out.append(char((value >> 8) & 0xff));
  out.append(char(value & 0xff));
}

// Compression 1 over a list of rows: the 2-byte lengths first, then the rows.
QByteArray packedSection(const std::vector<QByteArray>& rows) {
  qsizetype total = 2 + qsizetype(rows.size()) * 2;
  for (const QByteArray& row : rows) total += row.size();
  QByteArray out;
  out.reserve(total);
  appendU16(out, 1);
  for (const QByteArray& row : rows) appendU16(out, int(row.size()));
  for (const QByteArray& row : rows) out.append(row);
  return out;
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
  out.reserve(length + length / 64 + 2);
  int a = 0;
  while (a < length) {
    int run = 1;
    while (a + run < length && run < 128 && row[a + run] == row[a]) ++run;
    if (run >= 2) {
      out.append(char(257 - run));
      out.append(row[a]);
      a += run;
      continue;
    }
    // A literal stops in front of a pair of equal neighbours, which starts a run.
    int taken = 0;
    while (taken < 128 && a + taken < length) {
      const int at = a + taken;
      if (at + 1 < length && row[at] == row[at + 1]) break;
      ++taken;
    }
    out.append(char(taken - 1));
    out.append(row + a, taken);
    a += taken;
  }
  return out;
}

QByteArray corseCanale(const QByteArray& rgba, int w, const RiquadroLivello& box, int canale) {
  if (box.vuoto()) {
    QByteArray out;
    appendU16(out, 0);
    return out;
  }
  const int width = box.larghezza();
  std::vector<QByteArray> rows;
  rows.reserve(size_t(box.altezza()));
  QByteArray line(width, '\0');
  const char* const pixels = rgba.constData();
  for (int y = box.top; y < box.bottom; ++y) {
    const char* source = pixels + (qint64(w) * y + box.left) * 4 + canale;
    for (int x = 0; x < width; ++x) line[x] = source[qint64(x) * 4];
    rows.push_back(corseRiga(line.constData(), width));
  }
  return packedSection(rows);
}

QByteArray componiSulBianco(int w, int h, const std::vector<LivelloFile>& livelli) {
  const qint64 pixels = qint64(w) * h;
  QByteArray out(pixels * 4, char(255));
  auto* dst = reinterpret_cast<unsigned char*>(out.data());
  for (const LivelloFile& layer : livelli) {
    if (!layer.visibile || layer.rgba.size() < pixels * 4) continue;
    // An opacity above 1 would push channel values past 255.
    const double opacity = std::isfinite(layer.opacita) ? std::clamp(layer.opacita, 0.0, 1.0) : 0.0;
    if (opacity <= 0) continue;
    const auto* src = reinterpret_cast<const unsigned char*>(layer.rgba.constData());
    for (qint64 i = 0; i < pixels; ++i) {
      const unsigned char* s = src + i * 4;
      if (s[3] == 0) continue;
      const double k = s[3] * opacity / 255.0;
      unsigned char* d = dst + i * 4;
      for (int c = 0; c < 3; ++c) d[c] = static_cast<unsigned char>(std::round(s[c] * k + d[c] * (1.0 - k)));
    }
  }
  return out;
}

QByteArray corseImmagine(const QByteArray& rgba, int w, int h) {
  std::vector<QByteArray> rows;
  rows.reserve(size_t(h) * 3);
  QByteArray line(w, '\0');
  const char* const pixels = rgba.constData();
  for (int plane = 0; plane < 3; ++plane) {
    for (int y = 0; y < h; ++y) {
      const char* source = pixels + qint64(w) * y * 4 + plane;
      for (int x = 0; x < w; ++x) line[x] = source[qint64(x) * 4];
      rows.push_back(corseRiga(line.constData(), w));
    }
  }
  return packedSection(rows);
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

std::optional<QByteArray> leggiImmagine(LettoreBE& reader, int w, int h, int canali) {
  const qint64 pixels = qint64(w) * h;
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
  const int compression = reader.u16();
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
  if (compression != 1) return std::nullopt;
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
