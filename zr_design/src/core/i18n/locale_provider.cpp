#include "zr_design/src/core/i18n/locale_provider.h"

#include <stdexcept>

#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/i18n/canvas_i18n.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences_provider.h"
#include "zr_design/src/core/i18n/app_localizations.h"
#include "zr_design/src/core/i18n/canvas_i18n.h"

namespace zr {
namespace {

const QString kLangKey = QStringLiteral("orv_canvas_lang");

}  // namespace

LocaleNotifier::LocaleNotifier(std::shared_ptr<orv::Preferences> preferences)
    : orv::StateNotifier<QString>(QStringLiteral("it")), preferences_(std::move(preferences)) {}

QCoro::Task<bool> LocaleNotifier::_loadAll(QString code, std::uint64_t generation) {
  const orv::AliveToken alive = alive_.token();
  std::shared_ptr<const S> app = co_await S::read(code);
  orv::Json appCanvas = co_await CanvasI18n::tryLoad(code);
  std::shared_ptr<const orv::ui::S> editor = co_await orv::ui::S::read(code);
  orv::Json editorCanvas = co_await orv::ui::CanvasI18n::read(code);
  if (!alive.isAlive() || generation != generation_) co_return false;
  S::makeCurrent(std::move(app));
  CanvasI18n::instance().install(std::move(appCanvas));
  orv::ui::S::makeCurrent(std::move(editor));
  orv::ui::CanvasI18n::instance().install(std::move(editorCanvas));
  co_return true;
}

QCoro::Task<> LocaleNotifier::_init() {
  const orv::AliveToken alive = alive_.token();
  const std::uint64_t generation = ++generation_;
  const QString code = preferences_->getString(kLangKey).value_or(QStringLiteral("it"));
  const bool installed = co_await _loadAll(code, generation);
  if (installed && alive.isAlive()) setState(code);
}

QCoro::Task<> LocaleNotifier::setLang(QString code) {
  const orv::AliveToken alive = alive_.token();
  const std::uint64_t generation = ++generation_;
  const bool installed = co_await _loadAll(code, generation);
  if (!installed || !alive.isAlive()) co_return;
  const orv::Status written = preferences_->setString(kLangKey, code);
  if (!written) throw std::runtime_error(written.error().toStdString());
  setState(code);
}

const orv::NotifierProvider<LocaleNotifier> localeProvider([](orv::ProviderRef& ref) {
  auto notifier = std::make_shared<LocaleNotifier>(ref.read(orv::preferencesProvider));
  notifier->_init();
  return notifier;
});

}  // namespace zr
