#include "orv_canvas_ui/src/features/design/brushes/pennelli_nell_archivio.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <map>
#include <memory>

#include "orv_canvas_ui/src/features/design/brushes/pennelli_importati_salvati.h"
#include "orv_canvas_ui/src/features/design/brushes/plist_binaria.h"
#include "orv_canvas_ui/src/features/portfolio/stores/library_stores.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_design_core/src/brushes/brush_registry.h"
#include "orv_design_core/src/brushes/stamp_brush_grain.h"
#include "platform/src/base/logger.h"
#include "platform/src/file_picker.h"
#include "platform/src/files/atomic_file.h"
#include "platform/src/files/zip_archive.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

// A set may hold sets; a zip that holds itself must not be read for ever.
constexpr int kMaxSetNesting = 4;
// Entries one archive may list: a brush has four parts, so thousands of brushes fit, while
// the listing of a hostile archive claiming millions is refused before anything is read.
constexpr int kMaxEntries = 16384;
// What decoding one tip or grain picture may allocate, in MiB: the largest entry inflated.
constexpr int kImageAllocationMiB = 64;

// The first frame of the picture, or a null image; a picture whose pixels would take more
// than the limit is not decoded at all.
QImage decodeBrushImage(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAllocationLimit(kImageAllocationMiB);
  return reader.read();
}

// Raised when an archive would inflate past the import's limits: the import ends with no brush.
struct OverLimit {};

// The limits of one import: each archive, the set and the sets and brushes inside it, may
// inflate what the parts found so far (`held`) leave of the whole.
struct ImportLimits {
  ZipLimits limits;
  std::int64_t held = 0;

  ZipLimits forNextArchive() const { return {limits.entryBytes, limits.archiveBytes - held}; }
};

std::optional<QByteArray> readEntry(const ZipArchive& zip, int index) {
  std::optional<QByteArray> bytes = zip.read(index);
  if (zip.limitReached()) throw OverLimit{};
  return bytes;
}

struct Entry {
  int index;
  QString path;
  QString last;
};

bool named(const Entry& entry, const char* name) {
  return entry.last.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// The entry with that last piece nearest the top of the group; the first of equals wins.
const Entry* fileIn(const std::vector<Entry>& group, const char* name) {
  const Entry* best = nullptr;
  for (const Entry& entry : group) {
    if (!named(entry, name)) continue;
    if (!best || entry.path.count(QLatin1Char('/')) < best->path.count(QLatin1Char('/'))) best = &entry;
  }
  return best;
}

// Without its folder and last extension; a name whose only dot leads keeps it.
QString archiveName(const QString& fileName) {
  QString name = fileName;
  name.replace(QLatin1Char('\\'), QLatin1Char('/'));
  name = name.section(QLatin1Char('/'), -1);
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot > 0 ? name.left(dot) : name;
}

std::vector<Entry> usableEntries(const ZipArchive& zip) {
  std::vector<Entry> entries;
  for (int i = 0; i < zip.count(); ++i) {
    QString path = zip.name(i);
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')) || path.startsWith(QLatin1String("__MACOSX/")))
      continue;
    const QString last = path.section(QLatin1Char('/'), -1);
    if (last.startsWith(QLatin1Char('.'))) continue;
    entries.push_back({i, path, last});
  }
  return entries;
}

std::vector<PennelloNellArchivio> readArchive(const QByteArray& bytes, const QString& fileName, int nesting,
                                              ImportLimits& limits) {
  std::optional<ZipArchive> zip = ZipArchive::open(bytes, limits.forNextArchive());
  if (!zip) return {};
  if (zip->count() > kMaxEntries) throw OverLimit{};
  const std::vector<Entry> entries = usableEntries(*zip);
  const auto isBrushFile = [](const Entry& e) {
    return e.path.endsWith(QLatin1String(".brush"), Qt::CaseInsensitive);
  };
  if (std::any_of(entries.begin(), entries.end(), isBrushFile)) {
    std::vector<PennelloNellArchivio> found;
    if (nesting >= kMaxSetNesting) return found;
    for (const Entry& entry : entries) {
      if (!isBrushFile(entry)) continue;
      const std::optional<QByteArray> inner = readEntry(*zip, entry.index);
      if (!inner) continue;
      for (PennelloNellArchivio& brush : readArchive(*inner, entry.last, nesting + 1, limits))
        found.push_back(std::move(brush));
    }
    return found;
  }
  std::map<QString, std::vector<Entry>> groups;
  for (const Entry& entry : entries) {
    const QString group =
        entry.path.contains(QLatin1Char('/')) ? entry.path.section(QLatin1Char('/'), 0, 0) : QString();
    groups[group].push_back(entry);
  }
  std::vector<const std::vector<Entry>*> brushes;
  for (const auto& [name, group] : groups)
    if (fileIn(group, "shape.png")) brushes.push_back(&group);
  const QString base = archiveName(fileName);
  std::vector<PennelloNellArchivio> found;
  for (std::size_t i = 0; i < brushes.size(); ++i) {
    const std::vector<Entry>& group = *brushes[i];
    std::optional<QByteArray> shape = readEntry(*zip, fileIn(group, "shape.png")->index);
    if (!shape) continue;
    PennelloNellArchivio brush;
    brush.nome = brushes.size() > 1 ? base + QLatin1Char(' ') + QString::number(i + 1) : base;
    brush.forma = std::move(*shape);
    if (const Entry* grain = fileIn(group, "grain.png")) brush.grana = readEntry(*zip, grain->index);
    const Entry* settings = fileIn(group, "brush.archive");
    if (!settings) settings = fileIn(group, "brush.plist");
    if (settings) brush.impostazioni = readEntry(*zip, settings->index);
    found.push_back(std::move(brush));
  }
  limits.held += zip->inflatedBytes();
  return found;
}

std::optional<double> plistNumber(const PlistValue* value) {
  if (!value) return std::nullopt;
  double number = 0;
  if (const std::int64_t* whole = value->as<std::int64_t>()) {
    number = static_cast<double>(*whole);
  } else if (const double* real = value->as<double>()) {
    number = *real;
  } else {
    return std::nullopt;
  }
  if (!std::isfinite(number)) return std::nullopt;
  return number;
}

QString freshImportId() {
  std::int64_t micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
  // Two brushes of one set may be built within one microsecond: the later one must not
  // replace the earlier.
  const BrushRegistry& registry = BrushRegistry::instance();
  QString id;
  do {
    id = QStringLiteral("brush.import.") + QString::number(micros++, 16);
  } while (registry.byId(id));
  return id;
}

void _salvaPennelloImportato(const QString& id, const PennelloNellArchivio& brush,
                             const std::filesystem::path& dataRoot) {
  const std::optional<PennelliImportatiSalvati> store = PennelliImportatiSalvati::delloStudio(dataRoot);
  if (!store) return;
  try {
    store->salva(id, brush);
  } catch (const std::exception& error) {
    logLine(u"ZR Design: ",
            QStringLiteral("pennello importato non salvato: ") + QString::fromUtf8(error.what()));
  }
}

}  // namespace

_BrushArchiveImportDynamics _BrushArchiveImportDynamics::forName(const QString& name) {
  const QString lower = name.toLower();
  const auto has = [&lower](std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(),
                       [&lower](const char* w) { return lower.contains(QLatin1String(w)); });
  };
  _BrushArchiveImportDynamics d;
  const auto set = [&d](double spacing, double flow, double sizeJitter, double scatter, double angleJitter,
                        double pressureToSize, double pressureToOpacity) {
    d.spacing = spacing;
    d.flow = flow;
    d.sizeJitter = sizeJitter;
    d.scatter = scatter;
    d.angleJitter = angleJitter;
    d.pressureToSize = pressureToSize;
    d.pressureToOpacity = pressureToOpacity;
  };
  if (has({"air", "spray"})) {
    set(0.04, 0.25, 0.08, 0, 0, 0.9, 0.7);
  } else if (has({"pencil", "matita", "chalk"})) {
    set(0.06, 0.65, 0.12, 0, 0.8, 0.9, 0.6);
  } else if (has({"dry", "grain", "rough"})) {
    set(0.09, 0.7, 0.22, 0.12, 0.4, 0.9, 0.5);
  } else if (has({"ink", "liner"})) {
    set(0.05, 1.0, 0, 0, 0, 1.0, 0.1);
  }
  return d;
}

void _BrushArchiveImportDynamics::mergeJson(const Json& settings) {
  struct Field {
    const char* key;
    double _BrushArchiveImportDynamics::*field;
    double low, high;
  };
  static constexpr Field kFields[] = {
      {"spacing", &_BrushArchiveImportDynamics::spacing, 0.02, 0.45},
      {"flow", &_BrushArchiveImportDynamics::flow, 0.05, 1},
      {"scatter", &_BrushArchiveImportDynamics::scatter, 0, 0.6},
      {"sizeJitter", &_BrushArchiveImportDynamics::sizeJitter, 0, 0.9},
      {"angleJitter", &_BrushArchiveImportDynamics::angleJitter, 0, 1},
      {"pressureToSize", &_BrushArchiveImportDynamics::pressureToSize, 0, 1},
      {"pressureToOpacity", &_BrushArchiveImportDynamics::pressureToOpacity, 0, 1},
      {"tiltToAngle", &_BrushArchiveImportDynamics::tiltToAngle, 0, 1},
      {"grainScale", &_BrushArchiveImportDynamics::grainScale, 0.12, 9},
  };
  const auto apply = [this](const Json& object) {
    if (!object.is_object()) return;
    for (const Field& f : kFields) {
      const auto found = object.find(f.key);
      if (found == object.end()) continue;
      if (const std::optional<double> number = jsonNumber(*found))
        this->*f.field = std::clamp(*number, f.low, f.high);
    }
    const auto grain = object.find("grainEnabled");
    if (grain != object.end() && grain->is_boolean()) grainEnabled = grain->get<bool>();
  };
  apply(settings);
  if (!settings.is_object()) return;
  for (const char* inner : {"properties", "drawing"}) {
    const auto found = settings.find(inner);
    if (found != settings.end()) apply(*found);
  }
}

bool eUnFileDiPennelli(const QString& fileName) {
  const QString lower = fileName.toLower();
  return lower.endsWith(QLatin1String(".brush")) || lower.endsWith(QLatin1String(".brushset"));
}

std::vector<PennelloNellArchivio> pennelliNellArchivio(const QByteArray& bytes, const QString& fileName,
                                                       ZipLimits limits) {
  ImportLimits importLimits{limits};
  try {
    return readArchive(bytes, fileName, 0, importLimits);
  } catch (const OverLimit&) {
    return {};
  }
}

std::optional<Json> impostazioniDaBrushArchive(const QByteArray& bytes) {
  if (bytes.size() < 8 || !bytes.startsWith("bp")) return std::nullopt;
  const PlistValue root = apriArchivioAChiavi(leggiPlistBinaria(bytes));
  if (!root.as<PlistMap>()) return std::nullopt;
  Json out = Json::object();
  if (const PlistValue* name = root.find(QStringLiteral("name"))) {
    const QString* text = name->as<QString>();
    if (text && !text->trimmed().isEmpty()) out["name"] = text->trimmed().toStdString();
  }
  static constexpr std::pair<const char*, const char*> kNumbers[] = {
      {"plotSpacing", "spacing"},
      {"maxOpacity", "flow"},
      {"dynamicsJitterSize", "sizeJitter"},
      {"dynamicsPressureSize", "pressureToSize"},
      {"dynamicsPressureOpacity", "pressureToOpacity"},
      {"plotJitter", "scatter"},
      {"shapeScatter", "angleJitter"},
      {"textureScale", "grainScale"},
  };
  for (const auto& [from, to] : kNumbers)
    if (const std::optional<double> number = plistNumber(root.find(QString::fromLatin1(from))))
      out[to] = *number;
  if (const std::optional<double> depth = plistNumber(root.find(QStringLiteral("grainDepth"))))
    out["grainEnabled"] = *depth > 0;
  if (out.empty()) return std::nullopt;
  return out;
}

std::optional<Json> _tryDecodeJsonBrushPlist(const QByteArray& bytes) {
  if (bytes.isEmpty()) return std::nullopt;
  const QString text = QString::fromUtf8(bytes);
  qsizetype start = 0;
  while (start < text.size() && text[start].isSpace()) ++start;
  if (start >= text.size() || text[start] != QLatin1Char('{')) return std::nullopt;
  std::optional<Json> decoded = parseJson(text.toStdString());
  if (!decoded || !decoded->is_object()) return std::nullopt;
  return decoded;
}

FigureDelPennello decodificaFigure(const PennelloNellArchivio& brush) {
  FigureDelPennello figure;
  figure.forma = decodeBrushImage(brush.forma);
  if (!figure.forma.isNull() && brush.grana) figure.grana = decodeBrushImage(*brush.grana);
  return figure;
}

QCoro::Task<std::optional<QString>> _registerBrushArchive(PennelloNellArchivio archived,
                                                          std::optional<QString> id) {
  FigureDelPennello figure = decodificaFigure(archived);
  co_return co_await _registerDecodedBrushArchive(std::move(archived), std::move(figure), std::move(id));
}

QCoro::Task<std::optional<QString>> _registerDecodedBrushArchive(PennelloNellArchivio archived,
                                                                 FigureDelPennello figure,
                                                                 std::optional<QString> id) {
  try {
    const QImage tip = figure.forma;
    if (tip.isNull()) co_return std::nullopt;
    _BrushArchiveImportDynamics d = _BrushArchiveImportDynamics::forName(archived.nome);
    std::optional<Json> settings;
    if (archived.impostazioni) {
      settings = impostazioniDaBrushArchive(*archived.impostazioni);
      if (!settings) settings = _tryDecodeJsonBrushPlist(*archived.impostazioni);
    }
    if (settings) d.mergeJson(*settings);
    const QImage grain = figure.grana;
    const bool grainOn = !grain.isNull() || d.grainEnabled;

    auto brush = std::make_shared<StampBrush>();
    brush->id = id ? *id : freshImportId();
    brush->name = archived.nome;
    if (settings) {
      const auto name = settings->find("name");
      if (name != settings->end() && name->is_string())
        brush->name = QString::fromStdString(name->get<std::string>());
    }
    brush->tipImage = tip;
    brush->spacing = d.spacing;
    brush->scatter = d.scatter;
    brush->sizeJitter = d.sizeJitter;
    brush->angleJitter = d.angleJitter;
    brush->flow = d.flow;
    brush->pressureToSize = d.pressureToSize;
    brush->pressureToOpacity = d.pressureToOpacity;
    brush->tiltToAngle = d.tiltToAngle;
    brush->hardness = 0.8;
    brush->streamline = 0.35;
    brush->correzioneModo = 0;
    brush->completaLinea = true;
    brush->lisciaSpessore = false;
    brush->taperIn = 0;
    brush->taperOut = 0;
    brush->followDirection = true;
    brush->blendMode = CanvasBlendMode::srcOver;
    brush->grainEnabled = grainOn;
    brush->grainScale = d.grainScale;
    brush->grainRotationRad = 0;
    brush->grainDepth = 0.35;
    brush->grainBrightness = 0.5;
    brush->grainContrast = 0.5;
    BrushRegistry::instance().registerBrush(brush);
    if (!grain.isNull()) {
      attachGrainTileFromImage(*brush, grain);
    } else if (grainOn) {
      co_await refreshGrainResourcesForBrush(brush);
    }
    // A copy: g++ 12 moves out of the expression a co_return names, member or not.
    QString made = brush->id;
    co_return made;
  } catch (const std::exception&) {
    logCaught(u"ZR Design: ", QStringLiteral("brush of the archive not registered"));
    co_return std::nullopt;
  }
}

QCoro::Task<std::vector<QString>> importBrushArchiveFormat(QPointer<QWidget> context,
                                                           ProviderContainer& container) {
  FilePicker* const picker = container.read(filePickerProvider);
  const std::filesystem::path dataRoot = container.read(libraryDataRootProvider);
  std::optional<PickedFile> picked;
  try {
    FilePickRequest request;
    request.withData = true;
    picked = co_await picker->pickFile(std::move(request));
  } catch (const std::exception& error) {
    logLine(u"ZR Design: ", QStringLiteral("selettore pennelli: ") + QString::fromUtf8(error.what()));
    picked.reset();
  }
  if (!picked) co_return std::vector<QString>{};
  std::optional<QByteArray> bytes = picked->bytes;
  if ((!bytes || bytes->isEmpty()) && picked->path) bytes = readWholeFile(*picked->path);
  std::vector<QString> ids;
  if (bytes && eUnFileDiPennelli(picked->name)) {
    std::vector<PennelloNellArchivio> found = pennelliNellArchivio(*bytes, picked->name);
    for (PennelloNellArchivio& brush : found) {
      const std::optional<QString> id = co_await _registerBrushArchive(brush);
      if (!id) continue;
      ids.push_back(*id);
      _salvaPennelloImportato(*id, brush, dataRoot);
    }
  }
  if (ids.empty() && context)
    mostraAvviso(context, S::current()->t(QStringLiteral("design.brush_archive_no_shape")));
  co_return ids;
}

}  // namespace orv::ui
