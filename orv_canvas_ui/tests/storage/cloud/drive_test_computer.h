#pragma once

// One computer of the Drive tests: its data root, preferences, secure store and Drive
// provider signed in through the Drive stand-in at a given address.

#include <QString>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>
#include <string>

#include "orv_canvas_ui/src/storage/cloud/canvas_drive_authorizer.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_provider.h"
#include "orv_canvas_ui/src/storage/cloud/drive_cloud_provider.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/preferences.h"
#include "platform/src/secure_store.h"

namespace orv::ui::drivetest {

struct DriveComputer {
  DriveComputer(const std::string& driveUrl, ManualTimerService& timers) : timers_(timers) {
    hosts.autorizzazione = hosts.token = hosts.api = QString::fromStdString(driveUrl);
    riavvia();
  }
  // A restart: the provider is made again over the same preferences and secure store.
  void riavvia() {
    provider = std::make_shared<DriveCloudProvider>(timers_, [this] { return prefs; });
    provider->collega(authorizer->comeGancio(), QStringLiteral("cid.apps.googleusercontent.com"), hosts);
  }
  std::filesystem::path root() const { return dir.path().toStdU16String(); }
  // Makes this computer's data root the studio's documents folder.
  void entra() const { CloudProvider::setCartellaDocumenti(root()); }

  ManualTimerService& timers_;
  QTemporaryDir dir;
  DriveHosts hosts;
  std::shared_ptr<MemoryPreferences> prefs = std::make_shared<MemoryPreferences>();
  std::shared_ptr<MemorySecureStore> store = std::make_shared<MemorySecureStore>();
  std::shared_ptr<CanvasDriveAuthorizer> authorizer = std::make_shared<CanvasDriveAuthorizer>(store);
  std::shared_ptr<DriveCloudProvider> provider;
};

}  // namespace orv::ui::drivetest
