#include "orv_design_core/src/model/design_layer.h"

#include <algorithm>
#include <unordered_set>

namespace orv {

namespace {

const QPointF kScostoDuplicato(12, 12);

std::shared_ptr<DesignLayer> copiaImpostazioni(const DesignLayer& l) {
  auto out = std::make_shared<DesignLayer>(DesignLayer{.name = l.name,
                                                       .visible = l.visible,
                                                       .opacity = l.opacity,
                                                       .blendMode = l.blendMode,
                                                       .alphaLock = l.alphaLock,
                                                       .clippingMask = l.clippingMask,
                                                       .isReferenceLayer = l.isReferenceLayer,
                                                       .groupId = l.groupId,
                                                       .opacitaGruppo = l.opacitaGruppo,
                                                       .fusioneGruppo = l.fusioneGruppo,
                                                       .layerKind = l.layerKind,
                                                       .parentLayerId = l.parentLayerId,
                                                       .id = l.id});
  if (l.maschera) out->maschera = l.maschera->copia();
  return out;
}

bool stessoGruppo(const DesignLayer& l, const std::optional<QString>& groupId) {
  const bool nessuno = !groupId || groupId->isEmpty();
  if (!l.inUnGruppo()) return nessuno;
  return !nessuno && *l.groupId == *groupId;
}

int indiceDi(const DesignLayerList& list, const QString& id) {
  for (std::size_t i = 0; i < list.length(); ++i) {
    if (list[i]->id == id) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

std::shared_ptr<DesignLayer> DesignLayer::copyStructure(std::optional<QString> newName) const {
  auto out = copiaImpostazioni(*this);
  if (newName) out->name = *newName;
  out->strokes.reserve(strokes.size());
  for (const auto& s : strokes) out->strokes.push_back(s->copyWith());
  out->machineStrokes.reserve(machineStrokes.size());
  for (const auto& m : machineStrokes)
    out->machineStrokes.push_back(std::make_shared<MachineStroke>(m->dots, m->ink));
  for (const auto& t : texts) out->texts.push_back(t->copia(TextElement::nuovoId(), t->position));
  for (const auto& i : images) out->images.push_back(i->copia(i->position));
  return out;
}

std::shared_ptr<DesignLayer> DesignLayer::duplicateShallow() const {
  auto out = copiaImpostazioni(*this);
  out->name = name + QStringLiteral(" copy");
  out->id = idUnico(QStringLiteral("layer"));
  out->strokes = strokes;
  out->machineStrokes = machineStrokes;
  for (const auto& t : texts)
    out->texts.push_back(t->copia(TextElement::nuovoId(), t->position + kScostoDuplicato));
  for (const auto& i : images) out->images.push_back(i->copia(i->position + kScostoDuplicato));
  return out;
}

std::vector<DesignLayerPtr> livelliDelGruppo(const std::vector<DesignLayerPtr>& layers,
                                             const std::optional<QString>& groupId) {
  std::vector<DesignLayerPtr> out;
  for (const auto& l : layers) {
    if (stessoGruppo(*l, groupId)) out.push_back(l);
  }
  return out;
}

std::vector<DesignLayerPtr> raggruppa(const std::vector<DesignLayerPtr>& layers,
                                      const std::vector<QString>& ids, const QString& groupId) {
  const std::unordered_set<QString> scelti(ids.begin(), ids.end());
  std::vector<DesignLayerPtr> gruppo;
  std::vector<DesignLayerPtr> resto;
  std::ptrdiff_t cima = -1;
  for (std::size_t i = 0; i < layers.size(); ++i) {
    if (scelti.contains(layers[i]->id)) {
      gruppo.push_back(layers[i]);
      cima = static_cast<std::ptrdiff_t>(i);
    } else {
      resto.push_back(layers[i]);
    }
  }
  if (gruppo.empty()) return layers;
  for (const auto& l : gruppo) {
    l->groupId = groupId;
    l->opacitaGruppo = 1;
    l->fusioneGruppo = ImageBlendMode::normal;
  }
  const std::ptrdiff_t p = std::clamp<std::ptrdiff_t>(cima - static_cast<std::ptrdiff_t>(gruppo.size()) + 1,
                                                      0, static_cast<std::ptrdiff_t>(resto.size()));
  std::vector<DesignLayerPtr> out(resto.begin(), resto.begin() + p);
  out.insert(out.end(), gruppo.begin(), gruppo.end());
  out.insert(out.end(), resto.begin() + p, resto.end());
  return out;
}

void sciogliGruppo(const std::vector<DesignLayerPtr>& layers, const QString& groupId) {
  for (const auto& l : livelliDelGruppo(layers, groupId)) {
    l->groupId.reset();
    l->opacitaGruppo = 1;
    l->fusioneGruppo = ImageBlendMode::normal;
  }
}

void impostaGruppo(const std::vector<DesignLayerPtr>& layers, const QString& groupId,
                   std::optional<ImageBlendMode> blend, std::optional<double> opacity) {
  for (const auto& l : livelliDelGruppo(layers, groupId)) {
    if (blend) l->fusioneGruppo = *blend;
    if (opacity) l->opacitaGruppo = std::clamp(*opacity, 0.0, 1.0);
  }
}

void mostraGruppo(const std::vector<DesignLayerPtr>& layers, const QString& groupId, bool visible) {
  for (const auto& l : livelliDelGruppo(layers, groupId)) l->visible = visible;
}

bool gruppoConEffetto(const DesignLayer& layer) {
  return layer.inUnGruppo() &&
         (layer.opacitaGruppo < 0.9999 || layer.fusioneGruppo != ImageBlendMode::normal);
}

bool holdsLayer(const DesignLayerList& list, const DesignLayerPtr& layer) {
  return std::find(list.begin(), list.end(), layer) != list.end();
}

void moveDesignLayer(DesignLayerList& list, int from, int to) {
  if (from < 0 || static_cast<std::size_t>(from) >= list.length()) return;
  DesignLayerPtr l = list.removeAt(static_cast<std::size_t>(from));
  list.insert(static_cast<std::size_t>(std::clamp(to, 0, static_cast<int>(list.length()))), std::move(l));
}

int reorderDesignLayers(const QString& activeLayerId, DesignLayerList& list, int newIndex, int oldIndex) {
  if (oldIndex < 0 || static_cast<std::size_t>(oldIndex) >= list.length()) {
    return std::max(0, indiceDi(list, activeLayerId));
  }
  DesignLayerPtr l = list.removeAt(static_cast<std::size_t>(oldIndex));
  const int dove = oldIndex < newIndex ? newIndex - 1 : newIndex;
  list.insert(static_cast<std::size_t>(std::clamp(dove, 0, static_cast<int>(list.length()))), std::move(l));
  return std::max(0, indiceDi(list, activeLayerId));
}

}  // namespace orv
