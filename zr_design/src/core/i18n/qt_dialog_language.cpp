#include "zr_design/src/core/i18n/qt_dialog_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "platform/src/provider_container.h"
#include "zr_design/src/core/i18n/locale_provider.h"

namespace zr {
namespace {

// Lives as long as its owner: the translator and the watch that changes it.
class DialogLanguageFollower final : public QObject {
 public:
  DialogLanguageFollower(orv::ProviderContainer& container, QObject* parent) : QObject(parent) {
    language_.use(container.read(localeProvider));
    watch_ = container.watch(localeProvider, [this](const QString& code) { language_.use(code); });
  }

 private:
  QtDialogLanguage language_;
  orv::ProviderSubscription watch_;
};

}  // namespace

QtDialogLanguage::QtDialogLanguage() = default;

// Going with the application, the translator goes with it.
QtDialogLanguage::~QtDialogLanguage() {
  if (translator_ && QCoreApplication::instance()) QCoreApplication::removeTranslator(translator_.get());
}

bool QtDialogLanguage::use(const QString& code) {
  if (translator_) {
    QCoreApplication::removeTranslator(translator_.get());
    translator_.reset();
  }
  auto translator = std::make_unique<QTranslator>();
  const QLocale locale(code);
  const QString folders[] = {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                             QCoreApplication::applicationDirPath() + QStringLiteral("/data/translations")};
  for (const QString& folder : folders) {
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) continue;
    if (!QCoreApplication::installTranslator(translator.get())) return false;
    translator_ = std::move(translator);
    return true;
  }
  return false;
}

void followLanguageInQtDialogs(orv::ProviderContainer& container, QObject* owner) {
  new DialogLanguageFollower(container, owner);
}

}  // namespace zr
