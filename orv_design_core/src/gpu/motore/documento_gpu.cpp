#include "orv_design_core/src/gpu/motore/documento_gpu.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "orv_design_core/src/gpu/motore/contesto_gpu.h"

namespace orv {

DocumentoGpu::DocumentoGpu() {
  livelli.push_back(std::make_shared<LivelloGpu>("__base"));
}

LivelloGpuPtr DocumentoGpu::livello(const std::string& id) const {
  for (const LivelloGpuPtr& l : livelli)
    if (l->id == id) return l;
  return nullptr;
}

LivelloGpuPtr DocumentoGpu::risolvi(const std::optional<std::string>& id) const {
  return livello(id.value_or(attivo));
}

void DocumentoGpu::sync(const std::vector<GpuLayerEntry>& voci, const std::string& nuovoAttivo) {
  std::multimap<std::string, LivelloGpuPtr> presenti;
  for (LivelloGpuPtr& l : livelli) presenti.emplace(l->id, std::move(l));
  std::vector<LivelloGpuPtr> nuovi;
  for (const GpuLayerEntry& e : voci) {
    LivelloGpuPtr l;
    if (auto it = presenti.find(e.id); it != presenti.end()) {
      l = std::move(it->second);
      presenti.erase(it);
    } else {
      l = std::make_shared<LivelloGpu>(e.id);
    }
    l->visibile = e.visible;
    l->opacita = e.opacity;
    l->fusione = fusioneDaNome(e.blend);
    l->aggancia = e.clip;
    l->blocca = e.lock;
    l->mascheraDi = e.maskOf;
    l->mascheraInvertita = e.maskInv;
    l->gruppo = e.group;
    l->opacitaDelGruppo = e.groupOpacity;
    l->fusioneDelGruppo = fusioneDaNome(e.groupBlend);
    nuovi.push_back(std::move(l));
  }
  std::unordered_map<std::string, LivelloGpu*> maschere;
  for (const LivelloGpuPtr& l : nuovi)
    if (l->mascheraDi && l->visibile) maschere[*l->mascheraDi] = l.get();
  LivelloGpu* ultimo = nullptr;
  for (const LivelloGpuPtr& l : nuovi) {
    l->sotto = l->aggancia ? ultimo : nullptr;
    l->maschera = nullptr;
    if (!l->mascheraDi) {
      if (auto it = maschere.find(l->id); it != maschere.end()) l->maschera = it->second;
      ultimo = l.get();
    }
  }
  for (auto& [id, l] : presenti) {
    l->sotto = nullptr;
    l->maschera = nullptr;
    l->libera();
  }
  livelli = std::move(nuovi);
  attivo = nuovoAttivo;
}

bool DocumentoGpu::haFusioni() const {
  return std::any_of(livelli.begin(), livelli.end(), [](const LivelloGpuPtr& l) {
    if (!l->visibile) return false;
    if (l->fusione != OpGpu::srcOver) return true;
    return std::any_of(l->immagini.begin(), l->immagini.end(),
                       [](const ImmagineGpu& i) { return i.fusione != OpGpu::srcOver; });
  });
}

std::optional<std::pair<LivelloGpu*, std::size_t>> DocumentoGpu::immagine(const std::string& id) const {
  for (const LivelloGpuPtr& l : livelli)
    for (std::size_t i = 0; i < l->immagini.size(); ++i)
      if (l->immagini[i].id == id) return std::pair{l.get(), i};
  return std::nullopt;
}

bool DocumentoGpu::carica(const std::string& layerId, const std::string& imageId, long long index,
                          const std::vector<std::uint8_t>* rgba, long long w, long long h,
                          const GpuAffine& affine, double opacita, const std::string& blend) {
  GpuImage pixel;
  if (rgba) {
    pixel = caricaRgba(*rgba, w, h);
    if (!pixel) return false;
  }
  return upsert(layerId, imageId, index, std::move(pixel), affine, opacita, fusioneDaNome(blend));
}

bool DocumentoGpu::upsert(const std::string& layerId, const std::string& imageId, long long index,
                          GpuImage pixel, const GpuAffine& affine, double opacita, OpGpu fusione) {
  const LivelloGpuPtr l = livello(layerId);
  if (!l) return false;
  if (auto found = immagine(imageId); found && (found->first != l.get() || pixel)) {
    found->first->immagini.erase(found->first->immagini.begin() + std::ptrdiff_t(found->second));
    if (!pixel) return false;
  }
  auto& lista = l->immagini;
  auto it = std::find_if(lista.begin(), lista.end(), [&](const ImmagineGpu& i) { return i.id == imageId; });
  if (it == lista.end()) {
    if (!pixel) return false;
    ImmagineGpu nuova{imageId, std::move(pixel), affine, opacita, fusione};
    const bool dentro = index >= 0 && index <= static_cast<long long>(lista.size());
    lista.insert(dentro ? lista.begin() + std::ptrdiff_t(index) : lista.end(), std::move(nuova));
    return true;
  }
  it->affine = affine;
  it->opacita = opacita;
  it->fusione = fusione;
  const long long b = it - lista.begin();
  if (index >= 0 && index != b && index < static_cast<long long>(lista.size())) {
    ImmagineGpu spostata = std::move(*it);
    lista.erase(it);
    lista.insert(lista.begin() + std::ptrdiff_t(index), std::move(spostata));
  }
  return true;
}

bool DocumentoGpu::rimuovi(const std::string& imageId) {
  const auto found = immagine(imageId);
  if (!found) return false;
  found->first->immagini.erase(found->first->immagini.begin() + std::ptrdiff_t(found->second));
  return true;
}

bool DocumentoGpu::trasforma(const std::string& imageId, const GpuAffine& affine, const std::string& blend,
                             double opacita) {
  const auto found = immagine(imageId);
  if (!found) return false;
  ImmagineGpu& i = found->first->immagini[found->second];
  i.affine = affine;
  i.opacita = opacita;
  i.fusione = fusioneDaNome(blend);
  return true;
}

OpGpu fusioneDaNome(const std::string& nome) {
  static const std::unordered_map<std::string, OpGpu> kNomi = {{"normal", OpGpu::srcOver},
                                                               {"darken", OpGpu::darken},
                                                               {"multiply", OpGpu::multiply},
                                                               {"colorBurn", OpGpu::colorBurn},
                                                               {"lighten", OpGpu::lighten},
                                                               {"screen", OpGpu::screen},
                                                               {"colorDodge", OpGpu::colorDodge},
                                                               {"linearDodge", OpGpu::plus},
                                                               {"overlay", OpGpu::overlay},
                                                               {"softLight", OpGpu::softLight},
                                                               {"hardLight", OpGpu::hardLight},
                                                               {"vividLight", OpGpu::hardLight},
                                                               {"linearLight", OpGpu::hardLight},
                                                               {"pinLight", OpGpu::hardLight},
                                                               {"difference", OpGpu::difference},
                                                               {"exclusion", OpGpu::exclusion},
                                                               {"hue", OpGpu::hue},
                                                               {"saturation", OpGpu::saturation},
                                                               {"color", OpGpu::color},
                                                               {"luminosity", OpGpu::luminosity}};
  const auto it = kNomi.find(nome);
  return it == kNomi.end() ? OpGpu::srcOver : it->second;
}

GpuImage caricaRgba(const std::vector<std::uint8_t>& rgba, long long w, long long h) {
  ContestoGpu* c = ContestoGpu::instance();
  if (!c || w < 1 || h < 1 || w > c->maxTextureSize() || h > c->maxTextureSize()) return nullptr;
  if (static_cast<unsigned long long>(rgba.size()) <
      static_cast<unsigned long long>(w) * static_cast<unsigned long long>(h) * 4)
    return nullptr;
  return immagineDaRgbaDiretto(rgba.data(), int(w), int(h));
}

}  // namespace orv
