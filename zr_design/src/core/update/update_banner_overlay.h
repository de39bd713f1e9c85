#pragma once

// Around the application: while the update service publishes a release, a small card
// 16 px from the bottom right offers to install it now, later, or never for this release.
// Installing downloads and proves it; once the script is started the studio closes its
// window as a user would (its saves end and the run is marked clean), and the script
// then replaces the installation.

#include <qcoro/qcorotask.h>

#include <QFrame>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "platform/src/base/alive_token.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/base/timer_service.h"
#include "zr_design/src/core/update/app_update.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace zr {

class _UpdateBannerCard final : public QFrame {
  Q_OBJECT

 public:
  static constexpr std::int64_t kCloseDelayMicros = 2'000'000;

  explicit _UpdateBannerCard(AppUpdate update, QWidget* parent = nullptr);
  ~_UpdateBannerCard() override;

  const AppUpdate& update() const { return update_; }
  bool downloading() const { return downloading_; }
  double progress() const { return progress_; }
  const std::optional<QString>& error() const { return error_; }
  bool done() const { return done_; }
  // "v2.6.0+301 · 2026-12-29", without the date part when there is none.
  static QString versionLine(const AppUpdate& update);
  // 0.424 → "42%".
  static QString percent(double fraction);

  // 16 px from the bottom right of the overlay it is on.
  void anchor();

  void _close();
  void _later();
  QCoro::Task<> _startDownload();

 private:
  void refresh();

  AppUpdate update_;
  bool downloading_ = false;
  double progress_ = 0;
  std::optional<QString> error_;
  bool done_ = false;
  QPushButton* closeButton_;
  QProgressBar* bar_;
  QLabel* progressText_;
  QLabel* errorText_;
  QPushButton* later_;
  QPushButton* install_;
  orv::TimerHandle closing_;
  orv::AliveFlag alive_;
};

class UpdateBannerOverlay final : public QWidget {
  Q_OBJECT

 public:
  explicit UpdateBannerOverlay(QWidget* child, QWidget* parent = nullptr);

  _UpdateBannerCard* card() const { return card_; }
  // 340 px, or the width less 24 on a screen narrower than 380.
  static int cardWidth(int available);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void follow(const std::optional<AppUpdate>& update);
  void place();

  QPointer<_UpdateBannerCard> card_;
  orv::ListenerSubscription watch_;
};

}  // namespace zr
