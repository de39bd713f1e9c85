// The whole project document: its top level, sheets, brush table and side records.
#include <QSet>
#include <algorithm>
#include <cmath>
#include <set>

#include "orv_canvas_ui/src/features/design/codec/id_doppi_riparati.h"
#include "orv_canvas_ui/src/features/design/codec/immagini_lette_in_anticipo.h"
#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec_log.h"
#include "orv_canvas_ui/src/features/design/codec/segnaposti_dei_tratti.h"
#include "orv_canvas_ui/src/features/design/codec/tratti_letti_dal_testo.h"
#include "orv_canvas_ui/src/features/design/records/project_record_json.h"
#include "orv_design_core/src/brushes/brush_registry.h"
#include "platform/src/base/logger.h"
#include "platform/src/json/json.h"
#include "platform/src/prefetch.h"

namespace orv::ui {

using namespace project_json;

namespace {

constexpr int kVersion = 3;

int clampIndex(qint64 index, size_t count) {
  if (count == 0) return 0;
  return int(std::clamp<qint64>(index, 0, qint64(count) - 1));
}

// An index read as a number of any size, truncated and kept inside the list.
int readIndex(const Json& root, const char* key, size_t count) {
  const double read = std::trunc(number(root, key, 0));
  return clampIndex(qint64(std::clamp(read, -1.0, double(count))), count);
}

template <typename Record>
void putList(Json& out, const char* key, const std::vector<Record>& records) {
  if (!records.empty()) out[key] = writeRecordList(records);
}

// The side records after the sheets and brushes, each under its condition, in order.
void putSideRecords(Json& out, const OrvCanvasProjectLoad& d, const BlobWriter* writeBlob) {
  if (d.session && !d.session->isEmpty()) out["session"] = d.session->toJson();
  putList(out, "aiResults", d.aiResults);
  putList(out, "captures", d.captures);
  if (!d.clientReferences.empty()) {
    Json refs = Json::array();
    for (const ClientReferenceRecord& r : d.clientReferences)
      refs.push_back(OrvCanvasProjectCodec::_encodeClientReference(r, writeBlob));
    out["clientReferences"] = std::move(refs);
  }
  putList(out, "pendingJobs", d.pendingJobs);
  if (d.stencilWorkshop && !d.stencilWorkshop->placements.empty())
    out["stencilWorkshop"] = d.stencilWorkshop->toJson();
  putList(out, "stencilReadyItems", d.stencilReadyItems);
  putList(out, "coverVariants", d.coverVariants);
  if (d.mannequinWorkshop) out["mannequinWorkshop"] = d.mannequinWorkshop->toJson();
  if (d.sectionUi) out["sectionUi"] = d.sectionUi->toJson();
}

Json encodeSheet(const DesignCanvasSheet& sheet, ProjectCodecStats* stats, const BlobWriter* writeBlob,
                 SegnapostiDeiTratti& segnaposti) {
  // The list is copied first, so the walk sees one state of it (layers are shared).
  const std::vector<DesignLayerPtr> layers =
      sheet.layers ? sheet.layers->items() : std::vector<DesignLayerPtr>{};
  Json list = Json::array();
  for (const DesignLayerPtr& layer : layers)
    list.push_back(OrvCanvasProjectCodec::_encodeLayer(*layer, stats, writeBlob, &segnaposti));
  Json out = sheet.toJson();
  out["activeLayerIndex"] = clampIndex(sheet.activeLayerIndex, layers.size());
  out["layers"] = std::move(list);
  return out;
}

// The sheet's layers, or none when it holds none.
std::vector<DesignLayerPtr> decodeLayerList(const Json& owner, const BlobReader* readBlob,
                                            ProjectCodecStats* stats) {
  std::vector<DesignLayerPtr> layers;
  forEachObject(owner, "layers", [&](const Json& layer) {
    layers.push_back(OrvCanvasProjectCodec::_decodeLayer(layer, readBlob, stats));
  });
  return layers;
}

// Ids made while repairing never repeat an id of the document.
void raiseIdsPastSheetObjects(const Json& sheets) {
  for (const Json& entry : sheets) {
    if (!entry.is_object()) continue;
    const auto id = entry.find("id");
    if (id != entry.end() && id->is_string()) idUnicoDopo(QString::fromStdString(id->get<std::string>()));
  }
}

// The sheets form; none when no sheet keeps a layer.
std::vector<DesignCanvasSheetPtr> decodeSheets(Json& sheets, const BlobReader* readBlob,
                                               ProjectCodecStats* stats) {
  raiseIdsPastSheetObjects(sheets);
  std::vector<DesignCanvasSheetPtr> out;
  std::vector<std::vector<DesignLayerPtr>> layerLists;
  QSet<QString> seenSheetIds;
  IdDoppiRiparati esito;
  for (Json& entry : sheets) {
    if (!entry.is_object()) continue;
    std::vector<DesignLayerPtr> layers = decodeLayerList(entry, readBlob, stats);
    if (layers.empty()) continue;
    idFoglioRiparato(entry, seenSheetIds, esito);
    std::optional<DesignCanvasSheetPtr> sheet = DesignCanvasSheet::fromJsonHeader(entry, layers);
    if (!sheet) throw ProjectDecodeError("intestazione del foglio illeggibile");
    out.push_back(*sheet);
    layerLists.push_back(std::move(layers));
  }
  if (out.empty()) return out;
  idUnicoDopoIlCaricamento(out);
  riparaIdDoppi(layerLists, &esito);
  if (esito.totale() > 0) logLine(kProjectCodecTag, QStringLiteral("id doppi riparati: ") + esito.toString());
  return out;
}

// The older form: one list of layers at the top, made into one sheet.
std::optional<DesignCanvasSheetPtr> decodeSingleSheet(const Json& root, const BlobReader* readBlob,
                                                      ProjectCodecStats* stats) {
  std::vector<DesignLayerPtr> layers = decodeLayerList(root, readBlob, stats);
  if (layers.empty()) return std::nullopt;
  idUnicoDopoIlCaricamento({}, layers);
  riparaIdDoppi({layers});
  const int activeLayer = readIndex(root, "activeLayerIndex", layers.size());
  return std::make_shared<DesignCanvasSheet>(
      DesignCanvasSheet{.name = QStringLiteral("Foglio 1"),
                        .layers = DesignLayerList::plain(std::move(layers)),
                        .activeLayerIndex = activeLayer});
}

// A single record read from an object only; any other value reads as none.
const Json* objectOrNothing(const Json& root, const char* key) {
  const Json* value = field(root, key);
  return value && value->is_object() ? value : nullptr;
}

std::optional<OrvCanvasProjectLoad> decodeRoot(Json& root, const BlobReader* readBlob,
                                               ProjectCodecStats* stats) {
  using Codec = OrvCanvasProjectCodec;
  if (!root.is_object()) return std::nullopt;
  const double version = std::trunc(number(root, "v", 0));
  if (version < 1 || version > kVersion) return std::nullopt;
  OrvCanvasProjectLoad load;
  load.docWidthMm = number(root, "docWidthMm", 210);
  load.docHeightMm = number(root, "docHeightMm", 297);
  load.clientReferences = Codec::_decodeClientReferences(field(root, "clientReferences"), readBlob, stats);
  load.brushes = Codec::_decodeBrushTable(field(root, "brushes"));
  load.session = ProjectSessionRecord::fromJson(objectOrNothing(root, "session"));
  load.aiResults = Codec::_decodeAiResults(field(root, "aiResults"));
  load.captures = Codec::_decodeCaptures(field(root, "captures"));
  // The layers' blob images are read now and decoded side by side.
  const ImmaginiLetteInAnticipo immagini =
      readBlob ? ImmaginiLetteInAnticipo::leggi(root, *readBlob) : ImmaginiLetteInAnticipo{};
  std::optional<ImmaginiLetteInAnticipo::InUso> immaginiInUso(std::in_place, immagini);
  const auto sheets = root.find("sheets");
  if (sheets != root.end() && sheets->is_array() && !sheets->empty()) {
    load.sheets = decodeSheets(*sheets, readBlob, stats);
    if (load.sheets.empty()) return std::nullopt;
    load.activeSheetIndex = readIndex(root, "activeSheetIndex", load.sheets.size());
  } else {
    std::optional<DesignCanvasSheetPtr> sheet = decodeSingleSheet(root, readBlob, stats);
    if (!sheet) return std::nullopt;
    load.sheets = {*sheet};
    load.activeSheetIndex = 0;
  }
  immaginiInUso.reset();
  load.pendingJobs = Codec::_decodePendingJobs(field(root, "pendingJobs"));
  load.stencilWorkshop = StencilWorkshopRecord::fromJson(objectOrNothing(root, "stencilWorkshop"));
  load.stencilReadyItems = Codec::_decodeStencilReadyItems(field(root, "stencilReadyItems"));
  load.coverVariants = Codec::_decodeCoverVariants(field(root, "coverVariants"));
  load.mannequinWorkshop = MannequinWorkshopRecord::fromJson(objectOrNothing(root, "mannequinWorkshop"));
  load.sectionUi = DesignSectionUiRecord::fromJson(objectOrNothing(root, "sectionUi"));
  return load;
}

// The brush table entry of each id: the project's own, else the registered brush's.
Json brushTableOf(const std::set<QString>& ids, const ProjectBrushTable& table) {
  Json out = Json::object();
  for (const QString& id : ids) {
    if (const auto known = table.find(id); known != table.end()) {
      out[id.toStdString()] = known->second.toJson();
    } else if (const StampBrushPtr registered = BrushRegistry::instance().byId(id)) {
      out[id.toStdString()] = BrushEngineConfig::fromStampBrush(*registered).toJson();
    }
  }
  return out;
}

}  // namespace

EncodedProject OrvCanvasProjectCodec::encodeDocument(const OrvCanvasProjectLoad& document,
                                                     const std::optional<QString>& format,
                                                     ProjectCodecStats* stats, const BlobWriter* writeBlob) {
  try {
    SegnapostiDeiTratti segnaposti;
    Json sheets = Json::array();
    for (const DesignCanvasSheetPtr& sheet : document.sheets)
      sheets.push_back(encodeSheet(*sheet, stats, writeBlob, segnaposti));
    Json out = Json::object();
    out["v"] = kVersion;
    if (format && !format->isEmpty()) out["format"] = format->toStdString();
    out["docWidthMm"] = document.docWidthMm;
    out["docHeightMm"] = document.docHeightMm;
    out["activeSheetIndex"] = clampIndex(document.activeSheetIndex, document.sheets.size());
    out["sheets"] = std::move(sheets);
    // The layers' brush ids were gathered while their strokes were checked.
    Json brushes = brushTableOf(segnaposti.brushIds(), document.brushes);
    if (!brushes.empty()) out["brushes"] = std::move(brushes);
    putSideRecords(out, document, writeBlob);
    // Throws on a number that is not finite instead of writing null.
    return EncodedProject{Status::success(), segnaposti.incollaDocumento(dumpJson(out)), {}};
  } catch (const std::exception& error) {
    return EncodedProject{Status::failure(QString::fromUtf8(error.what())), {}, {}};
  }
}

std::optional<OrvCanvasProjectLoad> OrvCanvasProjectCodec::decodeDocument(std::string_view text,
                                                                          const BlobReader* readBlob,
                                                                          ProjectCodecStats* stats) {
  try {
    // Stroke arrays read straight from the text, the rest through the JSON reader; a text
    // that reader does not take goes whole through the JSON reader, as it always could.
    if (const std::optional<TrattiLettiDalTesto> tratti = TrattiLettiDalTesto::leggi(text)) {
      if (std::optional<Json> root = parseJson(tratti->resto())) {
        const TrattiLettiDalTesto::InUso inUso(*tratti);
        return decodeRoot(*root, readBlob, stats);
      }
    }
    std::optional<Json> root = parseJson(text);
    if (!root) throw ProjectDecodeError("JSON non valido");
    return decodeRoot(*root, readBlob, stats);
  } catch (const std::exception& error) {
    logLine(kProjectCodecTag, QStringLiteral("decodeDocument fallita: ") + QString::fromUtf8(error.what()));
    return std::nullopt;
  }
}

Json OrvCanvasProjectCodec::_snapshotBrushes(const std::vector<DesignCanvasSheetPtr>& sheets,
                                             const ProjectBrushTable& table) {
  std::set<QString> ids;
  for (const DesignCanvasSheetPtr& sheet : sheets) {
    if (!sheet->layers) continue;
    for (const DesignLayerPtr& layer : sheet->layers->items()) {
      const std::vector<DrawStrokePtr>& strokes = layer->strokes;
      // Strokes in a row mostly share their brush: the set is asked only when it changes.
      const QString* last = nullptr;
      for (size_t i = 0; i < strokes.size(); ++i) {
        if (i + 8 < strokes.size()) prefetchBytes(&strokes[i + 8]->brushId, sizeof(std::optional<QString>));
        const std::optional<QString>& id = strokes[i]->brushId;
        if (!id || id->isEmpty() || (last && *last == *id)) continue;
        ids.insert(*id);
        last = &*id;
      }
    }
  }
  return brushTableOf(ids, table);
}

ProjectBrushTable OrvCanvasProjectCodec::_decodeBrushTable(const Json* value) {
  ProjectBrushTable out;
  if (!value || !value->is_object()) return out;
  for (const auto& [key, config] : value->items()) {
    if (key.empty() || !config.is_object()) continue;
    out[QString::fromStdString(key)] = BrushEngineConfig::fromJson(config);
  }
  return out;
}

}  // namespace orv::ui
