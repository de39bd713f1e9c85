// Layers and masks of the project document.
#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "orv_canvas_ui/src/features/design/codec/segnaposti_dei_tratti.h"
#include "orv_canvas_ui/src/features/design/codec/tratti_letti_dal_testo.h"
#include "orv_canvas_ui/src/features/design/records/project_json_read.h"
#include "platform/src/json/json.h"

namespace orv::ui {

using namespace project_json;

namespace {

// A text trimmed; empty or of another kind reads as none (lenient, unlike other keys).
std::optional<QString> trimmedId(const Json& o, const char* key) {
  const Json* value = field(o, key);
  if (!value || !value->is_string()) return std::nullopt;
  const QString text = QString::fromStdString(value->get<std::string>()).trimmed();
  if (text.isEmpty()) return std::nullopt;
  return text;
}

// The strokes under the key: from the stroke arrays read straight from the text when the
// value is one's placeholder, else from the JSON list.
std::vector<DrawStrokePtr> readStrokes(const Json& o, const char* key) {
  if (const TrattiLettiDalTesto* read = TrattiLettiDalTesto::inUso()) {
    const Json* value = field(o, key);
    if (const std::vector<DrawStrokePtr>* strokes = value ? read->arrayOf(*value) : nullptr) return *strokes;
  }
  std::vector<DrawStrokePtr> out;
  forEachObject(o, key, [&](const Json& s) { out.push_back(OrvCanvasProjectCodec::_decodeStroke(s)); });
  return out;
}

Json strokeList(const std::vector<DrawStrokePtr>& strokes) {
  Json out = Json::array();
  for (const DrawStrokePtr& s : strokes) out.push_back(OrvCanvasProjectCodec::_encodeStroke(*s));
  return out;
}

Json maskObject(Json tratti, const MascheraLivello& mask) {
  Json out = Json::object();
  out["tratti"] = std::move(tratti);
  if (!mask.accesa) out["accesa"] = false;
  if (mask.invertita) out["invertita"] = true;
  return out;
}

}  // namespace

Json OrvCanvasProjectCodec::encodeMascheraForHistory(const MascheraLivello& mask) {
  return maskObject(strokeList(mask.tratti), mask);
}

MascheraLivelloPtr OrvCanvasProjectCodec::decodeMascheraForHistory(const Json& value) {
  if (!value.is_object()) return nullptr;
  auto mask = std::make_shared<MascheraLivello>();
  mask->tratti = readStrokes(value, "tratti");
  mask->accesa = flag(value, "accesa", true);
  mask->invertita = flag(value, "invertita", false);
  return mask;
}

Json OrvCanvasProjectCodec::_encodeLayer(const DesignLayer& layer, ProjectCodecStats* stats,
                                         const BlobWriter* writeBlob, SegnapostiDeiTratti* segnaposti) {
  Json images = Json::array();
  for (const ImageElementPtr& image : layer.images)
    images.push_back(encodeImageElement(image, stats, writeBlob));
  Json out = Json::object();
  out["id"] = layer.id.toStdString();
  out["name"] = layer.name.toStdString();
  out["visible"] = layer.visible;
  out["opacity"] = layer.opacity;
  out["blendMode"] = imageBlendModeName(layer.blendMode).toStdString();
  out["alphaLock"] = layer.alphaLock;
  out["clippingMask"] = layer.clippingMask;
  out["isReferenceLayer"] = layer.isReferenceLayer;
  if (layer.groupId && !layer.groupId->isEmpty()) out["groupId"] = layer.groupId->toStdString();
  if (layer.opacitaGruppo < 1) out["groupOpacity"] = layer.opacitaGruppo;
  if (layer.fusioneGruppo != ImageBlendMode::normal) {
    out["groupBlend"] = imageBlendModeName(layer.fusioneGruppo).toStdString();
  }
  out["layerKind"] = designLayerKindName(layer.layerKind).toStdString();
  if (layer.parentLayerId && !layer.parentLayerId->isEmpty())
    out["parentLayerId"] = layer.parentLayerId->toStdString();
  const std::string name = layer.id.toStdString();
  out["strokes"] =
      segnaposti ? Json(segnaposti->mettiDelLivello(layer.strokes, name)) : strokeList(layer.strokes);
  Json machine = Json::array();
  for (const MachineStrokePtr& m : layer.machineStrokes) machine.push_back(_encodeMachineStroke(*m));
  out["machineStrokes"] = std::move(machine);
  Json texts = Json::array();
  for (const TextElementPtr& t : layer.texts) texts.push_back(_encodeText(*t));
  out["texts"] = std::move(texts);
  out["images"] = std::move(images);
  if (const MascheraLivelloPtr& mask = layer.maschera) {
    // The spliced text is the same as the objects; the placeholder only saves re-encoding.
    out["maschera"] = maskObject(
        segnaposti ? Json(segnaposti->metti(mask->tratti, name + "/maschera")) : strokeList(mask->tratti),
        *mask);
  }
  return out;
}

DesignLayerPtr OrvCanvasProjectCodec::_decodeLayer(const Json& o, const BlobReader* readBlob,
                                                   ProjectCodecStats* stats) {
  auto layer = std::make_shared<DesignLayer>();
  layer->strokes = readStrokes(o, "strokes");
  forEachObject(o, "machineStrokes",
                [&](const Json& m) { layer->machineStrokes.push_back(_decodeMachineStroke(m)); });
  forEachObject(o, "texts", [&](const Json& t) { layer->texts.push_back(_decodeText(t)); });
  forEachObject(o, "images",
                [&](const Json& i) { layer->images.push_back(_decodeImage(i, readBlob, stats)); });
  if (std::optional<QString> id = optionalText(o, "id")) layer->id = *id;
  layer->name = text(o, "name", QStringLiteral("Layer"));
  layer->visible = flag(o, "visible", true);
  layer->opacity = number(o, "opacity", 1);
  layer->blendMode = imageBlendModeFromName(text(o, "blendMode", QStringLiteral("normal")));
  layer->alphaLock = flag(o, "alphaLock", false);
  layer->clippingMask = flag(o, "clippingMask", false);
  layer->isReferenceLayer = flag(o, "isReferenceLayer", false);
  layer->groupId = trimmedId(o, "groupId");
  layer->opacitaGruppo = std::clamp(number(o, "groupOpacity", 1), 0.0, 1.0);
  layer->fusioneGruppo = imageBlendModeFromName(text(o, "groupBlend", QStringLiteral("normal")));
  const DesignLayerKind kind = DesignLayerKindCodec::fromName(optionalText(o, "layerKind"));
  layer->layerKind = kind == DesignLayerKind::ink ? DesignLayerKind::draft : kind;
  layer->parentLayerId = trimmedId(o, "parentLayerId");
  if (const Json* mask = field(o, "maschera")) layer->maschera = decodeMascheraForHistory(*mask);
  return layer;
}

Json OrvCanvasProjectCodec::encodeLayers(const std::vector<DesignLayerPtr>& layers) {
  Json out = Json::array();
  for (const DesignLayerPtr& layer : layers) out.push_back(_encodeLayer(*layer, nullptr, nullptr, nullptr));
  return out;
}

std::vector<DesignLayerPtr> OrvCanvasProjectCodec::decodeLayers(const Json& list) {
  std::vector<DesignLayerPtr> out;
  if (!list.is_array()) return out;
  for (const Json& entry : list) {
    if (entry.is_object()) out.push_back(_decodeLayer(entry, nullptr, nullptr));
  }
  return out;
}

}  // namespace orv::ui
