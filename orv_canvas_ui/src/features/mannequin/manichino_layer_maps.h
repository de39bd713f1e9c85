#pragma once

// The stored maps of one mannequin zone's layers, kept from one snapshot to the next so an
// unchanged layer is not encoded again. A layer is known by its record, not its address;
// its map is taken again when its fields, texts, images, machine strokes and mask encode to
// the same map as before and its strokes are the same records with the same samples
// (their revisions) and stored fields. A changed layer encodes only its new or changed
// strokes; the others are copied from its last map. Images go through the codec's PNG
// cache. One zone per object; user-interface thread only, but for `codifica`.

#include <cstdint>
#include <memory>
#include <vector>

#include "orv_design_core/src/model/design_layer.h"
#include "platform/src/json/json_box.h"

namespace orv::ui {

class ManichinoLayerMaps {
  struct Livello;
  struct LivelloDaFare;

 public:
  // What an update must do, read off the layers on the user-interface thread: the maps
  // that stay, and copies of the layers' new or changed strokes with the maps to copy the
  // unchanged ones from. It shares nothing the user-interface thread changes, so it may be
  // encoded on a worker.
  class Piano {
   public:
    Piano();
    ~Piano();
    Piano(Piano&&) noexcept;
    Piano& operator=(Piano&&) noexcept;

   private:
    friend class ManichinoLayerMaps;
    std::uint64_t generazione = 0;
    std::uint64_t cambiamenti = 0;
    bool diverso = false;
    std::vector<std::unique_ptr<LivelloDaFare>> livelli;
  };
  // A plan encoded: the maps the update leaves.
  class Codificato {
   public:
    Codificato();
    ~Codificato();
    Codificato(Codificato&&) noexcept;
    Codificato& operator=(Codificato&&) noexcept;
    // Copies of the maps, bottom layer first.
    std::vector<JsonBox> mappe() const;
    bool diverso() const { return diverso_; }

   private:
    friend class ManichinoLayerMaps;
    std::uint64_t generazione = 0;
    std::uint64_t cambiamenti = 0;
    bool diverso_ = false;
    int livelliCodificati = 0;
    int trattiCodificati = 0;
    std::vector<std::shared_ptr<Livello>> livelli;
  };

  ManichinoLayerMaps();
  ~ManichinoLayerMaps();
  ManichinoLayerMaps(ManichinoLayerMaps&&) noexcept;
  ManichinoLayerMaps& operator=(ManichinoLayerMaps&&) noexcept;

  // Brings the maps up to `layers`; answers whether they differ from the last ones.
  bool aggiorna(const std::vector<DesignLayerPtr>& layers);
  // The same in three steps: `prepara` and `adotta` on the user-interface thread,
  // `codifica` on any thread.
  Piano prepara(const std::vector<DesignLayerPtr>& layers) const;
  static Codificato codifica(Piano piano);
  // False, keeping the maps as they are, when another update was adopted since the plan
  // was made (the plan is older than the maps).
  bool adotta(const Codificato& codificato);
  // Whether `adotta` would take it.
  bool attuale(const Codificato& codificato) const { return codificato.generazione == generazione_; }
  // The maps of the last `aggiorna`, bottom layer first.
  std::vector<JsonBox> mappe() const;
  // How many layers the last `aggiorna` encoded, and how many strokes.
  int livelliCodificati() const { return livelliCodificati_; }
  int trattiCodificati() const { return trattiCodificati_; }

 private:
  std::vector<std::shared_ptr<Livello>> livelli_;
  std::uint64_t generazione_ = 0;
  int livelliCodificati_ = 0;
  int trattiCodificati_ = 0;
};

}  // namespace orv::ui
