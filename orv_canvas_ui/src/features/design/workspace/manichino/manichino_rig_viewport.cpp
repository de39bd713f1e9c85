#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_rig_viewport.h"

#include <QLabel>
#include <QPainter>
#include <QPen>

#include "orv_canvas_ui/src/features/mannequin/maglia_interna_vista.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"

namespace orv::ui {

namespace {
constexpr auto kArea = QStringView(u"Manichino");
constexpr int kSpinner = 28;
}  // namespace

ManichinoRigViewport::ManichinoRigViewport(TimerService& timers, QWidget* parent)
    : QWidget(parent), corpo_(std::make_unique<MagliaInterna>(timers)) {
  setObjectName(QStringLiteral("manichino-rig-viewport"));
  setMinimumSize(kSpinner * 2, kSpinner * 2);
  attesa_.setInterval(16);
  connect(&attesa_, &QTimer::timeout, this, [this] {
    giro_ = (giro_ + 8) % 360;
    update();
  });
}

ManichinoRigViewport::~ManichinoRigViewport() {
  // The view listens to the model: it goes first.
  delete vista_;
  vista_ = nullptr;
  vivo_.kill();
  corpo_->dispose();
}

void ManichinoRigViewport::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (avviato_) return;
  avviato_ = true;
  attesa_.start();
  startUnawaited(kArea, apri());
}

QCoro::Task<> ManichinoRigViewport::apri() {
  const AliveToken vivo = vivo_.token();
  const bool aperto = co_await corpo_->caricaDalBundle();
  if (!vivo.isAlive()) co_return;
  attesa_.stop();
  if (!aperto || !corpo_->pronta()) {
    logLine(kArea, QStringLiteral("il corpo del manichino non si apre"));
    errore_ = new QLabel(S::current()->t(QStringLiteral("workspace.manichino_body_unavailable")), this);
    errore_->setObjectName(QStringLiteral("manichino-body-unavailable"));
    errore_->setAlignment(Qt::AlignCenter);
    errore_->setWordWrap(true);
    errore_->setStyleSheet(QStringLiteral("color: white;"));
    errore_->setGeometry(rect());
    errore_->show();
    update();
    co_return;
  }
  corpo_->impostaLuce(kLuce);
  vista_ = new MagliaInternaVista(*corpo_, kAccento, kSfondo, true, nullptr, this);
  vista_->setGeometry(rect());
  vista_->show();
}

void ManichinoRigViewport::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (vista_) vista_->setGeometry(rect());
  if (errore_) errore_->setGeometry(rect());
}

void ManichinoRigViewport::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor::fromRgba(kSfondo));
  if (!attesa_.isActive()) return;
  painter.setRenderHint(QPainter::Antialiasing);
  QPen penna(QColor::fromRgba(kAccento), 2.5);
  penna.setCapStyle(Qt::RoundCap);
  painter.setPen(penna);
  const QRectF cerchio(width() / 2.0 - kSpinner / 2.0 + 1.25, height() / 2.0 - kSpinner / 2.0 + 1.25,
                       kSpinner - 2.5, kSpinner - 2.5);
  painter.drawArc(cerchio, -giro_ * 16, 270 * 16);
}

}  // namespace orv::ui
