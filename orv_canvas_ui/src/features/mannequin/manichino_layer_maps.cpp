#include "orv_canvas_ui/src/features/mannequin/manichino_layer_maps.h"

#include <unordered_map>
#include <utility>

#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "orv_canvas_ui/src/features/design/codec/segnaposti_dei_tratti.h"
#include "orv_canvas_ui/src/features/design/codec/stroke_encode_uncounted.h"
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
  std::shared_ptr<const Json> resto;
  JsonBox mappa;
};

// One layer of a plan: a record kept as it is, or what its new record is made of.
struct ManichinoLayerMaps::LivelloDaFare {
  std::shared_ptr<Livello> tenuto;
  std::weak_ptr<const DesignLayer> livello;
  std::shared_ptr<const Json> resto;
  // The layer's last record, whose map holds the strokes that stay.
  std::shared_ptr<const Livello> vecchio;
  struct Tratto {
    // The stroke's place in the old map, or a copy of the stroke to encode.
    std::size_t dalVecchio = 0;
    std::shared_ptr<const DrawStroke> copia;
    TrattoVisto visto;
  };
  std::vector<Tratto> tratti;
};

ManichinoLayerMaps::Piano::Piano() = default;
ManichinoLayerMaps::Piano::~Piano() = default;
ManichinoLayerMaps::Piano::Piano(Piano&&) noexcept = default;
ManichinoLayerMaps::Piano& ManichinoLayerMaps::Piano::operator=(Piano&&) noexcept = default;
ManichinoLayerMaps::Codificato::Codificato() = default;
ManichinoLayerMaps::Codificato::~Codificato() = default;
ManichinoLayerMaps::Codificato::Codificato(Codificato&&) noexcept = default;
ManichinoLayerMaps::Codificato& ManichinoLayerMaps::Codificato::operator=(Codificato&&) noexcept = default;

ManichinoLayerMaps::ManichinoLayerMaps() = default;
ManichinoLayerMaps::~ManichinoLayerMaps() = default;
ManichinoLayerMaps::ManichinoLayerMaps(ManichinoLayerMaps&&) noexcept = default;
ManichinoLayerMaps& ManichinoLayerMaps::operator=(ManichinoLayerMaps&&) noexcept = default;

bool ManichinoLayerMaps::aggiorna(const std::vector<DesignLayerPtr>& layers) {
  const Codificato codificato = codifica(prepara(layers));
  adotta(codificato);
  return codificato.diverso();
}

ManichinoLayerMaps::Piano ManichinoLayerMaps::prepara(const std::vector<DesignLayerPtr>& layers) const {
  Piano piano;
  piano.generazione = generazione_;
  const std::uint64_t cambiamenti = cambiamentiDeiTratti();
  piano.cambiamenti = cambiamenti;
  piano.diverso = layers.size() != livelli_.size();
  for (size_t i = 0; i < layers.size(); ++i) {
    const DesignLayer& layer = *layers[i];
    // The old record of this layer, wherever it stood.
    std::shared_ptr<Livello> vecchio;
    for (size_t j = 0; j < livelli_.size(); ++j) {
      if (stesso(livelli_[j]->livello, layers[i])) {
        vecchio = livelli_[j];
        if (j != i) piano.diverso = true;
        break;
      }
    }
    DesignLayer senzaTratti = layer;
    senzaTratti.strokes.clear();
    auto resto = std::make_shared<const Json>(
        OrvCanvasProjectCodec::_encodeLayer(senzaTratti, nullptr, nullptr, nullptr));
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
    auto fare = std::make_unique<LivelloDaFare>();
    if (vecchio && trattiUguali && *vecchio->resto == *resto) {
      fare->tenuto = std::move(vecchio);
      piano.livelli.push_back(std::move(fare));
      continue;
    }
    piano.diverso = true;
    fare->livello = layers[i];
    fare->resto = std::move(resto);
    // The old stroke maps by their record, for the strokes that did not change.
    std::unordered_map<const DrawStroke*, size_t> dove;
    if (vecchio) {
      for (size_t k = 0; k < vecchio->tratti.size(); ++k) {
        if (const std::shared_ptr<const DrawStroke> t = vecchio->tratti[k].tratto.lock())
          dove.emplace(t.get(), k);
      }
    }
    for (const DrawStrokePtr& tratto : layer.strokes) {
      const auto trovato = dove.find(tratto.get());
      if (trovato != dove.end() && trattoUguale(vecchio->tratti[trovato->second], tratto)) {
        fare->tratti.push_back({trovato->second, nullptr, vecchio->tratti[trovato->second]});
        continue;
      }
      // A copy: the user-interface thread may change the stroke while a worker encodes it.
      fare->tratti.push_back(
          {0,
           std::make_shared<const DrawStroke>(*tratto),
           {tratto, tratto->points.revisione(), std::make_shared<const Campi>(Campi::of(*tratto))}});
    }
    fare->vecchio = std::move(vecchio);
    piano.livelli.push_back(std::move(fare));
  }
  return piano;
}

ManichinoLayerMaps::Codificato ManichinoLayerMaps::codifica(Piano piano) {
  Codificato out;
  out.generazione = piano.generazione;
  out.cambiamenti = piano.cambiamenti;
  out.diverso_ = piano.diverso;
  for (const std::unique_ptr<LivelloDaFare>& fare : piano.livelli) {
    if (fare->tenuto) {
      out.livelli.push_back(fare->tenuto);
      continue;
    }
    ++out.livelliCodificati;
    auto nuovo = std::make_shared<Livello>();
    nuovo->livello = fare->livello;
    nuovo->cambiamenti = piano.cambiamenti;
    const Json* vecchiTratti = fare->vecchio ? &std::as_const(*fare->vecchio->mappa).at("strokes") : nullptr;
    Json tratti = Json::array();
    for (LivelloDaFare::Tratto& t : fare->tratti) {
      if (t.copia) {
        ++out.trattiCodificati;
        tratti.push_back(encodeStrokeUncounted(*t.copia));
      } else {
        tratti.push_back((*vecchiTratti)[t.dalVecchio]);
      }
      nuovo->tratti.push_back(std::move(t.visto));
    }
    Json mappa = *fare->resto;
    mappa["strokes"] = std::move(tratti);
    nuovo->resto = std::move(fare->resto);
    nuovo->mappa = JsonBox(std::move(mappa));
    out.livelli.push_back(std::move(nuovo));
  }
  return out;
}

bool ManichinoLayerMaps::adotta(const Codificato& codificato) {
  if (codificato.generazione != generazione_) return false;
  ++generazione_;
  // The strokes were read when the plan was made: a change since then is seen next time.
  livelli_ = codificato.livelli;
  for (const std::shared_ptr<Livello>& l : livelli_) l->cambiamenti = codificato.cambiamenti;
  livelliCodificati_ = codificato.livelliCodificati;
  trattiCodificati_ = codificato.trattiCodificati;
  OrvCanvasProjectCodec::counters().strokeEncodes += codificato.trattiCodificati;
  return true;
}

namespace {

template <typename Livelli>
std::vector<JsonBox> mappeDeiLivelli(const Livelli& livelli) {
  std::vector<JsonBox> out;
  out.reserve(livelli.size());
  for (const auto& l : livelli) out.push_back(l->mappa);
  return out;
}

}  // namespace

std::vector<JsonBox> ManichinoLayerMaps::Codificato::mappe() const {
  return mappeDeiLivelli(livelli);
}

std::vector<JsonBox> ManichinoLayerMaps::mappe() const {
  return mappeDeiLivelli(livelli_);
}

}  // namespace orv::ui
