// Image and text elements of the project document.
#include <QImage>
#include <cmath>

#include "orv_canvas_ui/src/features/design/codec/image_png_cache.h"
#include "orv_canvas_ui/src/features/design/codec/immagini_lette_in_anticipo.h"
#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec_log.h"
#include "orv_canvas_ui/src/features/design/records/project_json_read.h"
#include "orv_design_core/src/canvas_metrics.h"
#include "orv_design_core/src/id_unico.h"
#include "orv_design_core/src/model/corpo3d_json.h"
#include "orv_design_core/src/painter_rules/design_raster_tools.h"
#include "orv_design_core/src/photo/foto_pila.h"
#include "platform/src/base/logger.h"
#include "platform/src/json/json.h"

namespace orv::ui {

using namespace project_json;

namespace {

const char* roleName(ImageElementRole role) {
  return role == ImageElementRole::reference ? "reference" : "content";
}

const char* modeName(TextElementMode mode) {
  switch (mode) {
    case TextElementMode::vertical:
      return "vertical";
    case TextElementMode::circular:
      return "circular";
    case TextElementMode::mirrored:
      return "mirrored";
    case TextElementMode::line:
      return "line";
    case TextElementMode::normal:
      break;
  }
  return "normal";
}

TextElementMode modeFromName(const QString& name) {
  for (TextElementMode mode : {TextElementMode::vertical, TextElementMode::circular,
                               TextElementMode::mirrored, TextElementMode::line}) {
    if (name == QLatin1String(modeName(mode))) return mode;
  }
  return TextElementMode::normal;
}

const char* alignName(TextAlign align) {
  switch (align) {
    case TextAlign::left:
      return "left";
    case TextAlign::right:
      return "right";
    case TextAlign::center:
      return "center";
    case TextAlign::end:
      return "end";
    default:
      return "start";
  }
}

TextAlign alignFromName(const QString& name) {
  for (TextAlign align : {TextAlign::left, TextAlign::right, TextAlign::center, TextAlign::end}) {
    if (name == QLatin1String(alignName(align))) return align;
  }
  return TextAlign::start;
}

// A number that is missing or of another kind counts as 0 here.
double lenientNumber(const Json& object, const char* key) {
  const auto it = object.find(key);
  return it == object.end() ? 0 : jsonNumber(*it).value_or(0);
}

bool positive(double v) {
  return std::isfinite(v) && v > 0;
}

// A writer that throws counts as one that failed.
BlobWrite callWriter(const BlobWriter& writeBlob, const QString& ref, const QByteArray& bytes) {
  try {
    return writeBlob(ref, bytes);
  } catch (const std::exception& error) {
    return BlobWrite{Status::failure(QString::fromUtf8(error.what())), {}};
  }
}

// The PNG bytes of pixels, encoded once per unchanged image.
const QByteArray& pngBytesOf(const ImageElementPtr& element, const QImage& pixels) {
  ImagePngCache& cache = ImagePngCache::of(element, pixels);
  if (cache.png.isEmpty()) {
    ++OrvCanvasProjectCodec::counters().pngEncodes;
    if (std::optional<QByteArray> png = uiImageToPngBytes(pixels)) cache.png = *png;
  }
  return cache.png;
}

std::optional<QByteArray> fromBase64(const QString& text) {
  const auto decoded =
      QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) return std::nullopt;
  return decoded.decoded;
}

// The pixels part of one image object (everything but "foto").
Json imageObject(const ImageElementPtr& element, ProjectCodecStats* stats, const BlobWriter* writeBlob) {
  using Codec = OrvCanvasProjectCodec;
  const ImageElement& e = *element;
  if (e.image && !e.image->isNull()) {
    const QByteArray& png = pngBytesOf(element, *e.image);
    if (png.isEmpty()) {
      if (stats) ++stats->skippedImages;
      logLine(kProjectCodecTag, QStringLiteral("immagine saltata: PNG nullo o vuoto"));
      return Codec::_encodeImage(e, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    }
    if (!writeBlob || !*writeBlob) {
      return Codec::_encodeImage(e, std::nullopt, std::nullopt, std::nullopt,
                                 QString::fromLatin1(png.toBase64()));
    }
    _PngBlobInfo& info = ImagePngCache::of(element, *e.image).info;
    if (!info.hash) info.hash = Codec::contentHash12(png);
    // Only a safe id becomes part of a file name.
    const QString ref = QStringLiteral("images/") + blobSafeName(e.id) + '-' + *info.hash + ".png";
    const BlobWrite written = callWriter(*writeBlob, ref, png);
    if (!written.status.ok()) {
      logLine(kProjectCodecTag,
              QStringLiteral("writeBlob fallita, fallback inline: ") + written.status.error());
      return Codec::_encodeImage(e, std::nullopt, std::nullopt, std::nullopt,
                                 QString::fromLatin1(png.toBase64()));
    }
    info.file = written.ref;
    if (!info.w0) info.w0 = Codec::_pngHeaderWidth(png).value_or(quint32(e.image->width()));
    if (!info.h0) info.h0 = Codec::_pngHeaderHeight(png).value_or(quint32(e.image->height()));
    return Codec::_encodeImage(e, written.ref, info.h0, info.w0, std::nullopt);
  }
  if (e.pixelSuDisco) {
    const PixelSuDisco& disk = *e.pixelSuDisco;
    const auto size = [](int v) { return v > 0 ? std::optional<qint64>(v) : std::nullopt; };
    return Codec::_encodeImage(e, disk.percorso(), size(disk.altezza()), size(disk.larghezza()),
                               std::nullopt);
  }
  return Codec::_encodeImage(e, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
}

}  // namespace

Json OrvCanvasProjectCodec::_encodeImage(const ImageElement& e, const std::optional<QString>& file,
                                         std::optional<qint64> h0, std::optional<qint64> w0,
                                         const std::optional<QString>& pngBase64) {
  Json out = Json::object();
  out["id"] = e.id.toStdString();
  out["x"] = e.position.x();
  out["y"] = e.position.y();
  out["w"] = e.size.width();
  out["h"] = e.size.height();
  out["opacity"] = e.opacity;
  out["rotation"] = e.rotation;
  out["flipX"] = e.flipX;
  out["flipY"] = e.flipY;
  out["blend"] = imageBlendModeName(e.blendMode).toStdString();
  out["locked"] = e.locked;
  out["role"] = roleName(e.role);
  out["depthOrder"] = e.depthOrder;
  out["url"] = e.url ? Json(e.url->toStdString()) : Json(nullptr);
  if (e.aiJobId) out["aiJobId"] = e.aiJobId->toStdString();
  if (e.aiSessionId) out["aiSessionId"] = e.aiSessionId->toStdString();
  if (e.artoStesoCm) out["artoStesoCm"] = Json{{"w", e.artoStesoCm->width()}, {"h", e.artoStesoCm->height()}};
  if (e.artoCono)
    out["artoCono"] =
        Json{{"sopra", e.artoCono->sopra}, {"sotto", e.artoCono->sotto}, {"alt", e.artoCono->alt}};
  if (e.corpo3d) out["corpo3d"] = corpo3dToJson(*e.corpo3d);
  if (file) {
    out["file"] = file->toStdString();
    if (w0) out["w0"] = *w0;
    if (h0) out["h0"] = *h0;
  } else {
    out["pngBase64"] = pngBase64 ? Json(pngBase64->toStdString()) : Json(nullptr);
  }
  return out;
}

ImageElementPtr OrvCanvasProjectCodec::_imageFromMeta(const Json& o, std::optional<QImage> pixels) {
  auto e = std::make_shared<ImageElement>();
  if (std::optional<QString> id = optionalText(o, "id")) e->id = *id;
  e->position = QPointF(number(o, "x", 0), number(o, "y", 0));
  e->size = QSizeF(number(o, "w", 100), number(o, "h", 100));
  e->image = std::move(pixels);
  e->opacity = number(o, "opacity", 1);
  e->rotation = number(o, "rotation", 0);
  e->flipX = flag(o, "flipX", false);
  e->flipY = flag(o, "flipY", false);
  e->blendMode = imageBlendModeFromName(text(o, "blend", QStringLiteral("normal")));
  e->locked = flag(o, "locked", false);
  e->role = text(o, "role", {}) == QStringLiteral("reference") ? ImageElementRole::reference
                                                               : ImageElementRole::content;
  e->depthOrder = number(o, "depthOrder", 0);
  e->url = optionalText(o, "url");
  e->aiJobId = optionalText(o, "aiJobId");
  e->aiSessionId = optionalText(o, "aiSessionId");
  if (const Json* steso = field(o, "artoStesoCm"); steso && steso->is_object()) {
    const double w = lenientNumber(*steso, "w"), h = lenientNumber(*steso, "h");
    if (positive(w) && positive(h)) e->artoStesoCm = QSizeF(w, h);
  }
  if (const Json* cono = field(o, "artoCono"); cono && cono->is_object()) {
    const ArtoConoCm read{lenientNumber(*cono, "sopra"), lenientNumber(*cono, "sotto"),
                          lenientNumber(*cono, "alt")};
    if (read.valido()) e->artoCono = read;
  }
  if (const Json* corpo = field(o, "corpo3d")) {
    if (std::optional<Corpo3d> read = corpo3dFromJson(*corpo))
      e->corpo3d = std::make_shared<const Corpo3d>(*read);
  }
  return e;
}

ImageElementPtr OrvCanvasProjectCodec::_decodeImage(const Json& o, const BlobReader* readBlob,
                                                    ProjectCodecStats* stats) {
  const std::optional<QString> file = optionalText(o, "file");
  const std::optional<qint64> w0 = optionalInteger(o, "w0");
  const std::optional<qint64> h0 = optionalInteger(o, "h0");
  const std::optional<QString> inline64 = optionalText(o, "pngBase64");
  std::optional<QByteArray> bytes;
  std::optional<QImage> pixels;
  const auto skipped = [&](const QString& why) {
    if (stats) ++stats->skippedImages;
    logLine(kProjectCodecTag, why);
  };
  const bool namesBlob = file && !file->isEmpty();
  // A blob read, and perhaps decoded, before the layers were.
  const ImmaginiLetteInAnticipo::Lettura* ready = nullptr;
  if (namesBlob && readBlob && *readBlob && ImmaginiLetteInAnticipo::inUso())
    ready = ImmaginiLetteInAnticipo::inUso()->di(*file);
  if (namesBlob) {
    try {
      if (ready && ready->errore) throw std::runtime_error(ready->errore->toStdString());
      bytes = ready ? ready->bytes : (readBlob && *readBlob) ? (*readBlob)(*file) : std::nullopt;
      if (!bytes || bytes->isEmpty()) {
        bytes.reset();
        skipped(QStringLiteral("blob immagine mancante: ") + *file);
      }
    } catch (const std::exception& error) {
      bytes.reset();
      skipped(QStringLiteral("immagine saltata in decode: ") + QString::fromUtf8(error.what()));
    }
  } else if (inline64 && !inline64->isEmpty()) {
    bytes = fromBase64(*inline64);
    if (!bytes) skipped(QStringLiteral("immagine saltata in decode: base64 non valido"));
  }
  if (bytes) {
    try {
      if (ready && ready->illeggibile) throw ImageDecodeError("not an image");
      pixels =
          ready && ready->pixels ? *ready->pixels : decodeImageForTier(*bytes, DeviceExportTier::premium);
    } catch (const ImageDecodeError&) {
      skipped(QStringLiteral("immagine saltata in decode: PNG non leggibile"));
    }
  }
  ImageElementPtr element = _imageFromMeta(o, pixels);
  if (!optionalText(o, "id")) element->id = idUnico(QStringLiteral("img"));
  if (pixels) {
    ImagePngCache& cache = ImagePngCache::of(element, *element->image);
    cache.png = *bytes;
    if (namesBlob) cache.info.file = *file;
    cache.info.w0 = w0 ? w0 : std::optional<qint64>(_pngHeaderWidth(*bytes));
    cache.info.h0 = h0 ? h0 : std::optional<qint64>(_pngHeaderHeight(*bytes));
  } else if (namesBlob) {
    element->pixelSuDisco =
        std::make_shared<PixelSuDisco>(*file, int(w0.value_or(0)), int(h0.value_or(0)), false);
  }
  if (const Json* foto = field(o, "foto")) _decodeFoto(element, *foto, readBlob);
  return element;
}

Json OrvCanvasProjectCodec::encodeImageElement(const ImageElementPtr& element, ProjectCodecStats* stats,
                                               const BlobWriter* writeBlob) {
  Json out = imageObject(element, stats, writeBlob);
  if (std::optional<Json> foto = _encodeFoto(element, writeBlob)) out["foto"] = std::move(*foto);
  return out;
}

std::optional<Json> OrvCanvasProjectCodec::_encodeFoto(const ImageElementPtr& element,
                                                       const BlobWriter* writeBlob) {
  const ImageElement& e = *element;
  if (!e.haRegolazioni() || e.fotoBase->isNull()) return std::nullopt;
  // Pixels changed by anything but the adjustments no longer come from this base photo.
  if (e.image && !e.regolazioniVive()) return std::nullopt;
  try {
    const QByteArray& png = pngBytesOf(element, *e.fotoBase);
    if (png.isEmpty()) return std::nullopt;
    Json out = Json::object();
    out["id"] = e.fotoBaseId.value_or(QStringLiteral("base_") + e.id).toStdString();
    out["reg"] = FotoPila::toJson(*e.regolazioni);
    if (!writeBlob || !*writeBlob) {
      out["pngBase64"] = png.toBase64().toStdString();
      return out;
    }
    _PngBlobInfo& info = ImagePngCache::of(element, *e.fotoBase).info;
    if (!info.hash) info.hash = contentHash12(png);
    const QString ref = QStringLiteral("images/") + blobSafeName(e.id) + "-base-" + *info.hash + ".png";
    const BlobWrite written = callWriter(*writeBlob, ref, png);
    if (!written.status.ok()) throw std::runtime_error(written.status.error().toStdString());
    info.file = written.ref;
    out["file"] = written.ref.toStdString();
    return out;
  } catch (const std::exception& error) {
    logLine(kProjectCodecTag,
            QStringLiteral("foto di partenza non salvata: ") + QString::fromUtf8(error.what()));
    return std::nullopt;
  }
}

void OrvCanvasProjectCodec::_decodeFoto(const ImageElementPtr& element, const Json& value,
                                        const BlobReader* readBlob) {
  if (!value.is_object() || !element->image || element->image->isNull()) return;
  try {
    std::vector<FotoRegolazione> stack = fotoStackOf(value);
    if (stack.empty()) return;
    const QString id = text(value, "id", QStringLiteral("base_") + element->id);
    const std::optional<QString> file = optionalText(value, "file");
    std::optional<QByteArray> bytes;
    if (file && !file->isEmpty()) {
      if (readBlob && *readBlob) bytes = (*readBlob)(*file);
    } else if (const std::optional<QString> inline64 = optionalText(value, "pngBase64")) {
      if (!inline64->isEmpty()) {
        bytes = fromBase64(*inline64);
        if (!bytes) throw std::runtime_error("base64 non valido");
      }
    }
    if (!bytes || bytes->isEmpty()) return;
    std::optional<QImage> base;
    try {
      base = decodeImageForTier(*bytes, DeviceExportTier::premium);
    } catch (const ImageDecodeError&) {
      throw std::runtime_error("PNG non leggibile");
    }
    ImagePngCache& cache = ImagePngCache::of(element, *base);
    cache.png = *bytes;
    if (file && !file->isEmpty()) cache.info.file = *file;
    element->fotoBase = std::move(base);
    element->fotoBaseId = id;
    element->regolazioni = std::make_shared<std::vector<FotoRegolazione>>(std::move(stack));
    FotoPila::segnaRisultato(*element->image);
  } catch (const std::exception& error) {
    logLine(kProjectCodecTag,
            QStringLiteral("foto di partenza non riletta: ") + QString::fromUtf8(error.what()));
  }
}

std::vector<FotoRegolazione> OrvCanvasProjectCodec::fotoStackOf(const Json& foto) {
  const Json* reg = foto.is_object() ? field(foto, "reg") : nullptr;
  return reg ? FotoPila::fromJson(*reg) : std::vector<FotoRegolazione>{};
}

_PngBlobInfo OrvCanvasProjectCodec::_blobInfoFor(const ImageElementPtr& element) {
  if (!element->image) return {};
  const ImagePngCache* cache = ImagePngCache::find(*element->image);
  return cache ? cache->info : _PngBlobInfo{};
}

Json OrvCanvasProjectCodec::encodeImageForHistory(const ImageElement& element) {
  return _encodeImage(element, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
}

ImageElementPtr OrvCanvasProjectCodec::decodeImageForHistory(const Json& object) {
  if (!object.is_object()) return nullptr;
  try {
    ImageElementPtr e = _imageFromMeta(object, std::nullopt);
    if (!optionalText(object, "id")) e->id = idUnico(QStringLiteral("img"));
    return e;
  } catch (const std::exception&) {
    // An entry that does not read is nothing, as promised; the history skips it.
    return nullptr;
  }
}

Json OrvCanvasProjectCodec::_encodeText(const TextElement& t) {
  Json out = Json::object();
  out["id"] = t.id.toStdString();
  out["x"] = t.position.x();
  out["y"] = t.position.y();
  out["text"] = t.text.toStdString();
  out["color"] = _colorToHex(t.color);
  out["fontSize"] = t.fontSize;
  out["fontFamily"] = t.fontFamily.toStdString();
  out["letterSpacing"] = t.letterSpacing;
  out["mode"] = modeName(t.mode);
  out["circularRadius"] = t.circularRadius;
  out["textAlign"] = alignName(t.textAlign);
  if (t.wrapWidth) out["wrapWidth"] = *t.wrapWidth;
  if (t.lineHeight != 1.2) out["lineHeight"] = t.lineHeight;
  if (t.outlineWidth > 0) {
    out["outlineWidth"] = t.outlineWidth;
    out["outlineColor"] = _colorToHex(t.outlineColor);
  }
  if (!t.linePoints.empty()) {
    Json points = Json::array();
    for (const QPointF& p : t.linePoints) points.push_back(Json::array({p.x(), p.y()}));
    out["linePoints"] = std::move(points);
  }
  if (t.rotation != 0) out["rotation"] = t.rotation;
  return out;
}

std::shared_ptr<TextElement> OrvCanvasProjectCodec::_decodeText(const Json& o) {
  auto t = std::make_shared<TextElement>();
  t->id = optionalText(o, "id").value_or(TextElement::nuovoId());
  t->position = QPointF(number(o, "x", 0), number(o, "y", 0));
  t->text = text(o, "text", QString());
  t->color = _colorFromHex(field(o, "color"));
  t->fontSize = number(o, "fontSize", 16);
  t->fontFamily = text(o, "fontFamily", QStringLiteral("Inter"));
  t->letterSpacing = number(o, "letterSpacing", 0);
  t->mode = modeFromName(text(o, "mode", QStringLiteral("normal")));
  t->circularRadius = number(o, "circularRadius", 120);
  t->textAlign = alignFromName(text(o, "textAlign", QStringLiteral("start")));
  t->wrapWidth = optionalNumber(o, "wrapWidth");
  t->lineHeight = number(o, "lineHeight", 1.2);
  t->outlineWidth = number(o, "outlineWidth", 0);
  const Json* outline = field(o, "outlineColor");
  t->outlineColor = outline && outline->is_string() ? _colorFromHex(outline) : 0xff000000u;
  if (const Json* points = field(o, "linePoints"); points && points->is_array()) {
    for (const Json& p : *points) {
      if (p.is_array() && p.size() >= 2 && p[0].is_number() && p[1].is_number()) {
        t->linePoints.emplace_back(p[0].get<double>(), p[1].get<double>());
      }
    }
  }
  t->rotation = number(o, "rotation", 0);
  return t;
}

Json OrvCanvasProjectCodec::encodeTextForHistory(const TextElement& text) {
  return _encodeText(text);
}

std::shared_ptr<TextElement> OrvCanvasProjectCodec::decodeTextForHistory(const Json& object) {
  if (!object.is_object()) return nullptr;
  try {
    return _decodeText(object);
  } catch (const std::exception&) {
    // An entry that does not read is nothing, as promised; the history skips it.
    return nullptr;
  }
}

}  // namespace orv::ui
