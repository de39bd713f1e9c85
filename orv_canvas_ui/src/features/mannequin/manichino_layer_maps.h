#pragma once

// The stored maps of one mannequin zone's layers, kept from one snapshot to the next so an
// unchanged layer is not encoded again. A layer is known by its record, not its address;
// its map is taken again when its fields, texts, images, machine strokes and mask encode to
// the same map as before and its strokes are the same records with the same samples
// (their revisions) and stored fields. A changed layer encodes only its new or changed
// strokes; the others are copied from its last map. Images go through the codec's PNG
// cache. One zone per object; user-interface thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "orv_design_core/src/model/design_layer.h"
#include "platform/src/json/json_box.h"

namespace orv::ui {

class ManichinoLayerMaps {
 public:
  ManichinoLayerMaps();
  ~ManichinoLayerMaps();
  ManichinoLayerMaps(ManichinoLayerMaps&&) noexcept;
  ManichinoLayerMaps& operator=(ManichinoLayerMaps&&) noexcept;

  // Brings the maps up to `layers`; answers whether they differ from the last ones.
  bool aggiorna(const std::vector<DesignLayerPtr>& layers);
  // The maps of the last `aggiorna`, bottom layer first.
  std::vector<JsonBox> mappe() const;
  // How many layers the last `aggiorna` encoded, and how many strokes.
  int livelliCodificati() const { return livelliCodificati_; }
  int trattiCodificati() const { return trattiCodificati_; }

 private:
  struct Livello;
  std::vector<std::unique_ptr<Livello>> livelli_;
  int livelliCodificati_ = 0;
  int trattiCodificati_ = 0;
};

}  // namespace orv::ui
