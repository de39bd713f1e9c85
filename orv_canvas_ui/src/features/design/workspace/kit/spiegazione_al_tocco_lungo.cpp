#include "orv_canvas_ui/src/features/design/workspace/kit/spiegazione_al_tocco_lungo.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

// The raised light card of the explanation: title in bold, a line break, then the text.
class Nuvoletta final : public QWidget {
 public:
  Nuvoletta(const QString& title, const QString& body, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("spiegazione_al_tocco_lungo"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    auto* text = new QLabel(this);
    text->setObjectName(QStringLiteral("spiegazione-testo"));
    text->setTextFormat(Qt::RichText);
    text->setWordWrap(true);
    // Text scaling is clamped to 1.3: the pixel sizes are fixed.
    text->setText(QStringLiteral("<div style='font-size:15px; color:#0D1117;'><b>%1</b><br>%2</div>")
                      .arg(title.toHtmlEscaped(), body.toHtmlEscaped()));
    row->addWidget(text);
    setMaximumWidth(300);
    text->setMaximumWidth(300 - 28);
    adjustSize();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(settings_kit::line());
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
  }
};

}  // namespace

QPoint spiegazionePosition(const QRect& button, const QSize& cloud) {
  return {button.right() + 1 + 10, button.center().y() - cloud.height() / 2};
}

SpiegazioneAlToccoLungo::SpiegazioneAlToccoLungo(QWidget* child, QString titleKey, QString bodyKey,
                                                 TimerService& timers, Haptics& haptics, QWidget* parent)
    : QWidget(parent),
      child_(child),
      titleKey_(std::move(titleKey)),
      bodyKey_(std::move(bodyKey)),
      timers_(timers),
      haptics_(haptics) {
  auto* fill = new QHBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  child_->setParent(this);
  fill->addWidget(child_);
  child_->installEventFilter(this);
}

SpiegazioneAlToccoLungo::~SpiegazioneAlToccoLungo() {
  _togli();
}

void SpiegazioneAlToccoLungo::_mostra() {
  _togli();
  QWidget* overlay = window();
  if (!overlay || overlay == this) return;
  haptics_.impact(HapticImpact::medium);
  const std::shared_ptr<const S> strings = S::current();
  auto* cloud = new Nuvoletta(strings->t(titleKey_), strings->t(bodyKey_), overlay);
  entry_ = cloud;
  place();
  cloud->raise();
  hideTimer_ = timers_.oneShot(kSpiegazioneMicros, [this] { _togli(); });
}

void SpiegazioneAlToccoLungo::_togli() {
  hideTimer_.cancel();
  if (entry_) {
    entry_->hide();
    entry_->deleteLater();
  }
  entry_.clear();
}

void SpiegazioneAlToccoLungo::place() {
  if (!entry_) return;
  QWidget* overlay = entry_->parentWidget();
  const bool laidOut = child_->isVisible() && child_->width() > 0;
  entry_->setVisible(laidOut);
  if (!laidOut) return;
  const QRect button(child_->mapTo(overlay, QPoint(0, 0)), child_->size());
  entry_->move(spiegazionePosition(button, entry_->size()));
}

bool SpiegazioneAlToccoLungo::eventFilter(QObject* watched, QEvent* event) {
  if (watched != child_) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      _togli();
      swallowRelease_ = false;
      pressTimer_ = timers_.oneShot(kLongPressMicros, [this] {
        swallowRelease_ = true;
        _mostra();
      });
      break;
    case QEvent::MouseButtonRelease:
      pressTimer_.cancel();
      if (swallowRelease_) {
        swallowRelease_ = false;
        // The button forgets its press without a tap: a release far outside it.
        QMouseEvent away(QEvent::MouseButtonRelease, QPointF(-10000, -10000), QPointF(-10000, -10000),
                         Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        child_->removeEventFilter(this);
        QApplication::sendEvent(child_, &away);
        child_->installEventFilter(this);
        return true;
      }
      break;
    case QEvent::ToolTip:
      // The long press shows the explanation instead of the tooltip.
      if (entry_ || pressTimer_.isActive()) return true;
      break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
      place();
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace orv::ui
