#include "orv_design_core/src/file/file_a_livelli.h"

#include <QSize>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrent>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <exception>
#include <numeric>
#include <optional>

#include "orv_design_core/src/canvas_memory_budget.h"
#include "orv_design_core/src/file/file_a_livelli_corse.h"
#include "orv_design_core/src/pagine_grandi.h"
#include "platform/src/base/logger.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define ORV_LIVELLI_READ_SSE2 1
#endif

namespace orv {

namespace {

constexpr auto kAreaDelFile = QStringView(u"orv_design_core: ");

// What is logged of a layer whose whole box could not be read, before its visible part is.
QString layerReadAgain(std::size_t layer) {
  return QStringLiteral("layered file: layer %1 read again as its visible part").arg(layer);
}

constexpr std::array<const char*, kImageBlendModeCount> kKeys = {
    "norm", "dark", "mul ", "idiv", "lite", "scrn", "div ", "lddg", "over", "sLit",
    "hLit", "vLit", "lLit", "pLit", "diff", "smud", "hue ", "sat ", "colr", "lum ",
};

// Alpha byte 3, then red, green and blue.
constexpr std::array<std::pair<int, int>, 4> kChannels = {{{-1, 3}, {0, 0}, {1, 1}, {2, 2}}};

int opacityByte(double opacita) {
  if (!std::isfinite(opacita)) return 0;
  return static_cast<int>(std::round(std::clamp(opacita, 0.0, 1.0) * 255.0));
}

QByteArray pascalName(const QString& nome) {
  QByteArray latin = latinoCorto(nome);
  QByteArray out;
  out.append(char(latin.size()));
  out.append(latin);
  while (out.size() % 4 != 0) out.append('\0');
  return out;
}

QByteArray layerExtraData(const QString& nome) {
  ScrittoreBE extra;
  extra.u32(0);  // no layer mask
  extra.u32(0);  // no blending ranges
  extra.bytes(pascalName(nome));
  const qsizetype units = nome.size();
  extra.ascii("8BIM");
  extra.ascii("luni");
  extra.u32(static_cast<std::uint32_t>(4 + 2 * units));
  extra.u32(static_cast<std::uint32_t>(units));
  for (QChar unit : nome) extra.u16(unit.unicode());
  return extra.toBytes();
}

// The resolution resource: pixels per inch on both axes as 16.16 fixed point, shown in
// inches. A value the format cannot hold gives the customary 72.
QByteArray resolutionResource(double pixelsPerInch) {
  if (!std::isfinite(pixelsPerInch) || pixelsPerInch < 1 || pixelsPerInch > kFileALivelliMaxPixelsPerInch)
    pixelsPerInch = 72;
  const auto fixed = static_cast<std::uint32_t>(std::lround(pixelsPerInch * 65536.0));
  ScrittoreBE resource;
  resource.ascii("8BIM");
  resource.u16(1005);
  resource.u16(0);  // an empty name, padded to an even length
  resource.u32(16);
  for (int axis = 0; axis < 2; ++axis) {
    resource.u32(fixed);
    resource.u16(1);  // pixels per inch
    resource.u16(1);  // inches
  }
  return resource.toBytes();
}

struct LayerRecord {
  qint64 t = 0, l = 0, bo = 0, ri = 0;
  std::vector<std::pair<int, std::uint32_t>> canali;
  QByteArray chiave;
  int opac = 255;
  int flag = 0;
  QString nome;
};

std::int32_t signed32(std::uint32_t value) {
  return static_cast<std::int32_t>(value);
}

// Layer boxes may reach past the canvas, but not so far that a row buffer becomes absurd.
constexpr qint64 kMaxBoxSide = 300000;

LayerRecord readRecord(LettoreBE& reader) {
  LayerRecord record;
  record.t = signed32(reader.u32());
  record.l = signed32(reader.u32());
  record.bo = signed32(reader.u32());
  record.ri = signed32(reader.u32());
  if (record.bo - record.t > kMaxBoxSide || record.ri - record.l > kMaxBoxSide) {
    throw FileFormatoNonLetto("riquadro del livello troppo grande");
  }
  const int channels = reader.u16();
  if (qint64(channels) * 6 > reader.rimasti()) throw FileFuoriDalFile("fuori dal file");
  for (int i = 0; i < channels; ++i) {
    const int id = reader.i16();
    record.canali.emplace_back(id, reader.u32());
  }
  if (reader.ascii() != "8BIM") throw FileFormatoNonLetto("firma di fusione non letta");
  record.chiave = reader.ascii();
  record.opac = reader.u8();
  reader.u8();  // clipping
  record.flag = reader.u8();
  reader.u8();  // filler
  const std::uint32_t extraLength = reader.u32();
  const qint64 extraEnd = reader.posizione() + extraLength;
  reader.salta(reader.u32());  // layer mask data
  reader.salta(reader.u32());  // blending ranges
  record.nome = reader.pascal();
  while (extraEnd - reader.posizione() >= 12) {
    const QByteArray signature = reader.ascii();
    if (signature != "8BIM" && signature != "8B64") break;
    const QByteArray key = reader.ascii();
    const std::uint32_t length = reader.u32();
    const qint64 blockStart = reader.posizione();
    if (key == "luni") record.nome = reader.unicode();
    reader.salta(blockStart + length + (length % 2) - reader.posizione());
  }
  reader.salta(extraEnd - reader.posizione());
  return record;
}

// f(i) for every i below count, in order: on the workers when spread, else on this thread
// (a small file is read before workers would start). The first exception any of them threw
// (a short or damaged file, memory) is thrown again here, where the read is refused.
template <typename T, typename F>
std::vector<T> onWorkers(size_t count, bool spread, const F& f) {
  if (!spread) {
    std::vector<T> out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) out.push_back(f(i));
    return out;
  }
  std::vector<size_t> indices(count);
  std::iota(indices.begin(), indices.end(), size_t(0));
  std::vector<std::exception_ptr> failures(count);
  // Threads of the read's own, started now: a read in a process forked from a busy one
  // (where the shared pool's threads were not carried over) still gets its workers.
  QThreadPool pool;
  pool.setMaxThreadCount(int(std::min<size_t>(count, size_t(QThread::idealThreadCount()))));
  std::vector<std::optional<T>> results = QtConcurrent::blockingMapped<std::vector<std::optional<T>>>(
      &pool, indices, [&](size_t i) -> std::optional<T> {
        try {
          return f(i);
        } catch (...) {
          failures[i] = std::current_exception();
          return std::nullopt;
        }
      });
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
  std::vector<T> out;
  out.reserve(count);
  for (std::optional<T>& result : results) out.push_back(std::move(*result));
  return out;
}

// A layer as the reader holds it: its pixels only over the part of its box on the canvas
// that can show something.
struct LayerInBox {
  LivelloFile layer;  // rgba: width x height x 4 bytes of the part
  qint64 left = 0, top = 0, width = 0, height = 0;
};

// Refuses a colour or alpha channel whose length cannot hold the box under its compression,
// before the box is allocated; other channels are skipped unread, whatever they hold.
void checkChannels(const LettoreBE& reader, const LayerRecord& record, qint64 start) {
  const qint64 boxW = record.ri - record.l;
  const qint64 boxH = record.bo - record.t;
  const qint64 fileEnd = reader.posizione() + reader.rimasti();
  qint64 at = start;
  for (const auto& [id, length] : record.canali) {
    if (qint64(length) > fileEnd - at) throw FileFuoriDalFile("fuori dal file");
    const bool read = id >= -1 && id <= 2;
    if (read && boxW >= 1 && boxH >= 1) {
      if (length < 2) throw FileFuoriDalFile("fuori dal canale");
      const auto* p = reinterpret_cast<const unsigned char*>(reader.dati() + at);
      const int compression = (p[0] << 8) | p[1];
      if (compression != 0 && compression != 1) throw FileFormatoNonLetto("compressione non letta");
      if (2 + byteMinimiDiPiani(compression, boxW, boxH, 1) > qint64(length))
        throw FileFuoriDalFile("fuori dal canale");
    }
    at += length;
  }
}

qint64 channelsLength(const LayerRecord& record) {
  qint64 total = 0;
  for (const auto& channel : record.canali) total += channel.second;
  return total;
}

// The record's box clipped to the canvas.
RiquadroLivello boxOnCanvas(const LayerRecord& record, int w, int h) {
  const auto clampTo = [](qint64 v, int high) { return int(std::clamp<qint64>(v, 0, high)); };
  return {clampTo(record.t, h), clampTo(record.l, w), clampTo(record.bo, h), clampTo(record.ri, w)};
}

// Decodes one channel of the record's box starting at `at`, handing on each decoded row
// cut to the columns of `part` with the row's canvas y (rows outside `part` are dropped).
template <typename PutRow>
void decodeInto(const QByteArray& bytes, qint64 at, const LayerRecord& record, const RiquadroLivello& part,
                const PutRow& putRow) {
  LettoreBE reader(bytes);
  reader.vaiA(at);
  const int boxW = int(record.ri - record.l);
  const int boxH = int(record.bo - record.t);
  leggiCanale(reader, boxW, boxH, [&](int x0, int y, const char* row, int count) {
    const qint64 canvasY = record.t + y;
    if (canvasY < part.top || canvasY >= part.bottom) return;
    const qint64 first = std::max<qint64>(0, part.left - record.l - x0);
    const qint64 end = std::min<qint64>(count, part.right - record.l - x0);
    if (first >= end) return;
    putRow(canvasY, record.l + x0 + first, reinterpret_cast<const unsigned char*>(row) + first, end - first);
  });
}

// Widens seen to the pixels above 0 of one row of alpha: count bytes from canvas column x
// of canvas row y.
void widenToTheVisible(RiquadroLivello& seen, qint64 y, qint64 x, const unsigned char* alpha, qint64 count) {
  qint64 first = 0;
  while (first < count && alpha[first] == 0) ++first;
  if (first == count) return;
  qint64 last = count - 1;
  while (alpha[last] == 0) --last;
  seen.top = std::min(seen.top, int(y));
  seen.bottom = std::max(seen.bottom, int(y) + 1);
  seen.left = std::min(seen.left, int(x + first));
  seen.right = std::max(seen.right, int(x + last + 1));
}

// The part of the record's box that can show a pixel: the whole box on the canvas without
// an alpha channel, else the rows and columns where its alpha is above 0 (empty for a
// transparent layer, which then holds no pixels at all). The alpha channel is decoded here
// once more, row by row, so the reader knows what it must hold before it allocates anything.
RiquadroLivello visiblePart(const QByteArray& bytes, const LayerRecord& record, qint64 start, int w, int h) {
  const RiquadroLivello onCanvas = boxOnCanvas(record, w, h);
  std::optional<qint64> alphaAt;
  qint64 at = start;
  for (const auto& [id, length] : record.canali) {
    if (id == -1) alphaAt = at;  // a later alpha channel replaces an earlier one
    at += length;
  }
  if (!alphaAt) return onCanvas;
  if (onCanvas.vuoto()) return {};
  RiquadroLivello seen{onCanvas.bottom, onCanvas.right, onCanvas.top, onCanvas.left};
  decodeInto(bytes, *alphaAt, record, onCanvas,
             [&](qint64 y, qint64 x, const unsigned char* alpha, qint64 count) {
               widenToTheVisible(seen, y, x, alpha, count);
             });
  if (seen.vuoto()) return {};
  return seen;
}

// A colour or alpha channel of a record: the byte of each pixel it fills, and a reader at
// its compression code.
struct ChannelToPlace {
  ChannelToPlace(const QByteArray& bytes, qint64 at, int byteIndex) : byteIndex(byteIndex), reader(bytes) {
    reader.vaiA(at);
  }
  int byteIndex;
  LettoreBE reader;
};

// One row of each channel into the n pixels from d, in the channels' order, so a later
// channel for the same byte wins. Red, green, blue and alpha once each are interleaved
// sixteen pixels a step.
void layChannels(unsigned char* d, const std::vector<ChannelToPlace>& channels,
                 const std::vector<const char*>& lines, int n) {
  int x = 0;
#ifdef ORV_LIVELLI_READ_SSE2
  const char* of[4] = {nullptr, nullptr, nullptr, nullptr};
  for (size_t c = 0; c < channels.size(); ++c) {
    if (of[channels[c].byteIndex]) break;
    of[channels[c].byteIndex] = lines[c];
  }
  if (channels.size() == 4 && of[0] && of[1] && of[2] && of[3]) {
    for (; x + 16 <= n; x += 16) {
      const auto load = [&](int i) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(of[i] + x)); };
      const __m128i r = load(0), g = load(1), b = load(2), a = load(3);
      const __m128i rgLow = _mm_unpacklo_epi8(r, g), rgHigh = _mm_unpackhi_epi8(r, g);
      const __m128i baLow = _mm_unpacklo_epi8(b, a), baHigh = _mm_unpackhi_epi8(b, a);
      auto* out = reinterpret_cast<__m128i*>(d + qint64(x) * 4);
      _mm_storeu_si128(out, _mm_unpacklo_epi16(rgLow, baLow));
      _mm_storeu_si128(out + 1, _mm_unpackhi_epi16(rgLow, baLow));
      _mm_storeu_si128(out + 2, _mm_unpacklo_epi16(rgHigh, baHigh));
      _mm_storeu_si128(out + 3, _mm_unpackhi_epi16(rgHigh, baHigh));
    }
  }
#endif
  for (size_t c = 0; c < channels.size(); ++c) {
    unsigned char* to = d + channels[c].byteIndex;
    const auto* from = reinterpret_cast<const unsigned char*>(lines[c]);
    for (int i = x; i < n; ++i) to[qint64(i) * 4] = from[i];
  }
}

// Clears the pixels of `box` outside `seen` (empty: all of them) in the canvas-wide rows
// from `pixels`, whose row `top` is the canvas's.
void clearOutside(unsigned char* pixels, qint64 width, const RiquadroLivello& box,
                  const RiquadroLivello& seen) {
  const auto clear = [&](qint64 y, qint64 from, qint64 to) {
    if (to > from) std::memset(pixels + (y * width + from) * 4, 0, size_t(to - from) * 4);
  };
  for (qint64 y = box.top; y < box.bottom; ++y) {
    if (seen.vuoto() || y < seen.top || y >= seen.bottom) {
      clear(y, box.left, box.right);
      continue;
    }
    clear(y, box.left, seen.left);
    clear(y, seen.right, box.right);
  }
}

// The layer's pixels over its visible part; on a canvas of w x h, already placed, when
// canvas is given. With findPart (on a canvas only), part is the record's box on the canvas
// and the visible part is found from the alpha rows as they are laid: what lies outside it
// is cleared afterwards.
LayerInBox readLayerPixels(const QByteArray& bytes, const LayerRecord& record, qint64 start,
                           const RiquadroLivello& part, std::optional<QSize> canvas, bool findPart = false) {
  LayerInBox held;
  if (canvas) {
    held.width = canvas->width();
    held.height = canvas->height();
  } else {
    held.left = part.left;
    held.top = part.top;
    held.width = part.vuoto() ? 0 : part.larghezza();
    held.height = part.vuoto() ? 0 : part.altezza();
  }
  LivelloFile& layer = held.layer;
  const qint64 bytesHeld = held.width * held.height * 4;
  // No large pages asked for: on a busy machine the first write of each then waits while the
  // system gathers one by moving other memory, far longer than the small pages' faults.
  layer.rgba = QByteArray(bytesHeld, Qt::Uninitialized);
  azzeraPagine(layer.rgba.data(), size_t(bytesHeld));
  auto* box = reinterpret_cast<unsigned char*>(layer.rgba.data());
  bool hasAlpha = false;
  // The colour and alpha channels in the record's order, each decoded a row at a time.
  std::vector<ChannelToPlace> channels;
  channels.reserve(record.canali.size());
  qint64 at = start;
  for (const auto& [id, length] : record.canali) {
    const int byteIndex = id == -1 ? 3 : (id >= 0 && id <= 2 ? id : -1);
    if (id == -1) hasAlpha = true;
    if (byteIndex >= 0 && !part.vuoto()) channels.push_back(ChannelToPlace(bytes, at, byteIndex));
    at += length;
  }
  if (!channels.empty()) {
    const int boxW = int(record.ri - record.l);
    const int boxH = int(record.bo - record.t);
    std::vector<RigheDelCanale> rows;
    rows.reserve(channels.size());
    for (ChannelToPlace& channel : channels) rows.emplace_back(channel.reader, boxW, boxH);
    // Every row of the box is decoded, as a whole channel's decode would check it; the rows of
    // the part are laid channel after channel while the canvas row is at hand.
    const qint64 from = part.left - record.l;
    const int count = part.larghezza();
    std::vector<const char*> lines(channels.size());
    // The alpha channel that wins (a later one replaces an earlier one) and what it shows.
    std::optional<size_t> alphaLine;
    for (size_t c = 0; c < channels.size(); ++c) {
      if (channels[c].byteIndex == 3) alphaLine = c;
    }
    RiquadroLivello seen{part.bottom, part.right, part.top, part.left};
    for (int y = 0; y < boxH; ++y) {
      for (size_t c = 0; c < rows.size(); ++c) lines[c] = rows[c].prossima() + from;
      const qint64 canvasY = record.t + y;
      if (canvasY < part.top || canvasY >= part.bottom) continue;
      unsigned char* d = box + ((canvasY - held.top) * held.width + (part.left - held.left)) * 4;
      layChannels(d, channels, lines, count);
      if (!findPart || !alphaLine) continue;
      widenToTheVisible(seen, canvasY, part.left, reinterpret_cast<const unsigned char*>(lines[*alphaLine]),
                        count);
    }
    if (findPart && alphaLine) clearOutside(box, held.width, part, seen);
  }
  if (!hasAlpha && !part.vuoto()) {
    for (qint64 y = part.top; y < part.bottom; ++y) {
      unsigned char* row = box + ((y - held.top) * held.width - held.left) * 4;
      for (qint64 x = part.left; x < part.right; ++x) row[x * 4 + 3] = 255;
    }
  }
  layer.nome = record.nome;
  layer.opacita = record.opac / 255.0;
  layer.visibile = (record.flag & 2) == 0;
  layer.fusione = fusioneDaChiave(record.chiave);
  return held;
}

// The layer on a transparent canvas of the file's size; the box's pixels are released.
LivelloFile onCanvas(LayerInBox held, int w, int h) {
  if (held.left == 0 && held.top == 0 && held.width == w && held.height == h) return std::move(held.layer);
  QByteArray canvas(qint64(w) * h * 4, Qt::Uninitialized);
  azzeraPagine(canvas.data(), size_t(canvas.size()));
  for (qint64 y = 0; y < held.height; ++y) {
    std::memcpy(canvas.data() + ((held.top + y) * w + held.left) * 4,
                held.layer.rgba.constData() + y * held.width * 4, size_t(held.width * 4));
  }
  LivelloFile layer = std::move(held.layer);
  layer.rgba = std::move(canvas);
  return layer;
}

struct ReadFile {
  int w = 0;
  int h = 0;
  std::vector<LayerInBox> layers;
  std::optional<LivelloFile> flat;  // a file without layer records
};

// What a read holds at its peak must fit the memory budget: the layers' visible parts,
// and one canvas-sized buffer beside them while a layer is handed on.
// A reader that gives every layer on its own canvas at once needs a canvas per layer too.
ReadFile readFile(const QByteArray& bytes, std::int64_t budgetBytes, bool allAtOnce) {
  LettoreBE reader(bytes);
  ReadFile file;
  if (reader.ascii() != "8BPS" || reader.u16() != 1) throw FileFormatoNonLetto("intestazione");
  reader.salta(6);
  const int channels = reader.u16();
  const std::uint32_t height = reader.u32();
  const std::uint32_t width = reader.u32();
  const int depth = reader.u16();
  const int mode = reader.u16();
  if (depth != 8 || mode != 3 || width < 1 || height < 1 || channels < 3) {
    throw FileFormatoNonLetto("intestazione");
  }
  if (width > std::uint32_t(kFileALivelliMaxSide) || height > std::uint32_t(kFileALivelliMaxSide)) {
    throw FileFormatoNonLetto("troppo grande");
  }
  file.w = int(width);
  file.h = int(height);
  const qint64 canvasBytes = qint64(width) * height * 4;
  if (canvasBytes > budgetBytes) throw FileFormatoNonLetto("troppo grande");
  reader.salta(reader.u32());  // colour mode data
  reader.salta(reader.u32());  // image resources
  const std::uint32_t layerAndMaskLength = reader.u32();
  const qint64 afterLength = reader.posizione();
  if (layerAndMaskLength > 0) {
    const std::uint32_t layerInfoLength = reader.u32();
    if (layerInfoLength > 0) {
      const int count = std::abs(reader.i16());
      std::vector<LayerRecord> records;
      records.reserve(size_t(std::min<qint64>(count, reader.rimasti() / 18)));
      for (int i = 0; i < count; ++i) records.push_back(readRecord(reader));
      if (allAtOnce && qint64(records.size()) * canvasBytes > budgetBytes)
        throw FileFormatoNonLetto("troppo grande");
      // Each record's channel data follows the previous one's, right after the records.
      std::vector<qint64> starts;
      qint64 at = reader.posizione();
      for (const LayerRecord& record : records) {
        checkChannels(reader, record, at);
        starts.push_back(at);
        at += channelsLength(record);
      }
      // Each layer is read on a worker of its own, once there are megabytes to read.
      const bool spread = records.size() > 1 && at - reader.posizione() > (qint64(1) << 20);
      const auto partOf = [&](size_t i) { return visiblePart(bytes, records[i], starts[i], file.w, file.h); };
      // Read all at once, each layer is decoded straight onto its own canvas. When even the
      // layers' whole boxes fit the budget, their visible parts cannot fail it: each is found
      // as its layer is laid, the alpha channel decoded once.
      const std::optional<QSize> canvas = allAtOnce ? std::optional(QSize(file.w, file.h)) : std::nullopt;
      qint64 boxes = canvasBytes;
      for (const LayerRecord& record : records) {
        const RiquadroLivello box = boxOnCanvas(record, file.w, file.h);
        if (!box.vuoto()) boxes += qint64(box.larghezza()) * box.altezza() * 4;
      }
      if (allAtOnce && boxes <= budgetBytes) {
        file.layers = onWorkers<LayerInBox>(records.size(), spread, [&](size_t i) {
          try {
            return readLayerPixels(bytes, records[i], starts[i], boxOnCanvas(records[i], file.w, file.h),
                                   canvas, true);
          } catch (const FileFuoriDalFile&) {
            logCaught(kAreaDelFile, layerReadAgain(i));
          } catch (const FileFormatoNonLetto&) {
            logCaught(kAreaDelFile, layerReadAgain(i));
          }
          // A damaged channel is refused only where it can show: read again as the part first.
          return readLayerPixels(bytes, records[i], starts[i], partOf(i), canvas);
        });
      } else {
        const std::vector<RiquadroLivello> parts = onWorkers<RiquadroLivello>(records.size(), spread, partOf);
        qint64 held = canvasBytes;
        for (const RiquadroLivello& part : parts) {
          if (!part.vuoto()) held += qint64(part.larghezza()) * part.altezza() * 4;
          if (held > budgetBytes) throw FileFormatoNonLetto("troppo grande");
        }
        file.layers = onWorkers<LayerInBox>(records.size(), spread, [&](size_t i) {
          return readLayerPixels(bytes, records[i], starts[i], parts[i], canvas);
        });
      }
    }
  }
  if (file.layers.empty()) {
    reader.vaiA(afterLength);
    reader.salta(layerAndMaskLength);
    std::optional<QByteArray> composite = leggiImmagine(reader, file.w, file.h, channels);
    if (!composite) throw FileFormatoNonLetto("compressione non letta");
    LivelloFile flat;
    flat.nome = QStringLiteral("Livello 1");
    flat.rgba = std::move(*composite);
    file.flat = std::move(flat);
  }
  return file;
}

// The file as read, or nothing for one the reader refuses.
std::optional<ReadFile> readOrRefuse(const QByteArray& bytes, std::int64_t budgetBytes, bool allAtOnce) {
  // A file the reader refuses answers nothing, as promised; the caller takes its fallback.
  try {
    return readFile(bytes, budgetBytes, allAtOnce);
  } catch (const FileFuoriDalFile&) {
    return std::nullopt;
  } catch (const FileFormatoNonLetto&) {
    return std::nullopt;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

void handOn(ReadFile& file, const RiceviLivello& ricevi) {
  if (file.flat) {
    ricevi(file.w, file.h, std::move(*file.flat));
    return;
  }
  for (LayerInBox& held : file.layers) ricevi(file.w, file.h, onCanvas(std::move(held), file.w, file.h));
}

}  // namespace

std::int64_t memoriaPerLeggereFileALivelli() {
  return CanvasMemoryBudget::forTier(kDefaultExportTier).bytes;
}

QByteArray chiaveDiFusione(ImageBlendMode mode) {
  const int index = static_cast<int>(mode);
  if (index < 0 || index >= kImageBlendModeCount) return QByteArray(kKeys[0]);
  return QByteArray(kKeys[index]);
}

ImageBlendMode fusioneDaChiave(const QByteArray& key) {
  for (int i = 0; i < kImageBlendModeCount; ++i) {
    if (key == kKeys[i]) return static_cast<ImageBlendMode>(i);
  }
  return ImageBlendMode::normal;
}

QByteArray latinoCorto(const QString& nome) {
  QByteArray out;
  for (qsizetype i = 0; i < nome.size() && out.size() < 255; ++i) {
    char32_t point = nome[i].unicode();
    if (QChar::isHighSurrogate(point) && i + 1 < nome.size() && nome[i + 1].isLowSurrogate()) {
      point = QChar::surrogateToUcs4(nome[i], nome[i + 1]);
      ++i;
    }
    out.append(point <= 255 ? char(point) : '?');
  }
  return out;
}

std::optional<QByteArray> scriviFileALivelli(int w, int h, const std::vector<LivelloFile>& livelli,
                                             double pixelsPerInch) {
  if (w < 1 || h < 1 || w > kFileALivelliMaxSide || h > kFileALivelliMaxSide) return std::nullopt;
  if (livelli.size() > size_t(kFileALivelliMaxLayers)) return std::nullopt;
  const qint64 canvasBytes = qint64(w) * h * 4;
  for (const LivelloFile& layer : livelli) {
    if (layer.rgba.size() != canvasBytes) return std::nullopt;
  }
  ScrittoreBE file;
  file.ascii("8BPS");
  file.u16(1);
  file.zeri(6);
  file.u16(3);
  file.u32(std::uint32_t(h));
  file.u32(std::uint32_t(w));
  file.u16(8);
  file.u16(3);
  file.u32(0);  // colour mode data
  const QByteArray resources = resolutionResource(pixelsPerInch);
  file.u32(std::uint32_t(resources.size()));
  file.bytes(resources);

  // Boxes, packed channels and the composite are made on workers, band by band of rows.
  const std::vector<RiquadroLivello> boxes = riquadriVisibili(livelli, w, h);
  std::vector<int> channelBytes;
  for (const auto& channel : kChannels) channelBytes.push_back(channel.second);
  const CorseDelFile packed = CorseInBande::delFile(w, h, livelli, boxes, channelBytes);
  const CorseInBande& channelData = packed.livelli;
  ScrittoreBE records;
  records.i16(int(livelli.size()));
  qsizetype packedBytes = 0;
  for (size_t i = 0; i < livelli.size(); ++i) {
    const LivelloFile& layer = livelli[i];
    const RiquadroLivello& box = boxes[i];
    records.u32(std::uint32_t(box.top));
    records.u32(std::uint32_t(box.left));
    records.u32(std::uint32_t(box.bottom));
    records.u32(std::uint32_t(box.right));
    records.u16(4);
    for (size_t c = 0; c < kChannels.size(); ++c) {
      const qsizetype size = channelData.sezione(i, c);
      records.i16(kChannels[c].first);
      records.u32(std::uint32_t(size));
      packedBytes += size;
    }
    records.ascii("8BIM");
    records.bytes(chiaveDiFusione(layer.fusione));
    records.u8(opacityByte(layer.opacita));
    records.u8(0);
    records.u8(layer.visibile ? 0 : 2);
    records.u8(0);
    const QByteArray extra = layerExtraData(layer.nome);
    records.u32(std::uint32_t(extra.size()));
    records.bytes(extra);
  }
  // The layer information: the records, every layer's channel data, padded to an even length.
  const qsizetype info = records.size() + packedBytes;
  const qsizetype infoPadded = info + info % 2;
  file.u32(std::uint32_t(4 + infoPadded + 4));
  file.u32(std::uint32_t(infoPadded));
  file.bytes(records.toBytes());

  const CorseInBande& image = packed.composito;
  // The file is laid out once: the small front part written, then every packed band copied
  // straight to its place by the workers.
  static constexpr char kTail[5] = {0, 0, 0, 0, 0};  // the pad byte, then no global mask information
  std::vector<PezzoDaCopiare> pieces;
  qsizetype at = file.size();
  for (size_t i = 0; i < livelli.size(); ++i) {
    for (size_t c = 0; c < kChannels.size(); ++c) {
      channelData.pezzi(i, c, at, pieces);
      at += channelData.sezione(i, c);
    }
  }
  const qsizetype tail = 4 + info % 2;
  pieces.push_back({kTail + (5 - tail), tail, at});
  at += tail;
  image.pezziImmagine(at, pieces);
  QByteArray out(at + image.immagine(), Qt::Uninitialized);
  std::memcpy(out.data(), file.toBytes().constData(), size_t(file.size()));
  copiaPezzi(out.data(), pieces);
  return out;
}

std::optional<FileALivelli> leggiFileALivelli(const QByteArray& bytes, std::int64_t budgetBytes) {
  std::optional<ReadFile> file = readOrRefuse(bytes, budgetBytes, true);
  if (!file) return std::nullopt;
  FileALivelli out;
  out.w = file->w;
  out.h = file->h;
  handOn(*file, [&](int, int, LivelloFile&& layer) { out.livelli.push_back(std::move(layer)); });
  return out;
}

bool leggiFileALivelliUnoAllaVolta(const QByteArray& bytes, const RiceviLivello& ricevi,
                                   std::int64_t budgetBytes) {
  std::optional<ReadFile> file = readOrRefuse(bytes, budgetBytes, false);
  if (!file) return false;
  handOn(*file, ricevi);
  return true;
}

void ScrittoreBE::u16(std::uint32_t value) {
  bytes_.append(char((value >> 8) & 0xff));
  bytes_.append(char(value & 0xff));
}

void ScrittoreBE::u32(std::uint32_t value) {
  const char out[4] = {char(value >> 24), char((value >> 16) & 0xff), char((value >> 8) & 0xff),
                       char(value & 0xff)};
  bytes_.append(out, 4);
}

void ScrittoreBE::ascii(const char* text) {
  bytes_.append(text, qsizetype(std::strlen(text)));
}

void LettoreBE::serve(qint64 count) const {
  if (count < 0 || count > data_.size() - pos_) throw FileFuoriDalFile("fuori dal file");
}

int LettoreBE::u8() {
  serve(1);
  return static_cast<unsigned char>(data_[pos_++]);
}

int LettoreBE::u16() {
  serve(2);
  const auto* p = reinterpret_cast<const unsigned char*>(data_.constData() + pos_);
  pos_ += 2;
  return (p[0] << 8) | p[1];
}

int LettoreBE::i16() {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(u16()));
}

std::uint32_t LettoreBE::u32() {
  serve(4);
  const auto* p = reinterpret_cast<const unsigned char*>(data_.constData() + pos_);
  pos_ += 4;
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

QByteArray LettoreBE::ascii() {
  serve(4);
  QByteArray out(data_.constData() + pos_, 4);
  pos_ += 4;
  return out;
}

QString LettoreBE::pascal() {
  const int length = u8();
  serve(length);
  const QString out = QString::fromLatin1(data_.constData() + pos_, length);
  pos_ += length;
  const int padding = (4 - (1 + length) % 4) % 4;
  salta(padding);
  return out;
}

QString LettoreBE::unicode() {
  const std::uint32_t count = u32();
  serve(qint64(count) * 2);
  QString out;
  out.reserve(qsizetype(count));
  for (std::uint32_t i = 0; i < count; ++i) out.append(QChar(char16_t(u16())));
  while (!out.isEmpty() && out.back().unicode() == 0) out.chop(1);
  return out;
}

void LettoreBE::salta(qint64 count) {
  serve(count);
  pos_ += count;
}

void LettoreBE::vaiA(qint64 position) {
  if (position < 0 || position > data_.size()) throw FileFuoriDalFile("fuori dal file");
  pos_ = position;
}

}  // namespace orv
