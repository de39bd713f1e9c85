#pragma once

// Layered picture files (PSD version 1, RGB, 8 bits per channel): their print resolution,
// one raster layer record per layer with run-length coded channels, Unicode names and a
// flattened composite on white. Pure functions of their inputs, safe on a worker thread.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "orv_design_core/src/surface/image_blend_mode.h"

namespace orv {

// One layer as both sides see it; `rgba` holds canvas width x height x 4 bytes, rows top
// to bottom, straight (not premultiplied) alpha.
struct LivelloFile {
  QString nome;
  QByteArray rgba;
  double opacita = 1.0;
  bool visibile = true;
  ImageBlendMode fusione = ImageBlendMode::normal;
};

// The result of a read: canvas size and the layers, bottom-most first.
struct FileALivelli {
  int w = 0;
  int h = 0;
  std::vector<LivelloFile> livelli;
};

// The format's largest side and layer count.
inline constexpr int kFileALivelliMaxSide = 30000;
inline constexpr int kFileALivelliMaxLayers = 32767;

// What a read may hold at once unless told otherwise: the memory budget of a device whose
// tier is not known yet. A file that asks for more is refused before its pixels are
// allocated; a layer with no visible pixel costs nothing until it is handed on.
std::int64_t memoriaPerLeggereFileALivelli();

// The four-character key a mode is stored under ("norm" for normal).
QByteArray chiaveDiFusione(ImageBlendMode mode);
// The mode of a stored key; an unknown key reads as normal.
ImageBlendMode fusioneDaChiave(const QByteArray& key);

// The Pascal form of a layer name: one Latin-1 character per code point ("?" above
// 255), at most 255 characters.
QByteArray latinoCorto(const QString& nome);

// The highest print resolution a file states; above it (or below 1) a file says 72.
inline constexpr double kFileALivelliMaxPixelsPerInch = 30000;

// The file bytes of the layers (bottom-most first) on a w x h canvas, printing at
// pixelsPerInch (72, the format's customary value, when it is not known); nothing when the
// size, the layer count or a buffer's length is not one the format can hold.
std::optional<QByteArray> scriviFileALivelli(int w, int h, const std::vector<LivelloFile>& livelli,
                                             double pixelsPerInch = 72);

// The layers of a file, or nothing when the file is not one this reader accepts
// (wrong header, truncated, corrupt, or its canvases, one per layer, over budgetBytes).
std::optional<FileALivelli> leggiFileALivelli(const QByteArray& bytes,
                                              std::int64_t budgetBytes = memoriaPerLeggereFileALivelli());

// Receives one canvas-sized layer and the canvas size.
using RiceviLivello = std::function<void(int w, int h, LivelloFile&& livello)>;
// As leggiFileALivelli, but the layers are held at the part of their boxes that shows a
// pixel while the file is read and handed on one at a time, bottom-most first, each on its
// own canvas-sized buffer: with a receiver that keeps something smaller (a PNG), one canvas
// buffer is alive at once, and that canvas with the held parts must fit budgetBytes.
// False, with nothing handed on, for a file the reader refuses.
bool leggiFileALivelliUnoAllaVolta(const QByteArray& bytes, const RiceviLivello& ricevi,
                                   std::int64_t budgetBytes = memoriaPerLeggereFileALivelli());

// Raised by LettoreBE when a read would pass the end of the bytes.
class FileFuoriDalFile : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

// Raised for content the reader does not accept (unknown compression, bad signature).
class FileFormatoNonLetto : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Big-endian byte builder.
class ScrittoreBE {
 public:
  void u8(int value) { bytes_.append(char(value & 0xff)); }
  void i16(int value) { u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(value))); }
  void u16(std::uint32_t value);
  void u32(std::uint32_t value);
  void ascii(const char* text);
  void zeri(int count) { bytes_.append(count, '\0'); }
  void bytes(const QByteArray& data) { bytes_.append(data); }
  // Room for count more bytes, so large sections append without regrowing.
  void riserva(qsizetype count) { bytes_.reserve(bytes_.size() + count); }
  qsizetype size() const { return bytes_.size(); }
  const QByteArray& toBytes() const { return bytes_; }

 private:
  QByteArray bytes_;
};

// Big-endian reader over file bytes; every read past the end throws FileFuoriDalFile.
class LettoreBE {
 public:
  explicit LettoreBE(const QByteArray& bytes) : data_(bytes) {}

  int u8();
  int i16();
  int u16();
  std::uint32_t u32();
  QByteArray ascii();
  // A length byte, that many Latin-1 characters, then padding to a multiple of 4.
  QString pascal();
  // A count of UTF-16 code units and the units, trailing zero units dropped.
  QString unicode();
  // Moves forward; a negative count or a position past the end is out of the file.
  void salta(qint64 count);
  // Moves to an absolute position within the bytes.
  void vaiA(qint64 position);

  qint64 posizione() const { return pos_; }
  qint64 rimasti() const { return data_.size() - pos_; }
  const char* dati() const { return data_.constData(); }

 private:
  void serve(qint64 count) const;

  const QByteArray& data_;
  qint64 pos_ = 0;
};

}  // namespace orv
