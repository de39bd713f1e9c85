#include "orv_canvas_ui/src/features/design/widgets/brush_cards/design_machine_analysis_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/widgets/brush_cards/machine_sheet_kit.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/paint_through_canvas.h"
#include "orv_design_core/src/surface/canvas.h"

namespace orv::ui {
namespace {

constexpr QRgb kMetricTrack = 0xFF2A2A3E;

// The chart of a metric row, drawn through the painter over its own width.
class MiniChart final : public QWidget {
 public:
  MiniChart(std::shared_ptr<const std::vector<double>> samples, QColor colour, QWidget* parent)
      : QWidget(parent), painter_(std::move(samples), std::move(colour)) {
    setObjectName(QStringLiteral("machine-mini-chart"));
    setFixedHeight(22);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    paintThroughCanvas(*this, [this](Canvas& canvas) { painter_.paint(canvas, size()); });
  }

 private:
  DesignMachineMiniChartPainter painter_;
};

}  // namespace

double simScoreFraction(double score) {
  if (std::isnan(score)) return 0;
  return std::clamp(score, 0.0, 100.0) / 100.0;
}

QString sheetScoreText(double score) {
  return QString::number(static_cast<int>(std::round(simScoreFraction(score) * 100)));
}

void DesignMachineMiniChartPainter::paint(Canvas& canvas, QSizeF size) const {
  const std::size_t n = samples_ ? samples_->size() : 0;
  if (n < 2) return;
  QPainterPath line;
  for (std::size_t i = 0; i < n; ++i) {
    const double raw = (*samples_)[i];
    const double v = std::isnan(raw) ? 0 : std::clamp(raw, 0.0, 1.0);
    const QPointF at(size.width() / double(n - 1) * double(i), (1 - v) * size.height());
    if (i == 0) {
      line.moveTo(at);
    } else {
      line.lineTo(at);
    }
  }
  QColor colour = color_;
  colour.setAlphaF(0.65 * color_.alphaF());
  CanvasPaint paint = CanvasPaint::stroke(colour.rgba(), 1.5, Qt::RoundCap);
  paint.strokeJoin = Qt::RoundJoin;
  canvas.drawPath(line, paint);
}

DesignMachineMetricRow::DesignMachineMetricRow(const QString& label, const QString& icon, double score,
                                               const QColor& color, std::vector<double> samples,
                                               QWidget* parent)
    : QWidget(parent), fraction_(simScoreFraction(score)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  row->addWidget(machine_sheet::label(icon, 18, QFont::Normal, color, this));
  QLabel* name = machine_sheet::label(label, 13, QFont::DemiBold, QColor(0xEE, 0xEE, 0xF4), this);
  name->setFixedWidth(80);
  row->addWidget(name);
  auto* middle = new QVBoxLayout;
  middle->setSpacing(4);
  middle->addWidget(new machine_sheet::ScoreBar(fraction_, QColor::fromRgba(kMetricTrack), color, this));
  if (samples.size() >= 4) {
    chart_ = new MiniChart(std::make_shared<const std::vector<double>>(std::move(samples)), color, this);
    middle->addWidget(chart_);
  }
  row->addLayout(middle, 1);
  QLabel* value = machine_sheet::label(sheetScoreText(score), 13, QFont::Bold, color, this);
  value->setObjectName(QStringLiteral("machine-metric-score"));
  value->setFixedWidth(36);
  value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  row->addWidget(value);
}

QString DesignMachineMetricRow::scoreText() const {
  const auto* value = findChild<QLabel*>(QStringLiteral("machine-metric-score"));
  return value ? value->text() : QString();
}

QColor DesignMachineAnalysisSheet::_gradeColor(const QString& grade) {
  if (grade == QLatin1String("S")) return QColor::fromRgba(0xFFFFD700);
  if (grade == QLatin1String("A")) return QColor::fromRgba(0xFF64E89E);
  if (grade == QLatin1String("B")) return QColor::fromRgba(0xFF56C8E8);
  if (grade == QLatin1String("C")) return QColor::fromRgba(0xFFFFB347);
  if (grade == QLatin1String("D")) return QColor::fromRgba(0xFFFF8A65);
  return QColor::fromRgba(0xFFEF5350);
}

QStringList DesignMachineAnalysisSheet::_tipLines() const {
  QStringList lines;
  const std::shared_ptr<const S> strings = S::current();
  for (const QString& key : machineCoachingTipKeys(analysis_, blowoutRatio_)) lines << strings->t(key);
  return lines;
}

DesignMachineAnalysisSheet::DesignMachineAnalysisSheet(MachineStrokeAnalysis analysis, double blowoutRatio,
                                                       QWidget* parent)
    : QWidget(parent),
      analysis_(std::move(analysis)),
      blowoutRatio_(blowoutRatio),
      grade_(gradeForScore(analysis_.overallScore)) {
  setObjectName(QStringLiteral("machine-analysis-sheet"));
  const QColor gradeColour = _gradeColor(grade_);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 16, 20, 24);
  column->setSpacing(0);
  auto* header = new QHBoxLayout;
  header->addWidget(machine_sheet::label(S::current()->t(QStringLiteral("design.machine_analysis_title")), 18,
                                         QFont::Bold, Qt::white, this),
                    1);
  header->addWidget(new machine_sheet::GradeBox(grade_, gradeColour, 52, 24, this));
  column->addLayout(header);
  column->addSpacing(6);
  QLabel* figures =
      machine_sheet::label(QString::number(analysis_.pointCount) + QStringLiteral(" punti · ") +
                               QString::number(static_cast<long long>(
                                   std::round(std::isfinite(analysis_.lengthPx) ? analysis_.lengthPx : 0))) +
                               QStringLiteral(" px lunghezza"),
                           12, QFont::Normal, QColor(0x99, 0x99, 0xAA), this);
  figures->setObjectName(QStringLiteral("machine-analysis-figures"));
  column->addWidget(figures);
  column->addSpacing(16);
  std::vector<double> fluidity;
  for (const double v : analysis_.curvatureSamples) fluidity.push_back(1 - v);
  std::vector<double> stability;
  for (const double v : analysis_.deviationSamples) stability.push_back(1 - v);
  struct Metric {
    const char* key;
    const char* label;
    const char* icon;
    double score;
    QRgb colour;
    std::vector<double> samples;
  };
  const Metric metrics[] = {
      {"machine-metric-pressure", "Pressione", "\u261D", analysis_.pressureScore, 0xFF2563EB,
       analysis_.pressureSamples},
      {"machine-metric-fluidity", "Fluidità", "\u224B", analysis_.fluidityScore, 0xFF2196F3, fluidity},
      {"machine-metric-stability", "Stabilità", "\u2194", analysis_.tremorScore, 0xFF4CAF50, stability},
  };
  for (std::size_t i = 0; i < std::size(metrics); ++i) {
    if (i) column->addSpacing(14);
    auto* row = new DesignMachineMetricRow(QString::fromUtf8(metrics[i].label),
                                           QString::fromUtf8(metrics[i].icon), metrics[i].score,
                                           QColor::fromRgba(metrics[i].colour), metrics[i].samples, this);
    row->setObjectName(QString::fromLatin1(metrics[i].key));
    column->addWidget(row);
  }
  column->addSpacing(18);
  auto* total = new machine_sheet::TintedBox(QColor(255, 255, 255, 14), this);
  auto* totalRow = new QHBoxLayout(total);
  totalRow->setContentsMargins(14, 10, 14, 10);
  totalRow->addWidget(machine_sheet::label(QStringLiteral("Punteggio totale"), 14, QFont::DemiBold,
                                           QColor(0xEE, 0xEE, 0xF4), total),
                      1);
  QLabel* overall = machine_sheet::label(sheetScoreText(analysis_.overallScore) + QStringLiteral("/100"), 22,
                                         QFont::Black, gradeColour, total);
  overall->setObjectName(QStringLiteral("machine-analysis-total"));
  totalRow->addWidget(overall);
  column->addWidget(total);
  column->addSpacing(14);
  for (const QString& tip : _tipLines()) {
    QLabel* line = machine_sheet::label(tip, 12.5, QFont::Normal, QColor(0x99, 0x99, 0xAA), this);
    line->setObjectName(QStringLiteral("machine-analysis-tip"));
    line->setWordWrap(true);
    column->addWidget(line);
    column->addSpacing(8);
  }
}

}  // namespace orv::ui
