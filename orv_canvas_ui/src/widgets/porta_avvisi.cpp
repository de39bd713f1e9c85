#include "orv_canvas_ui/src/widgets/porta_avvisi.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>

#include "orv_canvas_ui/src/api/canvas_api_errors.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {

namespace {

constexpr int kBottomMargin = 20;
constexpr int kSideMargin = 16;
constexpr int kRise = 6;
constexpr std::int64_t kTickMicros = 16'000;
constexpr std::int64_t kFadeMicros = PillolaAvviso::kDissolvenzaMs * 1000;
constexpr int kDefaultMs = 2600;
constexpr int kWithActionMs = 6000;
constexpr int kCanvasErrorMs = 4000;

// The one notice on screen in the whole application.
QPointer<PillolaAvviso>& current() {
  static QPointer<PillolaAvviso> notice;
  return notice;
}

TimerService& processTimers() {
  static QtTimerService timers;
  return timers;
}

// A red 6 px dot before the text of an error notice.
class Puntino final : public QWidget {
 public:
  explicit Puntino(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("avviso_pillola_puntino"));
    setFixedSize(6, 6);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgb(0xEF4444));
    painter.drawEllipse(rect());
  }
};

// The message cut after two lines with an ellipsis, at the label's width.
QString twoLines(const QString& text, const QFont& font, int width) {
  const QFontMetrics metrics(font);
  const QStringList words = text.split(QLatin1Char(' '));
  QString first;
  int i = 0;
  for (; i < words.size(); ++i) {
    const QString candidate = first.isEmpty() ? words[i] : first + QLatin1Char(' ') + words[i];
    if (metrics.horizontalAdvance(candidate) > width && !first.isEmpty()) break;
    first = candidate;
  }
  if (i >= words.size()) return metrics.elidedText(first, Qt::ElideRight, width);
  const QString rest = words.mid(i).join(QLatin1Char(' '));
  return metrics.elidedText(first, Qt::ElideRight, width) + QLatin1Char('\n') +
         metrics.elidedText(rest, Qt::ElideRight, width);
}

// The pill's fade, and its soft shadow drawn by the same effect: Qt cannot draw a widget
// whose effect sits inside another effect (the inner one finds no active painter and the
// whole notice stays blank), so the face carries no shadow effect of its own.
class DissolvenzaConOmbra final : public QGraphicsOpacityEffect {
 public:
  using QGraphicsOpacityEffect::QGraphicsOpacityEffect;

  QRectF boundingRectFor(const QRectF& rect) const override {
    return rect.adjusted(-kSpread, -kSpread + kDrop, kSpread, kSpread + kDrop);
  }

 protected:
  void draw(QPainter* painter) override {
    if (opacity() <= 0) return;
    painter->save();
    painter->setOpacity(painter->opacity() * opacity());
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0, 0, 0, kRingAlpha));
    // Rings from the widest in: their overlap darkens towards the face.
    const QRectF face = sourceBoundingRect(Qt::LogicalCoordinates).translated(0, kDrop);
    for (int i = kSpread; i >= 1; --i)
      painter->drawRoundedRect(face.adjusted(-i, -i, i, i), kRadius + i, kRadius + i);
    drawSource(painter);
    painter->restore();
  }

 private:
  static constexpr int kSpread = 9;
  static constexpr int kDrop = 4;
  static constexpr int kRadius = 18;
  static constexpr int kRingAlpha = 3;
};

}  // namespace

PillolaAvviso::PillolaAvviso(Parametri parametri, TimerService& timers, QWidget* overlay)
    : QWidget(overlay), parametri_(std::move(parametri)), timers_(timers), row_(new QWidget(this)) {
  setObjectName(parametri_.chiave.value_or(QStringLiteral("avviso")));
  // Without an action the notice is only something to read: presses reach what lies under it.
  if (!haAzione()) setAttribute(Qt::WA_TransparentForMouseEvents);
  row_->setObjectName(QStringLiteral("avviso_pillola"));
  row_->setAttribute(Qt::WA_StyledBackground);
  row_->setStyleSheet(
      QStringLiteral("#avviso_pillola { background: white; border: 1px solid #E5E7EB; "
                     "border-radius: 18px; }"));
  auto* layout = new QHBoxLayout(row_);
  layout->setContentsMargins(16, 9, 16, 9);
  layout->setSpacing(0);
  if (parametri_.errore) {
    layout->addWidget(new Puntino(row_), 0, Qt::AlignVCenter);
    layout->addSpacing(8);
  }
  text_ = new QLabel(row_);
  text_->setObjectName(QStringLiteral("avviso_testo"));
  QFont font = text_->font();
  font.setPointSizeF(12.5 * 72 / 96);  // 12.5 logical pixels
  font.setWeight(QFont::Medium);
  text_->setFont(font);
  text_->setAlignment(Qt::AlignCenter);
  text_->setStyleSheet(QStringLiteral("color: #0D1117;"));
  layout->addWidget(text_, 1);
  if (haAzione()) {
    layout->addSpacing(10);
    auto* action = new QPushButton(*parametri_.azione, row_);
    action->setObjectName(QStringLiteral("avviso_azione"));
    action->setFlat(true);
    action->setCursor(Qt::PointingHandCursor);
    action->setStyleSheet(
        QStringLiteral("QPushButton { border: none; padding: 0; font-weight: bold; "
                       "text-decoration: underline; color: #0D1117; }"));
    connect(action, &QPushButton::clicked, this, [this] {
      if (parametri_.suAzione) parametri_.suAzione();
    });
    layout->addWidget(action, 0, Qt::AlignVCenter);
  }
  opacity_ = new DissolvenzaConOmbra(this);
  opacity_->setOpacity(0);
  setGraphicsEffect(opacity_);
  overlay->installEventFilter(this);
  place();
  show();
  raise();
  run(1);
  const std::int64_t stay = std::max<std::int64_t>(0, std::int64_t(parametri_.durataMs) * 1000 - kFadeMicros);
  dismissal_ = timers_.oneShot(stay, [this] { run(-1); });
}

void PillolaAvviso::place() {
  const QWidget* overlay = parentWidget();
  if (!overlay) return;
  const int room = std::max(0, overlay->width() - 2 * kSideMargin);
  const int width = std::min(kLarghezzaMassima, room);
  const int textRoom =
      std::max(0, width - 32 - (parametri_.errore ? 14 : 0) -
                      (haAzione() ? 10 + row_->findChild<QPushButton*>()->sizeHint().width() : 0));
  text_->setText(twoLines(parametri_.messaggio, text_->font(), textRoom));
  text_->setToolTip(parametri_.messaggio);
  row_->adjustSize();
  const int w = std::min(width, row_->sizeHint().width());
  const int h = row_->sizeHint().height();
  row_->setGeometry(0, 0, w, h);
  const double shift = (1 - dissolvi_) * kRise;
  setGeometry((overlay->width() - w) / 2, overlay->height() - kBottomMargin - h + int(std::lround(shift)), w,
              h);
}

void PillolaAvviso::run(int direction) {
  direction_ = direction;
  fromValue_ = dissolvi_;
  fromMicros_ = timers_.nowMicros();
  fade_ = timers_.periodic(kTickMicros, [this] { tick(); });
  if ((direction > 0 && dissolvi_ >= 1) || (direction < 0 && dissolvi_ <= 0)) tick();
}

void PillolaAvviso::tick() {
  const std::int64_t elapsed = timers_.nowMicros() - fromMicros_;
  dissolvi_ = std::clamp(fromValue_ + direction_ * double(elapsed) / kFadeMicros, 0.0, 1.0);
  opacity_->setOpacity(dissolvi_);
  place();
  if (direction_ > 0 && dissolvi_ >= 1) {
    fade_.cancel();
  } else if (direction_ < 0 && dissolvi_ <= 0) {
    fade_.cancel();
    direction_ = 0;
    if (parametri_.suFine) parametri_.suFine();
  }
}

bool PillolaAvviso::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) place();
  return QWidget::eventFilter(watched, event);
}

PortaAvvisi::PortaAvvisi(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("porta_avvisi"));
}

void PortaAvvisi::setChild(QWidget* child) {
  if (child_ && child_ != child) child_->deleteLater();
  child_ = child;
  if (!child) return;
  child->setParent(this);
  child->setGeometry(rect());
  child->show();
  if (PillolaAvviso* shown = pill()) shown->raise();
}

void PortaAvvisi::mostra(const QString& text, AvvisoOpzioni options) {
  nascondi();
  const bool withAction = options.azione.has_value() && static_cast<bool>(options.suAzione);
  PillolaAvviso::Parametri parametri;
  parametri.messaggio = text;
  parametri.errore = options.errore;
  parametri.durataMs = options.durataMs.value_or(withAction ? kWithActionMs : kDefaultMs);
  parametri.chiave = options.chiave;
  auto notice = std::make_shared<QPointer<PillolaAvviso>>();
  // Each handler leaves a newer notice alone.
  const auto hideIfCurrent = [notice] {
    if (*notice && current() == *notice) nascondi();
  };
  if (withAction) {
    parametri.azione = options.azione;
    parametri.suAzione = [hideIfCurrent, run = std::move(options.suAzione)] {
      hideIfCurrent();
      run();
    };
  }
  parametri.suFine = hideIfCurrent;
  *notice = new PillolaAvviso(std::move(parametri), timers_ ? *timers_ : processTimers(), this);
  current() = *notice;
}

void PortaAvvisi::nascondi() {
  PillolaAvviso* shown = current();
  current().clear();
  if (!shown) return;
  shown->hide();
  shown->deleteLater();
}

PillolaAvviso* PortaAvvisi::pill() const {
  PillolaAvviso* shown = current();
  return shown && shown->parentWidget() == this ? shown : nullptr;
}

QString PortaAvvisi::testo() const {
  return pill() ? pill()->messaggio() : QString();
}

bool PortaAvvisi::errore() const {
  return pill() && pill()->errore();
}

int PortaAvvisi::durataMs() const {
  return pill() ? pill()->durataMs() : 0;
}

PortaAvvisi* PortaAvvisi::nearest(const QWidget* context) {
  for (const QWidget* w = context; w; w = w->parentWidget()) {
    if (auto* host = qobject_cast<PortaAvvisi*>(const_cast<QWidget*>(w))) return host;
  }
  return nullptr;
}

void PortaAvvisi::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (child_) child_->setGeometry(rect());
}

void mostraAvviso(const QWidget* context, const QString& text, AvvisoOpzioni options) {
  if (PortaAvvisi* host = PortaAvvisi::nearest(context)) host->mostra(text, std::move(options));
}

void mostraAvvisoErroreCanvas(const QWidget* context, const std::exception& error, const QString& label) {
  if (richiestaAnnullata(error)) return;
  const std::shared_ptr<const S> strings = S::current();
  const QString message =
      formatCanvasApiError(error, [strings](const QString& key) { return strings->t(key); });
  AvvisoOpzioni options = AvvisoOpzioni::diErrore();
  options.durataMs = kCanvasErrorMs;
  mostraAvviso(context, label + QStringLiteral(": ") + message, std::move(options));
}

}  // namespace orv::ui
