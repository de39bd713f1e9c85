#pragma once

// Run-length (PackBits) coding of rows, layer channels and the composite of a layered
// picture file, and the flattened composite on white.

#include <QByteArray>
#include <functional>
#include <optional>
#include <vector>

#include "orv_design_core/src/file/file_a_livelli.h"

namespace orv {

// A layer's box of visible pixels: rows [top, bottom), columns [left, right).
struct RiquadroLivello {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  int larghezza() const { return right - left; }
  int altezza() const { return bottom - top; }
  bool vuoto() const { return larghezza() < 1 || altezza() < 1; }
};

// The box of a layer's pixels with alpha above 0 (empty for none).
RiquadroLivello riquadroVisibile(const QByteArray& rgba, int w, int h);
// riquadroVisibile of each layer (canvas-sized), in bands of rows on workers.
std::vector<RiquadroLivello> riquadriVisibili(const std::vector<LivelloFile>& livelli, int w, int h);

// The visible layers over opaque white, as RGBA with alpha 255; opacity is taken
// within 0 to 1 and the blend mode plays no part. riquadri, when given, are the layers'
// visible boxes, so nothing outside them is looked at.
QByteArray componiSulBianco(int w, int h, const std::vector<LivelloFile>& livelli,
                            const std::vector<RiquadroLivello>& riquadri = {});

// The composite's image data section: compression 1, all row lengths, then the packed
// rows of red, green and blue (the planes packed on workers).
QByteArray corseImmagine(const QByteArray& rgba, int w, int h);

// One layer channel's data (compression code included) for the bytes at `canale`
// (0..3) of every pixel in the box.
QByteArray corseCanale(const QByteArray& rgba, int w, const RiquadroLivello& box, int canale);

// A picture of `larghezza` pixels a row and the box of it to pack.
struct SorgenteCorse {
  const QByteArray& rgba;
  int larghezza;
  RiquadroLivello riquadro;
};
// One band of rows packed, channel by channel: the rows' 2-byte lengths and the rows.
struct BandaCorse {
  std::vector<QByteArray> lunghezze;
  std::vector<QByteArray> righe;
};

// Bytes a writer copies into the file it lays out: `quanti` bytes from `da` to offset `a`.
struct PezzoDaCopiare {
  const char* da;
  qsizetype quanti;
  qsizetype a;
};

// Copies every piece into out, on workers: a large file's bytes are moved once, by many cores.
void copiaPezzi(char* out, const std::vector<PezzoDaCopiare>& pezzi);

struct CorseDelFile;

// The channels of every source packed in bands of rows on workers, each row read once for
// all the channels, and kept where the workers left them: a writer copies each band once,
// straight into its place in the file.
class CorseInBande {
 public:
  CorseInBande(const std::vector<SorgenteCorse>& sorgenti, const std::vector<int>& canali);
  // Every layer's `canali` over its box (riquadri, one a layer) and the red, green and blue
  // of componiSulBianco's composite, packed together band by band of the canvas's rows on
  // workers: each band of a layer is read once for its own channels and the composite, and
  // the whole composite is never held.
  static CorseDelFile delFile(int w, int h, const std::vector<LivelloFile>& livelli,
                              const std::vector<RiquadroLivello>& riquadri, const std::vector<int>& canali);

  // The bytes of one channel's data (compression code included), as corseCanale makes it.
  qsizetype sezione(size_t sorgente, size_t canale) const;
  // The pieces of that data laid from offset a.
  void pezzi(size_t sorgente, size_t canale, qsizetype a, std::vector<PezzoDaCopiare>& out) const;
  // For a single source: one compression code, every channel's row lengths, then every
  // channel's rows, as a composite's image data is laid; its bytes, and its pieces from a.
  qsizetype immagine() const;
  void pezziImmagine(qsizetype a, std::vector<PezzoDaCopiare>& out) const;

 private:
  CorseInBande() = default;

  std::vector<BandaCorse> bands_;
  // Each source's bands: [first, second) of bands_.
  std::vector<std::pair<size_t, size_t>> ofSource_;
  size_t channels_ = 0;
};

// A file's packed pixels: its layers' channels and its composite's planes.
struct CorseDelFile {
  CorseInBande livelli;
  CorseInBande composito;
};

// corseCanale of every source for each of `canali`: [source][channel].
std::vector<std::vector<QByteArray>> corseDeiRiquadri(const std::vector<SorgenteCorse>& sorgenti,
                                                      const std::vector<int>& canali);

// PackBits: runs of 2 to 128 equal bytes, literals of at most 128.
QByteArray corseRiga(const char* row, int length);

// The fewest bytes that can hold `piani` planes of a box under a compression (0: raw,
// 1: run-length rows with their counts).
qint64 byteMinimiDiPiani(int compressione, qint64 larghezza, qint64 altezza, qint64 piani);

// The composite of a file without layer records, or nothing for an unknown
// compression; FileFuoriDalFile, before anything is allocated, when the bytes left
// cannot hold the canvas the header claims.
std::optional<QByteArray> leggiImmagine(LettoreBE& reader, int w, int h, int canali);

// One channel of a box decoded a row at a time, top to bottom, from the reader's position
// (its compression code); it throws as the whole channel's decode would, at the row where
// that decode would.
class RigheDelCanale {
 public:
  RigheDelCanale(LettoreBE& reader, int larghezza, int altezza);
  // The next row's larghezza bytes, valid until the next call; after the last row the
  // reader stands past the channel's bytes.
  const char* prossima();

 private:
  LettoreBE& reader_;
  int larghezza_;
  bool packed_ = false;
  std::vector<qint64> counts_;
  QByteArray row_;
  size_t y_ = 0;
};

// Decodes one channel of a box, handing every byte to `put` with its column and row.
using MettiByte = std::function<void(int x, int y, const char* row, int count)>;
void leggiCanale(LettoreBE& reader, int larghezza, int altezza, const MettiByte& put);

// Unpacks one row into `row` (already sized), then moves to `fine`.
void _decodifica(LettoreBE& reader, QByteArray& row, qint64 fine);

}  // namespace orv
