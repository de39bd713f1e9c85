#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_style_vision.h"

#include <QFile>
#include <algorithm>
#include <system_error>
#include <utility>
#include <vector>

#include "orv_canvas_ui/src/api/ai_upload_image.h"
#include "orv_canvas_ui/src/api/canvas_api.h"
#include "orv_canvas_ui/src/api/canvas_api_exception.h"
#include "orv_canvas_ui/src/features/design/ai/image_gen_choices.h"
#include "orv_canvas_ui/src/features/design/ai/style_vision_rules.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/panels/editor_side_record.h"
#include "orv_canvas_ui/src/features/portfolio/stores/reference_library_store.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "orv_canvas_ui/src/widgets/scegli_foto.h"
#include "platform/src/async.h"
#include "platform/src/files/path_text.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

QString visionKey(const QString& style) {
  return QStringLiteral("style_vision_paths_") + style;
}

bool fileExists(const QString& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(fsPath(path), error);
}

// The stored list; none when nothing readable is stored.
std::optional<QStringList> storedPaths(TenantPrefs& prefs, const QString& style) {
  const TenantRead<QString> read = prefs.getString(visionKey(style));
  if (!read.status.ok() || !read.value) return std::nullopt;
  const std::optional<Json> parsed = parseJson(read.value->toStdString());
  if (!parsed || !parsed->is_array()) return std::nullopt;
  QStringList paths;
  for (const Json& item : *parsed) {
    if (item.is_string()) paths.push_back(QString::fromStdString(item.get<std::string>()));
  }
  return paths;
}

// Whether `file` lies inside `folder` (both as they are on disk).
bool liesIn(const std::filesystem::path& file, const std::filesystem::path& folder) {
  std::error_code error;
  const std::filesystem::path a = std::filesystem::weakly_canonical(file, error);
  if (error) return false;
  const std::filesystem::path b = std::filesystem::weakly_canonical(folder, error);
  if (error) return false;
  const auto [end, rest] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
  return end == b.end() && rest != a.end();
}

QString visionText(const char* key, const StringParams& params = {}) {
  return S::current()->t(QString::fromLatin1(key), params);
}

}  // namespace

std::shared_ptr<StyleVisionRecord> StyleVisionRecord::of(const DesignScreenState& state) {
  return editorSideRecord<StyleVisionRecord>(state);
}

void DesignScreenStyleVision::_rebuild() {
  const std::shared_ptr<StyleVisionRecord> record = StyleVisionRecord::of(s_);
  record->revision.setValue(record->revision.value() + 1);
}

void DesignScreenStyleVision::_loadStyleVisionPaths() {
  if (!s_._tenantPrefs || !s_._mounted()) return;
  ProviderContainer* container = s_._container();
  if (!container || container->isDisposed()) return;
  const QStringList styles = container->notifier(editorImageGenProvider)->state().toolSettings.styles;
  std::map<QString, QStringList> loaded;
  for (const QString& style : styles) {
    const std::optional<QStringList> stored = storedPaths(*s_._tenantPrefs, style);
    if (!stored) continue;
    QStringList kept;
    for (const QString& path : *stored) {
      if (fileExists(path)) kept.push_back(path);
    }
    loaded[style] = kept;
  }
  StyleVisionRecord::of(s_)->paths = std::move(loaded);
  _rebuild();
}

QStringList DesignScreenStyleVision::_styleVisionPaths(const QString& style) const {
  const std::shared_ptr<StyleVisionRecord> record = StyleVisionRecord::of(s_);
  const auto it = record->paths.find(style);
  return it == record->paths.end() ? QStringList() : it->second;
}

double DesignScreenStyleVision::_styleAccuracy(const QString& style) const {
  return styleAccuracyFor(_styleVisionPaths(style).size());
}

std::optional<std::filesystem::path> DesignScreenStyleVision::_styleVisionFolder(const QString& style) const {
  if (!s_._referenceStore) return std::nullopt;
  return s_._referenceStore->place().namespaceDir(QStringLiteral("style_vision")) /
         styleVisionFolderName(style).toStdU16String();
}

void DesignScreenStyleVision::_saveStyleVisionPaths(const QString& style, const QStringList& paths) {
  if (s_._tenantPrefs) {
    Json list = Json::array();
    for (const QString& path : paths) list.push_back(path.toStdString());
    (void)s_._tenantPrefs->setString(visionKey(style), QString::fromStdString(list.dump()));
  }
  StyleVisionRecord::of(s_)->paths[style] = paths;
  _rebuild();
}

QCoro::Task<> DesignScreenStyleVision::_addStyleVisionImage(QString style) {
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  ProviderContainer* container = s._container();
  if (!container || container->isDisposed()) co_return;
  const std::optional<PickedFile> picked = co_await scegliFoto(*container);
  if (!picked || !alive.isAlive()) co_return;
  const std::optional<std::filesystem::path> folder = DesignScreenStyleVision(s)._styleVisionFolder(style);
  if (!folder) co_return;
  const QByteArray bytes = byteDellaFoto(*picked);
  if (bytes.isEmpty()) co_return;
  std::error_code error;
  std::filesystem::create_directories(*folder, error);
  if (error) co_return;
  const std::filesystem::path file =
      *folder / (QString::number(s._timers().nowMicros() / 1000) + QStringLiteral(".jpg")).toStdU16String();
  QFile out(qPath(file));
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) co_return;
  out.close();
  QStringList paths = DesignScreenStyleVision(s)._styleVisionPaths(style);
  paths.push_back(qPath(file));
  DesignScreenStyleVision(s)._saveStyleVisionPaths(style, paths);
}

void DesignScreenStyleVision::_removeStyleVisionImage(const QString& style, int index) {
  QStringList paths = _styleVisionPaths(style);
  if (index >= 0 && index < paths.size()) {
    const std::optional<std::filesystem::path> folder = _styleVisionFolder(style);
    if (folder && liesIn(fsPath(paths[index]), *folder)) {
      std::error_code ignored;
      std::filesystem::remove(fsPath(paths[index]), ignored);
    }
    paths.removeAt(index);
  }
  _saveStyleVisionPaths(style, paths);
}

QCoro::Task<> DesignScreenStyleVision::_importPortfolioReferencesForStyle(QString style) {
  DesignScreenState& s = s_;
  if (!s._referenceStore || !s._mounted()) co_return;
  const std::vector<std::filesystem::path> found = s._referenceStore->pathsForStyle(style);
  if (!s._mounted()) co_return;
  if (found.empty()) {
    DesignScreenLayout(s)._snack(visionText("design.style_vision_no_refs"));
    co_return;
  }
  QStringList paths = _styleVisionPaths(style);
  for (const std::filesystem::path& path : found) {
    if (const QString text = qPath(path); !paths.contains(text)) paths.push_back(text);
  }
  _saveStyleVisionPaths(style, paths);
  DesignScreenLayout(s)._snack(
      visionText("design.style_vision_refs_imported",
                 {{QStringLiteral("count"), QString::number(static_cast<qsizetype>(found.size()))}}),
      3, true);
}

QCoro::Task<> DesignScreenStyleVision::_generateStylePromptFromVision(QString style) {
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  const QStringList paths = _styleVisionPaths(style);
  if (paths.isEmpty()) co_return;
  const std::shared_ptr<StyleVisionRecord> record = StyleVisionRecord::of(s);
  record->generatingPrompt = true;
  _rebuild();
  try {
    ProviderContainer* container = s._container();
    const std::shared_ptr<CanvasApi> api =
        container && !container->isDisposed() ? container->read(canvasApiProvider) : nullptr;
    if (!api) throw CanvasApiException(QStringLiteral("no_api"));
    auto encode = [paths]() -> std::optional<QStringList> {
      QStringList urls;
      for (const QString& path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        urls.push_back(AiUploadImage::dataUrlPerInvio(file.readAll(), QStringLiteral("style")));
      }
      return urls;
    };
    const std::optional<QStringList> urls = co_await runOnWorker(std::move(encode));
    if (!urls) throw CanvasApiException(QStringLiteral("image_unreadable"));
    Json body = Json::object();
    body["images_base64"] = Json::array();
    for (const QString& url : *urls) body["images_base64"].push_back(url.toStdString());
    body["style"] = style.toStdString();
    const Json reply = co_await api->post(QStringLiteral("/tools/style-prompt"), std::move(body));
    QString prompt;
    if (reply.is_object() && reply.contains("prompt")) {
      const Json& value = reply["prompt"];
      prompt = value.is_string() ? QString::fromStdString(value.get<std::string>())
                                 : (value.is_null() ? QString() : QString::fromStdString(value.dump()));
    }
    prompt = prompt.trimmed();
    if (!prompt.isEmpty() && alive.isAlive()) record->stylePrompt->setText(prompt);
  } catch (const std::exception& error) {
    if (alive.isAlive()) DesignScreenLayout(s)._snackApiError(error);
  }
  record->generatingPrompt = false;
  if (alive.isAlive()) DesignScreenStyleVision(s)._rebuild();
}

}  // namespace orv::ui
