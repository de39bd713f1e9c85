#include "orv_canvas_ui/src/features/design/workspace/fotocamera/fotocamera_barre.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/src/haptics.h"

namespace orv::ui {

namespace {

QString tBarre(const char* key) {
  return S::current()->t(QString::fromLatin1(key));
}

void call(const std::function<void()>& f) {
  if (f) f();
}

}  // namespace

QString stencilArToolModeName(StencilArToolMode mode) {
  switch (mode) {
    case StencilArToolMode::guides:
      return QStringLiteral("guides");
    case StencilArToolMode::scan3d:
      return QStringLiteral("scan3d");
    case StencilArToolMode::tattooLive:
      return QStringLiteral("tattooLive");
    case StencilArToolMode::instagramShot:
      return QStringLiteral("instagramShot");
    case StencilArToolMode::finalPhoto:
      break;
  }
  return QStringLiteral("finalPhoto");
}

QString FotocameraStile::pillola(const QString& selector) {
  return selector + QStringLiteral(" { background: rgba(0,0,0,150); border-radius: 18px; color: white; }");
}

FotocameraTondo::FotocameraTondo(const QString& glyph, const QString& tooltip, QWidget* parent)
    : QToolButton(parent) {
  setText(glyph);
  setToolTip(tooltip);
  setFixedSize(40, 40);
  connect(this, &QToolButton::clicked, this, [this] { call(onTap_); });
  mostra(glyph, {}, false, QColor(Qt::white));
}

void FotocameraTondo::mostra(const QString& glyph, std::function<void()> onTap, bool active,
                             QColor activeFill, std::optional<QColor> iconColour) {
  onTap_ = std::move(onTap);
  setText(glyph);
  setEnabled(static_cast<bool>(onTap_));
  const QColor fill = active ? activeFill : QColor(250, 250, 250, 235);
  QColor ink = iconColour.value_or(QColor(30, 30, 35));
  if (!isEnabled()) ink.setAlpha(100);
  setStyleSheet(
      QStringLiteral("QToolButton { background: %1; color: %2; border-radius: 20px; font-size: 17px; }")
          .arg(fill.name(QColor::HexArgb), ink.name(QColor::HexArgb)));
}

FotocameraTestata::FotocameraTestata(QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  close_ = new FotocameraTondo(QStringLiteral("\u2715"), tBarre("common.close"), this);
  close_->setObjectName(QStringLiteral("fotocamera-chiudi"));
  phrase_ = new QLabel(this);
  phrase_->setObjectName(QStringLiteral("fotocamera-frase"));
  phrase_->setAttribute(Qt::WA_StyledBackground);
  phrase_->setStyleSheet(FotocameraStile::pillola(QStringLiteral("QLabel#fotocamera-frase")) +
                         QStringLiteral(" QLabel#fotocamera-frase { padding: 8px 14px; }"));
  phrase_->setTextFormat(Qt::RichText);
  torch_ = new FotocameraTondo(QStringLiteral("\u26A1"), tBarre("design.camera_torch"), this);
  torch_->setObjectName(QStringLiteral("fotocamera-torcia"));
  settings_ = new FotocameraTondo(QStringLiteral("\u2699"), tBarre("design.fotocamera_regolazioni"), this);
  settings_->setObjectName(QStringLiteral("fotocamera-regolazioni"));
  row->addWidget(close_);
  row->addStretch(1);
  row->addWidget(phrase_);
  row->addStretch(1);
  row->addWidget(torch_);
  row->addWidget(settings_);
}

void FotocameraTestata::mostra(FotocameraTestataDati dati) {
  dati_ = std::move(dati);
  close_->mostra(QStringLiteral("\u2715"), dati_.onClose, false, QColor(Qt::white));
  QString text = QStringLiteral("<b>%1</b>").arg(dati_.modeName.toHtmlEscaped());
  if (dati_.phrase) text += QStringLiteral(" · ") + dati_.phrase->toHtmlEscaped();
  phrase_->setText(text);
  torch_->mostra(dati_.torchOn ? QStringLiteral("\u26A1") : QStringLiteral("\u2607"), dati_.onTorch,
                 dati_.torchOn, kFotocameraAmbra);
  settings_->mostra(QStringLiteral("\u2699"), dati_.onSettings, false, QColor(Qt::white));
  // Without controls their place stays empty, so the pill keeps its position.
  const auto keep = [](QWidget* w, bool shown) {
    QSizePolicy policy = w->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    w->setSizePolicy(policy);
    w->setVisible(shown);
  };
  keep(torch_, dati_.showControls);
  keep(settings_, dati_.showControls);
}

StencilCameraBottomBar::StencilCameraBottomBar(Haptics& haptics, QWidget* parent)
    : QWidget(parent), haptics_(haptics) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 8, 12, 12);
  strip_ = new QWidget(this);
  strip_->setObjectName(QStringLiteral("fotocamera-modi"));
  strip_->setAttribute(Qt::WA_StyledBackground);
  strip_->setStyleSheet(FotocameraStile::pillola(QStringLiteral("QWidget#fotocamera-modi")));
  strip_->installEventFilter(this);
  auto* stripRow = new QHBoxLayout(strip_);
  stripRow->setContentsMargins(4, 4, 4, 4);
  const char* labels[3] = {"design.stencil_camera_strip_guides", "design.stencil_camera_strip_scan",
                           "design.stencil_camera_strip_final"};
  for (int i = 0; i < 3; ++i) {
    auto* segment = new QToolButton(strip_);
    segment->setObjectName(QStringLiteral("fotocamera-modo-") + stencilArToolModeName(kStriscia[i]));
    segment->setText(tBarre(labels[i]));
    segment->installEventFilter(this);
    connect(segment, &QToolButton::clicked, this, [this, i] { _select(kStriscia[i]); });
    stripRow->addWidget(segment);
    segments_[i] = segment;
  }
  column->addWidget(strip_, 0, Qt::AlignHCenter);

  auto* row = new QHBoxLayout();
  gallery_ = new QToolButton(this);
  gallery_->setObjectName(QStringLiteral("fotocamera-galleria"));
  gallery_->setToolTip(tBarre("design.stencil_photo_gallery_title"));
  gallery_->setFixedSize(52, 52);
  gallery_->setIconSize(QSize(48, 48));
  connect(gallery_, &QToolButton::clicked, this, [this] { call(dati_.onGallery); });
  badge_ = new QLabel(gallery_);
  badge_->setObjectName(QStringLiteral("fotocamera-galleria-badge"));
  badge_->setAlignment(Qt::AlignCenter);
  badge_->setGeometry(32, 0, 20, 20);
  shutter_ = new QToolButton(this);
  shutter_->setObjectName(QStringLiteral("fotocamera-scatto"));
  shutter_->setFixedSize(76, 76);
  connect(shutter_, &QToolButton::clicked, this, [this] {
    if (dati_.busy) return;
    haptics_.impact(HapticImpact::medium);
    call(dati_.onShutter);
  });
  video_ = new FotocameraTondo(QStringLiteral("\u25CF"), tBarre("design.stencil_photo_kind_video"), this);
  video_->setObjectName(QStringLiteral("fotocamera-video"));
  flip_ = new FotocameraTondo(QStringLiteral("\u21C4"), tBarre("design.camera_flip"), this);
  flip_->setObjectName(QStringLiteral("fotocamera-obiettivo"));
  row->addWidget(gallery_);
  row->addStretch(1);
  row->addWidget(shutter_);
  row->addStretch(1);
  row->addWidget(video_);
  row->addWidget(flip_);
  column->addLayout(row);
}

void StencilCameraBottomBar::mostra(StencilCameraBottomBarDati dati) {
  dati_ = std::move(dati);
  layout()->setContentsMargins(12, 8, 12, 12 + int(dati_.bottomInset));
  for (int i = 0; i < 3; ++i) {
    const bool current = kStriscia[i] == dati_.mode;
    segments_[i]->setStyleSheet(
        QStringLiteral(
            "QToolButton { color: white; border-radius: 14px; padding: 6px 12px; background: %1; %2 }")
            .arg(current ? kFotocameraBlu.name() : QStringLiteral("transparent"),
                 current ? QStringLiteral("font-weight: bold;") : QString()));
  }
  const QByteArray picture = dati_.newestPicture.value_or(QByteArray());
  if (picture != shownPicture_) {
    shownPicture_ = picture;
    QImage image;
    if (!picture.isEmpty()) {
      image.loadFromData(picture);
      if (!image.isNull())
        image = image.scaled(96, 96, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    }
    gallery_->setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
    gallery_->setText(image.isNull() ? QStringLiteral("\U0001F5BC") : QString());
  }
  gallery_->setStyleSheet(
      QStringLiteral("QToolButton { background: #333; color: white; border-radius: 10px; "
                     "font-size: 22px; }"));
  const std::optional<QColor> colour = badgeColour();
  badge_->setVisible(bool(colour));
  if (colour) {
    badge_->setText(QString::number(dati_.galleryCount));
    badge_->setStyleSheet(
        QStringLiteral("QLabel { background: %1; color: white; border-radius: 10px; font-size: 11px; "
                       "font-weight: bold; }")
            .arg(colour->name()));
  }
  const QColor ring = dati_.recording ? QColor(0xE5, 0x39, 0x35) : QColor(Qt::white);
  const QColor inner = dati_.recording  ? QColor(0xE5, 0x39, 0x35)
                       : dati_.scanning ? kFotocameraBlu
                                        : QColor(Qt::white);
  shutter_->setText(dati_.busy        ? QStringLiteral("\u231B")
                    : dati_.recording ? QStringLiteral("\u25A0")
                                      : QString());
  shutter_->setEnabled(!dati_.busy);
  shutter_->setStyleSheet(
      QStringLiteral("QToolButton { background: %1; border: 5px solid %2; border-radius: 38px; "
                     "color: %3; font-size: 24px; } QToolButton:disabled { color: #555; }")
          .arg(dati_.recording ? QStringLiteral("rgba(0,0,0,120)") : inner.name(), ring.name(),
               inner.name()));
  video_->setVisible(static_cast<bool>(dati_.onVideo));
  if (dati_.onVideo) {
    auto onVideo = dati_.busy && !dati_.recording ? std::function<void()>() : [this] {
      haptics_.impact(HapticImpact::medium);
      call(dati_.onVideo);
    };
    video_->mostra(dati_.recording ? QStringLiteral("\u25A0") : QStringLiteral("\u25CF"), onVideo,
                   dati_.recording, QColor(0xFF, 0xCD, 0xD2), QColor(0xE5, 0x39, 0x35));
  }
  flip_->setVisible(dati_.showFlip);
  flip_->mostra(QStringLiteral("\u21C4"), dati_.onFlip, false, QColor(Qt::white));
}

std::optional<QColor> StencilCameraBottomBar::badgeColour() const {
  if (dati_.galleryCount <= 0) return std::nullopt;
  return dati_.processingCount > 0 ? kFotocameraAmbra : kFotocameraBlu;
}

void StencilCameraBottomBar::_select(StencilArToolMode mode) {
  if (mode == dati_.mode) return;
  haptics_.impact(HapticImpact::light);
  if (dati_.onMode) dati_.onMode(mode);
}

void StencilCameraBottomBar::_swipe(double velocity) {
  if (velocity < -120) _advance(1);
  if (velocity > 120) _advance(-1);
}

void StencilCameraBottomBar::_advance(int step) {
  const auto at = std::find(std::begin(kStriscia), std::end(kStriscia), dati_.mode);
  const int index = at == std::end(kStriscia) ? -1 : int(at - std::begin(kStriscia));
  const int next = std::clamp(index + step, 0, 2);
  if (next != index) _select(kStriscia[next]);
}

bool StencilCameraBottomBar::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    dragStartX_ = static_cast<QMouseEvent*>(event)->globalPosition().x();
    dragStartMs_ = QDateTime::currentMSecsSinceEpoch();
  } else if (event->type() == QEvent::MouseButtonRelease) {
    const double dx = static_cast<QMouseEvent*>(event)->globalPosition().x() - dragStartX_;
    const double seconds = std::max<qint64>(1, QDateTime::currentMSecsSinceEpoch() - dragStartMs_) / 1000.0;
    // A tap is a segment's click, not a drag.
    if (std::abs(dx) > 24) {
      _swipe(dx / seconds);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace orv::ui
