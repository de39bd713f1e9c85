#include "orv_design_core/src/file/file_a_livelli.h"

#include <QtConcurrent/QtConcurrent>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "orv_design_core/src/file/file_a_livelli_corse.h"

namespace orv {

namespace {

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

// A layer as the reader holds it: its pixels only over the part of its box on the canvas.
struct LayerInBox {
  LivelloFile layer;  // rgba: width x height x 4 bytes of the part
  qint64 left = 0, top = 0, width = 0, height = 0;
};

// Refuses a colour or alpha channel whose length cannot hold the box under its compression,
// before the box is allocated; other channels are skipped unread, whatever they hold.
void checkChannels(const LettoreBE& reader, const LayerRecord& record) {
  const qint64 boxW = record.ri - record.l;
  const qint64 boxH = record.bo - record.t;
  qint64 at = reader.posizione();
  for (const auto& [id, length] : record.canali) {
    if (qint64(length) > reader.posizione() + reader.rimasti() - at) throw FileFuoriDalFile("fuori dal file");
    const bool read = id >= -1 && id <= 2;
    if (read && boxW >= 1 && boxH >= 1 && length >= 2) {
      const auto* p = reinterpret_cast<const unsigned char*>(reader.dati() + at);
      const int compression = (p[0] << 8) | p[1];
      if (compression != 0 && compression != 1) throw FileFormatoNonLetto("compressione non letta");
      if (2 + byteMinimiDiPiani(compression, boxW, boxH, 1) > qint64(length))
        throw FileFuoriDalFile("fuori dal canale");
    }
    at += length;
  }
}

LayerInBox readLayerPixels(LettoreBE& reader, const LayerRecord& record, int w, int h) {
  checkChannels(reader, record);
  LayerInBox held;
  held.left = std::clamp<qint64>(record.l, 0, w);
  held.top = std::clamp<qint64>(record.t, 0, h);
  held.width = std::max<qint64>(0, std::min<qint64>(record.ri, w) - held.left);
  held.height = std::max<qint64>(0, std::min<qint64>(record.bo, h) - held.top);
  LivelloFile& layer = held.layer;
  layer.rgba = QByteArray(held.width * held.height * 4, '\0');
  auto* box = reinterpret_cast<unsigned char*>(layer.rgba.data());
  const qint64 boxW = record.ri - record.l;
  const qint64 boxH = record.bo - record.t;
  bool hasAlpha = false;
  for (const auto& [id, length] : record.canali) {
    const qint64 end = reader.posizione() + length;
    int byteIndex = -1;
    if (id == -1) byteIndex = 3;
    if (id >= 0 && id <= 2) byteIndex = id;
    if (id == -1) hasAlpha = true;
    if (byteIndex >= 0 && boxW >= 1 && boxH >= 1) {
      leggiCanale(reader, int(boxW), int(boxH), [&](int x0, int y, const char* row, int count) {
        const qint64 by = record.t + y - held.top;
        if (by < 0 || by >= held.height) return;
        for (int x = 0; x < count; ++x) {
          const qint64 bx = record.l + x0 + x - held.left;
          if (bx < 0 || bx >= held.width) continue;
          box[(by * held.width + bx) * 4 + byteIndex] = static_cast<unsigned char>(row[x]);
        }
      });
    }
    reader.vaiA(end);
  }
  if (!hasAlpha) {
    for (qint64 i = 0; i < held.width * held.height; ++i) box[i * 4 + 3] = 255;
  }
  layer.nome = record.nome;
  layer.opacita = record.opac / 255.0;
  layer.visibile = (record.flag & 2) == 0;
  layer.fusione = fusioneDaChiave(record.chiave);
  return held;
}

// The layer on a transparent canvas of the file's size; the box's pixels are released.
LivelloFile onCanvas(LayerInBox held, int w, int h) {
  LivelloFile layer = std::move(held.layer);
  QByteArray canvas(qint64(w) * h * 4, '\0');
  for (qint64 y = 0; y < held.height; ++y) {
    std::memcpy(canvas.data() + ((held.top + y) * w + held.left) * 4,
                layer.rgba.constData() + y * held.width * 4, size_t(held.width * 4));
  }
  layer.rgba = std::move(canvas);
  return layer;
}

struct ReadFile {
  int w = 0;
  int h = 0;
  std::vector<LayerInBox> layers;
  std::optional<LivelloFile> flat;  // a file without layer records
};

ReadFile readFile(const QByteArray& bytes) {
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
  if (canvasBytes > kFileALivelliMaxCanvasBytes) throw FileFormatoNonLetto("troppo grande");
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
      qint64 boxBytes = 0;
      for (const LayerRecord& r : records) {
        boxBytes += std::max<qint64>(0, std::min<qint64>(r.ri, file.w) - std::clamp<qint64>(r.l, 0, file.w)) *
                    std::max<qint64>(0, std::min<qint64>(r.bo, file.h) - std::clamp<qint64>(r.t, 0, file.h)) *
                    4;
      }
      if (boxBytes > kFileALivelliMaxPixelBytes) throw FileFormatoNonLetto("troppo grande");
      for (const LayerRecord& record : records)
        file.layers.push_back(readLayerPixels(reader, record, file.w, file.h));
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

}  // namespace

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

std::optional<QByteArray> scriviFileALivelli(int w, int h, const std::vector<LivelloFile>& livelli) {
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
  file.u32(0);  // image resources

  // Boxes and packed channels are pure functions of one layer each: made on workers.
  const std::vector<RiquadroLivello> boxes = QtConcurrent::blockingMapped<std::vector<RiquadroLivello>>(
      livelli, [&](const LivelloFile& layer) { return riquadroVisibile(layer.rgba, w, h); });
  std::vector<std::pair<size_t, int>> jobs;
  for (size_t i = 0; i < livelli.size(); ++i) {
    for (const auto& channel : kChannels) jobs.emplace_back(i, channel.second);
  }
  const QList<QByteArray> channelData =
      QtConcurrent::blockingMapped<QList<QByteArray>>(jobs, [&](const std::pair<size_t, int>& job) {
        return corseCanale(livelli[job.first].rgba, w, boxes[job.first], job.second);
      });
  qsizetype packedBytes = 0;
  for (const QByteArray& data : channelData) packedBytes += data.size();
  ScrittoreBE info;
  // The records' fixed fields and names take well under 600 bytes a layer.
  info.riserva(2 + qsizetype(livelli.size()) * 600 + packedBytes + 1);
  info.i16(int(livelli.size()));
  for (size_t i = 0; i < livelli.size(); ++i) {
    const LivelloFile& layer = livelli[i];
    const RiquadroLivello& box = boxes[i];
    info.u32(std::uint32_t(box.top));
    info.u32(std::uint32_t(box.left));
    info.u32(std::uint32_t(box.bottom));
    info.u32(std::uint32_t(box.right));
    info.u16(4);
    for (size_t c = 0; c < kChannels.size(); ++c) {
      info.i16(kChannels[c].first);
      info.u32(std::uint32_t(channelData[qsizetype(i * kChannels.size() + c)].size()));
    }
    info.ascii("8BIM");
    info.bytes(chiaveDiFusione(layer.fusione));
    info.u8(opacityByte(layer.opacita));
    info.u8(0);
    info.u8(layer.visibile ? 0 : 2);
    info.u8(0);
    const QByteArray extra = layerExtraData(layer.nome);
    info.u32(std::uint32_t(extra.size()));
    info.bytes(extra);
  }
  for (const QByteArray& data : channelData) info.bytes(data);
  if (info.size() % 2 != 0) info.u8(0);

  const QByteArray image = corseImmagine(componiSulBianco(w, h, livelli, boxes), w, h);
  file.riserva(12 + info.size() + image.size());
  file.u32(std::uint32_t(4 + info.size() + 4));
  file.u32(std::uint32_t(info.size()));
  file.bytes(info.toBytes());
  file.u32(0);  // global layer mask information
  file.bytes(image);
  return file.toBytes();
}

std::optional<FileALivelli> leggiFileALivelli(const QByteArray& bytes) {
  FileALivelli out;
  const bool read = leggiFileALivelliUnoAllaVolta(bytes, [&](int w, int h, LivelloFile&& layer) {
    out.w = w;
    out.h = h;
    out.livelli.push_back(std::move(layer));
  });
  if (!read) return std::nullopt;
  return out;
}

bool leggiFileALivelliUnoAllaVolta(const QByteArray& bytes, const RiceviLivello& ricevi) {
  ReadFile file;
  // A file the reader refuses answers false, as promised; the caller takes its fallback.
  try {
    file = readFile(bytes);
  } catch (const FileFuoriDalFile&) {
    return false;
  } catch (const FileFormatoNonLetto&) {
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (file.flat) {
    ricevi(file.w, file.h, std::move(*file.flat));
    return true;
  }
  for (LayerInBox& held : file.layers) ricevi(file.w, file.h, onCanvas(std::move(held), file.w, file.h));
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
