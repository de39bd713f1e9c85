#include "orv_canvas_ui/src/features/design/workspace/foto/foto_instagram_editor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/workspace/foto/foto_instagram_chrome.h"

namespace orv::ui {

const std::vector<FotoSliderRiga>& fotoSliderRighe() {
  static const std::vector<FotoSliderRiga> righe = {
      {"workspace.foto_brightness", &PhotoEditParams::brightness, -1},
      {"workspace.foto_exposure", &PhotoEditParams::exposure, -1},
      {"workspace.foto_contrast", &PhotoEditParams::contrast, -1},
      {"workspace.foto_highlights", &PhotoEditParams::highlights, -1},
      {"workspace.foto_shadows", &PhotoEditParams::shadows, -1},
      {"workspace.foto_saturation", &PhotoEditParams::saturation, -1},
      {"workspace.foto_warmth", &PhotoEditParams::warmth, -1},
      {"workspace.foto_sharpness", &PhotoEditParams::sharpness, 0},
      {"workspace.foto_vignette", &PhotoEditParams::vignette, 0},
      {"workspace.foto_bokeh", nullptr, 0},
  };
  return righe;
}

FotoProSlider::FotoProSlider(QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  label_ = new QLabel(this);
  label_->setFixedWidth(74);
  label_->setStyleSheet(QStringLiteral("color: #ddd;"));
  slider_ = new QSlider(Qt::Horizontal, this);
  value_ = new QLabel(this);
  value_->setFixedWidth(44);
  value_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  reset_ = new QToolButton(this);
  reset_->setText(QStringLiteral("\u21BB"));
  reset_->setToolTip(testoFoto("design.photo_edit_reset"));
  reset_->setAutoRaise(true);
  row->addWidget(label_);
  row->addWidget(slider_, 1);
  row->addWidget(value_);
  row->addWidget(reset_);
  connect(slider_, &QSlider::valueChanged, this, [this](int step) {
    if (filling_) return;
    chiama(dati_.onChanged, dati_.min + (dati_.max - dati_.min) * step / kPassi);
  });
  connect(slider_, &QSlider::sliderReleased, this, [this] { chiama(dati_.onChangeEnd); });
  connect(reset_, &QToolButton::clicked, this, [this] { chiama(dati_.onReset); });
}

bool FotoProSlider::changed() const {
  return std::abs(dati_.value - dati_.neutral) > 0.001;
}

void FotoProSlider::mostra(Dati dati) {
  dati_ = std::move(dati);
  filling_ = true;
  slider_->setRange(0, kPassi);
  const double span = dati_.max - dati_.min;
  const double at = span > 0 ? (std::clamp(dati_.value, dati_.min, dati_.max) - dati_.min) / span : 0;
  slider_->setValue(int(std::lround(at * kPassi)));
  filling_ = false;
  QFontMetrics metrics(label_->font());
  label_->setText(metrics.elidedText(dati_.label, Qt::ElideRight, label_->width()));
  value_->setText(QString::number(dati_.value, 'f', 2));
  value_->setStyleSheet(
      QStringLiteral("color: %1;").arg(changed() ? kFotoAccento.name() : QStringLiteral("#888")));
  reset_->setEnabled(changed());
}

void FotoProSlider::mouseDoubleClickEvent(QMouseEvent* event) {
  chiama(dati_.onReset);
  event->accept();
}

FotoPresetThumb::FotoPresetThumb(FotoPresetView view, QWidget* parent)
    : QWidget(parent), view_(std::move(view)) {
  setFixedSize(64, 78);
  setCursor(Qt::PointingHandCursor);
}

void FotoPresetThumb::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRectF tile(5, 1, 54, 54);
  QPainterPath path;
  path.addRoundedRect(tile, 10, 10);
  p.save();
  p.setClipPath(path);
  if (view_.thumbnail && !view_.thumbnail->isNull()) {
    const QImage& image = *view_.thumbnail;
    const double s = std::max(tile.width() / image.width(), tile.height() / image.height());
    const QSizeF size(image.width() * s, image.height() * s);
    p.drawImage(QRectF(tile.center() - QPointF(size.width() / 2, size.height() / 2), size), image);
  } else {
    p.fillRect(tile, QColor(40, 40, 40));
  }
  p.restore();
  p.setPen(view_.selected ? QPen(kFotoAccento, 2) : QPen(QColor(120, 120, 120), 1));
  p.drawPath(path);
  QFont font = p.font();
  font.setPointSizeF(8);
  font.setBold(view_.selected);
  p.setFont(font);
  p.setPen(view_.selected ? kFotoAccento : QColor(200, 200, 200));
  p.drawText(QRectF(0, 58, width(), 18), Qt::AlignCenter, testoFoto(view_.key.toLatin1().constData()));
}

void FotoPresetThumb::mouseReleaseEvent(QMouseEvent* event) {
  if (rect().contains(event->position().toPoint())) chiama(view_.onTap);
}

FotoEditorPanel::FotoEditorPanel(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_StyledBackground);
  setObjectName(QStringLiteral("fotoEditorPanel"));
  setStyleSheet(QStringLiteral("QWidget#fotoEditorPanel { background: #161616; }"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(10, 8, 10, 8);
  auto* strip = new QScrollArea(this);
  strip->setFixedHeight(78 + 4);
  strip->setFrameShape(QFrame::NoFrame);
  strip->setWidgetResizable(true);
  strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  presetStrip_ = new QWidget(strip);
  auto* tiles = new QHBoxLayout(presetStrip_);
  tiles->setContentsMargins(0, 0, 0, 0);
  tiles->setSpacing(10);
  tiles->addStretch(1);
  strip->setWidget(presetStrip_);
  sfondoTrasparente(strip);
  column->addWidget(strip);
  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  auto* list = new QWidget(scroll);
  auto* rows = new QVBoxLayout(list);
  rows->setContentsMargins(0, 0, 0, 0);
  for (std::size_t i = 0; i < fotoSliderRighe().size(); ++i) {
    auto* slider = new FotoProSlider(list);
    rows->addWidget(slider);
    sliders_.push_back(slider);
  }
  scroll->setWidget(list);
  sfondoTrasparente(scroll);
  const QScreen* screen = this->screen();
  scroll->setMaximumHeight(int((screen ? screen->availableGeometry().height() : 800) * 0.3));
  column->addWidget(scroll);
}

void FotoEditorPanel::mostra(FotoEditorDati dati) {
  dati_ = std::move(dati);
  auto* tiles = static_cast<QHBoxLayout*>(presetStrip_->layout());
  for (FotoPresetThumb* tile : tiles_) tile->deleteLater();
  tiles_.clear();
  for (const FotoPresetView& view : dati_.presets) {
    auto* tile = new FotoPresetThumb(view, presetStrip_);
    tiles->insertWidget(int(tiles_.size()), tile);
    tiles_.push_back(tile);
  }
  const auto& righe = fotoSliderRighe();
  for (std::size_t i = 0; i < righe.size(); ++i) {
    const FotoSliderRiga riga = righe[i];
    FotoProSlider::Dati row{.label = testoFoto(riga.key), .min = riga.min};
    if (riga.field) {
      row.value = dati_.params.*riga.field;
      row.onChanged = [this, riga](double v) {
        PhotoEditParams next = dati_.params;
        next.*riga.field = v;
        chiama(dati_.onParams, next);
      };
      row.onChangeEnd = [this] { chiama(dati_.onParamsEnd); };
      row.onReset = [this, riga] {
        PhotoEditParams next = dati_.params;
        next.*riga.field = 0;
        chiama(dati_.onParams, next);
        chiama(dati_.onParamsEnd);
      };
    } else {
      row.value = dati_.bokeh;
      row.onChanged = [this](double v) { chiama(dati_.onBokeh, v); };
      row.onChangeEnd = [this] { chiama(dati_.onBokehEnd); };
      row.onReset = [this] {
        chiama(dati_.onBokeh, 0.0);
        chiama(dati_.onBokehEnd);
      };
    }
    sliders_[i]->mostra(std::move(row));
  }
}

}  // namespace orv::ui
