#include "orv_canvas_ui/src/features/design/workspace/simulation/simulation_stroke_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

constexpr int kLabelColumn = 62;

// The bar of a metric: 4 px high, 3 px corners, the line colour at 25 % under the fill.
class MetricBar final : public QWidget {
 public:
  MetricBar(double fraction, QColor colour, QWidget* parent)
      : QWidget(parent), fraction_(fraction), colour_(std::move(colour)) {
    setFixedHeight(4);
    setMinimumWidth(20);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(settings_kit::line(0.25));
    painter.drawRoundedRect(QRectF(rect()), 3, 3);
    if (fraction_ <= 0) return;
    painter.setBrush(colour_);
    painter.drawRoundedRect(QRectF(0, 0, width() * fraction_, height()), 3, 3);
  }

 private:
  double fraction_;
  QColor colour_;
};

// The grade letter in a 34 x 34 badge with 9 px corners and a 2 px border of its colour.
class GradeBadge final : public QWidget {
 public:
  GradeBadge(const QString& grade, QWidget* parent)
      : QWidget(parent), colour_(DesignMachineAnalysisSheet::_gradeColor(grade)) {
    setFixedSize(34, 34);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    QLabel* letter = settings_kit::makeLabel(grade, 15, QFont::Black, colour_, this);
    letter->setObjectName(QStringLiteral("sim_grade"));
    letter->setAlignment(Qt::AlignCenter);
    column->addWidget(letter);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour_, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 9, 9);
  }

 private:
  QColor colour_;
};

}  // namespace

SimulationMetricRow::SimulationMetricRow(const QString& label, double value, const QColor& barColour,
                                         QWidget* parent)
    : QWidget(parent), fraction_(simScoreFraction(value)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  QLabel* name = settings_kit::makeLabel(label, 10, QFont::Normal, settings_kit::text(0.55), this);
  name->setFixedWidth(kLabelColumn);
  row->addWidget(name);
  row->addWidget(new MetricBar(fraction_, barColour, this), 1);
  QLabel* percent = settings_kit::makeLabel(percentText(), 10, QFont::Bold, settings_kit::text(), this);
  percent->setObjectName(QStringLiteral("sim_metric_percent"));
  row->addWidget(percent);
}

QString SimulationMetricRow::percentText() const {
  return QString::number(static_cast<int>(std::round(fraction_ * 100))) + QLatin1Char('%');
}

SimulationStrokeCard::SimulationStrokeCard(const MachineStrokeAnalysis& analysis, std::function<void()> onTap,
                                           bool hudSurface, QWidget* parent)
    : QWidget(parent),
      grade_(gradeForScore(analysis.overallScore)),
      onTap_(std::move(onTap)),
      hudSurface_(hudSurface) {
  setObjectName(QStringLiteral("sim_stroke_card"));
  const std::shared_ptr<const S> strings = S::current();
  const QColor colour = DesignMachineAnalysisSheet::_gradeColor(grade_);
  auto* column = new QVBoxLayout(this);
  if (hudSurface_) {
    column->setContentsMargins(10, 10, 10, 8);
  } else {
    column->setContentsMargins(0, 0, 0, 0);
  }
  column->setSpacing(0);
  auto* header = new QHBoxLayout;
  header->setContentsMargins(0, 0, 0, 0);
  header->addWidget(settings_kit::makeLabel(strings->t(QStringLiteral("workspace.sim_last_stroke")), 10,
                                            QFont::Bold, settings_kit::text(0.55), this));
  header->addStretch(1);
  header->addWidget(new GradeBadge(grade_, this));
  column->addLayout(header);
  column->addSpacing(8);
  auto* pressure = new SimulationMetricRow(strings->t(QStringLiteral("workspace.sim_metric_pressure")),
                                           analysis.pressureScore, QColor(0x25, 0x63, 0xEB), this);
  pressure->setObjectName(QStringLiteral("sim_metric_pressure"));
  column->addWidget(pressure);
  column->addSpacing(4);
  auto* fluidity = new SimulationMetricRow(strings->t(QStringLiteral("workspace.sim_metric_fluidity")),
                                           analysis.fluidityScore, QColor(0x21, 0x96, 0xF3), this);
  fluidity->setObjectName(QStringLiteral("sim_metric_fluidity"));
  column->addWidget(fluidity);
  column->addSpacing(6);
  const double overall = std::isfinite(analysis.overallScore) ? analysis.overallScore : 0.0;
  QLabel* score = settings_kit::makeLabel(
      QString::number(static_cast<long long>(std::round(overall))) + QStringLiteral("/100"), 11, QFont::Bold,
      colour, this);
  score->setObjectName(QStringLiteral("sim_overall"));
  column->addWidget(score);
  if (onTap_) setCursor(Qt::PointingHandCursor);
}

void SimulationStrokeCard::paintEvent(QPaintEvent*) {
  if (!hudSurface_) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(settings_kit::line(0.08));
  painter.drawRoundedRect(QRectF(rect()), 10, 10);
}

void SimulationStrokeCard::mousePressEvent(QMouseEvent* event) {
  event->accept();
}

void SimulationStrokeCard::mouseReleaseEvent(QMouseEvent* event) {
  if (onTap_ && rect().contains(event->position().toPoint())) onTap_();
}

SimulationRaisedCard::SimulationRaisedCard(double elevation, double surfaceOpacity, double borderWidth,
                                           QWidget* parent)
    : QWidget(parent), elevation_(elevation), surfaceOpacity_(surfaceOpacity), borderWidth_(borderWidth) {}

void SimulationRaisedCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF inner = QRectF(rect()).adjusted(borderWidth_, borderWidth_, -borderWidth_ - elevation_ / 2,
                                               -borderWidth_ - elevation_ / 2);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0, 18));
  painter.drawRoundedRect(inner.translated(elevation_ / 4, elevation_ / 2), 12, 12);
  QColor surface(0xFA, 0xFA, 0xFA);
  surface.setAlphaF(float(surfaceOpacity_));
  QColor border(0x6B, 0x72, 0x80);
  border.setAlphaF(0.45f);
  painter.setPen(QPen(border, borderWidth_));
  painter.setBrush(surface);
  painter.drawRoundedRect(inner, 12, 12);
}

SimulationRevisionWatch::SimulationRevisionWatch(ProviderContainer& container, std::function<void()> onChange)
    : onChange_(std::move(onChange)) {
  follow(container.read(designScreenBridgeProvider));
  bridgeWatch_ =
      container.watch(designScreenBridgeProvider, [this](const std::shared_ptr<DesignScreenBridge>& b) {
        follow(b);
        if (onChange_) onChange_();
      });
}

void SimulationRevisionWatch::follow(const std::shared_ptr<DesignScreenBridge>& bridge) {
  std::shared_ptr<ValueNotifier<int>> next = bridge ? bridge->simulationRevision : nullptr;
  if (next == revision_) return;
  revisionWatch_.reset();
  revision_ = std::move(next);
  if (revision_)
    revisionWatch_ = ListenerSubscription(*revision_, [this] {
      if (onChange_) onChange_();
    });
}

}  // namespace orv::ui
