#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_nuvola.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_dialoghi.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_provider_registry.h"

namespace orv::ui {
namespace {

// A label that asks for room for its whole text and, given less, shows it cut with an
// ellipsis instead of clipped mid-letter.
class _TestoCheSiTronca final : public QLabel {
 public:
  _TestoCheSiTronca(const QString& text, QWidget* parent) : QLabel(parent), whole_(text) {
    setToolTip(text);
    setText(text);
  }
  QSize sizeHint() const override {
    return {fontMetrics().horizontalAdvance(whole_) + 2, QLabel::sizeHint().height()};
  }
  QSize minimumSizeHint() const override {
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")) + 2, QLabel::minimumSizeHint().height()};
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    setText(fontMetrics().elidedText(whole_, Qt::ElideRight, width()));
    QLabel::resizeEvent(event);
  }

 private:
  QString whole_;
};

}  // namespace

QString _ICloudStatusPill::testo(CloudSyncStatus status) {
  switch (status) {
    case CloudSyncStatus::idle:
      return {};
    case CloudSyncStatus::syncing:
      return testoDi("portfolio.icloud_syncing");
    case CloudSyncStatus::success:
      return testoDi("portfolio.icloud_synced");
    case CloudSyncStatus::error:
      return testoDi("portfolio.icloud_sync_error");
  }
  return {};
}

_ICloudStatusPill::_ICloudStatusPill(CloudSyncStatus status, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("portfolio_stato_nuvola"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  const QColor colour = status == CloudSyncStatus::success ? QColor(0x16A34A)
                        : status == CloudSyncStatus::error ? QColor(0xD92D20)
                                                           : QColor(0x6B7280);
  const QString sign = status == CloudSyncStatus::syncing   ? QStringLiteral("◌")
                       : status == CloudSyncStatus::success ? QStringLiteral("☁✓")
                       : status == CloudSyncStatus::error   ? QStringLiteral("☁✕")
                                                            : QStringLiteral("☁");
  for (const QString& text : {sign, testo(status)}) {
    auto* label = new QLabel(text, this);
    QFont font = label->font();
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color:%1;").arg(colour.name()));
    row->addWidget(label);
  }
}

PortfolioIcloudUsageBar::PortfolioIcloudUsageBar(std::optional<CloudUsage> usage, bool busy,
                                                 std::function<void()> refresh, QWidget* parent)
    : QWidget(parent), usage_(usage), busy_(busy), refresh_(std::move(refresh)) {
  setObjectName(QStringLiteral("portfolio_uso_nuvola"));
  setToolTip(testoDi("portfolio.icloud_usage_hint"));
  setMinimumWidth(200);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(10, 6, 8, 6);
  row->setSpacing(6);
  row->addWidget(new QLabel(QStringLiteral("☁"), this));
  auto* bar = new QProgressBar(this);
  bar->setObjectName(QStringLiteral("portfolio_uso_barra"));
  bar->setRange(0, 1000);
  bar->setValue(static_cast<int>(std::lround(fill(usage_) * 1000)));
  bar->setTextVisible(false);
  bar->setFixedSize(60, 4);
  row->addWidget(bar);
  auto* size = new QLabel(sizeText(usage_), this);
  size->setObjectName(QStringLiteral("portfolio_uso_dimensione"));
  row->addWidget(size);
  state_ = new QLabel(this);
  row->addWidget(state_);
  auto* waiting = new _TestoCheSiTronca(pendingText(usage_), this);
  waiting->setObjectName(QStringLiteral("portfolio_uso_attesa"));
  row->addWidget(waiting, 1);
  auto* again = new QToolButton(this);
  again->setObjectName(QStringLiteral("portfolio_uso_aggiorna"));
  again->setText(QStringLiteral("↻"));
  again->setAutoRaise(true);
  connect(again, &QToolButton::clicked, this, [this] {
    if (refresh_) refresh_();
  });
  row->addWidget(again);
  for (QLabel* label : findChildren<QLabel*>())
    label->setStyleSheet(QStringLiteral("color:#E5E7EB; font-size:11px;"));
  statusWatch_ = ListenerSubscription(CloudProviderRegistry::instance().status(), [this] { rebuild(); });
  rebuild();
}

void PortfolioIcloudUsageBar::rebuild() {
  const bool syncing = CloudProviderRegistry::instance().status().value() == CloudSyncStatus::syncing;
  state_->setText(syncing || busy_      ? QStringLiteral("◌")
                  : pending(usage_) < 1 ? QStringLiteral("✓")
                                        : QStringLiteral("⇡"));
  state_->setStyleSheet(pending(usage_) >= 1 && !(syncing || busy_) ? QStringLiteral("color:#F59E0B;")
                                                                    : QStringLiteral("color:#9CA3AF;"));
}

QString PortfolioIcloudUsageBar::sizeText(const std::optional<CloudUsage>& usage) {
  if (!usage) return QStringLiteral("—");
  const double megabytes = usage->usedBytes / kMegabyte;
  if (megabytes >= 1)
    return QString::number(static_cast<qint64>(std::round(megabytes))) + QStringLiteral(" MB");
  return QString::number(megabytes, 'f', 1) + QStringLiteral(" MB");
}

double PortfolioIcloudUsageBar::fill(const std::optional<CloudUsage>& usage) {
  if (!usage) return 0;
  return std::clamp(usage->usedBytes / kFullBar, 0.0, 1.0);
}

qint64 PortfolioIcloudUsageBar::pending(const std::optional<CloudUsage>& usage) {
  return usage ? usage->pendingUploads + usage->pendingPlatform : 0;
}

QString PortfolioIcloudUsageBar::pendingText(const std::optional<CloudUsage>& usage) {
  const qint64 n = pending(usage);
  if (n < 1) return testoDi("portfolio.icloud_usage_all_synced");
  return testoDi(n == 1 ? "portfolio.icloud_usage_pending_one" : "portfolio.icloud_usage_pending_many",
                 {{QStringLiteral("count"), QString::number(n)}});
}

void PortfolioIcloudUsageBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(59, 130, 246, 140), 1));
  p.setBrush(QColor(17, 24, 39, 220));
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

}  // namespace orv::ui
