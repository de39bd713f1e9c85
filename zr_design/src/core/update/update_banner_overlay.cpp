#include "zr_design/src/core/update/update_banner_overlay.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "orv_canvas_ui/src/theme/glyph_icon.h"
#include "zr_design/src/core/update/update_service.h"

namespace zr {
namespace {

constexpr int kEdge = 16;

QLabel* label(const QString& text, QWidget* parent, const char* key) {
  auto* shown = new QLabel(text, parent);
  shown->setObjectName(QLatin1String(key));
  shown->setWordWrap(true);
  return shown;
}

}  // namespace

_UpdateBannerCard::_UpdateBannerCard(AppUpdate update, QWidget* parent)
    : QFrame(parent), update_(std::move(update)) {
  setObjectName(QStringLiteral("update_banner"));
  setStyleSheet(
      QStringLiteral("#update_banner { background: palette(base); border: 1px solid palette(mid);"
                     " border-radius: 14px; }"));
  auto* shadow = new QGraphicsDropShadowEffect(this);
  shadow->setBlurRadius(18);
  shadow->setOffset(0, 4);
  shadow->setColor(QColor(0, 0, 0, 60));
  setGraphicsEffect(shadow);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(14, 12, 14, 12);
  column->setSpacing(6);

  auto* header = new QHBoxLayout();
  auto* icon = new QLabel(this);
  icon->setPixmap(orv::ui::glyphIcon(QStringLiteral("\u21BB"), 18).pixmap(18, 18));
  header->addWidget(icon);
  QLabel* title = label(QStringLiteral("Aggiornamento disponibile"), this, "update_banner_title");
  QFont bold = title->font();
  bold.setWeight(QFont::DemiBold);
  title->setFont(bold);
  header->addWidget(title, 1);
  closeButton_ = new QPushButton(QStringLiteral("\u2715"), this);
  closeButton_->setObjectName(QStringLiteral("update_banner_close"));
  closeButton_->setToolTip(QStringLiteral("Chiudi"));
  closeButton_->setFlat(true);
  closeButton_->setFixedSize(28, 28);
  connect(closeButton_, &QPushButton::clicked, this, [this] { _close(); });
  header->addWidget(closeButton_);
  column->addLayout(header);

  QLabel* version = label(versionLine(update_), this, "update_banner_version");
  version->setStyleSheet(QStringLiteral("color: rgba(0, 0, 0, 166);"));
  column->addWidget(version);
  if (!update_.changelog.isEmpty()) {
    QLabel* notes = label(update_.changelog.front(), this, "update_banner_notes");
    notes->setMaximumHeight(notes->fontMetrics().lineSpacing() * 2);
    column->addWidget(notes);
  }
  bar_ = new QProgressBar(this);
  bar_->setObjectName(QStringLiteral("update_banner_progress"));
  bar_->setRange(0, 1000);
  bar_->setTextVisible(false);
  bar_->setFixedHeight(4);
  column->addWidget(bar_);
  progressText_ = label(QString(), this, "update_banner_percent");
  column->addWidget(progressText_);
  errorText_ = label(QString(), this, "update_banner_error");
  errorText_->setStyleSheet(QStringLiteral("color: #B3261E; font-size: 12px;"));
  column->addWidget(errorText_);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  later_ = new QPushButton(QStringLiteral("Dopo"), this);
  later_->setObjectName(QStringLiteral("update_banner_later"));
  later_->setFlat(true);
  connect(later_, &QPushButton::clicked, this, [this] { _later(); });
  buttons->addWidget(later_);
  install_ = new QPushButton(this);
  install_->setObjectName(QStringLiteral("update_banner_install"));
  install_->setDefault(true);
  connect(install_, &QPushButton::clicked, this, [this] { _startDownload(); });
  buttons->addWidget(install_);
  column->addLayout(buttons);
  refresh();
}

_UpdateBannerCard::~_UpdateBannerCard() {
  alive_.kill();
}

QString _UpdateBannerCard::versionLine(const AppUpdate& update) {
  const QString label = versionLabel(update);
  return update.releaseDate.isEmpty() ? label : label + QStringLiteral(" · ") + update.releaseDate;
}

QString _UpdateBannerCard::percent(double fraction) {
  return QString::number(static_cast<long long>(std::round(fraction * 100))) + QLatin1Char('%');
}

void _UpdateBannerCard::_close() {
  UpdateService& service = UpdateService::instance();
  service.markVersionSkipped(update_.version, update_.buildNumber);
  service.dismissBanner();
}

void _UpdateBannerCard::_later() {
  UpdateService::instance().dismissBanner();
}

QCoro::Task<> _UpdateBannerCard::_startDownload() {
  if (downloading_) co_return;
  const orv::AliveToken alive = alive_.token();
  downloading_ = true;
  progress_ = 0;
  error_.reset();
  refresh();
  UpdateService& service = UpdateService::instance();
  auto onProgress = [this, alive](double fraction) {
    if (!alive.isAlive()) return;
    progress_ = fraction;
    refresh();
  };
  auto install = service.downloadAndApply(update_, std::move(onProgress));
  const bool started = co_await std::move(install);
  if (!alive.isAlive()) co_return;
  if (started) {
    service.markVersionApplied(update_.version, update_.buildNumber);
    done_ = true;
    refresh();
    // The studio ends as when its window is closed, so saves end and the run counts as
    // clean; the script waits for the process to be gone.
    closing_ = service.timers().oneShot(kCloseDelayMicros, [this, alive] {
      if (alive.isAlive()) window()->close();
    });
    co_return;
  }
  downloading_ = false;
  error_ = service.lastFailure().value_or(QStringLiteral("Download fallito"));
  refresh();
}

void _UpdateBannerCard::refresh() {
  closeButton_->setEnabled(!downloading_);
  later_->setEnabled(!downloading_);
  install_->setEnabled(!downloading_);
  install_->setText(downloading_ ? QStringLiteral("Scaricando...") : QStringLiteral("Aggiorna ora"));
  bar_->setVisible(downloading_);
  bar_->setValue(static_cast<int>(std::round(progress_ * 1000)));
  progressText_->setVisible(downloading_);
  progressText_->setText(done_ ? QStringLiteral("Completato!") : percent(progress_));
  errorText_->setVisible(error_.has_value());
  errorText_->setText(error_.value_or(QString()));
  anchor();
}

void _UpdateBannerCard::anchor() {
  QWidget* overlay = parentWidget();
  if (!overlay) return;
  adjustSize();
  move(overlay->width() - kEdge - width(), overlay->height() - kEdge - height());
}

UpdateBannerOverlay::UpdateBannerOverlay(QWidget* child, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("update_banner_overlay"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (child) layout->addWidget(child);
  auto& published = UpdateService::instance().published();
  watch_ = orv::ListenerSubscription(published, [this, &published] { follow(published.value()); });
  follow(published.value());
}

int UpdateBannerOverlay::cardWidth(int available) {
  return available >= 380 ? 340 : available - 24;
}

void UpdateBannerOverlay::follow(const std::optional<AppUpdate>& update) {
  if (card_ && update && card_->update() == *update) return;
  if (card_) {
    // The card may be running the handler that cleared it: it goes once that returned.
    card_->hide();
    card_->deleteLater();
    card_ = nullptr;
  }
  if (!update) return;
  card_ = new _UpdateBannerCard(*update, this);
  place();
  card_->show();
  card_->raise();
}

void UpdateBannerOverlay::place() {
  if (!card_) return;
  const int width = cardWidth(this->width());
  card_->setFixedWidth(std::max(width, 0));
  card_->anchor();
}

void UpdateBannerOverlay::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  place();
  if (card_) card_->raise();
}

}  // namespace zr
