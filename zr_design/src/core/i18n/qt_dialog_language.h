#pragma once

// Qt's own dialogs and buttons (the file dialog, the standard buttons) in the studio's
// language: Qt's translations for it, installed in the application in place of the
// previous language's.

#include <QString>
#include <memory>

class QObject;
class QTranslator;

namespace orv {
class ProviderContainer;
}

namespace zr {

class QtDialogLanguage {
 public:
  QtDialogLanguage();
  ~QtDialogLanguage();
  QtDialogLanguage(const QtDialogLanguage&) = delete;
  QtDialogLanguage& operator=(const QtDialogLanguage&) = delete;

  // Installs Qt's translations for the language code ("it", "pt"), read from Qt's
  // translations folder or from data/translations beside the program; without any (or
  // for a language Qt has no translations of) Qt's dialogs keep their English. Returns
  // whether a translation is installed.
  bool use(const QString& code);

 private:
  std::unique_ptr<QTranslator> translator_;
};

// Keeps Qt's dialogs in the container's language (localeProvider) from now on, for as
// long as the owner (the application) lives.
void followLanguageInQtDialogs(orv::ProviderContainer& container, QObject* owner);

}  // namespace zr
