#pragma once

// The version panel of the settings: the installed version, a check for a newer one that
// also updates the banner, and, when one is found, a dialog that installs it. An install
// ends as the banner's does: the studio closes its window once the script is started.

#include <qcoro/qcorotask.h>

#include <QFrame>
#include <optional>

#include "platform/src/base/alive_token.h"
#include "platform/src/base/timer_service.h"
#include "zr_design/src/core/update/app_update.h"

class QLabel;
class QPushButton;

namespace zr {

class VersionUpdateSettingsCard final : public QFrame {
  Q_OBJECT

 public:
  explicit VersionUpdateSettingsCard(QWidget* parent = nullptr);
  ~VersionUpdateSettingsCard() override;

  bool checking() const { return checking_; }
  const std::optional<AppUpdate>& found() const { return found_; }
  // The release's version, its size in MB and its first five notes, one a line.
  static QString dialogText(const AppUpdate& update);

  QCoro::Task<> _checkForUpdates();
  QCoro::Task<> _applyUpdate(AppUpdate update);

 private:
  void refresh();
  QCoro::Task<bool> askInstall(const AppUpdate& update);

  std::optional<QString> installed_;
  bool checking_ = false;
  std::optional<AppUpdate> found_;
  QLabel* installedText_;
  QLabel* latestText_;
  QPushButton* check_;
  orv::TimerHandle closing_;
  orv::AliveFlag alive_;
};

}  // namespace zr
