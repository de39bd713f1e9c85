#include "orv_canvas_ui/src/features/design/widgets/brush_cards/design_session_summary_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/widgets/brush_cards/design_machine_analysis_sheet.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/machine_sheet_kit.h"

namespace orv::ui {
namespace {

constexpr QRgb kSummaryTrack = 0xFF2A2A4A;
constexpr QRgb kRed = 0xFFEF5350;
constexpr QRgb kGreen = 0xFF64E89E;
constexpr QRgb kOrange = 0xFFFFB347;

int roundedPercent(double ratio) {
  return std::isfinite(ratio) ? static_cast<int>(std::round(ratio * 100)) : 0;
}

}  // namespace

QString sessionDistanceText(double totalLengthPx) {
  const double cm = std::isfinite(totalLengthPx) ? totalLengthPx / 37.8 : 0;
  return QStringLiteral("≈ ") + QString::number(cm, 'f', 1) + QStringLiteral(" cm");
}

QString sessionDiagnosticText(double ratio, const QString& suffix) {
  const int percent = roundedPercent(ratio);
  return percent == 0 ? QStringLiteral("Nessuno") : QString::number(percent) + suffix;
}

QColor sessionDiagnosticColor(double ratio, int greenUpTo, int orangeUpTo) {
  const int percent = roundedPercent(ratio);
  if (percent <= greenUpTo) return QColor::fromRgba(kGreen);
  return QColor::fromRgba(percent <= orangeUpTo ? kOrange : kRed);
}

QColor sessionPressureColor(double averagePressure01) {
  const int p = roundedPercent(averagePressure01);
  if (p < 30) return QColor::fromRgba(kRed);
  return QColor::fromRgba(p <= 80 ? kGreen : kOrange);
}

QString DesignSessionSummarySheet::_fmt(std::int64_t durationUs) {
  const std::int64_t seconds = std::max<std::int64_t>(0, durationUs / 1'000'000);
  const std::int64_t m = seconds / 60;
  const std::int64_t s = seconds % 60;
  if (m == 0) return QString::number(s) + QStringLiteral("s");
  return QString::number(m) + QStringLiteral("m ") + QString::number(s) + QStringLiteral("s");
}

QWidget* DesignSessionSummarySheet::_card(const QString& title, QWidget* content) {
  auto* card = new machine_sheet::TintedBox(QColor(255, 255, 255, 12), this, QColor(255, 255, 255, 20));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(14, 12, 14, 12);
  column->setSpacing(8);
  if (!title.isEmpty())
    column->addWidget(machine_sheet::label(title, 12, QFont::Bold, QColor(0x99, 0x99, 0xAA), card));
  content->setParent(card);
  column->addWidget(content);
  return card;
}

QWidget* DesignSessionSummarySheet::_row(const QString& label, const QString& value, const QColor& valueColor,
                                         const QString& key) {
  auto* row = new QWidget(this);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 2, 0, 2);
  layout->addWidget(machine_sheet::label(label, 13, QFont::Normal, QColor(0x99, 0x99, 0xAA), row), 1);
  QLabel* shown = machine_sheet::label(value, 13, QFont::DemiBold, valueColor, row);
  if (!key.isEmpty()) shown->setObjectName(key);
  layout->addWidget(shown);
  return row;
}

QWidget* DesignSessionSummarySheet::_scoreRow(const QString& label, double score, const QColor& color) {
  auto* row = new QWidget(this);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  QLabel* name = machine_sheet::label(label, 13, QFont::Normal, QColor(0xCC, 0xCC, 0xDD), row);
  name->setFixedWidth(90);
  layout->addWidget(name);
  layout->addWidget(
      new machine_sheet::ScoreBar(simScoreFraction(score), QColor::fromRgba(kSummaryTrack), color, row), 1);
  QLabel* value = machine_sheet::label(sheetScoreText(score), 13, QFont::Bold, color, row);
  value->setFixedWidth(36);
  value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  layout->addWidget(value);
  return row;
}

DesignSessionSummarySheet::DesignSessionSummarySheet(MachineSessionSummary summary, QWidget* parent)
    : QWidget(parent), summary_(std::move(summary)) {
  setObjectName(QStringLiteral("session-summary-sheet"));
  const QString grade = summary_.sessionGrade();
  const QColor gradeColour = DesignMachineAnalysisSheet::_gradeColor(grade);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 8, 20, 28);
  column->setSpacing(12);
  auto* handle = new machine_sheet::TintedBox(QColor(255, 255, 255, 60), this);
  handle->setFixedSize(36, 4);
  column->addWidget(handle, 0, Qt::AlignHCenter);
  auto* header = new QHBoxLayout;
  auto* titles = new QVBoxLayout;
  titles->setSpacing(2);
  titles->addWidget(
      machine_sheet::label(QStringLiteral("Riepilogo sessione"), 18, QFont::Bold, Qt::white, this));
  titles->addWidget(machine_sheet::label(QStringLiteral("Analisi multi-tratto"), 12, QFont::Normal,
                                         QColor(0x99, 0x99, 0xAA), this));
  header->addLayout(titles, 1);
  header->addWidget(new machine_sheet::GradeBox(grade, gradeColour, 60, 26, this));
  column->addLayout(header);

  auto* counts = new QWidget;
  auto* countRows = new QVBoxLayout(counts);
  countRows->setContentsMargins(0, 0, 0, 0);
  countRows->addWidget(_row(QStringLiteral("Tratti registrati"), QString::number(summary_.records().size()),
                            QColor(0xCC, 0xCC, 0xDD), QStringLiteral("session-strokes")));
  countRows->addWidget(_row(QStringLiteral("Durata sessione"), _fmt(summary_.durationUs()),
                            QColor(0xCC, 0xCC, 0xDD), QStringLiteral("session-duration")));
  countRows->addWidget(_row(QStringLiteral("Distanza totale"), sessionDistanceText(summary_.totalLengthPx()),
                            QColor(0xCC, 0xCC, 0xDD), QStringLiteral("session-distance")));
  const double pressure = summary_.avgPressure01();
  countRows->addWidget(_row(QStringLiteral("Pressione media"),
                            QString::number(roundedPercent(pressure)) + "%", sessionPressureColor(pressure),
                            QStringLiteral("session-pressure")));
  column->addWidget(_card(QString(), counts));

  auto* scores = new QWidget;
  auto* scoreRows = new QVBoxLayout(scores);
  scoreRows->setContentsMargins(0, 0, 0, 0);
  scoreRows->setSpacing(6);
  scoreRows->addWidget(
      _scoreRow(QStringLiteral("Pressione"), summary_.avgPressureScore(), QColor::fromRgba(0xFF2563EB)));
  scoreRows->addWidget(
      _scoreRow(QStringLiteral("Fluidità"), summary_.avgFluidityScore(), QColor::fromRgba(0xFF2196F3)));
  scoreRows->addWidget(
      _scoreRow(QStringLiteral("Stabilità"), summary_.avgTremorScore(), QColor::fromRgba(0xFF4CAF50)));
  scoreRows->addWidget(_row(QStringLiteral("Qualità complessiva"),
                            sheetScoreText(summary_.avgOverallScore()) + QStringLiteral("/100"), gradeColour,
                            QStringLiteral("session-quality")));
  column->addWidget(_card(QStringLiteral("Punteggi medi"), scores));

  auto* diagnostics = new QWidget;
  auto* diagnosticRows = new QVBoxLayout(diagnostics);
  diagnosticRows->setContentsMargins(0, 0, 0, 0);
  const double lost = summary_.lostImpactsRatio();
  diagnosticRows->addWidget(_row(QStringLiteral("Colpi persi (stima)"), sessionDiagnosticText(lost, "%"),
                                 sessionDiagnosticColor(lost, 10, 20), QStringLiteral("session-lost")));
  const double blowout = summary_.blowoutFrequency();
  diagnosticRows->addWidget(_row(QStringLiteral("Blowout"), sessionDiagnosticText(blowout, " % dei tratti"),
                                 sessionDiagnosticColor(blowout, 10, 30), QStringLiteral("session-blowout")));
  column->addWidget(_card(QStringLiteral("Diagnostica"), diagnostics));

  // A few techniques at most: three chips to a line, 8 apart, lines 6 apart.
  auto* chips = new QWidget;
  auto* lines = new QVBoxLayout(chips);
  lines->setContentsMargins(0, 0, 0, 0);
  lines->setSpacing(6);
  QHBoxLayout* flow = nullptr;
  for (const QString& technique : summary_.detectedTechniques()) {
    if (!flow || flow->count() == 3) {
      if (flow) flow->addStretch(1);
      flow = new QHBoxLayout;
      flow->setSpacing(8);
      lines->addLayout(flow);
    }
    auto* chip =
        new machine_sheet::TintedBox(QColor(0x56, 0xC8, 0xE8, 40), chips, QColor(0x56, 0xC8, 0xE8, 110));
    auto* inside = new QHBoxLayout(chip);
    inside->setContentsMargins(10, 4, 10, 4);
    QLabel* name = machine_sheet::label(technique, 12, QFont::DemiBold, QColor(0xCC, 0xEE, 0xF8), chip);
    name->setObjectName(QStringLiteral("session-technique"));
    inside->addWidget(name);
    flow->addWidget(chip);
  }
  if (flow) flow->addStretch(1);
  column->addWidget(_card(QStringLiteral("Tecniche rilevate"), chips));

  auto* note = new machine_sheet::TintedBox(QColor(0x64, 0xE8, 0x9E, 30), this, QColor(0x64, 0xE8, 0x9E, 90));
  auto* noteRow = new QHBoxLayout(note);
  noteRow->setContentsMargins(12, 10, 12, 10);
  noteRow->addWidget(
      machine_sheet::label(QStringLiteral("\u2695"), 16, QFont::Normal, QColor::fromRgba(kGreen), note));
  QLabel* text = machine_sheet::label(QStringLiteral("Dati pronti per simulazione tatuaggio guarito"), 12.5,
                                      QFont::Normal, QColor::fromRgba(kGreen), note);
  text->setWordWrap(true);
  noteRow->addWidget(text, 1);
  column->addWidget(note);
}

}  // namespace orv::ui
