#include "orv_canvas_ui/src/features/design/widgets/finestra_riferimento.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QLineF>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QTouchEvent>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

#include "orv_canvas_ui/src/features/design/state/stato_riferimento.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/angoli_arrotondati.h"
#include "orv_canvas_ui/src/widgets/riga_a_capo.h"

namespace orv::ui {
namespace {

constexpr QRgb kBackdrop = 0xFFF3F4F6;
constexpr QRgb kMuted = 0xFF6B7280;

QString nomeFonte(FonteRiferimento fonte) {
  switch (fonte) {
    case FonteRiferimento::cliente:
      return QStringLiteral("cliente");
    case FonteRiferimento::reference:
      return QStringLiteral("reference");
    case FonteRiferimento::foglio:
      return QStringLiteral("foglio");
  }
  return {};
}

QString chiaveFonte(FonteRiferimento fonte) {
  switch (fonte) {
    case FonteRiferimento::cliente:
      return QStringLiteral("design.riferimento_foto_cliente");
    case FonteRiferimento::reference:
      return QStringLiteral("design.riferimento_reference");
    case FonteRiferimento::foglio:
      return QStringLiteral("design.riferimento_foglio");
  }
  return {};
}

// The bar: a short grey handle; dragging it moves the window.
class Barretta final : public QWidget {
 public:
  explicit Barretta(std::function<void(QPointF)> onSposta) : onSposta_(std::move(onSposta)) {
    setObjectName(QStringLiteral("riferimento_barretta"));
    setFixedHeight(18);
    setCursor(Qt::OpenHandCursor);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xD1, 0xD5, 0xDB));
    p.drawRoundedRect(QRectF(width() / 2.0 - 18, 7, 36, 4), 2, 2);
  }
  void mousePressEvent(QMouseEvent* event) override { last_ = event->globalPosition(); }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (!last_) return;
    const QPointF delta = event->globalPosition() - *last_;
    last_ = event->globalPosition();
    if (onSposta_) onSposta_(delta);
  }
  void mouseReleaseEvent(QMouseEvent*) override { last_.reset(); }

 private:
  std::function<void(QPointF)> onSposta_;
  std::optional<QPointF> last_;
};

// The picture shown whole on a faint backdrop; taps pick with the eyedropper, two fingers
// scale the window.
class FotoRiferimento final : public QWidget {
 public:
  FotoRiferimento(const FinestraRiferimentoProps& props, double height)
      : immagine_(props.immagine),
        contagocce_(props.contagocce),
        onInizioScala_(props.onInizioScala),
        onScala_(props.onScala),
        onColore_(props.onColore) {
    setObjectName(QStringLiteral("riferimento_foto"));
    setFixedHeight(int(std::lround(height)));
    setAttribute(Qt::WA_AcceptTouchEvents);
    if (contagocce_ && immagine_) setCursor(Qt::CrossCursor);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    ritagliaAngoliArrotondati(p, QRectF(rect()), 8);
    p.fillRect(rect(), QColor::fromRgba(kBackdrop));
    if (!immagine_ || immagine_->isNull()) {
      p.setPen(QColor::fromRgba(kMuted));
      p.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap,
                 S::current()->t(QStringLiteral("design.riferimento_vuoto")));
      return;
    }
    const double s = std::min(width() / double(immagine_->width()), height() / double(immagine_->height()));
    const QSizeF shown(immagine_->width() * s, immagine_->height() * s);
    p.drawImage(QRectF(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown),
                *immagine_);
  }
  void mousePressEvent(QMouseEvent* event) override { pressed_ = event->position(); }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (!pressed_) return;
    const QPointF at = *std::exchange(pressed_, std::nullopt);
    if ((event->position() - at).manhattanLength() > 6) return;
    if (!contagocce_ || !immagine_ || !onColore_) return;
    if (const std::optional<QPointF> f =
            frazioneNellImmagine(event->position(), QSizeF(size()), immagine_->width(), immagine_->height()))
      onColore_(*f);
  }
  bool event(QEvent* event) override {
    switch (event->type()) {
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd: {
        const auto* touch = static_cast<QTouchEvent*>(event);
        if (touch->points().size() >= 2) {
          const double d = QLineF(touch->points()[0].position(), touch->points()[1].position()).length();
          if (!startDistance_) {
            startDistance_ = std::max(d, 1.0);
            if (onInizioScala_) onInizioScala_();
          } else if (onScala_) {
            onScala_(d / *startDistance_);
          }
        }
        if (event->type() == QEvent::TouchEnd) startDistance_.reset();
        event->accept();
        return true;
      }
      case QEvent::NativeGesture: {
        const auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::BeginNativeGesture) {
          gestureFactor_ = 1;
          if (onInizioScala_) onInizioScala_();
        } else if (gesture->gestureType() == Qt::ZoomNativeGesture && onScala_) {
          gestureFactor_ *= 1 + gesture->value();
          onScala_(gestureFactor_);
        }
        return true;
      }
      default:
        return QWidget::event(event);
    }
  }

 private:
  std::optional<QImage> immagine_;
  bool contagocce_;
  std::function<void()> onInizioScala_;
  std::function<void(double)> onScala_;
  std::function<void(QPointF)> onColore_;
  std::optional<QPointF> pressed_;
  std::optional<double> startDistance_;
  double gestureFactor_ = 1;
};

QToolButton* rotondo(const QString& glyph, const QString& name, bool acceso, Haptics& haptics,
                     std::function<void()> action) {
  auto* button = new QToolButton;
  button->setObjectName(name);
  button->setText(glyph);
  button->setFixedSize(28, 28);
  button->setCursor(Qt::PointingHandCursor);
  button->setStyleSheet(
      acceso ? QStringLiteral("QToolButton{background:#2563EB;color:white;border-radius:14px;}")
             : QStringLiteral("QToolButton{background:#F3F4F6;border-radius:14px;}"));
  QObject::connect(button, &QToolButton::clicked, button, [&haptics, action = std::move(action)] {
    haptics.impact(HapticImpact::light);
    if (action) action();
  });
  return button;
}

}  // namespace

FinestraRiferimento::FinestraRiferimento(FinestraRiferimentoProps props, Haptics& haptics, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("finestra_riferimento"));
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(QStringLiteral("QWidget#finestra_riferimento{background:#FFFFFF;border-radius:14px;}"));
  auto* shadow = new QGraphicsDropShadowEffect(this);
  shadow->setBlurRadius(14);
  shadow->setOffset(0, 3);
  shadow->setColor(QColor(0, 0, 0, 70));
  setGraphicsEffect(shadow);
  const int w = int(std::lround(props.larghezza));
  setFixedWidth(w);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 0, 8, 8);
  column->setSpacing(0);
  column->addWidget(new Barretta(props.onSposta));
  column->addWidget(new FotoRiferimento(props, kRapportoFoto * props.larghezza));
  column->addSpacing(8);
  auto* row = new QWidget;
  auto* chips = new RigaACapo(6, 6, row);
  for (const FonteRiferimento fonte :
       {FonteRiferimento::cliente, FonteRiferimento::reference, FonteRiferimento::foglio}) {
    auto* chip = new QToolButton;
    chip->setObjectName(QStringLiteral("riferimento_fonte_") + nomeFonte(fonte));
    chip->setText(S::current()->t(chiaveFonte(fonte)));
    const bool pronta = props.fontiPronte.contains(fonte);
    const bool scelta = fonte == props.fonte;
    chip->setEnabled(pronta);
    const QString testo = scelta ? QStringLiteral("white") : QStringLiteral("#111827");
    chip->setStyleSheet(
        QStringLiteral("QToolButton{background:%1;color:%2;border-radius:12px;padding:3px 9px;}"
                       "QToolButton:disabled{color:%3;}")
            .arg(scelta ? QStringLiteral("#2563EB") : QStringLiteral("#F3F4F6"), testo,
                 scelta ? QStringLiteral("rgba(255,255,255,102)") : QStringLiteral("rgba(17,24,39,102)")));
    QObject::connect(chip, &QToolButton::clicked, chip, [&haptics, onFonte = props.onFonte, fonte] {
      haptics.impact(HapticImpact::light);
      if (onFonte) onFonte(fonte);
    });
    chips->addWidget(chip);
  }
  chips->addWidget(rotondo(QStringLiteral("\u2316"), QStringLiteral("riferimento_contagocce"),
                           props.contagocce, haptics, props.onContagocce));
  chips->addWidget(rotondo(QStringLiteral("\u2212"), QStringLiteral("riferimento_riduci"), false, haptics,
                           props.onRiduci));
  column->addWidget(row);
  adjustSize();
}

}  // namespace orv::ui
