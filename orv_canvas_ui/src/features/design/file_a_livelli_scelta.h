#pragma once

// Worker entries of the layered picture file: plain records in, plain records out, so
// the reader and the writer can run on a background worker.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "orv_design_core/src/file/file_a_livelli.h"

namespace orv::ui {

// What the writer's worker takes: the canvas size and the layers, bottom-most first.
struct ScritturaFileALivelli {
  int w = 0;
  int h = 0;
  std::vector<LivelloFile> livelli;
};

// One layer as the import places it: its pixels as a canvas-sized RGBA PNG.
struct LivelloPng {
  ImageBlendMode fusione = ImageBlendMode::normal;
  QString nome;
  double opacita = 1.0;
  QByteArray png;
  bool visibile = true;
};

// The file bytes, or nothing for input the format cannot hold.
std::optional<QByteArray> scriviFileALivelliDa(const ScritturaFileALivelli& record);

// The layers of a file in file order, or nothing when the file is not readable.
std::optional<std::vector<LivelloPng>> livelliDaFile(const QByteArray& bytes);

}  // namespace orv::ui
