#include "orv_canvas_ui/src/features/design/text/custom_font_store.h"

#include <QFont>
#include <QFontDatabase>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <set>

#include "orv_canvas_ui/src/api/canvas_authenticated_download.h"
#include "orv_canvas_ui/src/storage/cloud/cloud.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_provider_registry.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_settings_sync.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"
#include "platform/src/file_picker.h"
#include "platform/src/files/atomic_file.h"
#include "platform/src/files/path_text.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences.h"

namespace orv::ui {
namespace {

using namespace std::chrono_literals;

const QStringList kBuiltIn = {QStringLiteral("Inter"), QStringLiteral("Serif"), QStringLiteral("Monospace")};

std::filesystem::path charsFolderOf(const std::filesystem::path& fonts, const QString& family) {
  return fsPath(qPath(fonts) + QLatin1Char('/') + family + QStringLiteral("/chars"));
}

// The first frame of the bytes, off the user-interface thread; a null image when they are none.
QCoro::Task<QImage> decodeImage(QByteArray bytes) {
  auto decode = [bytes] { return QImage::fromData(bytes); };
  co_return co_await runOnWorker(std::move(decode));
}

// The code a glyph file's name gives ("65.png" is 65); none for any other name.
std::optional<char16_t> codeOfGlyphFile(const std::filesystem::path& file) {
  const QString name = QString::fromStdU16String(file.filename().u16string());
  if (!name.endsWith(QStringLiteral(".png"))) return std::nullopt;
  bool ok = false;
  const uint code = name.chopped(4).toUInt(&ok, 10);
  if (!ok || code > 0xFFFF) return std::nullopt;
  return static_cast<char16_t>(code);
}

// The font list and brush settings copied once a cloud provider is switched on.
QCoro::Task<void> copyToCloud(std::shared_ptr<Preferences> store) {
  TenantPrefs prefs(*store);
  co_await CloudSettingsSync::onCloudEnabled(prefs);
}

}  // namespace

CustomFontStore& CustomFontStore::instance() {
  static CustomFontStore store;
  return store;
}

CustomFontStore::CustomFontStore() = default;

CustomFontStore::CustomFontStore(Servizi servizi) : servizi_(std::move(servizi)) {}

void CustomFontStore::collega(const Servizi& servizi) {
  if (servizi.preferences) servizi_.preferences = servizi.preferences;
  if (servizi.dataRoot) servizi_.dataRoot = servizi.dataRoot;
  if (servizi.cloud) servizi_.cloud = servizi.cloud;
  if (servizi.picker) servizi_.picker = servizi.picker;
  if (servizi.dataRootPrecedente) servizi_.dataRootPrecedente = servizi.dataRootPrecedente;
}

Cloud& CustomFontStore::cloud() const {
  return servizi_.cloud ? *servizi_.cloud : Cloud::instance();
}

Preferences& CustomFontStore::preferences() const {
  if (!servizi_.preferences) throw CustomFontError("no_preferences");
  return *servizi_.preferences;
}

QString CustomFontStore::_sanitizeName(const QString& raw) {
  static const QRegularExpression kept(QStringLiteral("[^a-zA-Z0-9_\\- ]"));
  QString name = raw;
  name.remove(kept);
  return name.trimmed().replace(QLatin1Char(' '), QLatin1Char('_'));
}

std::filesystem::path CustomFontStore::_radice() const {
  return servizi_.dataRoot ? servizi_.dataRoot() : cloud().dataRoot();
}

std::filesystem::path CustomFontStore::_fontsDir() {
  return PortfolioNamespace::namespaceSubdir(_radice(), QString::fromLatin1(kFontsFolder));
}

std::filesystem::path CustomFontStore::_cartellaSotto(const std::filesystem::path& root) {
  return root / kFontsFolder / "namespaces" / PortfolioNamespace::current().toStdU16String();
}

QCoro::Task<void> CustomFontStore::_recuperaDallaCartellaPrecedente(QStringList index,
                                                                    std::filesystem::path fonts) {
  if (!servizi_.dataRootPrecedente) co_return;
  const std::filesystem::path earlier = _cartellaSotto(servizi_.dataRootPrecedente());
  std::error_code error;
  if (std::filesystem::equivalent(earlier, fonts, error) || !std::filesystem::is_directory(earlier, error))
    co_return;
  // Each file pair: where it was, where it goes; only what the fonts folder lacks.
  std::vector<std::pair<std::filesystem::path, std::filesystem::path>> copies;
  for (const QString& item : index) {
    if (item.startsWith(QLatin1String(kBitmapPrefix))) {
      const QString family = item.mid(int(qstrlen(kBitmapPrefix)));
      const std::filesystem::path from = charsFolderOf(earlier, family);
      const std::filesystem::path to = charsFolderOf(fonts, family);
      if (std::filesystem::exists(to, error) || !std::filesystem::is_directory(from, error)) continue;
      for (const auto& child : std::filesystem::directory_iterator(from, error))
        if (child.is_regular_file(error)) copies.emplace_back(child.path(), to / child.path().filename());
      continue;
    }
    const std::filesystem::path name = fsPath(item + QStringLiteral(".ttf"));
    if (!std::filesystem::exists(fonts / name, error) &&
        std::filesystem::is_regular_file(earlier / name, error))
      copies.emplace_back(earlier / name, fonts / name);
  }
  if (copies.empty()) co_return;
  auto copy = [copies = std::move(copies)] {
    for (const auto& [from, to] : copies) {
      const std::optional<QByteArray> bytes = readWholeFile(from);
      std::error_code made;
      std::filesystem::create_directories(to.parent_path(), made);
      if (!bytes || !writeFileAtomic(to, *bytes, {.keepBackup = false}).ok())
        Logger::instance().print(u"ZR Design: ", QStringLiteral("font file %1 not copied").arg(qPath(from)));
    }
    return true;
  };
  (void)co_await runOnWorker(std::move(copy));
}

QStringList CustomFontStore::_leggiIndice() {
  TenantPrefs prefs(preferences());
  return prefs.getStringList(QString::fromLatin1(CloudSettingsSync::kCustomFontsKey))
      .value.value_or(QStringList());
}

QCoro::Task<void> CustomFontStore::_aggiungiAllIndice(QString item) {
  QStringList index = _leggiIndice();
  if (index.contains(item)) co_return;
  index << item;
  TenantPrefs prefs(preferences());
  const Status written = prefs.setStringList(QString::fromLatin1(CloudSettingsSync::kCustomFontsKey), index);
  if (!written.ok()) throw CustomFontError(written.error().toStdString());
  co_await CloudSettingsSync::saveFontIndexToCloud(index, prefs);
}

QCoro::Task<void> CustomFontStore::init() {
  if (inizializzato_) co_return;
  inizializzato_ = true;
  CloudProviderRegistry& registry = CloudProviderRegistry::instance();
  if (!registry.hasAfterCloudEnabled() && servizi_.preferences) {
    std::shared_ptr<Preferences> store = servizi_.preferences;
    registry.setAfterCloudEnabled([store](CloudProvider&) { return copyToCloud(store); });
  }
  QStringList index;
  std::filesystem::path fonts;
  try {
    index = _leggiIndice();
    if (index.isEmpty()) {
      TenantPrefs prefs(preferences());
      const std::optional<QStringList> copy = co_await CloudSettingsSync::loadFontIndexFromCloud(prefs);
      if (copy && !copy->isEmpty()) {
        (void)prefs.setStringList(QString::fromLatin1(CloudSettingsSync::kCustomFontsKey), *copy);
        index = *copy;
      }
    }
    // Only read here: the folder is made when a font is first written.
    fonts = _cartellaSotto(_radice());
  } catch (const std::exception& e) {
    Logger::instance().print(u"ZR Design: ",
                             QStringLiteral("custom fonts not loaded: %1").arg(QString::fromUtf8(e.what())));
    co_return;
  }
  co_await _recuperaDallaCartellaPrecedente(index, fonts);
  for (const QString& item : index) {
    if (item.startsWith(QLatin1String(kBitmapPrefix))) {
      const QString family = item.mid(int(qstrlen(kBitmapPrefix)));
      const std::filesystem::path chars = charsFolderOf(fonts, family);
      if (cloud().exists(chars)) {
        (void)cloud().ensureLocalAndWait(chars, 30000ms);
      } else if (!std::filesystem::exists(chars)) {
        continue;
      }
      entries_.push_back({family, qPath(chars), true});
      co_await _loadBitmapGlyphsFromDisk(family, chars);
      continue;
    }
    const std::filesystem::path file =
        fsPath(qPath(fonts) + QLatin1Char('/') + item + QStringLiteral(".ttf"));
    if (!cloud().exists(file) || !cloud().ensureLocalAndWait(file, 30000ms) || !std::filesystem::exists(file))
      continue;
    try {
      co_await _registerVectorFont(item, file);
    } catch (const std::exception& e) {
      // The rest of the list still loads.
      Logger::instance().print(
          u"ZR Design: ", QStringLiteral("font %1 not loaded: %2").arg(item, QString::fromUtf8(e.what())));
    }
  }
}

QCoro::Task<void> CustomFontStore::_registerVectorFont(QString family, std::filesystem::path file) {
  auto read = [file] { return readWholeFile(file); };
  const std::optional<QByteArray> bytes = co_await runOnWorker(std::move(read));
  if (!bytes) throw CustomFontError("font_unreadable");
  const int id = QFontDatabase::addApplicationFontFromData(*bytes);
  const QStringList loaded = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
  if (loaded.isEmpty()) throw CustomFontError("font_not_loaded");
  // Texts name the family by the store's name; the text engine knows the file's own.
  if (loaded.front() != family) QFont::insertSubstitution(family, loaded.front());
  if (!_haFamiglia(family)) entries_.push_back({family, qPath(file), false});
}

QCoro::Task<void> CustomFontStore::_loadBitmapGlyphsFromDisk(QString family, std::filesystem::path chars) {
  if (cloud().exists(chars)) (void)cloud().ensureLocalAndWait(chars, 30000ms);
  std::error_code error;
  if (!std::filesystem::is_directory(chars, error)) co_return;
  std::vector<std::pair<char16_t, std::filesystem::path>> files;
  for (const auto& child : std::filesystem::directory_iterator(chars, error)) {
    if (!child.is_regular_file(error)) continue;
    if (const std::optional<char16_t> code = codeOfGlyphFile(child.path()))
      files.emplace_back(*code, child.path());
  }
  std::vector<std::pair<char16_t, std::filesystem::path>> local;
  for (const auto& [code, file] : files) {
    if (cloud().exists(file) && cloud().ensureLocalAndWait(file, 15000ms) && std::filesystem::exists(file))
      local.emplace_back(code, file);
  }
  // Read and decoded off the user-interface thread, in a few slices side by side.
  const std::size_t slices = std::clamp<std::size_t>(std::size_t(QThread::idealThreadCount()), 1, 6);
  const std::size_t each = (local.size() + slices - 1) / std::max<std::size_t>(slices, 1);
  std::vector<QCoro::Task<BitmapGlyphs>> parts;
  for (std::size_t from = 0; from < local.size(); from += each) {
    std::vector<std::pair<char16_t, std::filesystem::path>> slice(
        local.begin() + std::ptrdiff_t(from),
        local.begin() + std::ptrdiff_t(std::min(local.size(), from + each)));
    auto decode = [slice = std::move(slice)] {
      BitmapGlyphs out;
      for (const auto& [code, file] : slice) {
        const std::optional<QByteArray> bytes = readWholeFile(file);
        if (!bytes) continue;
        QImage image = QImage::fromData(*bytes);
        if (!image.isNull()) out[code] = std::move(image);
      }
      return out;
    };
    parts.push_back(runOnWorker(std::move(decode)));
  }
  BitmapGlyphs glyphs;
  for (QCoro::Task<BitmapGlyphs>& part : parts) glyphs.merge(co_await std::move(part));
  if (!glyphs.empty()) glyphs_[family] = std::move(glyphs);
}

QCoro::Task<void> CustomFontStore::ensureBitmapGlyphsLoaded(QString family) {
  if (glyphsFor(family)) co_return;
  for (const CustomFontEntry& entry : entries_) {
    if (entry.family == family && entry.bitmap) {
      co_await _loadBitmapGlyphsFromDisk(family, fsPath(entry.path));
      co_return;
    }
  }
}

QCoro::Task<std::optional<QString>> CustomFontStore::pickAndImport() {
  FilePicker* picker = servizi_.picker;
  if (!picker) co_return std::nullopt;
  const std::optional<PickedFile> picked =
      co_await picker->pickFile({.withData = true, .extension = QStringLiteral("ttf otf")});
  if (!picked || (!picked->path && !picked->bytes)) co_return std::nullopt;
  static const QRegularExpression extension(QStringLiteral("\\.(ttf|otf)$"),
                                            QRegularExpression::CaseInsensitiveOption);
  QString base = picked->name.isEmpty() && picked->path ? qPath(picked->path->filename()) : picked->name;
  base.remove(extension);
  const QString family = _sanitizeName(base);
  if (family.isEmpty()) throw CustomFontError("font_name_empty");
  std::optional<QByteArray> bytes = picked->bytes;
  if (!bytes && picked->path) bytes = readWholeFile(*picked->path);
  if (!bytes) throw CustomFontError("font_unreadable");
  const std::filesystem::path target =
      fsPath(qPath(_fontsDir()) + QLatin1Char('/') + family + QStringLiteral(".ttf"));
  const Status copied = writeFileAtomic(target, *bytes);
  if (!copied.ok()) throw CustomFontError(copied.error().toStdString());
  co_await _registerVectorFont(family, target);
  co_await _aggiungiAllIndice(family);
  co_return family;
}

QCoro::Task<QByteArray> CustomFontStore::_downloadUrlBytes(QString url, HttpSession& http) {
  QByteArray bytes = co_await downloadCanvasAuthenticatedBytes(http, url);
  if (bytes.isEmpty()) throw CustomFontError("empty_image");
  co_return bytes;
}

QString CustomFontStore::_nomeLiberoBitmap(const QString& family) const {
  const auto taken = [this](const QString& name) {
    if (kBuiltIn.contains(name)) return true;
    for (const CustomFontEntry& entry : entries_)
      if (entry.family == name && !entry.bitmap) return true;
    return false;
  };
  if (!taken(family)) return family;
  for (int n = 2;; ++n) {
    const QString candidate = family + QStringLiteral("_%1").arg(n);
    if (!taken(candidate)) return candidate;
  }
}

QCoro::Task<QString> CustomFontStore::saveBitmapFont(HttpSession& http, Json characters, QString rawName) {
  const QString family =
      _nomeLiberoBitmap(_sanitizeName(rawName.isEmpty() ? QStringLiteral("Custom_Font") : rawName));
  const std::filesystem::path chars = charsFolderOf(_fontsDir(), family);
  if (!characters.is_array()) throw CustomFontError("characters_not_a_list");
  BitmapGlyphs glyphs;
  for (const Json& element : characters) {
    if (!element.is_object()) throw CustomFontError("character_not_an_object");
    const auto textAt = [&element](const char* key) -> QString {
      if (!element.contains(key) || element[key].is_null()) return {};
      if (!element[key].is_string()) throw CustomFontError("character_field_not_a_text");
      return QString::fromStdString(element[key].get<std::string>());
    };
    const QString character = textAt("char");
    const QString url = textAt("image_url");
    if (character.isEmpty() || url.isEmpty()) continue;
    try {
      const QByteArray bytes = co_await _downloadUrlBytes(url, http);
      const QImage image = co_await decodeImage(bytes);
      if (image.isNull()) continue;
      const char16_t code = character.front().unicode();
      glyphs[code] = image;
      std::error_code error;
      std::filesystem::create_directories(chars, error);
      const std::filesystem::path file = fsPath(qPath(chars) + QStringLiteral("/%1.png").arg(int(code)));
      // A glyph whose file cannot be written stays in memory for this run.
      (void)writeFileAtomic(file, bytes, {.keepBackup = false});
    } catch (const std::exception&) {
      // A glyph that cannot be fetched or decoded is left out.
    }
  }
  if (glyphs.empty()) throw CustomFontError("no_glyphs_downloaded");
  glyphs_[family] = std::move(glyphs);
  if (!_haFamiglia(family)) entries_.push_back({family, qPath(chars), true});
  co_await _aggiungiAllIndice(QString::fromLatin1(kBitmapPrefix) + family);
  co_return family;
}

bool CustomFontStore::_haFamiglia(const QString& family) const {
  for (const CustomFontEntry& entry : entries_)
    if (entry.family == family) return true;
  return false;
}

bool CustomFontStore::isBitmapFamily(const QString& family) const {
  for (const CustomFontEntry& entry : entries_)
    if (entry.family == family && entry.bitmap) return true;
  return false;
}

const BitmapGlyphs* CustomFontStore::glyphsFor(const QString& family) const {
  const auto it = glyphs_.find(family);
  return it == glyphs_.end() || it->second.empty() ? nullptr : &it->second;
}

QStringList CustomFontStore::allFamilies() const {
  QStringList out = kBuiltIn;
  for (const CustomFontEntry& entry : entries_) out << entry.family;
  return out;
}

}  // namespace orv::ui
