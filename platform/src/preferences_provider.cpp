#include "platform/src/preferences_provider.h"

#include <QDir>
#include <QStandardPaths>

namespace orv {

std::shared_ptr<Preferences> openApplicationPreferences() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  QDir().mkpath(folder);
  return std::make_shared<SettingsPreferences>(folder + QStringLiteral("/preferences.ini"));
}

const Provider<std::shared_ptr<Preferences>> preferencesProvider(
    [](ProviderRef&) -> std::shared_ptr<Preferences> { return openApplicationPreferences(); });

}  // namespace orv
