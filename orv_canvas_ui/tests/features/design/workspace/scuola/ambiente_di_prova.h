#pragma once

// The course's file surroundings for a test: the documents folder the test chooses, its
// preferences (in memory unless given) and its write queue.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "orv_canvas_ui/src/features/design/workspace/scuola/comune/scuola_archivio_testo.h"
#include "platform/src/files/atomic_write_queue.h"
#include "platform/src/preferences.h"

namespace orv::ui {

inline std::shared_ptr<AmbienteArchivioScuola> ambienteDiProva(
    std::function<std::optional<std::filesystem::path>()> cartella, AtomicWriteQueue& coda,
    std::shared_ptr<Preferences> preferenze = std::make_shared<MemoryPreferences>()) {
  auto ambiente = std::make_shared<AmbienteArchivioScuola>();
  ambiente->cartellaDocumenti = std::move(cartella);
  ambiente->preferenze = std::move(preferenze);
  ambiente->coda = &coda;
  return ambiente;
}

}  // namespace orv::ui
