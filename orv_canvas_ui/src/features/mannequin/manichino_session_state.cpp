#include "orv_canvas_ui/src/features/mannequin/manichino_session_state.h"

#include <QBuffer>
#include <QDir>
#include <QStandardPaths>
#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <limits>

#include "orv_canvas_ui/src/services/ai_mesh_generation_service.h"
#include "orv_canvas_ui/src/services/file_della_maglia.h"
#include "platform/src/base/logger.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

[[noreturn]] void wrongType(const char* key, const char* expected) {
  throw ManichinoSessionJsonError(std::string("\"") + key + "\" is not " + expected);
}

const Json* present(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

std::optional<QString> optionalText(const Json& object, const char* key) {
  const Json* value = present(object, key);
  if (!value) return std::nullopt;
  if (!value->is_string()) wrongType(key, "a text");
  return QString::fromStdString(value->get<std::string>());
}

double finiteNumber(const Json& object, const char* key, double fallback) {
  const Json* value = present(object, key);
  if (!value) return fallback;
  if (!value->is_number()) wrongType(key, "a number");
  const double number = value->get<double>();
  if (!std::isfinite(number)) wrongType(key, "a finite number");
  return number;
}

// A number truncated toward zero; beyond the range of the integer it is held at its end.
std::int64_t truncated(const Json& object, const char* key, std::int64_t fallback) {
  const Json* value = present(object, key);
  if (!value) return fallback;
  if (value->is_number_integer()) return value->get<std::int64_t>();
  const double number = finiteNumber(object, key, 0);
  constexpr double kLimit = 9.0e18;
  return static_cast<std::int64_t>(std::trunc(std::clamp(number, -kLimit, kLimit)));
}

int truncatedIndex(const Json& object, const char* key) {
  const std::int64_t index = truncated(object, key, 0);
  return static_cast<int>(
      std::clamp<std::int64_t>(index, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::vector<JsonBox> objectsOf(const Json& object, const char* key) {
  std::vector<JsonBox> out;
  const auto it = object.find(key);
  if (it == object.end() || !it->is_array()) return out;
  for (const Json& element : *it) {
    if (element.is_object()) out.emplace_back(element);
  }
  return out;
}

// What a layer holds that the artist made, as the project codec names it.
constexpr std::array<const char*, 4> kLayerContentKeys = {"strokes", "machineStrokes", "images", "texts"};

void putText(Json& out, const char* key, const std::optional<QString>& text) {
  if (text) out[key] = text->toStdString();
}

void putObjects(Json& out, const char* key, const std::vector<JsonBox>& list) {
  if (list.empty()) return;
  Json array = Json::array();
  for (const JsonBox& element : list) array.push_back(*element);
  out[key] = std::move(array);
}

template <typename T>
void replace(T& field, const std::optional<T>& given) {
  if (given) field = *given;
}

}  // namespace

Json ManichinoAiMeshItem::toJson() const {
  Json out = Json::object();
  out["id"] = id.toStdString();
  out["label"] = label.toStdString();
  out["usdzPath"] = usdzPath.toStdString();
  out["kind"] = kind.toStdString();
  if (thumb && !thumb->isEmpty()) out["thumbBase64"] = thumb->toBase64().toStdString();
  if (readyAtMs) out["readyAtMs"] = *readyAtMs;
  out["progress"] = progress;
  out["isRunning"] = isRunning;
  return out;
}

std::optional<ManichinoAiMeshItem> ManichinoAiMeshItem::fromJson(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  ManichinoAiMeshItem item;
  const std::optional<QString> id = optionalText(value, "id");
  const std::optional<QString> usdzPath = optionalText(value, "usdzPath");
  if (const std::optional<QString> thumb = optionalText(value, "thumbBase64"); thumb && !thumb->isEmpty()) {
    QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(thumb->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (decoded) item.thumb = std::move(*decoded);
  }
  item.label = optionalText(value, "label").value_or(item.label);
  item.kind = optionalText(value, "kind").value_or(item.kind);
  if (present(value, "readyAtMs")) item.readyAtMs = truncated(value, "readyAtMs", 0);
  item.progress = truncated(value, "progress", item.progress);
  if (const Json* running = present(value, "isRunning")) {
    if (!running->is_boolean()) wrongType("isRunning", "a bool");
    item.isRunning = running->get<bool>();
  }
  if (!id || id->isEmpty() || !usdzPath || usdzPath->isEmpty()) return std::nullopt;
  item.id = *id;
  item.usdzPath = *usdzPath;
  return item;
}

ManichinoSessionState ManichinoSessionState::copyWith(const ManichinoSessionChanges& c) const {
  ManichinoSessionState out = *this;
  replace(out.aiItems, c.aiItems);
  if (c.meshUsdzPath) out.meshUsdzPath = c.meshUsdzPath;
  if (c.clearMeshUsdz) out.meshUsdzPath.reset();
  replace(out.rigLayerMaps, c.rigLayerMaps);
  replace(out.meshLayerMaps, c.meshLayerMaps);
  replace(out.rigActiveLayerIndex, c.rigActiveLayerIndex);
  replace(out.meshActiveLayerIndex, c.meshActiveLayerIndex);
  replace(out.meshOverlayCenterX, c.meshOverlayCenterX);
  replace(out.meshOverlayCenterY, c.meshOverlayCenterY);
  replace(out.meshOverlayScale, c.meshOverlayScale);
  replace(out.meshOverlayRotation, c.meshOverlayRotation);
  replace(out.meshOverlayDepth, c.meshOverlayDepth);
  replace(out.rigDrawDepth, c.rigDrawDepth);
  replace(out.meshDrawDepth, c.meshDrawDepth);
  if (c.rigTattooBase64) out.rigTattooBase64 = c.rigTattooBase64;
  if (c.clearRigTattoo) out.rigTattooBase64.reset();
  if (c.meshPhotoBase64) out.meshPhotoBase64 = c.meshPhotoBase64;
  if (c.meshOverlayBase64) out.meshOverlayBase64 = c.meshOverlayBase64;
  replace(out.rigUvStrokeMaps, c.rigUvStrokeMaps);
  replace(out.meshUvStrokeMaps, c.meshUvStrokeMaps);
  replace(out.rigUvImageMaps, c.rigUvImageMaps);
  replace(out.meshUvImageMaps, c.meshUvImageMaps);
  replace(out.rigAvvolgimenti, c.rigAvvolgimenti);
  replace(out.meshAvvolgimenti, c.meshAvvolgimenti);
  replace(out.rigCorpo, c.rigCorpo);
  return out;
}

Json ManichinoSessionState::toJson() const {
  Json out = Json::object();
  if (!aiItems.empty()) {
    Json items = Json::array();
    for (const ManichinoAiMeshItem& item : aiItems) items.push_back(item.toJson());
    out["aiItems"] = std::move(items);
  }
  putText(out, "meshUsdzPath", meshUsdzPath);
  putObjects(out, "rigLayers", rigLayerMaps);
  putObjects(out, "meshLayers", meshLayerMaps);
  out["rigActiveLayerIndex"] = rigActiveLayerIndex;
  out["meshActiveLayerIndex"] = meshActiveLayerIndex;
  out["meshOverlayCenterX"] = meshOverlayCenterX;
  out["meshOverlayCenterY"] = meshOverlayCenterY;
  out["meshOverlayScale"] = meshOverlayScale;
  out["meshOverlayRotation"] = meshOverlayRotation;
  out["meshOverlayDepth"] = meshOverlayDepth;
  out["rigDrawDepth"] = rigDrawDepth;
  out["meshDrawDepth"] = meshDrawDepth;
  putText(out, "rigTattooBase64", rigTattooBase64);
  putText(out, "meshPhotoBase64", meshPhotoBase64);
  putText(out, "meshOverlayBase64", meshOverlayBase64);
  putObjects(out, "rigUvStrokes", rigUvStrokeMaps);
  putObjects(out, "meshUvStrokes", meshUvStrokeMaps);
  putObjects(out, "rigUvImages", rigUvImageMaps);
  putObjects(out, "meshUvImages", meshUvImageMaps);
  putObjects(out, "meshAvvolti", meshAvvolgimenti);
  putObjects(out, "rigAvvolti", rigAvvolgimenti);
  if (rigCorpo != QLatin1String("neutral")) out["rigCorpo"] = rigCorpo.toStdString();
  return out;
}

ManichinoSessionState ManichinoSessionState::fromJson(const Json& value) {
  if (!value.is_object()) throw ManichinoSessionJsonError("the session is not an object");
  ManichinoSessionState s;
  if (const auto it = value.find("aiItems"); it != value.end() && it->is_array()) {
    for (const Json& element : *it) {
      if (!element.is_object()) continue;
      if (std::optional<ManichinoAiMeshItem> item = ManichinoAiMeshItem::fromJson(element))
        s.aiItems.push_back(std::move(*item));
    }
  }
  s.meshUsdzPath = optionalText(value, "meshUsdzPath");
  s.rigLayerMaps = objectsOf(value, "rigLayers");
  s.meshLayerMaps = objectsOf(value, "meshLayers");
  s.rigActiveLayerIndex = truncatedIndex(value, "rigActiveLayerIndex");
  s.meshActiveLayerIndex = truncatedIndex(value, "meshActiveLayerIndex");
  s.meshOverlayCenterX = finiteNumber(value, "meshOverlayCenterX", 0.5);
  s.meshOverlayCenterY = finiteNumber(value, "meshOverlayCenterY", 0.5);
  s.meshOverlayScale = finiteNumber(value, "meshOverlayScale", 0.5);
  s.meshOverlayRotation = finiteNumber(value, "meshOverlayRotation", 0.0);
  s.meshOverlayDepth = finiteNumber(value, "meshOverlayDepth", 0.5);
  s.rigDrawDepth = finiteNumber(value, "rigDrawDepth", 0.5);
  s.meshDrawDepth = finiteNumber(value, "meshDrawDepth", 0.5);
  s.rigTattooBase64 = optionalText(value, "rigTattooBase64");
  s.meshPhotoBase64 = optionalText(value, "meshPhotoBase64");
  s.meshOverlayBase64 = optionalText(value, "meshOverlayBase64");
  s.rigUvStrokeMaps = objectsOf(value, "rigUvStrokes");
  s.meshUvStrokeMaps = objectsOf(value, "meshUvStrokes");
  s.rigUvImageMaps = objectsOf(value, "rigUvImages");
  s.meshUvImageMaps = objectsOf(value, "meshUvImages");
  s.meshAvvolgimenti = objectsOf(value, "meshAvvolti");
  s.rigAvvolgimenti = objectsOf(value, "rigAvvolti");
  if (const auto it = value.find("rigCorpo"); it != value.end() && it->is_string())
    s.rigCorpo = QString::fromStdString(it->get<std::string>());
  return s;
}

bool ManichinoSessionState::isEmpty() const {
  return *this == ManichinoSessionState();
}

bool ManichinoSessionState::haLavoro() const {
  const auto layersHold = [](const std::vector<JsonBox>& layers) {
    if (layers.size() > 1) return true;
    return std::any_of(layers.begin(), layers.end(), [](const JsonBox& layer) {
      return std::any_of(kLayerContentKeys.begin(), kLayerContentKeys.end(), [&](const char* key) {
        const auto it = layer->find(key);
        return it != layer->end() && it->is_array() && !it->empty();
      });
    });
  };
  const auto text = [](const std::optional<QString>& value) { return value && !value->isEmpty(); };
  return !aiItems.empty() || text(meshUsdzPath) || layersHold(rigLayerMaps) || layersHold(meshLayerMaps) ||
         text(rigTattooBase64) || text(meshPhotoBase64) || text(meshOverlayBase64) ||
         !rigUvStrokeMaps.empty() || !meshUvStrokeMaps.empty() || !rigUvImageMaps.empty() ||
         !meshUvImageMaps.empty() || !rigAvvolgimenti.empty() || !meshAvvolgimenti.empty();
}

std::optional<QString> ManichinoPngSlot::encode(const std::shared_ptr<const QImage>& image) {
  if (!image) return std::nullopt;
  if (!daCodificare(image)) return text_;
  return adotta(image, codifica(*image));
}

ManichinoPngSlot::Png ManichinoPngSlot::codifica(const QImage& image) {
  Png out;
  try {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.isNull() && image.save(&buffer, "PNG") && !png.isEmpty())
      out.testo = QString::fromLatin1(png.toBase64());
  } catch (const std::exception& e) {
    out.errore = QString::fromUtf8(e.what());
  }
  return out;
}

std::optional<QString> ManichinoPngSlot::adotta(const std::shared_ptr<const QImage>& image, Png png) {
  ++encodings_;
  if (png.errore) Logger::instance().print(QStringLiteral("manichino_snapshot_png_fallita: ") + *png.errore);
  last_ = image;
  used_ = true;
  text_ = std::move(png.testo);
  return text_;
}

void ManichinoSessionController::placeMeshUsdz(const QString& path) {
  setState(state().copyWith({.meshUsdzPath = path}));
}

void ManichinoSessionController::removeAiItem(const QString& id) {
  std::vector<ManichinoAiMeshItem> kept;
  for (const ManichinoAiMeshItem& item : state().aiItems) {
    if (item.id != id) kept.push_back(item);
  }
  setState(state().copyWith({.aiItems = std::move(kept)}));
}

void ManichinoSessionController::impostaCorpoRig(const QString& corpo) {
  if (corpo == state().rigCorpo) return;
  setState(state().copyWith({.rigCorpo = corpo}));
}

const NotifierProvider<ManichinoSessionController> manichinoSessionProvider([](ProviderRef&) {
  return std::make_shared<ManichinoSessionController>();
});

bool manichinoMeshPathAllowed(const QString& path, const std::vector<QString>& folders) {
  if (FileDellaMaglia::inMemoria(path)) return true;
  const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(path));
  if (clean.isEmpty() || !QDir::isAbsolutePath(clean)) return false;
#ifdef Q_OS_WIN
  constexpr Qt::CaseSensitivity kCase = Qt::CaseInsensitive;
#else
  constexpr Qt::CaseSensitivity kCase = Qt::CaseSensitive;
#endif
  return std::any_of(folders.begin(), folders.end(), [&](const QString& folder) {
    if (folder.isEmpty()) return false;
    QString root = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    if (!root.endsWith(QLatin1Char('/'))) root += QLatin1Char('/');
    return clean.startsWith(root, kCase);
  });
}

std::vector<QString> manichinoMeshFolders() {
  std::vector<QString> folders;
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty())
    folders.push_back(documents + QLatin1Char('/') +
                      QLatin1String(AiMeshGenerationService::kCartellaScansioni));
  const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  if (!data.isEmpty()) folders.push_back(data + QStringLiteral("/mannequin"));
  return folders;
}

}  // namespace orv::ui
