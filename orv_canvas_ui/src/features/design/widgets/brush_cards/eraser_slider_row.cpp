#include "orv_canvas_ui/src/features/design/widgets/brush_cards/eraser_slider_row.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/theme/orv_colors.h"

namespace orv::ui {
namespace {

constexpr QRgb kEraserAccent = 0xFF2563EB;
constexpr QRgb kEraserText = 0xFF1F2937;
constexpr double kTrackHeight = 3;
constexpr double kThumbRadius = 7;
constexpr double kHaloRadius = 14;

double clamp01(double t) {
  return std::isnan(t) ? 0.0 : std::clamp(t, 0.0, 1.0);
}

}  // namespace

double eraserSliderPosition(double value, double min, double max, bool logScale) {
  if (!(max > min)) return 0;
  const double v = std::isnan(value) ? min : std::clamp(value, min, max);
  if (logScale) return clamp01((std::log(v) - std::log(min)) / (std::log(max) - std::log(min)));
  return clamp01((v - min) / (max - min));
}

double eraserSliderValue(double t, double min, double max, bool logScale) {
  t = clamp01(t);
  // The ends are the limits exactly, not a rounding of them.
  if (t == 0) return min;
  if (t == 1) return max;
  const double v =
      logScale ? std::exp(std::log(min) + t * (std::log(max) - std::log(min))) : min + t * (max - min);
  return std::clamp(v, min, max);
}

// The track and thumb; a press anywhere on it starts a drag at that place.
class EraserSliderTrack final : public QWidget {
 public:
  EraserSliderTrack(EraserSliderRow* row, bool lightCard) : QWidget(row), row_(row), lightCard_(lightCard) {
    setObjectName(QStringLiteral("eraser-slider-track"));
    setMinimumHeight(int(2 * kHaloRadius));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
  }
  bool held = false;

  double positionAt(double x) const {
    const double span = width() - 2 * kHaloRadius;
    return span > 0 ? clamp01((x - kHaloRadius) / span) : 0;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor accent = lightCard_ ? QColor::fromRgba(kEraserAccent) : OrvColors::orvTextPrimary(this);
    const double y = height() / 2.0;
    const double span = std::max(0.0, width() - 2 * kHaloRadius);
    const double x = kHaloRadius + span * row_->position();
    QColor rest = accent;
    rest.setAlphaF(0.24);
    p.setPen(Qt::NoPen);
    p.setBrush(rest);
    p.drawRoundedRect(QRectF(kHaloRadius, y - kTrackHeight / 2, span, kTrackHeight), 1.5, 1.5);
    p.setBrush(accent);
    p.drawRoundedRect(QRectF(kHaloRadius, y - kTrackHeight / 2, x - kHaloRadius, kTrackHeight), 1.5, 1.5);
    if (held) {
      QColor halo = accent;
      halo.setAlphaF(0.12);
      p.setBrush(halo);
      p.drawEllipse(QPointF(x, y), kHaloRadius, kHaloRadius);
    }
    p.setBrush(accent);
    p.drawEllipse(QPointF(x, y), kThumbRadius, kThumbRadius);
  }
  void mousePressEvent(QMouseEvent* event) override {
    held = true;
    row_->_dragTo(positionAt(event->position().x()));
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (held) row_->_dragTo(positionAt(event->position().x()));
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (!held) return;
    row_->_dragTo(positionAt(event->position().x()));
    row_->_endDrag();
  }

 private:
  EraserSliderRow* row_;
  bool lightCard_;
};

EraserSliderRow::EraserSliderRow(EraserSliderProps props, QWidget* parent)
    : QWidget(parent), props_(std::move(props)), value_(props_.value) {
  setObjectName(QStringLiteral("eraser-slider-row"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  track_ = new EraserSliderTrack(this, props_.lightCard);
  row->addWidget(track_, 1);
  label_ = new QLabel(props_.valueLabel ? props_.valueLabel(value_) : QString(), this);
  label_->setObjectName(QStringLiteral("eraser-slider-value"));
  label_->setFixedWidth(52);
  label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QFont font = label_->font();
  font.setPointSizeF(9);
  font.setBold(true);
  label_->setFont(font);
  if (props_.lightCard) {
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(kEraserText));
    label_->setPalette(palette);
  }
  row->addWidget(label_);
}

double EraserSliderRow::position() const {
  return eraserSliderPosition(value_, props_.min, props_.max, props_.logScale);
}

bool EraserSliderRow::dragging() const {
  return track_->held;
}

void EraserSliderRow::present(double value) {
  if (dragging()) return;
  value_ = value;
  if (props_.valueLabel) label_->setText(props_.valueLabel(value_));
  track_->update();
}

void EraserSliderRow::_dragTo(double t) {
  value_ = eraserSliderValue(t, props_.min, props_.max, props_.logScale);
  if (props_.valueLabel) label_->setText(props_.valueLabel(value_));
  track_->update();
  if (props_.onChanged) props_.onChanged(value_);
}

void EraserSliderRow::_endDrag() {
  track_->held = false;
  track_->update();
  if (props_.onDragEnd) props_.onDragEnd();
}

}  // namespace orv::ui
