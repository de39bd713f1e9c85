#include "zr_design/src/core/i18n/qt_dialog_language.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "orv_canvas_ui/tests/i18n/i18n_test_support.h"
#include "platform/src/preferences_provider.h"
#include "platform/src/provider_container.h"
#include "platform/testing/wait_task.h"
#include "zr_design/src/core/i18n/locale_provider.h"

namespace zr {
namespace {

// A line of Qt's file dialog, as the studio's user reads it.
QString fileDialogLookIn() {
  return QCoreApplication::translate("QFileDialog", "Look in:");
}

TEST(QtDialogLanguageTest, QtsDialogsSpeakTheLanguageLastAskedFor) {
  struct Case {
    const char* code;
    const char* lookIn;
  };
  const Case cases[] = {{"it", "Cerca in:"},
                        {"de", "Suchen in:"},
                        {"pt", "Procurar em:"},
                        {"fr", "Voir dans :"},
                        {"es", "Ver en:"}};
  QtDialogLanguage language;
  for (const Case& c : cases) {
    EXPECT_TRUE(language.use(QString::fromLatin1(c.code)))
        << c.code << ": Qt's translations are not installed";
    EXPECT_EQ(fileDialogLookIn(), QString::fromUtf8(c.lookIn)) << c.code;
  }
  // English, and a language Qt has no translations of, leave Qt's own words.
  language.use(QStringLiteral("en"));
  EXPECT_EQ(fileDialogLookIn(), "Look in:");
  language.use(QStringLiteral("it"));
  EXPECT_FALSE(language.use(QStringLiteral("xx")));
  EXPECT_EQ(fileDialogLookIn(), "Look in:");
}

TEST(QtDialogLanguageTest, TheStudiosLanguageChangesQtsDialogsWithIt) {
  orv::ui::testing::AssetRootScope root{orv::ui::testing::sourceAssets()};
  auto prefs = std::make_shared<orv::MemoryPreferences>();
  {
    QObject application;
    {
      orv::ProviderContainer container({orv::preferencesProvider.overrideWithValue(prefs)});
      followLanguageInQtDialogs(container, &application);
      EXPECT_EQ(fileDialogLookIn(), "Cerca in:");  // Italian until another language is chosen
      orv::testing::waitTask(container.notifier(localeProvider)->setLang(QStringLiteral("de")));
      EXPECT_EQ(fileDialogLookIn(), "Suchen in:");
    }
    // The translation stays with its owner, not with the container that chose it.
    EXPECT_EQ(fileDialogLookIn(), "Suchen in:");
  }
  EXPECT_EQ(fileDialogLookIn(), "Look in:");
}

}  // namespace
}  // namespace zr
