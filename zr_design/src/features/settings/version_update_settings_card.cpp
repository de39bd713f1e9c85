#include "zr_design/src/features/settings/version_update_settings_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/theme/glyph_icon.h"
#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "platform/src/async.h"
#include "zr_design/src/core/i18n/canvas_i18n.h"
#include "zr_design/src/core/update/update_banner_overlay.h"
#include "zr_design/src/core/update/update_service.h"
#include "zr_design/src/features/auth/elementi_accesso.h"
#include "zr_design/src/features/settings/canvas_popup_system_section.h"

namespace zr {
namespace {

QString testoVersione(const char* key) {
  return CanvasI18n::instance().t(QLatin1String(key));
}

}  // namespace

VersionUpdateSettingsCard::VersionUpdateSettingsCard(QWidget* parent)
    : QFrame(parent), installed_(CanvasPopupSystemSection::etichettaVersioneInstallata()) {
  setObjectName(QStringLiteral("version_update_card"));
  setStyleSheet(
      QStringLiteral("#version_update_card { border: 1px solid rgba(0, 0, 0, 50); border-radius: 12px; }"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 16, 16, 16);
  auto* header = new QHBoxLayout();
  auto* icon = new QLabel(this);
  icon->setPixmap(orv::ui::glyphIcon(QStringLiteral("\u21BB"), 16).pixmap(16, 16));
  header->addWidget(icon);
  auto* title = new QLabel(testoVersione("settings.version_title"), this);
  QFont bold = title->font();
  bold.setWeight(QFont::DemiBold);
  title->setFont(bold);
  header->addWidget(title, 1);
  column->addLayout(header);
  installedText_ = new QLabel(this);
  installedText_->setObjectName(QStringLiteral("version_update_installed"));
  column->addWidget(installedText_);
  latestText_ = new QLabel(this);
  latestText_->setObjectName(QStringLiteral("version_update_latest"));
  latestText_->setStyleSheet(QStringLiteral("color: #22C55E; font-size: 12px; font-weight: 600;"));
  column->addWidget(latestText_);
  check_ = new QPushButton(this);
  check_->setObjectName(QStringLiteral("version_update_check"));
  connect(check_, &QPushButton::clicked, this, [this] { _checkForUpdates(); });
  column->addWidget(check_);
  refresh();
}

VersionUpdateSettingsCard::~VersionUpdateSettingsCard() {
  alive_.kill();
}

QString VersionUpdateSettingsCard::dialogText(const AppUpdate& update) {
  QStringList lines{versionLabel(update)};
  if (update.sizeMb > 0) lines << QString::number(update.sizeMb) + QStringLiteral(" MB");
  if (!update.changelog.isEmpty()) lines << update.changelog.mid(0, 5).join(QStringLiteral("\n• "));
  return lines.join(QLatin1Char('\n'));
}

void VersionUpdateSettingsCard::refresh() {
  installedText_->setText(testoVersione("settings.version_installed") + QStringLiteral(": ") +
                          installed_.value_or(QStringLiteral("…")));
  latestText_->setVisible(found_.has_value());
  if (found_)
    latestText_->setText(testoVersione("settings.version_latest_available") + QStringLiteral(": ") +
                         versionLabel(*found_));
  check_->setEnabled(!checking_);
  check_->setText(checking_ ? QStringLiteral("…") : testoVersione("settings.version_check"));
}

QCoro::Task<> VersionUpdateSettingsCard::_checkForUpdates() {
  if (checking_) co_return;
  const orv::AliveToken alive = alive_.token();
  checking_ = true;
  found_.reset();
  refresh();
  auto check = UpdateService::instance().refreshUpdateState();
  const std::optional<AppUpdate> result = co_await std::move(check);
  if (!alive.isAlive()) co_return;
  checking_ = false;
  found_ = result;
  refresh();
  if (!result) {
    orv::ui::mostraAvviso(this, testoVersione("settings.version_up_to_date"));
    co_return;
  }
  auto ask = askInstall(*result);
  const bool install = co_await std::move(ask);
  if (install && alive.isAlive()) co_await _applyUpdate(*result);
}

QCoro::Task<bool> VersionUpdateSettingsCard::askInstall(const AppUpdate& update) {
  const std::function<QWidget*(orv::ui::CanvasDialogClose<bool>)> dialog = [update](auto close) {
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("version_update_dialog"));
    card->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(card);
    column->addWidget(titoloDialogo(testoVersione("settings.version_update_available"), card));
    QLabel* text = testoDialogo(dialogText(update), card);
    text->setObjectName(QStringLiteral("version_update_dialog_text"));
    column->addWidget(text);
    column->addLayout(rigaAzioni(
        testoVersione("settings.version_later"), QStringLiteral("version_update_later"),
        testoVersione("settings.version_install"), QStringLiteral("version_update_install"),
        [close] { close(false); }, [close] { close(true); }, card));
    return card;
  };
  const QFuture<std::optional<bool>> answer = orv::ui::showCanvasDialog<bool>(this, dialog);
  co_await answer;
  co_return answer.resultCount() > 0 && answer.result().value_or(false);
}

QCoro::Task<> VersionUpdateSettingsCard::_applyUpdate(AppUpdate update) {
  const orv::AliveToken alive = alive_.token();
  orv::ui::CanvasDialogClose<bool> closeProgress;
  orv::ui::CanvasDialogOptions options;
  options.barrierDismissible = false;
  const std::function<QWidget*(orv::ui::CanvasDialogClose<bool>)> progress = [&closeProgress](auto close) {
    closeProgress = close;
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("version_update_progress"));
    card->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(card);
    auto* spinner = new QProgressBar(card);
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedWidth(60);
    row->addWidget(spinner);
    row->addWidget(new QLabel(QStringLiteral("Downloading…"), card));
    return card;
  };
  orv::startUnawaited(u"ZR Design: ", orv::ui::showCanvasDialog<bool>(this, progress, options));
  UpdateService& service = UpdateService::instance();
  auto install = service.downloadAndApply(update);
  const bool started = co_await std::move(install);
  // The progress dialog closes however the install ended, also when the card is gone.
  if (closeProgress) closeProgress(std::nullopt);
  if (!alive.isAlive()) co_return;
  if (started) {
    service.markVersionApplied(update.version, update.buildNumber);
    closing_ = service.timers().oneShot(_UpdateBannerCard::kCloseDelayMicros, [this, alive] {
      if (alive.isAlive()) window()->close();
    });
    co_return;
  }
  orv::ui::mostraAvviso(this, service.lastFailure().value_or(QStringLiteral("Download failed")),
                        orv::ui::AvvisoOpzioni::diErrore());
}

}  // namespace zr
