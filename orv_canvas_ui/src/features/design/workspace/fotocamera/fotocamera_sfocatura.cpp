#include "orv_canvas_ui/src/features/design/workspace/fotocamera/fotocamera_sfocatura.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

#include "orv_canvas_ui/src/features/design/workspace/fotocamera/fotocamera_barre.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"
#include "platform/src/haptics.h"

namespace orv::ui {

namespace {

QString tSfocatura(const char* key) {
  return S::current()->t(QString::fromLatin1(key));
}

}  // namespace

FotocameraSfocatura::FotocameraSfocatura(Render render, QByteArray photo, double startStrength,
                                         std::function<void()> onClose,
                                         std::function<void(QByteArray)> onApply, Haptics& haptics,
                                         QWidget* parent, QWidget* noticeContext)
    : QWidget(parent),
      render_(std::move(render)),
      onClose_(std::move(onClose)),
      onApply_(std::move(onApply)),
      haptics_(haptics),
      strength_(startStrength),
      preview_(std::move(photo)),
      noticeContext_(noticeContext) {
  setObjectName(QStringLiteral("fotocamera-sfocatura-vista"));
  auto* column = new QVBoxLayout(this);
  picture_ = new QLabel(this);
  picture_->setAlignment(Qt::AlignCenter);
  picture_->setMinimumHeight(240);
  picture_->setStyleSheet(QStringLiteral("background: black;"));
  spinner_ = new QLabel(QStringLiteral("\u231B"), picture_);
  spinner_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
  spinner_->move(8, 8);
  column->addWidget(picture_, 1);
  auto* row = new QHBoxLayout();
  auto* label = new QLabel(tSfocatura("design.fotocamera_sfocatura_quanto"), this);
  label->setStyleSheet(QStringLiteral("font-weight: bold;"));
  value_ = new QLabel(this);
  row->addWidget(label);
  row->addStretch(1);
  row->addWidget(value_);
  column->addLayout(row);
  slider_ = new QSlider(Qt::Horizontal, this);
  slider_->setObjectName(QStringLiteral("fotocamera-sfocatura-forza"));
  slider_->setRange(0, 1000);
  slider_->setValue(int(std::lround(startStrength * 1000)));
  slider_->setStyleSheet(
      QStringLiteral("QSlider::sub-page:horizontal { background: %1; }").arg(kFotocameraBlu.name()));
  connect(slider_, &QSlider::valueChanged, this, [this](int step) {
    strength_ = step / 1000.0;
    _chiedi(strength_);
    _show();
  });
  column->addWidget(slider_);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  auto* cancel = new QPushButton(tSfocatura("design.bokeh_review_cancel"), this);
  cancel->setObjectName(QStringLiteral("fotocamera-sfocatura-annulla"));
  cancel->setFlat(true);
  connect(cancel, &QPushButton::clicked, this, [this] {
    if (onClose_) onClose_();
  });
  auto* apply = new QPushButton(tSfocatura("design.fotocamera_applica"), this);
  apply->setObjectName(QStringLiteral("fotocamera-sfocatura-applica"));
  apply->setStyleSheet(
      QStringLiteral("QPushButton { background: %1; color: white; border-radius: 8px; padding: "
                     "6px 14px; }")
          .arg(kFotocameraBlu.name()));
  connect(apply, &QPushButton::clicked, this, [this] { startUnawaited(u"ZR Design: ", _applica()); });
  buttons->addWidget(cancel);
  buttons->addWidget(apply);
  column->addLayout(buttons);
  _show();
  _chiedi(strength_);
}

FotocameraSfocatura::~FotocameraSfocatura() = default;

void FotocameraSfocatura::_show() {
  value_->setText(QString::number(std::lround(strength_ * 100)) + QStringLiteral("%"));
  spinner_->setVisible(busy_);
  QImage image;
  if (image.loadFromData(preview_) && !image.isNull()) {
    const QSize box(std::max(120, picture_->width()), std::max(120, picture_->height()));
    picture_->setPixmap(QPixmap::fromImage(image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  }
}

void FotocameraSfocatura::_chiedi(double strength) {
  requested_ = strength;
  if (!loopRunning_) startUnawaited(u"ZR Design: ", _svuota());
}

QCoro::Task<> FotocameraSfocatura::_svuota() {
  const AliveToken alive = alive_.token();
  loopRunning_ = true;
  try {
    while (requested_ && requested_ != lastRendered_) {
      const double strength = *std::exchange(requested_, std::nullopt);
      busy_ = true;
      _show();
      const QByteArray bytes = co_await render_(strength, 82, true);
      if (!alive.isAlive()) co_return;
      if (bytes != preview_ && !bytes.isEmpty()) preview_ = bytes;
      lastRendered_ = strength;
      _show();
    }
  } catch (const std::exception& error) {
    if (!alive.isAlive()) co_return;
    Logger::instance().print(QStringLiteral("camera_bokeh_preview_failed: ") +
                             QString::fromUtf8(error.what()));
  }
  loopRunning_ = false;
  busy_ = false;
  _show();
}

QCoro::Task<> FotocameraSfocatura::_applica() {
  if (applying_) co_return;
  const AliveToken alive = alive_.token();
  applying_ = true;
  busy_ = true;
  _show();
  QByteArray bytes;
  try {
    bytes = co_await render_(strength_, 95, false);
  } catch (const std::exception& error) {
    if (!alive.isAlive()) co_return;
    Logger::instance().print(QStringLiteral("camera_bokeh_apply_failed: ") + QString::fromUtf8(error.what()));
  }
  if (!alive.isAlive()) co_return;
  applying_ = false;
  busy_ = loopRunning_;
  _show();
  // A failed render keeps the view as it is, ready for another try.
  if (bytes.isEmpty()) {
    mostraAvviso(noticeContext_ ? noticeContext_.data() : this,
                 tSfocatura("design.fotocamera_sfocatura_fallita"), AvvisoOpzioni::diErrore());
    co_return;
  }
  haptics_.impact(HapticImpact::medium);
  if (onApply_) onApply_(bytes);
}

}  // namespace orv::ui
