#include "orv_canvas_ui/src/features/design/workspace/ai_loading_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

constexpr double kSogliaTrascinamento = 8;

QString nomeColoreBarra(quint32 argb) {
  return QColor::fromRgba(argb).name(QColor::HexRgb);
}

QToolButton* chiusuraTessera(const QString& name, QWidget* parent, std::function<void()> onTap) {
  auto* close = new QToolButton(parent);
  close->setObjectName(name);
  close->setText(QStringLiteral("×"));
  close->setToolTip(S::current()->t(QStringLiteral("common.remove")));
  close->setAutoRaise(true);
  QObject::connect(close, &QToolButton::clicked, close, std::move(onTap));
  return close;
}

// A ready result: placed by a tap, or by a drag let go where the result should go.
class TesseraPronta final : public QWidget {
 public:
  TesseraPronta(const AiLoadingBarInputs& in, AiJobBridgeItem item, QWidget* parent)
      : QWidget(parent), item_(std::move(item)), onPlace_(in.onPlace), puntoDelTocco_(in.puntoDelTocco) {
    setObjectName(QStringLiteral("ai-pronto-") + item_.jobId);
    setCursor(Qt::OpenHandCursor);
    setAttribute(Qt::WA_StyledBackground);
    // Drawn round the tile only, not round the label and button inside it.
    setProperty("tesseraPronta", true);
    setStyleSheet(
        QStringLiteral(
            "[tesseraPronta=\"true\"] { background: #F3F4F6; border-radius: 8px; border: 1px solid %1; }")
            .arg(nomeColoreBarra(in.colore)));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 4, 4);
    auto* label = new QLabel(item_.label, this);
    label->setWordWrap(true);
    row->addWidget(label);
    if (in.onDismiss) {
      const auto dismiss = in.onDismiss;
      row->addWidget(chiusuraTessera(QStringLiteral("ai-pronto-togli-") + item_.jobId, this,
                                     [dismiss, item = item_] { dismiss(item); }));
    }
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    premuto_ = event->globalPosition();
    trascinato_ = false;
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (!premuto_) return;
    const QPointF d = event->globalPosition() - *premuto_;
    if (std::hypot(d.x(), d.y()) > kSogliaTrascinamento) {
      trascinato_ = true;
      setCursor(Qt::ClosedHandCursor);
    }
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (!premuto_ || event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    premuto_.reset();
    setCursor(Qt::OpenHandCursor);
    if (!onPlace_) return;
    if (trascinato_) {
      onPlace_(item_, event->globalPosition());
    } else if (const std::optional<QPointF> at = puntoDelTocco_ ? puntoDelTocco_() : std::nullopt) {
      onPlace_(item_, *at);
    }
  }

 private:
  AiJobBridgeItem item_;
  std::function<void(const AiJobBridgeItem&, QPointF)> onPlace_;
  std::function<std::optional<QPointF>()> puntoDelTocco_;
  std::optional<QPointF> premuto_;
  bool trascinato_ = false;
};

QWidget* tesseraAiInCorso(const AiLoadingBarInputs& in, const AiJobBridgeItem& item, QWidget* parent) {
  auto* tile = new QWidget(parent);
  tile->setObjectName(QStringLiteral("ai-in-corso-") + item.jobId);
  auto* column = new QVBoxLayout(tile);
  column->setContentsMargins(0, 2, 0, 2);
  column->setSpacing(2);
  auto* row = new QHBoxLayout;
  auto* label = new QLabel(in.icona + QStringLiteral("  ") + item.label, tile);
  label->setWordWrap(true);
  row->addWidget(label, 1);
  row->addWidget(new QLabel(QString::number(std::clamp(item.progress, 0, 100)) + QStringLiteral("%"), tile));
  if (in.onDismiss) {
    const auto dismiss = in.onDismiss;
    row->addWidget(chiusuraTessera(QStringLiteral("ai-in-corso-togli-") + item.jobId, tile,
                                   [dismiss, item] { dismiss(item); }));
  }
  column->addLayout(row);
  auto* bar = new QProgressBar(tile);
  bar->setRange(0, 100);
  bar->setValue(std::clamp(item.progress, 2, 100));
  bar->setTextVisible(false);
  bar->setFixedHeight(4);
  bar->setStyleSheet(QStringLiteral("QProgressBar { background: #E5E7EB; border: none; border-radius: 2px; }"
                                    "QProgressBar::chunk { background: %1; border-radius: 2px; }")
                         .arg(nomeColoreBarra(in.colore)));
  column->addWidget(bar);
  return tile;
}

}  // namespace

AiLoadingBar::AiLoadingBar(AiLoadingBarInputs in, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ai-loading-bar"));
  setMaximumWidth(std::max(120, in.larghezza));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  for (const AiJobBridgeItem& item : in.inCorso) column->addWidget(tesseraAiInCorso(in, item, this));
  if (in.pronti.empty()) return;
  auto* card = new QWidget(this);
  card->setObjectName(QStringLiteral("ai-pronti"));
  card->setMinimumHeight(68);
  auto* row = new QHBoxLayout(card);
  row->setContentsMargins(0, 4, 0, 4);
  row->addWidget(new QLabel(in.icona, card), 0, Qt::AlignTop);
  // One under the other, so that a long list never widens the popup.
  auto* tiles = new QVBoxLayout;
  tiles->setSpacing(4);
  for (const AiJobBridgeItem& item : in.pronti) tiles->addWidget(new TesseraPronta(in, item, card));
  row->addLayout(tiles, 1);
  column->addWidget(card);
}

}  // namespace orv::ui
