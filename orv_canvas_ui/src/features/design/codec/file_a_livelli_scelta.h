#pragma once

// Worker entries of the layered picture file: plain records in, plain records out, so
// the reader and the writer can run on a background worker; and the choice of the file
// to read.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "orv_design_core/src/file/file_a_livelli.h"
#include "platform/src/file_picker.h"

namespace orv::ui {

// What the writer's worker takes: the canvas size, the layers (bottom-most first) and the
// resolution the canvas prints at.
struct ScritturaFileALivelli {
  int w = 0;
  int h = 0;
  std::vector<LivelloFile> livelli;
  double pixelsPerInch = 72;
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

// The layers of a file in file order, or nothing when the file is not readable or needs
// more memory than budgetBytes to read (the device's memory budget).
std::optional<std::vector<LivelloPng>> livelliDaFile(
    const QByteArray& bytes, std::int64_t budgetBytes = memoriaPerLeggereFileALivelli());

// Asks the user for one file of any type and gives its bytes: those the picker delivered,
// else the file's at the picked path (read on a worker). Nothing when the picker was
// cancelled or gave no file, or the read failed ("[ZRDesign] file a livelli non letto: "
// and the error in the log). The palette import picks its text file the same way.
QCoro::Task<std::optional<QByteArray>> scegliFileALivelli(FilePicker& picker);

}  // namespace orv::ui
