#pragma once

// Brushes imported from brush archives: told apart by their ids, and kept on disk one
// folder per brush under the storage namespace, so they come back at the next start.

#include <qcoro/qcorotask.h>

#include <QString>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "orv_canvas_ui/src/features/design/brushes/pennello_nell_archivio.h"

namespace orv::ui {

// True for ids that begin with "brush.import." or "imported.".
bool ePennelloImportato(const QString& brushId);

class PennelliImportatiSalvati {
 public:
  static constexpr const char* kKind = "zr_pennelli_importati";

  // The store of the current namespace under `dataRoot`, its folder made when missing; none
  // (logged) when no namespace is installed or the folder cannot be made.
  static std::optional<PennelliImportatiSalvati> delloStudio(const std::filesystem::path& dataRoot);

  const std::filesystem::path& folder() const { return folder_; }
  // Writes the brush's folder: "forma.png", "grana.png" and "impostazioni.bin" when the
  // brush has them, "nome.txt". Throws on the first write that fails.
  void salva(const QString& id, const PennelloNellArchivio& brush) const;
  // Every kept brush, by id in ascending order (the order of import); a folder not made
  // yet holds none. A brush folder that cannot be read is logged and left out; a failed
  // listing of the store's folder throws.
  std::vector<std::pair<QString, PennelloNellArchivio>> leggiTutti() const;

 private:
  explicit PennelliImportatiSalvati(std::filesystem::path folder) : folder_(std::move(folder)) {}
  std::filesystem::path folder_;
};

// Registers again every kept brush of the current namespace under `dataRoot` that is not
// registered yet, as its import did; answers how many were registered. A failed listing
// throws.
QCoro::Task<int> ricaricaPennelliImportati(std::filesystem::path dataRoot);

}  // namespace orv::ui
