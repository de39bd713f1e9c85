#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "orv_canvas_ui/src/features/design/codec/stroke_encode_uncounted.h"

#include <cmath>

#include "orv_canvas_ui/src/features/design/codec/stroke_samples_text.h"
#include "orv_canvas_ui/src/features/design/records/project_record_json.h"
#include "orv_design_core/src/pen_input/campioni_dal_vivo_json.h"
#include "platform/src/base/logger.h"
#include "platform/src/json/json.h"

namespace orv::ui {

namespace {

quint32 fnv1a(const QByteArray& bytes, quint32 value) {
  for (const char byte : bytes) {
    value ^= static_cast<unsigned char>(byte);
    value *= 16777619u;
  }
  return value;
}

std::optional<quint32> headerWord(const QByteArray& png, int offset) {
  if (png.size() < 24 || png.mid(12, 4) != "IHDR") return std::nullopt;
  const auto* p = reinterpret_cast<const unsigned char*>(png.constData() + offset);
  return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

Json sampleArray(const StrokePoint& p) {
  Json out = Json::array({p.position().x(), p.position().y(), p.pressure(), p.tilt(), p.azimuth()});
  if (p.replayPressure() && p.replayTilt()) {
    out.push_back(*p.replayPressure());
    out.push_back(*p.replayTilt());
  }
  return out;
}

// Entries that are not lists of at least two items are skipped; items read must be numbers.
std::vector<StrokePoint> readSamples(const Json* points) {
  std::vector<StrokePoint> out;
  if (!points) return out;
  if (!points->is_array()) throw ProjectDecodeError("\"points\" non e' una lista");
  out.reserve(points->size());
  for (const Json& entry : *points) {
    if (!entry.is_array() || entry.size() < 2) continue;
    const auto item = [&](size_t i, double fallback) {
      if (i >= entry.size()) return fallback;
      const std::optional<double> n = jsonNumber(entry[i]);
      if (!n) throw ProjectDecodeError("campione non numerico");
      return *n;
    };
    const QPointF position(item(0, 0), item(1, 0));
    const double pressure = item(2, 1), tilt = item(3, 0), azimuth = item(4, 0);
    if (entry.size() >= 7) {
      out.emplace_back(position, pressure, tilt, azimuth, item(5, 0), item(6, 0));
    } else {
      out.emplace_back(position, pressure, tilt, azimuth);
    }
  }
  return out;
}

// Every stored field of a stroke after its samples, in their stored order.
Json strokeFields(const DrawStroke& s) {
  const bool namesBrush = s.brushId && !s.brushId->isEmpty();
  Json out = Json::object();
  out["color"] = OrvCanvasProjectCodec::_colorToHex(s.color);
  out["width"] = s.width.valore();
  out["isEraser"] = s.isEraser.valore();
  if (s.softEraser) out["softEraser"] = true;
  out["penSpeedOpacity"] = s.penSpeedOpacity.valore();
  out["pressureWidth"] = s.pressureWidth.valore();
  out["brushId"] = namesBrush ? Json(s.brushId->toStdString()) : Json(nullptr);
  if (namesBrush) out["brushRef"] = s.brushId->toStdString();
  out["smoothness"] = s.smoothness.valore();
  out["widthScale"] = s.widthScale.valore();
  out["opacityScale"] = s.opacityScale.valore();
  if (s.wetMix > 0.0001) out["wetMix"] = s.wetMix.valore();
  if (s.dentroLaLinea) out["dentroLaLinea"] = true;
  if (s.zona) out["zona"] = s.zona->toJson();
  if (s.regolazioni) out["regolazioni"] = s.regolazioni->toJson();
  if (s.isMeasureQuote) out["isMeasureQuote"] = true;
  if (s.etichettaMisura) out["etichettaMisura"] = s.etichettaMisura->toStdString();
  if (s.aghi) out["aghi"] = *s.aghi;
  if (s.pelle) out["pelle"] = *s.pelle;
  if (s.agoPx) out["agoPx"] = *s.agoPx;
  out["seed"] = s.seed.valore();
  if (s.vivo) out["vivo"] = campioniDalVivoToJson(*s.vivo);
  return out;
}

}  // namespace

OrvCanvasProjectCodec::Counters& OrvCanvasProjectCodec::counters() {
  static Counters counters;
  return counters;
}

QString OrvCanvasProjectCodec::contentHash12(const QByteArray& bytes) {
  ++counters().hashes;
  const quint32 first = fnv1a(bytes, 0x811c9dc5u) & 0xffffffu;
  const quint32 second = fnv1a(bytes, 0xdacd7450u) & 0xffffffu;
  return QStringLiteral("%1%2").arg(first, 6, 16, QChar('0')).arg(second, 6, 16, QChar('0'));
}

std::optional<quint32> OrvCanvasProjectCodec::_pngHeaderWidth(const QByteArray& png) {
  return headerWord(png, 16);
}

std::optional<quint32> OrvCanvasProjectCodec::_pngHeaderHeight(const QByteArray& png) {
  return headerWord(png, 20);
}

std::string OrvCanvasProjectCodec::_colorToHex(quint32 argb) {
  return argbToHex(argb);
}

quint32 OrvCanvasProjectCodec::_colorFromHex(const Json* value) {
  constexpr quint32 kWhite = 0xffffffffu;
  if (!value || value->is_null()) return kWhite;
  if (!value->is_string()) throw ProjectDecodeError("colore non testuale");
  QString text = QString::fromStdString(value->get<std::string>());
  if (text.size() < 7) return kWhite;
  if (text.startsWith('#')) text.remove(0, 1);
  if (text.size() == 6) text.prepend(QStringLiteral("FF"));
  bool ok = false;
  const qulonglong parsed = text.toULongLong(&ok, 16);
  if (!ok) return kWhite;
  return static_cast<quint32>(parsed & 0xffffffffu);
}

Json OrvCanvasProjectCodec::_encodeStroke(const DrawStroke& s) {
  ++counters().strokeEncodes;
  return encodeStrokeUncounted(s);
}

Json encodeStrokeUncounted(const DrawStroke& s) {
  Json points = Json::array();
  for (const StrokePoint& p : s.points) points.push_back(sampleArray(p));
  Json out = Json::object();
  out["points"] = std::move(points);
  Json fields = strokeFields(s);
  for (auto& [key, value] : fields.items()) out[key] = std::move(value);
  return out;
}

std::string OrvCanvasProjectCodec::_encodeStrokeText(const DrawStroke& s) {
  ++counters().strokeEncodes;
  const std::string fields = dumpJson(strokeFields(s));
  std::string out = "{\"points\":";
  appendStrokeSamplesText(out, s.points);
  if (fields.size() > 2) {
    out += ',';
    out.append(fields, 1);
  } else {
    out += '}';
  }
  return out;
}

DrawStrokePtr OrvCanvasProjectCodec::_decodeStroke(const Json& o) {
  using namespace project_json;
  auto s = std::make_shared<DrawStroke>();
  s->points = readSamples(field(o, "points"));
  s->color = _colorFromHex(field(o, "color"));
  s->width = number(o, "width", 2);
  s->isEraser = flag(o, "isEraser", false);
  s->softEraser = flag(o, "softEraser", false);
  s->penSpeedOpacity = flag(o, "penSpeedOpacity", true);
  s->pressureWidth = flag(o, "pressureWidth", false);
  s->brushId = optionalText(o, "brushId");
  if (!s->brushId) s->brushId = optionalText(o, "brushRef");
  s->smoothness = number(o, "smoothness", 0.5);
  s->widthScale = number(o, "widthScale", 1);
  s->opacityScale = number(o, "opacityScale", 1);
  s->wetMix = number(o, "wetMix", 0);
  s->dentroLaLinea = flag(o, "dentroLaLinea", false);
  if (const Json* zona = field(o, "zona")) s->zona = ZonaScelta::fromJson(*zona);
  if (const Json* reg = field(o, "regolazioni")) s->regolazioni = RegolazioniTratto::fromJson(*reg);
  s->isMeasureQuote = flag(o, "isMeasureQuote", false);
  s->etichettaMisura = optionalText(o, "etichettaMisura");
  if (const std::optional<qint64> aghi = optionalInteger(o, "aghi")) s->aghi = int(*aghi);
  s->pelle = optionalNumber(o, "pelle");
  s->agoPx = optionalNumber(o, "agoPx");
  if (const std::optional<qint64> seed = optionalInteger(o, "seed")) s->seed = *seed;
  if (const Json* vivo = field(o, "vivo")) {
    if (std::optional<CampioniDalVivo> read = campioniDalVivoFromJson(*vivo)) {
      s->vivo = std::make_shared<const CampioniDalVivo>(std::move(*read));
    }
  }
  return s;
}

Json OrvCanvasProjectCodec::encodeStrokeForHistory(const DrawStroke& stroke) {
  return _encodeStroke(stroke);
}

DrawStrokePtr OrvCanvasProjectCodec::decodeStrokeForHistory(const Json& object) {
  if (!object.is_object()) return nullptr;
  try {
    return _decodeStroke(object);
  } catch (const std::exception&) {
    // An entry that does not read is nothing, as promised; the history skips it.
    return nullptr;
  }
}

Json OrvCanvasProjectCodec::_encodeMachineStroke(const MachineStroke& stroke) {
  Json dots = Json::array();
  for (const MachineDot& d : stroke.dots) {
    dots.push_back(Json{{"x", d.position.x()},
                        {"y", d.position.y()},
                        {"r", d.r},
                        {"o", d.o},
                        {"b", d.b},
                        {"ts", d.ts},
                        {"sp", d.sp},
                        {"da", d.da}});
  }
  Json out = Json::object();
  out["ink"] = _colorToHex(stroke.ink);
  out["dots"] = std::move(dots);
  return out;
}

MachineStrokePtr OrvCanvasProjectCodec::_decodeMachineStroke(const Json& o) {
  using namespace project_json;
  std::vector<MachineDot> dots;
  const Json* list = field(o, "dots");
  if (list && list->is_array()) {
    for (const Json& d : *list) {
      if (!d.is_object()) continue;
      MachineDot dot;
      dot.position = QPointF(number(d, "x", 0), number(d, "y", 0));
      dot.r = number(d, "r", 2);
      dot.o = number(d, "o", 0.9);
      dot.b = flag(d, "b", false);
      dot.ts = number(d, "ts", 1);
      dot.sp = number(d, "sp", 0);
      dot.da = number(d, "da", 0);
      dots.push_back(dot);
    }
  }
  return std::make_shared<MachineStroke>(std::move(dots), _colorFromHex(field(o, "ink")));
}

Json OrvCanvasProjectCodec::encodeMachineStrokeForHistory(const MachineStroke& stroke) {
  return _encodeMachineStroke(stroke);
}

MachineStrokePtr OrvCanvasProjectCodec::decodeMachineStrokeForHistory(const Json& object) {
  if (!object.is_object()) return nullptr;
  try {
    return _decodeMachineStroke(object);
  } catch (const std::exception&) {
    // An entry that does not read is nothing, as promised; the history skips it.
    return nullptr;
  }
}

}  // namespace orv::ui

namespace orv::ui {

namespace {

constexpr QStringView kCodecTag = u"[project_codec] ";

// An inline preview already moved to a blob: its bytes and hash, by the storage of its
// text. The entry holds the text, so that storage is never freed and reused while the
// entry lives; an entry whose text no record holds any more is dropped.
struct PreviewBlob {
  QString text;
  QByteArray bytes;
  QString hash;
};

std::optional<PreviewBlob> previewBlobFor(const QString& text) {
  static std::vector<PreviewBlob> cache;
  std::erase_if(cache, [](const PreviewBlob& entry) { return entry.text.isDetached(); });
  for (const PreviewBlob& entry : cache) {
    if (entry.text.constData() == text.constData() && entry.text.size() == text.size()) return entry;
  }
  const auto decoded =
      QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) return std::nullopt;
  if (cache.size() >= 64) cache.erase(cache.begin());
  cache.push_back(PreviewBlob{text, decoded.decoded, OrvCanvasProjectCodec::contentHash12(decoded.decoded)});
  return cache.back();
}

}  // namespace

std::vector<AiResultRecord> OrvCanvasProjectCodec::_decodeAiResults(const Json* value) {
  return project_json::readRecordList<AiResultRecord>(value);
}

std::vector<CaptureRecord> OrvCanvasProjectCodec::_decodeCaptures(const Json* value) {
  return project_json::readRecordList<CaptureRecord>(value);
}

std::vector<PendingJobRecord> OrvCanvasProjectCodec::_decodePendingJobs(const Json* value) {
  return project_json::readRecordList<PendingJobRecord>(value);
}

std::vector<StencilReadyItemRecord> OrvCanvasProjectCodec::_decodeStencilReadyItems(const Json* value) {
  return project_json::readRecordList<StencilReadyItemRecord>(value);
}

std::vector<CoverVariantRecord> OrvCanvasProjectCodec::_decodeCoverVariants(const Json* value) {
  return project_json::readRecordList<CoverVariantRecord>(value);
}

std::vector<ClientReferenceRecord> OrvCanvasProjectCodec::_decodeClientReferences(const Json* value,
                                                                                  const BlobReader* readBlob,
                                                                                  ProjectCodecStats* stats) {
  std::vector<ClientReferenceRecord> out = project_json::readRecordList<ClientReferenceRecord>(value);
  for (ClientReferenceRecord& record : out) {
    const bool hasInline = record.pngBase64 && !record.pngBase64->isEmpty();
    if (hasInline || !record.file || record.file->isEmpty()) continue;
    const std::optional<QByteArray> bytes =
        (readBlob && *readBlob) ? (*readBlob)(*record.file) : std::nullopt;
    if (bytes && !bytes->isEmpty()) {
      record.pngBase64 = QString::fromLatin1(bytes->toBase64());
      continue;
    }
    if (stats) ++stats->skippedImages;
    logLine(kCodecTag, QStringLiteral("preview referenza mancante: ") + *record.file);
  }
  return out;
}

Json OrvCanvasProjectCodec::_encodeClientReference(const ClientReferenceRecord& record,
                                                   const BlobWriter* writeBlob) {
  if (!writeBlob || !*writeBlob || !record.pngBase64 || record.pngBase64->isEmpty()) return record.toJson();
  const std::optional<PreviewBlob> preview = previewBlobFor(*record.pngBase64);
  if (!preview) {
    logLine(kCodecTag, QStringLiteral("preview referenza inline (writeBlob fallita): base64 non valido"));
    return record.toJson();
  }
  // Only a safe id becomes part of a file name.
  const QString ref = QStringLiteral("refs/") + blobSafeName(record.id) + '-' + preview->hash + ".png";
  const BlobWrite written = (*writeBlob)(ref, preview->bytes);
  if (!written.status.ok()) {
    logLine(kCodecTag,
            QStringLiteral("preview referenza inline (writeBlob fallita): ") + written.status.error());
    return record.toJson();
  }
  ClientReferenceRecord moved = record;
  moved.pngBase64.reset();
  moved.file = written.ref;
  return moved.toJson();
}

}  // namespace orv::ui
