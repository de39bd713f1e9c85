#include "orv_canvas_ui/src/features/design/workspace/ai_panels/ai_loading_bar.h"

#include <QClipboard>
#include <QDateTime>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/workspace/ai_panels/ai_bar_kinds.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

constexpr double kSogliaTrascinamento = 8;
constexpr std::int64_t kPressioneLungaUs = 500'000;
constexpr std::int64_t kChiusuraAzioniUs = 3'000'000;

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
      : QWidget(parent),
        item_(std::move(item)),
        onPlace_(in.onPlace),
        onDismiss_(in.onDismiss),
        puntoDelTocco_(in.puntoDelTocco),
        timers_(in.timers) {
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

  ~TesseraPronta() override { chiudiAzioni(); }

  // The small card under the tile: "Copia URL" copies the result's address (never its
  // preview's) and the bin dismisses the result; a long press opens it for 3 s, or until
  // the press ends.
  void apriAzioni() {
    chiudiAzioni();
    QWidget* host = window();
    azioni_ = new QFrame(host);
    azioni_->setObjectName(QStringLiteral("ai-pronto-azioni"));
    azioni_->setStyleSheet(
        QStringLiteral("#ai-pronto-azioni { background: white; border: 1px solid #E5E7EB; "
                       "border-radius: 8px; }"));
    auto* row = new QHBoxLayout(azioni_);
    row->setContentsMargins(6, 4, 6, 4);
    auto* copy = new QToolButton(azioni_);
    copy->setObjectName(QStringLiteral("ai-pronto-copia-url"));
    copy->setText(QStringLiteral("\u2398 Copia URL"));
    copy->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QObject::connect(copy, &QToolButton::clicked, this, [this] {
      QGuiApplication::clipboard()->setText(item_.imageUrl.value_or(QString()));
      chiudiAzioni();
    });
    row->addWidget(copy);
    auto* bin = new QToolButton(azioni_);
    bin->setObjectName(QStringLiteral("ai-pronto-elimina"));
    bin->setText(QStringLiteral("\U0001F5D1"));
    bin->setStyleSheet(QStringLiteral("color: #EF4444;"));
    QObject::connect(bin, &QToolButton::clicked, this, [this] {
      chiudiAzioni();
      if (onDismiss_) onDismiss_(item_);
    });
    row->addWidget(bin);
    azioni_->adjustSize();
    azioni_->move(mapTo(host, QPoint(0, height() + 4)));
    azioni_->show();
    azioni_->raise();
  }
  void chiudiAzioni() {
    chiusuraAutomatica_.cancel();
    if (azioni_) azioni_->deleteLater();
    azioni_ = nullptr;
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    premuto_ = event->globalPosition();
    trascinato_ = false;
    lungo_ = false;
    if (timers_) {
      tocco_ = timers_->oneShot(kPressioneLungaUs, [this] {
        lungo_ = true;
        apriAzioni();
        chiusuraAutomatica_ = timers_->oneShot(kChiusuraAzioniUs, [this] { chiudiAzioni(); });
      });
    }
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (!premuto_) return;
    const QPointF d = event->globalPosition() - *premuto_;
    if (std::hypot(d.x(), d.y()) > kSogliaTrascinamento) {
      trascinato_ = true;
      tocco_.cancel();
      setCursor(Qt::ClosedHandCursor);
    }
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (!premuto_ || event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    premuto_.reset();
    tocco_.cancel();
    // The end of a long press leaves its card open.
    chiusuraAutomatica_.cancel();
    setCursor(Qt::OpenHandCursor);
    if (trascinato_) chiudiAzioni();
    if (lungo_ && !trascinato_) return;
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
  std::function<void(const AiJobBridgeItem&)> onDismiss_;
  std::function<std::optional<QPointF>()> puntoDelTocco_;
  TimerService* timers_;
  std::optional<QPointF> premuto_;
  bool trascinato_ = false;
  bool lungo_ = false;
  TimerHandle tocco_;
  TimerHandle chiusuraAutomatica_;
  QPointer<QFrame> azioni_;
};

// A job at work, paused or failed, drawn in one piece (fifty of them come at a time): its
// kind's badge, its kind and what it says of itself (two lines at most), its bar, its state
// and the seconds since it started, counted on while the tile lives; its × dismisses it. The
// state and the seconds are also its properties "stato" and "secondi".
class TesseraInCorso final : public QWidget {
 public:
  TesseraInCorso(const AiLoadingBarInputs& in, const AiJobBridgeItem& item, QWidget* parent)
      : QWidget(parent),
        timers_(in.timers),
        testi_(testiTesseraInCorso(item)),
        badge_(aiBarBadgeFor(item.kind)),
        accento_(QColor::fromRgba(testi_.accento)) {
    setObjectName(QStringLiteral("ai-in-corso-") + item.jobId);
    setProperty("stato", testi_.stato);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    if (in.onDismiss) {
      const auto dismiss = in.onDismiss;
      chiudi_ = chiusuraTessera(QStringLiteral("ai-in-corso-togli-") + item.jobId, this,
                                [dismiss, item] { dismiss(item); });
      chiudi_->setFixedSize(kChiudi, kChiudi);
    }
    const std::int64_t now = timers_ ? timers_->nowMicros() : QDateTime::currentMSecsSinceEpoch() * 1000;
    seconds_ =
        item.startedAt ? static_cast<int>(std::max<std::int64_t>(0, now - *item.startedAt) / 1'000'000) : 0;
    showSeconds();
    if (timers_)
      tick_ = timers_->periodic(1'000'000, [this] {
        ++seconds_;
        showSeconds();
      });
  }

  QSize sizeHint() const override { return {240, heightForWidth(240)}; }
  QSize minimumSizeHint() const override { return {120, heightForWidth(240)}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override {
    const Parti p = parti(width);
    return qRound(p.barra.bottom()) + kMargine;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(accento_, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    const Parti p = parti(width());
    disegnaBadgeAi(painter, QRectF(kMargine + 2, kMargine, 15, 15), badge_);
    painter.setFont(grassetto());
    painter.setPen(accento_);
    painter.drawText(
        p.titolo, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
        QFontMetrics(grassetto()).elidedText(testi_.titolo, Qt::ElideRight, int(p.titolo.width())));
    painter.drawText(p.stato, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, testi_.stato);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    if (testi_.sottotitolo) {
      painter.save();
      painter.setClipRect(p.sotto);
      painter.drawText(p.sotto, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, *testi_.sottotitolo);
      painter.restore();
    }
    painter.drawText(p.secondi, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, secondi_);
    // The bar: its share filled, or, without a value, a piece that moves on every second.
    QColor track = accento_;
    track.setAlpha(45);
    painter.setPen(Qt::NoPen);
    painter.setBrush(track);
    painter.drawRoundedRect(p.barra, 2, 2);
    painter.setBrush(accento_);
    if (testi_.barra) {
      painter.drawRoundedRect(
          QRectF(p.barra.topLeft(), QSizeF(p.barra.width() * *testi_.barra, p.barra.height())), 2, 2);
    } else {
      const double piece = p.barra.width() / 4;
      painter.drawRoundedRect(
          QRectF(p.barra.left() + (seconds_ % 4) * piece, p.barra.top(), piece, p.barra.height()), 2, 2);
    }
  }
  void resizeEvent(QResizeEvent*) override {
    if (chiudi_) chiudi_->move(width() - kMargine - kChiudi, kMargine);
  }

 private:
  static constexpr int kMargine = 4;
  static constexpr int kChiudi = 18;
  static constexpr double kBarra = 4;

  struct Parti {
    QRectF titolo, sotto, stato, secondi, barra;
  };

  QFont grassetto() const {
    QFont bold = font();
    bold.setWeight(QFont::DemiBold);
    return bold;
  }
  // Where each part goes on a tile this wide.
  Parti parti(int width) const {
    const QFontMetrics plain(font());
    const QFontMetrics bold(grassetto());
    const double right = width - kMargine - (chiudi_ ? kChiudi + 4 : 0);
    const double rightWidth =
        std::max(bold.horizontalAdvance(testi_.stato), plain.horizontalAdvance(QStringLiteral("0000s")));
    const double left = kMargine + 2 + 15 + 6;
    const double textWidth = std::max(20.0, right - rightWidth - 6 - left);
    Parti p;
    p.titolo = QRectF(left, kMargine, textWidth, bold.height());
    double y = p.titolo.bottom() + 2;
    if (testi_.sottotitolo) {
      const int lines = std::clamp(
          plain.boundingRect(QRect(0, 0, int(textWidth), 1000), Qt::TextWordWrap, *testi_.sottotitolo)
                  .height() /
              std::max(1, plain.lineSpacing()),
          1, 2);
      p.sotto = QRectF(left, y, textWidth, lines * plain.lineSpacing());
      y = p.sotto.bottom() + 2;
    }
    p.barra = QRectF(left, y + 1, textWidth, kBarra);
    p.stato = QRectF(right - rightWidth, kMargine, rightWidth, bold.height());
    p.secondi = QRectF(right - rightWidth, p.stato.bottom() + 2, rightWidth, plain.height());
    return p;
  }
  void showSeconds() {
    secondi_ = QString::number(seconds_) + QLatin1Char('s');
    setProperty("secondi", secondi_);
    update();
  }

  TimerService* timers_;
  TesseraInCorsoTesti testi_;
  std::pair<quint32, QString> badge_;
  QColor accento_;
  QToolButton* chiudi_ = nullptr;
  QString secondi_;
  int seconds_ = 0;
  TimerHandle tick_;
};

}  // namespace

AiLoadingBar::AiLoadingBar(AiLoadingBarInputs in, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ai-loading-bar"));
  setMaximumWidth(std::max(120, in.larghezza));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  for (const AiJobBridgeItem& item : in.inCorso) column->addWidget(new TesseraInCorso(in, item, this));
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
