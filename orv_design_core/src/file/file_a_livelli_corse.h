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
// corseCanale of every source for each of `canali`, in bands of rows on workers, each row
// read once for all the channels: [source][channel].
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

// Decodes one channel of a box, handing every byte to `put` with its column and row.
using MettiByte = std::function<void(int x, int y, const char* row, int count)>;
void leggiCanale(LettoreBE& reader, int larghezza, int altezza, const MettiByte& put);

// Unpacks one row into `row` (already sized), then moves to `fine`.
void _decodifica(LettoreBE& reader, QByteArray& row, qint64 fine);

}  // namespace orv
