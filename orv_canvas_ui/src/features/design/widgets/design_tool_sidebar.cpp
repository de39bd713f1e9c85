#include "orv_canvas_ui/src/features/design/widgets/design_tool_sidebar.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace orv::ui {
namespace {

constexpr int kPillWidth = 36;
constexpr double kMainSlider = 130;
constexpr std::int64_t kLongPressMicros = 500'000;
const QColor kPill(0xFF, 0xFF, 0xFF, 235);
const QColor kBorder(0x5A, 0x66, 0x78, 70);
const QColor kAccent(0x0A, 0x84, 0xFF);
const QColor kSecondaryText(0x5A, 0x66, 0x78);

double channel(double c) {
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// A rounded box painting its fill and border.
class Pill final : public QWidget {
 public:
  Pill(QColor fill, QColor border, double radius, QWidget* parent)
      : QWidget(parent), fill_(fill), border_(border), radius_(radius) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(border_, 1.5));
    painter.setBrush(fill_);
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    painter.drawRoundedRect(box, std::min(radius_, box.width() / 2), std::min(radius_, box.width() / 2));
  }

 private:
  QColor fill_;
  QColor border_;
  double radius_;
};

QLabel* sidebarCaption(const QString& text, bool value, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setPixelSize(value ? 9 : 8);
  font.setWeight(value ? QFont::Black : QFont::DemiBold);
  label->setFont(font);
  label->setAlignment(Qt::AlignCenter);
  label->setStyleSheet(QStringLiteral("color: %1;").arg((value ? kAccent : kSecondaryText).name()));
  // Smaller type until the whole text fits the pill on one line: none of it is cut off.
  const int room = kPillWidth - 2;
  double size = QFontInfo(font).pointSizeF();
  for (int i = 0; i < 20 && QFontMetricsF(font).horizontalAdvance(text) > room; ++i) {
    const double wide = QFontMetricsF(font).horizontalAdvance(text);
    size = std::max(1.0, size * std::min(0.95, room / wide));
    font.setPointSizeF(size);
  }
  label->setFont(font);
  return label;
}

int stepOf(double value) {
  return int(std::lround(std::clamp(value, 0.0, 1.0) * DesignToolSidebar::kSliderSteps));
}

}  // namespace

QColor dotContentColor(const QColor& dot) {
  const double luminance =
      0.2126 * channel(dot.redF()) + 0.7152 * channel(dot.greenF()) + 0.0722 * channel(dot.blueF());
  return luminance > 0.45 ? QColor(0x0D, 0x11, 0x17) : QColor(Qt::white);
}

ValueNotifier<bool>& DesignToolSidebar::_inMano() {
  static ValueNotifier<bool> held(false);
  return held;
}

DesignToolSidebar::DesignToolSidebar(TimerService& timers, DesignToolSidebarParams params, QWidget* parent)
    : QWidget(parent), timers_(timers), params_(std::move(params)) {
  setObjectName(QStringLiteral("design-tool-sidebar"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSizeConstraint(QLayout::SetFixedSize);
  rebuild();
}

DesignToolSidebar::~DesignToolSidebar() {
  if (bubble_) _inMano().setValue(false);
}

void DesignToolSidebar::present(DesignToolSidebarParams params) {
  params_ = std::move(params);
  rebuild();
}

QSlider* DesignToolSidebar::slider(const char* key, double length, double value,
                                   std::function<void(double)> onChanged) {
  auto* s = new QSlider(Qt::Vertical);
  s->setObjectName(QString::fromLatin1(key));
  s->setRange(0, kSliderSteps);
  s->setValue(stepOf(value));
  s->setFixedSize(kPillWidth - 8, int(std::lround(length)));
  if (onChanged) {
    connect(s, &QSlider::valueChanged, this,
            [onChanged](int step) { onChanged(double(step) / DesignToolSidebar::kSliderSteps); });
  }
  return s;
}

QWidget* DesignToolSidebar::pill(const std::optional<QString>& label, const std::optional<QString>& valueText,
                                 QSlider* s) {
  auto* box = new Pill(kPill, kBorder, kPillWidth / 2.0, body_);
  box->setFixedWidth(kPillWidth);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(2, 10, 2, 10);
  column->setSpacing(4);
  if (label) column->addWidget(sidebarCaption(*label, false, box));
  s->setParent(box);
  column->addWidget(s, 0, Qt::AlignHCenter);
  if (valueText) column->addWidget(sidebarCaption(*valueText, true, box));
  return box;
}

QWidget* DesignToolSidebar::dot() {
  const QColor fill = params_.dotColor.value_or(kPill);
  QColor border = params_.dotColor ? *params_.dotColor : kBorder;
  if (params_.dotColor) border.setAlphaF(0.7f);
  auto* circle = new Pill(fill, border, kPillWidth / 2.0, body_);
  circle->setObjectName(QStringLiteral("punto-strumento"));
  circle->setFixedSize(kPillWidth, kPillWidth);
  auto* content = new QLabel(params_.dotIcon.value_or(params_.dotLabel.value_or(QString())), circle);
  content->setObjectName(QStringLiteral("punto-testo"));
  QFont font = content->font();
  font.setPixelSize(params_.dotIcon ? 14 : 9);
  font.setBold(!params_.dotIcon);
  content->setFont(font);
  content->setAlignment(Qt::AlignCenter);
  content->setGeometry(circle->rect());
  content->setAttribute(Qt::WA_TransparentForMouseEvents);
  const QColor ink = params_.dotColor ? dotContentColor(*params_.dotColor) : kSecondaryText;
  content->setStyleSheet(QStringLiteral("color: %1;").arg(ink.name()));
  circle->installEventFilter(this);
  return circle;
}

QWidget* DesignToolSidebar::hardnessCard() {
  auto* card = new Pill(kPill, kBorder, 12, body_);
  card->setObjectName(QStringLiteral("gomma-durezza"));
  card->setFixedWidth(76);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  const auto cell = [&](const QString& text, bool hard) {
    const bool selected = *params_.eraserHard == hard;
    auto* label = new QLabel(text, card);
    label->setObjectName(hard ? QStringLiteral("gomma-dura") : QStringLiteral("gomma-morbida"));
    label->setFixedHeight(34);
    label->setAlignment(Qt::AlignCenter);
    QColor back = kAccent;
    back.setAlphaF(selected ? 0.12f : 0);
    label->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 10px;")
                             .arg((selected ? kAccent : kSecondaryText).name(), back.name(QColor::HexArgb)));
    label->setProperty("selected", selected);
    label->installEventFilter(this);
    column->addWidget(label);
  };
  cell(params_.eraserHardLabel.value_or(QString()), true);
  cell(params_.eraserSoftLabel.value_or(QString()), false);
  return card;
}

void DesignToolSidebar::rebuild() {
  if (body_) {
    body_->hide();
    body_->deleteLater();
  }
  bubble_ = nullptr;
  body_ = new QWidget(this);
  auto* column = new QVBoxLayout(body_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  QSlider* main = slider("cursore-dimensione", kMainSlider, params_.value, params_.onChanged);
  if (params_.bolla) {
    connect(main, &QSlider::sliderPressed, this, [this] { showBubble(true); });
    connect(main, &QSlider::sliderReleased, this, [this] { showBubble(false); });
  }
  column->addWidget(pill(params_.sliderLabel, params_.sliderValueText, main), 0, Qt::AlignRight);
  if (params_.secondarySliderValue && params_.onSecondarySliderChanged) {
    QSlider* second = slider("cursore-opacita", kMainSlider * 0.72, *params_.secondarySliderValue,
                             params_.onSecondarySliderChanged);
    column->addWidget(pill(params_.secondaryLabel, params_.secondaryValueText, second), 0, Qt::AlignRight);
  }
  if (params_.eraserHard && params_.onEraserHardChanged) {
    column->addWidget(hardnessCard(), 0, Qt::AlignRight);
  } else {
    column->addWidget(dot(), 0, Qt::AlignRight);
  }
  layout()->addWidget(body_);
  body_->show();
}

void DesignToolSidebar::showBubble(bool on) {
  _inMano().setValue(on);
  if (bubble_) {
    bubble_->deleteLater();
    bubble_ = nullptr;
  }
  if (!on || !params_.bolla) return;
  bubble_ = params_.bolla();
  bubble_->setParent(body_);
  bubble_->setObjectName(QStringLiteral("bolla-misura"));
  bubble_->setAttribute(Qt::WA_TransparentForMouseEvents);
  bubble_->adjustSize();
  const QWidget* first = body_->layout()->itemAt(0)->widget();
  bubble_->move(first->x() + 46, first->y() + (first->height() - bubble_->height()) / 2);
  bubble_->show();
  bubble_->raise();
}

bool DesignToolSidebar::eventFilter(QObject* watched, QEvent* event) {
  const QString name = watched->objectName();
  if (event->type() == QEvent::MouseButtonPress && name == QLatin1String("punto-strumento")) {
    longPressed_ = false;
    longPress_ = timers_.oneShot(kLongPressMicros, [this] {
      longPressed_ = true;
      if (params_.onDotLongPress) params_.onDotLongPress();
    });
    return true;
  }
  if (event->type() == QEvent::MouseButtonRelease && name == QLatin1String("punto-strumento")) {
    longPress_.cancel();
    if (!longPressed_ && params_.onDotTap) params_.onDotTap();
    return true;
  }
  if (event->type() == QEvent::MouseButtonRelease && name.startsWith(QLatin1String("gomma-"))) {
    if (params_.onEraserHardChanged) params_.onEraserHardChanged(name == QLatin1String("gomma-dura"));
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace orv::ui
