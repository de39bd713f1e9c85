#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_comandi_in_basso.h"

#include <QFontInfo>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_colori.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

constexpr int kMarginiBarra = 12;
constexpr int kRigaBarra = 40;
constexpr int kGruppoOpacita = 250;
constexpr int kStaccoTasti = 8;
constexpr int kBarraMassima = 560;

QString testoComando(const char* key) {
  return S::current()->t(QString::fromLatin1(key));
}

}  // namespace

bool manichinoDecalBarOneLine(double width, double textScale) {
  return width >= 516 * textScale;
}

ManichinoDecalBar::ManichinoDecalBar(ManichinoDecalBarInputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)) {
  setObjectName(QStringLiteral("manichino-decal-bar"));
  icon_ = new QLabel(QStringLiteral("\u25D0"), this);
  label_ = new QLabel(testoComando("design.layer_opacity"), this);
  slider_ = new QSlider(Qt::Horizontal, this);
  slider_->setObjectName(QStringLiteral("manichino_decal_opacita"));
  slider_->setRange(manichinoOpacityStep(0.05), kManichinoOpacitySteps);
  connect(slider_, &QSlider::valueChanged, this, [this](int v) {
    if (inputs_.onOpacity) inputs_.onOpacity(double(v) / kManichinoOpacitySteps);
  });
  cancel_ = new QPushButton(testoComando("common.cancel"), this);
  cancel_->setObjectName(QStringLiteral("manichino_decal_cancel"));
  cancel_->setFlat(true);
  cancel_->setCursor(Qt::PointingHandCursor);
  connect(cancel_, &QPushButton::clicked, this, [this] {
    if (inputs_.onCancel) inputs_.onCancel();
  });
  apply_ = new QPushButton(this);
  apply_->setObjectName(QStringLiteral("manichino_decal_apply"));
  apply_->setCursor(Qt::PointingHandCursor);
  connect(apply_, &QPushButton::clicked, this, [this] {
    if (inputs_.onApply) inputs_.onApply();
  });
  show_();
}

void ManichinoDecalBar::setInputs(ManichinoDecalBarInputs inputs) {
  inputs_ = std::move(inputs);
  show_();
}

double ManichinoDecalBar::textScale() const {
  return QFontInfo(font()).pixelSize() / 14.0;
}

bool ManichinoDecalBar::oneLine(int width) const {
  return manichinoDecalBarOneLine(width - 2 * kMarginiBarra, textScale());
}

int ManichinoDecalBar::heightFor(int width) const {
  return 2 * kMarginiBarra + (oneLine(width) ? kRigaBarra : 2 * kRigaBarra + kStaccoTasti);
}

void ManichinoDecalBar::show_() {
  const QColor accent = QColor::fromRgba(inputs_.accent);
  apply_->setText(inputs_.busy ? testoComando("workspace.manichino_decal_saving")
                               : testoComando("design.photo_edit_apply"));
  apply_->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 18px; padding: 6px 16px;"
                                       " color: white; background: %1; font-weight: 600; }"
                                       " QPushButton:disabled { background: %2; }")
                            .arg(manichinoCss(accent), manichinoCss(accent.lighter(140))));
  cancel_->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 6px 12px; color: %1; }")
                             .arg(manichinoCss(accent)));
  for (QWidget* w :
       {static_cast<QWidget*>(slider_), static_cast<QWidget*>(cancel_), static_cast<QWidget*>(apply_)})
    w->setEnabled(!inputs_.busy);
  if (!slider_->isSliderDown()) {
    const QSignalBlocker quiet(slider_);
    slider_->setValue(manichinoOpacityStep(inputs_.opacity));
  }
  dispone();
}

void ManichinoDecalBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  dispone();
}

void ManichinoDecalBar::dispone() {
  const int inner = std::max(0, width() - 2 * kMarginiBarra);
  const bool one = oneLine(width());
  const int group = one ? kGruppoOpacita : inner;
  // The opacity group: icon, label and the slider in what is left of its width.
  const int iconW = icon_->sizeHint().width();
  const int labelW = label_->sizeHint().width();
  icon_->setGeometry(kMarginiBarra, kMarginiBarra, iconW, kRigaBarra);
  label_->setGeometry(kMarginiBarra + iconW + 6, kMarginiBarra, labelW, kRigaBarra);
  const int sliderX = kMarginiBarra + iconW + 6 + labelW + 8;
  slider_->setGeometry(sliderX, kMarginiBarra, std::max(40, kMarginiBarra + group - sliderX), kRigaBarra);
  // The buttons at the end, on the same line or the next; scaled down to fit.
  const int buttonsTop = one ? kMarginiBarra : kMarginiBarra + kRigaBarra + kStaccoTasti;
  const int room = one ? inner - group - kStaccoTasti : inner;
  int cancelW = cancel_->sizeHint().width();
  int applyW = apply_->sizeHint().width();
  const int wanted = cancelW + kStaccoTasti + applyW;
  if (wanted > room && wanted > 0) {
    const double k = std::max(0.0, double(room)) / wanted;
    cancelW = int(cancelW * k);
    applyW = int(applyW * k);
  }
  const int right = width() - kMarginiBarra;
  apply_->setGeometry(right - applyW, buttonsTop + 2, applyW, kRigaBarra - 4);
  cancel_->setGeometry(right - applyW - kStaccoTasti - cancelW, buttonsTop + 2, cancelW, kRigaBarra - 4);
}

void ManichinoDecalBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0xD6, 0xE4, 0xF0), 1));
  painter.setBrush(QColor(255, 255, 255, 245));
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 18, 18);
}

ManichinoComandiInBasso::ManichinoComandiInBasso(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("manichino-comandi-in-basso"));
  bar_ = new ManichinoDecalBar({}, this);
  extract_ = new QPushButton(QStringLiteral("\u2702  ") + testoComando("workspace.estrai_tasto"), this);
  extract_->setObjectName(QStringLiteral("manichino_extract_fab"));
  extract_->setCursor(Qt::PointingHandCursor);
  connect(extract_, &QPushButton::clicked, this, [this] {
    if (inputs_.onExtract) inputs_.onExtract();
  });
}

void ManichinoComandiInBasso::setInputs(ManichinoComandiInputs inputs) {
  inputs_ = std::move(inputs);
  bar_->setInputs(ManichinoDecalBarInputs{.accent = inputs_.accent,
                                          .opacity = inputs_.opacity,
                                          .onOpacity = inputs_.onOpacity,
                                          .onApply = inputs_.onApply,
                                          .onCancel = inputs_.onCancel,
                                          .busy = inputs_.busy});
  extract_->setStyleSheet(
      QStringLiteral("QPushButton { border: none; border-radius: 24px; padding: 12px 20px;"
                     " color: white; background: %1; font-weight: 600; }")
          .arg(manichinoCss(QColor::fromRgba(inputs_.accent))));
  bar_->setVisible(inputs_.placing);
  extract_->setVisible(!inputs_.placing && bool(inputs_.onExtract));
  setVisible(inputs_.placing || bool(inputs_.onExtract));
  if (parentWidget()) place(parentWidget()->size());
}

void ManichinoComandiInBasso::place(QSize canvas) {
  if (inputs_.placing) {
    const int w = std::max(0, std::min(kBarraMassima, canvas.width() - 24));
    const int h = bar_->heightFor(w);
    setGeometry((canvas.width() - w) / 2, canvas.height() - 24 - h, w, h);
    bar_->setGeometry(0, 0, w, h);
  } else {
    const QSize s = extract_->sizeHint().expandedTo(QSize(0, 48));
    setGeometry(canvas.width() - 16 - s.width(), canvas.height() - 20 - s.height(), s.width(), s.height());
    extract_->setGeometry(0, 0, s.width(), s.height());
  }
  raise();
}

}  // namespace orv::ui
