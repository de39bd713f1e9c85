#include "orv_canvas_ui/src/features/design/codec/immagini_lette_in_anticipo.h"

#include <QtConcurrent/QtConcurrentMap>
#include <exception>
#include <vector>

#include "orv_design_core/src/canvas_metrics.h"
#include "platform/src/json/json.h"

namespace orv::ui {

namespace {

// The entries of the list under `key`, or none when it is no list.
const Json* listOf(const Json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(key);
  return it != object.end() && it->is_array() ? &*it : nullptr;
}

template <typename Visit>
void forEachLayer(const Json& root, const Visit& visit) {
  const Json* sheets = listOf(root, "sheets");
  if (sheets && !sheets->empty()) {
    for (const Json& sheet : *sheets) {
      if (const Json* layers = listOf(sheet, "layers"))
        for (const Json& layer : *layers) visit(layer);
    }
  } else if (const Json* layers = listOf(root, "layers")) {
    for (const Json& layer : *layers) visit(layer);
  }
}

}  // namespace

ImmaginiLetteInAnticipo ImmaginiLetteInAnticipo::leggi(const Json& root, const BlobReader& readBlob) {
  ImmaginiLetteInAnticipo out;
  if (!readBlob) return out;
  std::vector<Lettura*> toDecode;
  forEachLayer(root, [&](const Json& layer) {
    const Json* images = listOf(layer, "images");
    if (!images) return;
    for (const Json& image : *images) {
      const auto file = image.is_object() ? image.find("file") : image.end();
      if (!image.is_object() || file == image.end() || !file->is_string()) continue;
      const QString name = QString::fromStdString(file->get<std::string>());
      if (name.isEmpty() || out.letture_.count(name)) continue;
      Lettura& read = out.letture_[name];
      try {
        read.bytes = readBlob(name);
      } catch (const std::exception& error) {
        read.errore = QString::fromUtf8(error.what());
      }
      if (read.bytes && !read.bytes->isEmpty()) toDecode.push_back(&read);
    }
  });
  QtConcurrent::blockingMap(toDecode, [](Lettura* read) {
    try {
      read->pixels = decodeImageForTier(*read->bytes, DeviceExportTier::premium);
    } catch (const ImageDecodeError&) {
      read->illeggibile = true;
    } catch (...) {
      // Left undecoded: the image decode meets the same failure where it always did.
    }
  });
  return out;
}

const ImmaginiLetteInAnticipo::Lettura* ImmaginiLetteInAnticipo::di(const QString& file) const {
  const auto it = letture_.find(file);
  return it == letture_.end() ? nullptr : &it->second;
}

}  // namespace orv::ui
