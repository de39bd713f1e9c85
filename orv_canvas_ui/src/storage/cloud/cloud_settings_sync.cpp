#include "orv_canvas_ui/src/storage/cloud/cloud_settings_sync.h"

#include <stdexcept>

#include "orv_canvas_ui/src/storage/cloud/cloud.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "platform/src/base/logger.h"
#include "platform/src/files/atomic_file.h"
#include "platform/src/files/path_text.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

namespace fs = std::filesystem;

void logFailure(const char* what, const std::exception& error) {
  logLine(u"CloudSettingsSync: ", QString::fromLatin1(what) + QString::fromUtf8(error.what()));
}

QCoro::Task<void> writeCopy(QString name, QByteArray bytes, TenantPrefs& prefs) {
  const std::optional<fs::path> dir = co_await CloudSettingsSync::_settingsDir(prefs);
  if (!dir) co_return;
  const Status written = writeFileAtomic(*dir / name.toStdU16String(), bytes);
  if (!written.ok()) throw std::runtime_error(written.error().toStdString());
}

// The copy's bytes, or none when the provider is off or there is no copy.
QCoro::Task<std::optional<QByteArray>> readCopy(QString name, TenantPrefs& prefs) {
  const std::optional<fs::path> dir = co_await CloudSettingsSync::_settingsDir(prefs);
  if (!dir) co_return std::nullopt;
  const fs::path file = *dir / name.toStdU16String();
  if (!Cloud::instance().exists(file)) co_return std::nullopt;
  Cloud::instance().ensureLocal(file);
  std::optional<QByteArray> bytes = readWholeFile(file);
  if (!bytes) throw std::runtime_error("copia illeggibile: " + utf8Path(file));
  co_return bytes;
}

}  // namespace

QCoro::Task<std::optional<fs::path>> CloudSettingsSync::_settingsDir(TenantPrefs& prefs) {
  if (!co_await Cloud::instance().isEnabled()) co_return std::nullopt;
  const std::optional<QString> ns = prefs.namespaceName();
  if (!ns) throw std::logic_error("TenancyNotResolvedError");
  const fs::path dir = Cloud::instance().dataRoot() / "_settings" / ns->toStdU16String();
  fs::create_directories(dir);
  co_return dir;
}

QCoro::Task<void> CloudSettingsSync::onCloudEnabled(TenantPrefs& prefs) {
  try {
    const TenantRead<QStringList> fonts = prefs.getStringList(QString::fromLatin1(kCustomFontsKey));
    if (fonts.value && !fonts.value->isEmpty()) co_await saveFontIndexToCloud(*fonts.value, prefs);
    const TenantRead<QString> brushes = prefs.getString(QString::fromLatin1(kBrushEngineKey));
    if (brushes.value && !brushes.value->isEmpty()) co_await saveBrushesToCloud(*brushes.value, prefs);
  } catch (const std::exception& e) {
    logFailure("onCloudEnabled failed: ", e);
  }
}

QCoro::Task<void> CloudSettingsSync::saveBrushesToCloud(QString text, TenantPrefs& prefs) {
  try {
    co_await writeCopy(QString::fromLatin1(kBrushesFile), text.toUtf8(), prefs);
  } catch (const std::exception& e) {
    logFailure("brush save failed: ", e);
  }
}

QCoro::Task<std::optional<QString>> CloudSettingsSync::loadBrushesFromCloud(TenantPrefs& prefs) {
  try {
    const std::optional<QByteArray> bytes = co_await readCopy(QString::fromLatin1(kBrushesFile), prefs);
    if (!bytes || bytes->isEmpty()) co_return std::nullopt;
    co_return QString::fromUtf8(*bytes);
  } catch (const std::exception& e) {
    logFailure("brush load failed: ", e);
  }
  co_return std::nullopt;
}

QCoro::Task<void> CloudSettingsSync::saveFontIndexToCloud(QStringList fonts, TenantPrefs& prefs) {
  try {
    Json list = Json::array();
    for (const QString& font : fonts) list.push_back(font.toStdString());
    co_await writeCopy(QString::fromLatin1(kFontIndexFile), QByteArray::fromStdString(dumpJson(list)), prefs);
  } catch (const std::exception& e) {
    logFailure("font index save failed: ", e);
  }
}

QCoro::Task<std::optional<QStringList>> CloudSettingsSync::loadFontIndexFromCloud(TenantPrefs& prefs) {
  try {
    const std::optional<QByteArray> bytes = co_await readCopy(QString::fromLatin1(kFontIndexFile), prefs);
    if (!bytes || bytes->isEmpty()) co_return std::nullopt;
    const std::optional<Json> list = parseJson(std::string_view(bytes->constData(), size_t(bytes->size())));
    if (!list || !list->is_array()) co_return std::nullopt;
    QStringList fonts;
    for (const Json& item : *list)
      fonts << QString::fromStdString(item.is_string() ? item.get<std::string>() : item.dump());
    co_return fonts;
  } catch (const std::exception& e) {
    logFailure("font index load failed: ", e);
  }
  co_return std::nullopt;
}

}  // namespace orv::ui
