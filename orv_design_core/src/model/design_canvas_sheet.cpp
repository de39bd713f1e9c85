#include "orv_design_core/src/model/design_canvas_sheet.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/src/json/json.h"

namespace orv {

namespace {

constexpr double kMmMassimi = 9999;
constexpr double kMmMinimi = 1;

// Raised inside the reader for a value of the wrong type; never leaves this file.
struct LetturaFallita {};

const Json* campo(const Json& header, const char* key) {
  const auto it = header.find(key);
  if (it == header.end() || it->is_null()) return nullptr;
  return &*it;
}

Json coppia(double a, double b) {
  return Json::array({a, b});
}

std::optional<std::pair<double, double>> leggiCoppia(const Json& header, const char* key) {
  const Json* v = campo(header, key);
  if (!v || !v->is_array() || v->size() < 2) return std::nullopt;
  const auto a = jsonNumber((*v)[0]);
  const auto b = jsonNumber((*v)[1]);
  if (!a || !b) throw LetturaFallita{};
  return std::pair(*a, *b);
}

std::optional<double> leggiNumero(const Json& header, const char* key) {
  const Json* v = campo(header, key);
  if (!v) return std::nullopt;
  const auto n = jsonNumber(*v);
  if (!n) throw LetturaFallita{};
  return n;
}

// Truncated toward zero and kept within int.
int intero(double v) {
  constexpr double lo = std::numeric_limits<int>::min();
  constexpr double hi = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(std::trunc(v), lo, hi));
}

std::optional<double> mmDelFoglio(std::optional<double> mm) {
  if (!mm || !(*mm > 0)) return std::nullopt;
  return std::clamp(*mm, kMmMinimi, kMmMassimi);
}

std::optional<QString> leggiTesto(const Json& header, const char* key) {
  const Json* v = campo(header, key);
  if (!v) return std::nullopt;
  if (!v->is_string()) throw LetturaFallita{};
  return v->get<QString>();
}

}  // namespace

DesignLayerListPtr listaConUnLivello() {
  return DesignLayerList::plain({std::make_shared<DesignLayer>(
      DesignLayer{.name = QStringLiteral("Layer 1"), .layerKind = DesignLayerKind::draft})});
}

std::shared_ptr<DesignCanvasSheet> DesignCanvasSheet::copyWith(std::optional<QPointF> origin,
                                                               std::optional<QSizeF> frame,
                                                               std::optional<QSizeF> paint) const {
  auto out = std::make_shared<DesignCanvasSheet>(*this);
  if (origin) out->sceneOrigin = origin;
  if (frame) out->frameSize = frame;
  if (paint) out->logicalPaintSize = paint;
  return out;
}

Json DesignCanvasSheet::toJson() const {
  Json out = Json::object();
  out["id"] = id;
  out["name"] = name;
  out["activeLayerIndex"] = activeLayerIndex;
  if (sceneOrigin) out["sceneOrigin"] = coppia(sceneOrigin->x(), sceneOrigin->y());
  if (frameSize) out["frameSize"] = coppia(frameSize->width(), frameSize->height());
  if (logicalPaintSize)
    out["logicalPaintSize"] = coppia(logicalPaintSize->width(), logicalPaintSize->height());
  if (docWidthMm) out["docWidthMm"] = *docWidthMm;
  if (docHeightMm) out["docHeightMm"] = *docHeightMm;
  if (puntiPerPollice) out["dpi"] = *puntiPerPollice;
  if (freeCanvas) out["freeCanvas"] = true;
  if (zoneSalvate && !zoneSalvate->empty()) {
    Json zone = Json::array();
    for (const ZonaSalvata& z : *zoneSalvate) zone.push_back(z.toJson());
    out["zoneSalvate"] = std::move(zone);
  }
  return out;
}

std::optional<std::shared_ptr<DesignCanvasSheet>> DesignCanvasSheet::fromJsonHeader(
    const Json& header, std::vector<DesignLayerPtr> layers) {
  if (!header.is_object()) return std::nullopt;
  try {
    auto sheet = std::make_shared<DesignCanvasSheet>(DesignCanvasSheet{.id = QString(), .layers = nullptr});
    if (const auto o = leggiCoppia(header, "sceneOrigin")) sheet->sceneOrigin = QPointF(o->first, o->second);
    if (const auto f = leggiCoppia(header, "frameSize")) sheet->frameSize = QSizeF(f->first, f->second);
    if (const auto p = leggiCoppia(header, "logicalPaintSize"))
      sheet->logicalPaintSize = QSizeF(p->first, p->second);
    sheet->id = leggiTesto(header, "id").value_or(idUnico(QStringLiteral("sheet")));
    sheet->name = leggiTesto(header, "name").value_or(QStringLiteral("Foglio"));
    const int attivo = intero(leggiNumero(header, "activeLayerIndex").value_or(0));
    sheet->docWidthMm = mmDelFoglio(leggiNumero(header, "docWidthMm"));
    sheet->docHeightMm = mmDelFoglio(leggiNumero(header, "docHeightMm"));
    if (const auto dpi = leggiNumero(header, "dpi"); dpi && intero(*dpi) > 0)
      sheet->puntiPerPollice = intero(*dpi);
    const auto libero = header.find("freeCanvas");
    sheet->freeCanvas = libero != header.end() && libero->is_boolean() && libero->get<bool>();
    if (const auto zone = header.find("zoneSalvate"); zone != header.end()) {
      *sheet->zoneSalvate = ZonaSalvata::listaDa(*zone);
    }
    const int ultimo = std::max(0, static_cast<int>(layers.size()) - 1);
    sheet->activeLayerIndex = std::clamp(attivo, 0, ultimo);
    sheet->layers = DesignLayerList::plain(std::move(layers));
    return sheet;
  } catch (const LetturaFallita&) {
    // A mistyped header reads as nothing, as this reader promises; the caller falls back.
    return std::nullopt;
  }
}

namespace {

void idUnicoDopoILivelli(const std::vector<DesignLayerPtr>& layers) {
  for (const auto& l : layers) {
    if (!l) continue;
    idUnicoDopo(l->id);
    for (const auto& i : l->images) idUnicoDopo(i->id);
    for (const auto& t : l->texts) idUnicoDopo(t->id);
  }
}

}  // namespace

void idUnicoDopoIlCaricamento(const std::vector<DesignCanvasSheetPtr>& sheets,
                              const std::vector<DesignLayerPtr>& otherLayers) {
  for (const auto& s : sheets) {
    if (!s) continue;
    idUnicoDopo(s->id);
    if (s->layers) idUnicoDopoILivelli(s->layers->items());
  }
  idUnicoDopoILivelli(otherLayers);
}

}  // namespace orv
