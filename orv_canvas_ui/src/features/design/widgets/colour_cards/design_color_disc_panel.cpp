#include "orv_canvas_ui/src/features/design/widgets/colour_cards/design_color_disc_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace orv::ui {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kDiscSliderSteps = 1000;
constexpr int kSwatchSize = 28;

int byte(double unit) {
  return static_cast<int>(std::round(std::clamp(unit, 0.0, 1.0) * 255));
}

QPointF polar(QPointF centre, double radius, double angle) {
  return centre + QPointF(std::cos(angle), std::sin(angle)) * radius;
}

// The disc, drawn through the painter at the panel's value; a press and every drag pick.
class Disc final : public QWidget {
 public:
  Disc(DesignColorDiscPanel& panel, QWidget* parent) : QWidget(parent), panel_(panel) {
    setObjectName(QStringLiteral("color_disc"));
    setMinimumSize(120, 120);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  }
  double side() const { return std::min(width(), height()); }
  QPointF local(QPointF p) const {
    // The square disc sits centred in the widget.
    return p - QPointF((width() - side()) / 2, (height() - side()) / 2);
  }
  int heightForWidth(int w) const override { return w; }
  bool hasHeightForWidth() const override { return true; }

 protected:
  void paintEvent(QPaintEvent*) override {
    const int s = static_cast<int>(side());
    if (s <= 0) return;
    const HueSatWheelPainter painter(panel_.hsv().value);
    if (cache_.size() != QSize(s, s) || !cached_ || painter.shouldRepaint(*cached_)) {
      cache_ = QImage(s, s, QImage::Format_ARGB32_Premultiplied);
      cache_.fill(Qt::transparent);
      {
        QPainterCanvas canvas(cache_);
        painter.paint(canvas, QSizeF(s, s));
      }
      cached_ = painter;
    }
    QPainter(this).drawImage(QPointF((width() - s) / 2.0, (height() - s) / 2.0), cache_);
  }
  void mousePressEvent(QMouseEvent* event) override {
    event->accept();
    panel_._onDisc(local(event->position()), side());
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (event->buttons() & Qt::LeftButton) panel_._onDisc(local(event->position()), side());
  }

 private:
  DesignColorDiscPanel& panel_;
  QImage cache_;
  std::optional<HueSatWheelPainter> cached_;
};

class Swatch final : public QWidget {
 public:
  Swatch(std::uint32_t argb, std::function<void()> onTap, QWidget* parent)
      : QWidget(parent), colour_(QColor::fromRgba(argb)), onTap_(std::move(onTap)) {
    setFixedSize(kSwatchSize, kSwatchSize);
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(settings_kit::line(), 1));
    painter.setBrush(colour_);
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
  }
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (rect().contains(event->position().toPoint())) onTap_();
  }

 private:
  QColor colour_;
  std::function<void()> onTap_;
};

}  // namespace

HsvColor HsvColor::fromArgb(std::uint32_t argb) {
  const double a = ((argb >> 24) & 0xFF) / 255.0;
  const double r = ((argb >> 16) & 0xFF) / 255.0;
  const double g = ((argb >> 8) & 0xFF) / 255.0;
  const double b = (argb & 0xFF) / 255.0;
  const double max = std::max({r, g, b});
  const double min = std::min({r, g, b});
  const double chroma = max - min;
  double hue = 0;
  if (chroma > 0) {
    if (max == r) {
      hue = 60 * std::fmod((g - b) / chroma, 6.0);
    } else if (max == g) {
      hue = 60 * ((b - r) / chroma + 2);
    } else {
      hue = 60 * ((r - g) / chroma + 4);
    }
    if (hue < 0) hue += 360;
  }
  return {a, hue, max > 0 ? chroma / max : 0.0, max};
}

std::uint32_t HsvColor::toArgb() const {
  const double v = std::clamp(value, 0.0, 1.0);
  const double chroma = std::clamp(saturation, 0.0, 1.0) * v;
  const double h = std::fmod(std::fmod(hue, 360.0) + 360.0, 360.0) / 60.0;
  const double x = chroma * (1 - std::abs(std::fmod(h, 2.0) - 1));
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(h)) {
    case 0:
      r = chroma, g = x;
      break;
    case 1:
      r = x, g = chroma;
      break;
    case 2:
      g = chroma, b = x;
      break;
    case 3:
      g = x, b = chroma;
      break;
    case 4:
      r = x, b = chroma;
      break;
    default:
      r = chroma, b = x;
      break;
  }
  const double m = v - chroma;
  return (static_cast<std::uint32_t>(byte(alpha)) << 24) | (static_cast<std::uint32_t>(byte(r + m)) << 16) |
         (static_cast<std::uint32_t>(byte(g + m)) << 8) | static_cast<std::uint32_t>(byte(b + m));
}

void HueSatWheelPainter::paint(Canvas& canvas, QSizeF size) const {
  const QPointF centre(size.width() / 2, size.height() / 2);
  const double radius = 0.92 * std::min(size.width() / 2, size.height() / 2);
  const double step = 2 * kPi / kSectors;
  for (int sector = 0; sector < kSectors; ++sector) {
    const double a = sector * step;
    const double hue = std::fmod(a * 180 / kPi, 360.0);
    for (int ring = 0; ring < kRings; ++ring) {
      const double inner = radius * ring / kRings;
      const double outer = radius * (ring + 1) / kRings;
      QPainterPath cell;
      cell.moveTo(polar(centre, inner, a));
      cell.lineTo(polar(centre, outer, a));
      cell.lineTo(polar(centre, outer, a + step));
      cell.lineTo(polar(centre, inner, a + step));
      cell.closeSubpath();
      CanvasPaint paint;
      paint.color = HsvColor{1, hue, (ring + 1.0) / kRings, value_}.toArgb();
      canvas.drawPath(cell, paint);
    }
  }
  CanvasPaint dot;
  dot.color = HsvColor{1, 0, 0, value_}.toArgb();
  canvas.drawCircle(centre, 0.12 * radius, dot);
}

DesignColorDiscPanel::DesignColorDiscPanel(DesignColorDiscPanelParams params, QWidget* parent)
    : QWidget(parent), params_(std::move(params)), hsv_(HsvColor::fromArgb(params_.color)) {
  setObjectName(QStringLiteral("color_disc_panel"));
  const std::shared_ptr<const S> strings = S::current();
  auto* column = new QVBoxLayout(this);
  const int margin = params_.compact ? 6 : 14;
  column->setContentsMargins(margin, margin, margin, margin);
  column->setSpacing(0);
  if (!params_.compact) {
    QLabel* title = settings_kit::makeLabel(strings->t(QStringLiteral("design.color_title")), 15, QFont::Bold,
                                            settings_kit::text(), this);
    title->setObjectName(QStringLiteral("color_disc_title"));
    column->addWidget(title);
    column->addSpacing(10);
  }
  disc_ = new Disc(*this, this);
  column->addWidget(disc_, 1);
  column->addSpacing(8);
  column->addWidget(settings_kit::makeLabel(strings->t(QStringLiteral("design.color_value")), 11,
                                            QFont::Normal, settings_kit::text(0.6), this));
  valueSlider_ = new QSlider(Qt::Horizontal, this);
  valueSlider_->setObjectName(QStringLiteral("color_disc_value"));
  valueSlider_->setRange(0, kDiscSliderSteps);
  connect(valueSlider_, &QSlider::valueChanged, this,
          [this](int v) { _setHsv(hsv_.withValue(double(v) / kDiscSliderSteps)); });
  column->addWidget(valueSlider_);
  column->addSpacing(8);
  auto* swatches = new QHBoxLayout;
  swatches->setSpacing(8);
  for (std::uint32_t argb : kSwatches) {
    auto* swatch = new Swatch(
        argb, [this, argb] { _setHsv(HsvColor::fromArgb(argb)); }, this);
    swatch->setObjectName(QStringLiteral("color_swatch_") + QString::number(argb, 16).toUpper());
    swatches->addWidget(swatch);
  }
  swatches->addStretch(1);
  column->addLayout(swatches);
  if (params_.showButtons) {
    column->addSpacing(12);
    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton(strings->t(QStringLiteral("common.cancel")), this);
    cancel->setObjectName(QStringLiteral("color_disc_cancel"));
    auto* ok = new QPushButton(strings->t(QStringLiteral("common.ok")), this);
    ok->setObjectName(QStringLiteral("color_disc_ok"));
    connect(cancel, &QPushButton::clicked, this, [this] {
      if (params_.onClose) params_.onClose(std::nullopt);
    });
    connect(ok, &QPushButton::clicked, this, [this] {
      if (params_.onClose) params_.onClose(hsv_.toArgb());
    });
    buttons->addWidget(cancel, 1);
    buttons->addWidget(ok, 1);
    column->addLayout(buttons);
  }
  refresh();
}

void DesignColorDiscPanel::present(DesignColorDiscPanelParams params) {
  const bool otherColour = params.color != params_.color;
  params_ = std::move(params);
  if (otherColour) hsv_ = HsvColor::fromArgb(params_.color);
  refresh();
}

void DesignColorDiscPanel::_setHsv(const HsvColor& hsv) {
  hsv_ = hsv;
  refresh();
  _emit(hsv_.toArgb());
}

void DesignColorDiscPanel::_emit(std::uint32_t argb) {
  if (params_.onChanged) params_.onChanged(argb);
}

void DesignColorDiscPanel::_onDisc(QPointF local, double side) {
  const QPointF d = local - QPointF(side / 2, side / 2);
  const double r = std::hypot(d.x(), d.y());
  if (r < 0.001) return;
  const double hue = std::fmod(std::atan2(d.y(), d.x()) * 180 / kPi + 360, 360.0);
  const double saturation = std::clamp(r / (side * 0.46), 0.0, 1.0);
  _setHsv({1, hue, saturation, hsv_.value});
}

void DesignColorDiscPanel::refresh() {
  const QSignalBlocker quiet(valueSlider_);
  valueSlider_->setValue(static_cast<int>(std::round(std::clamp(hsv_.value, 0.0, 1.0) * kDiscSliderSteps)));
  disc_->update();
}

}  // namespace orv::ui
