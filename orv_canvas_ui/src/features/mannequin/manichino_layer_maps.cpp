#include "orv_canvas_ui/src/features/mannequin/manichino_layer_maps.h"

#include <unordered_map>
#include <utility>

#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "orv_canvas_ui/src/features/design/codec/segnaposti_dei_tratti.h"
#include "orv_design_core/src/model/campo_del_tratto.h"
#include "platform/src/json/json.h"

namespace orv::ui {

namespace {

using Campi = SegnapostiDeiTratti::Campi;

// A stroke as it was when its map was taken.
struct TrattoVisto {
  std::weak_ptr<const DrawStroke> tratto;
  std::uint64_t revisione = 0;
  std::shared_ptr<const Campi> campi;
};

template <typename T>
bool stesso(const std::weak_ptr<const T>& visto, const std::shared_ptr<T>& adesso) {
  return !visto.owner_before(adesso) && !adesso.owner_before(visto);
}

bool trattoUguale(const TrattoVisto& visto, const DrawStrokePtr& tratto) {
  return stesso(visto.tratto, tratto) && visto.revisione == tratto->points.revisione() &&
         visto.campi->same(*tratto);
}

}  // namespace

struct ManichinoLayerMaps::Livello {
  std::weak_ptr<const DesignLayer> livello;
  // The process's count of stroke changes when the strokes were last read.
  std::uint64_t cambiamenti = 0;
  std::vector<TrattoVisto> tratti;
  // The layer's map with an empty stroke list, and the whole map.
  Json resto;
  JsonBox mappa;
};

ManichinoLayerMaps::ManichinoLayerMaps() = default;
ManichinoLayerMaps::~ManichinoLayerMaps() = default;
ManichinoLayerMaps::ManichinoLayerMaps(ManichinoLayerMaps&&) noexcept = default;
ManichinoLayerMaps& ManichinoLayerMaps::operator=(ManichinoLayerMaps&&) noexcept = default;

bool ManichinoLayerMaps::aggiorna(const std::vector<DesignLayerPtr>& layers) {
  livelliCodificati_ = 0;
  trattiCodificati_ = 0;
  const std::uint64_t cambiamenti = cambiamentiDeiTratti();
  bool diverso = layers.size() != livelli_.size();
  std::vector<std::unique_ptr<Livello>> nuovi;
  nuovi.reserve(layers.size());
  for (size_t i = 0; i < layers.size(); ++i) {
    const DesignLayer& layer = *layers[i];
    // The old record of this layer, wherever it stood.
    std::unique_ptr<Livello> vecchio;
    for (size_t j = 0; j < livelli_.size(); ++j) {
      if (livelli_[j] && stesso(livelli_[j]->livello, layers[i])) {
        vecchio = std::move(livelli_[j]);
        if (j != i) diverso = true;
        break;
      }
    }
    DesignLayer senzaTratti = layer;
    senzaTratti.strokes.clear();
    Json resto = OrvCanvasProjectCodec::_encodeLayer(senzaTratti, nullptr, nullptr, nullptr);
    const bool trattiUguali = [&] {
      if (!vecchio || vecchio->tratti.size() != layer.strokes.size()) return false;
      for (size_t k = 0; k < layer.strokes.size(); ++k) {
        const TrattoVisto& visto = vecchio->tratti[k];
        // No stroke of the process changed since: the same records are the same strokes.
        if (!(vecchio->cambiamenti == cambiamenti ? stesso(visto.tratto, layer.strokes[k])
                                                  : trattoUguale(visto, layer.strokes[k])))
          return false;
      }
      return true;
    }();
    if (vecchio && trattiUguali && vecchio->resto == resto) {
      vecchio->cambiamenti = cambiamenti;
      nuovi.push_back(std::move(vecchio));
      continue;
    }
    diverso = true;
    ++livelliCodificati_;
    auto nuovo = std::make_unique<Livello>();
    nuovo->livello = layers[i];
    nuovo->cambiamenti = cambiamenti;
    // The old stroke maps by their record, for the strokes that did not change.
    std::unordered_map<const DrawStroke*, size_t> dove;
    if (vecchio) {
      for (size_t k = 0; k < vecchio->tratti.size(); ++k) {
        if (const std::shared_ptr<const DrawStroke> t = vecchio->tratti[k].tratto.lock())
          dove.emplace(t.get(), k);
      }
    }
    const Json* vecchiTratti = vecchio ? &std::as_const(*vecchio->mappa).at("strokes") : nullptr;
    Json tratti = Json::array();
    for (const DrawStrokePtr& tratto : layer.strokes) {
      const auto trovato = dove.find(tratto.get());
      if (trovato != dove.end() && trattoUguale(vecchio->tratti[trovato->second], tratto)) {
        tratti.push_back((*vecchiTratti)[trovato->second]);
        nuovo->tratti.push_back(vecchio->tratti[trovato->second]);
        continue;
      }
      ++trattiCodificati_;
      tratti.push_back(OrvCanvasProjectCodec::_encodeStroke(*tratto));
      nuovo->tratti.push_back(
          {tratto, tratto->points.revisione(), std::make_shared<const Campi>(Campi::of(*tratto))});
    }
    Json mappa = resto;
    mappa["strokes"] = std::move(tratti);
    nuovo->resto = std::move(resto);
    nuovo->mappa = JsonBox(std::move(mappa));
    nuovi.push_back(std::move(nuovo));
  }
  livelli_ = std::move(nuovi);
  return diverso;
}

std::vector<JsonBox> ManichinoLayerMaps::mappe() const {
  std::vector<JsonBox> out;
  out.reserve(livelli_.size());
  for (const std::unique_ptr<Livello>& l : livelli_) out.push_back(l->mappa);
  return out;
}

}  // namespace orv::ui
