#include "orv_canvas_ui/src/features/design/brushes/brush_pack_io.h"

#include <QDateTime>
#include <QStringDecoder>
#include <QUrl>
#include <exception>
#include <memory>
#include <stdexcept>

#include "orv_canvas_ui/src/features/design/brushes/brush_preset_pack.h"
#include "orv_canvas_ui/src/features/design/brushes/user_brush_prefs.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_design_core/src/brushes/design_brush_factory.h"
#include "platform/src/file_picker.h"
#include "platform/src/file_save_dialog.h"
#include "platform/src/files/atomic_file.h"
#include "platform/src/preferences_provider.h"
#include "platform/src/url_launcher.h"

namespace orv::ui {
namespace {

QString txt(const QString& key, const StringParams& params = {}) {
  return S::current()->t(key, params);
}

void notice(const QPointer<QWidget>& context, const QString& text, bool error) {
  if (!context) return;
  mostraAvviso(context, text, AvvisoOpzioni::diErrore(error));
}

void errorNotice(const QPointer<QWidget>& context, const std::exception& error) {
  notice(context,
         txt(QStringLiteral("common.error")) + QStringLiteral(": ") + QString::fromUtf8(error.what()), true);
}

std::filesystem::path withJsonExtension(std::filesystem::path path) {
  const QString name = QString::fromStdU16String(path.u16string());
  if (!name.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive)) path += ".json";
  return path;
}

// Strict: a pack is UTF-8 or it is refused.
QString decodeUtf8(const QByteArray& bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
  QString text = decoder(bytes);
  if (decoder.hasError()) throw std::runtime_error("the file is not UTF-8 text");
  return text;
}

}  // namespace

QCoro::Task<void> BrushPackIo::exportJsonPack(QPointer<QWidget> context, ProviderContainer& container) {
  const std::shared_ptr<Preferences> store = container.read(preferencesProvider);
  FileSaveDialog* const dialog = container.read(fileSaveDialogProvider);
  try {
    co_await UserBrushPrefs::flushPendingSave(*store);
    co_await DesignBrushFactory::ensureDefaultsLoaded();
    const QByteArray bytes =
        BrushPresetPack::encodeRegistrySnapshot(QDateTime::currentDateTimeUtc()).toUtf8();
    if (!context) co_return;
    FileSaveRequest request{txt(QStringLiteral("design.brush_studio_export_json")),
                            QString::fromLatin1(kDefaultFileName), QStringLiteral("json")};
    const std::optional<std::filesystem::path> chosen = co_await dialog->askSavePath(std::move(request));
    if (!chosen) co_return;
    const std::filesystem::path path = withJsonExtension(*chosen);
    AtomicWriteOptions once;
    once.keepBackup = false;
    const Status written = writeFileAtomic(path, bytes, once);
    if (!written) throw std::runtime_error(written.error().toStdString());
    UrlLauncher::open(QUrl::fromLocalFile(QString::fromStdU16String(path.u16string())));
    notice(context, txt(QStringLiteral("design.exported")), false);
  } catch (const std::exception& error) {
    errorNotice(context, error);
  }
}

QCoro::Task<std::optional<int>> BrushPackIo::importJsonPack(QPointer<QWidget> context,
                                                            ProviderContainer& container) {
  const std::shared_ptr<Preferences> store = container.read(preferencesProvider);
  FilePicker* const picker = container.read(filePickerProvider);
  try {
    FilePickRequest request;
    request.withData = true;
    request.extension = QStringLiteral("json");
    const std::optional<PickedFile> picked = co_await picker->pickFile(std::move(request));
    if (!picked) co_return std::nullopt;
    std::optional<QByteArray> bytes = picked->bytes;
    if ((!bytes || bytes->isEmpty()) && picked->path) bytes = readWholeFile(*picked->path);
    if (!bytes || bytes->isEmpty()) {
      notice(context, txt(QStringLiteral("design.brush_studio_import_err_parse")), true);
      co_return 0;
    }
    co_await DesignBrushFactory::ensureDefaultsLoaded();
    const BrushPackImportResult result = BrushPresetPack::importFromUtf8(decodeUtf8(*bytes));
    if (!result.error && result.count > 0) {
      co_await UserBrushPrefs::saveFromRegistry(*store);
      notice(context,
             txt(QStringLiteral("design.brush_studio_import_ok"),
                 {{QStringLiteral("count"), QString::number(result.count)}}),
             false);
      co_return result.count;
    }
    notice(context,
           txt(QStringLiteral("design.brush_studio_import_err_") +
               result.error.value_or(QStringLiteral("format"))),
           true);
    co_return 0;
  } catch (const std::exception& error) {
    errorNotice(context, error);
    co_return 0;
  }
}

}  // namespace orv::ui
