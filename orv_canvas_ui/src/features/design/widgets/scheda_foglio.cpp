#include "orv_canvas_ui/src/features/design/widgets/scheda_foglio.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_design_core/src/canvas_metrics.h"

namespace orv::ui {
namespace {

// The papers in the order the card shows them; a size of one's own has none.
struct Paper {
  MisuraFoglio misura;
  const char* name;
  const char* label;  // shown as it is, or a string-table key when `translated`
  bool translated;
  double larghezzaMm;
  double altezzaMm;
};

constexpr std::array<Paper, 4> kPapers{{
    {MisuraFoglio::a4, "a4", "A4", false, 210, 297},
    {MisuraFoglio::a3, "a3", "A3", false, 297, 420},
    {MisuraFoglio::quadrato, "quadrato", "design.foglio_quadrato", true, 210, 210},
    {MisuraFoglio::suMisura, "suMisura", "design.foglio_su_misura", true, 0, 0},
}};

const Paper& paperOf(MisuraFoglio misura) {
  for (const Paper& paper : kPapers)
    if (paper.misura == misura) return paper;
  return kPapers.back();
}

constexpr double kMinMm = 40;
constexpr double kMaxMm = 2000;

QString t(const char* key, const StringParams& params = {}) {
  return S::current()->t(QString::fromLatin1(key), params);
}

QPushButton* pill(const QString& name, const QString& label, QWidget* parent) {
  auto* button = new QPushButton(label, parent);
  button->setObjectName(name);
  button->setCheckable(true);
  button->setAutoExclusive(false);
  button->setStyleSheet(
      QStringLiteral("QPushButton { background: #EDEDF0; color: #1C1C1E; border: none; border-radius: 12px;"
                     " padding: 4px 12px; }"
                     "QPushButton:checked { background: #007AFF; color: white; }"));
  return button;
}

// A typed length in centimetres as millimetres kept to the sheet's range; none when the
// text is no number.
std::optional<double> typedMm(const QString& text) {
  QString clean = text.trimmed();
  clean.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double cm = clean.toDouble(&ok);
  if (!ok || std::isnan(cm)) return std::nullopt;
  return std::clamp(cm * 10, kMinMm, kMaxMm);
}

}  // namespace

MisuraFoglioMm misuraFoglioMm(MisuraFoglio misura) {
  const Paper& paper = paperOf(misura);
  return {paper.larghezzaMm, paper.altezzaMm};
}

MisuraFoglio misuraFoglioDi(double larghezzaMm, double altezzaMm) {
  for (const Paper& paper : kPapers) {
    if (paper.misura == MisuraFoglio::suMisura) continue;
    if (std::abs(paper.larghezzaMm - larghezzaMm) < 1.0 && std::abs(paper.altezzaMm - altezzaMm) < 1.0)
      return paper.misura;
  }
  return MisuraFoglio::suMisura;
}

QString centimetriDi(double mm) {
  const double cm = mm / 10;
  if (!std::isfinite(cm)) return QString::number(cm);
  const bool whole = std::abs(cm - std::round(cm)) < 1e-9;
  QString text = whole ? QString::number(std::llround(cm)) : QString::number(cm, 'f', 1);
  return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

SchedaFoglio::SchedaFoglio(SheetSizeRequest richiesta, Livelli livelli, Applica applica,
                           std::function<void()> chiudi, QWidget* parent)
    : QWidget(parent),
      _scelta(richiesta),
      _suMisura(misuraFoglioDi(richiesta.larghezzaMm, richiesta.altezzaMm) == MisuraFoglio::suMisura),
      livelli_(std::move(livelli)) {
  setObjectName(QStringLiteral("scheda_foglio"));
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(QStringLiteral("#scheda_foglio { background: white; border-radius: 16px; }"));
  setFixedWidth(kWidth);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 12, 16, 16);
  column->setSpacing(10);

  auto* header = new QHBoxLayout();
  auto* title = new QLabel(t("design.foglio_titolo"), this);
  title->setStyleSheet(QStringLiteral("font-weight: bold;"));
  header->addWidget(title, 1);
  auto* close = new QToolButton(this);
  close->setObjectName(QStringLiteral("foglio_chiudi"));
  close->setText(QStringLiteral("\u2715"));
  connect(close, &QToolButton::clicked, this, [chiudi = std::move(chiudi)] {
    if (chiudi) chiudi();
  });
  header->addWidget(close);
  column->addLayout(header);

  auto* paperRow = new QHBoxLayout();
  paperRow->setSpacing(6);
  for (const Paper& paper : kPapers) {
    const QString label = paper.translated ? t(paper.label) : QString::fromLatin1(paper.label);
    QPushButton* button = pill(QStringLiteral("foglio_") + QString::fromLatin1(paper.name), label, this);
    connect(button, &QPushButton::clicked, this, [this, misura = paper.misura] { pickPaper(misura); });
    paperRow->addWidget(button);
    papers_.emplace_back(paper.misura, button);
  }
  paperRow->addStretch(1);
  column->addLayout(paperRow);

  fields_ = new QWidget(this);
  auto* fieldRow = new QHBoxLayout(fields_);
  fieldRow->setContentsMargins(0, 0, 0, 0);
  const auto field = [this](const char* name, double mm) {
    auto* edit = new QLineEdit(centimetriDi(mm), fields_);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setFixedWidth(70);
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(edit, &QLineEdit::textChanged, this, [this] { readFields(); });
    return edit;
  };
  _l = field("foglio_larghezza", richiesta.larghezzaMm);
  _a = field("foglio_altezza", richiesta.altezzaMm);
  fieldRow->addWidget(_l);
  fieldRow->addWidget(new QLabel(QStringLiteral("cm"), fields_));
  fieldRow->addWidget(new QLabel(QStringLiteral("\u00D7"), fields_));
  fieldRow->addWidget(_a);
  fieldRow->addWidget(new QLabel(QStringLiteral("cm"), fields_));
  fieldRow->addStretch(1);
  column->addWidget(fields_);
  size_ = new QLabel(this);
  size_->setObjectName(QStringLiteral("foglio_misura"));
  column->addWidget(size_);

  column->addWidget(new QLabel(t("design.foglio_punti_per_pollice"), this));
  auto* dpiRow = new QHBoxLayout();
  dpiRow->setSpacing(6);
  for (const int dpi : kDpi) {
    QPushButton* button = pill(QStringLiteral("foglio_dpi_%1").arg(dpi), QString::number(dpi), this);
    connect(button, &QPushButton::clicked, this, [this, dpi] {
      SheetSizeRequest next = _scelta.value();
      next.dpi = dpi;
      _scelta.setValue(next);
      refresh();
    });
    dpiRow->addWidget(button);
    dpis_.emplace_back(dpi, button);
  }
  dpiRow->addStretch(1);
  column->addLayout(dpiRow);

  pixels_ = new QLabel(this);
  pixels_->setObjectName(QStringLiteral("foglio_pixel"));
  column->addWidget(pixels_);

  auto* layerBox = new QWidget(this);
  layerBox->setObjectName(QStringLiteral("foglio_livelli"));
  layerBox->setAttribute(Qt::WA_StyledBackground);
  layerBox->setStyleSheet(QStringLiteral("#foglio_livelli { background: #EAF2FF; border-radius: 10px; }"));
  auto* layerColumn = new QVBoxLayout(layerBox);
  layers_ = new QLabel(layerBox);
  layers_->setTextFormat(Qt::RichText);
  layerColumn->addWidget(layers_);
  auto* advice = new QLabel(t("design.foglio_livelli_consiglio"), layerBox);
  advice->setWordWrap(true);
  layerColumn->addWidget(advice);
  column->addWidget(layerBox);

  auto* applyRow = new QHBoxLayout();
  applyRow->addStretch(1);
  auto* apply = new QPushButton(t("design.foglio_applica"), this);
  apply->setObjectName(QStringLiteral("foglio_applica"));
  connect(apply, &QPushButton::clicked, this, [this, applica = std::move(applica)] {
    const SheetSizeRequest& scelta = _scelta.value();
    if (applica) applica(scelta.larghezzaMm, scelta.altezzaMm, scelta.dpi);
  });
  applyRow->addWidget(apply);
  column->addLayout(applyRow);

  sceltaWatch_ = ListenerSubscription(_scelta, [this] { refresh(); });
  suMisuraWatch_ = ListenerSubscription(_suMisura, [this] { refresh(); });
  refresh();
}

MisuraFoglio SchedaFoglio::shownPaper() const {
  if (_suMisura.value()) return MisuraFoglio::suMisura;
  return misuraFoglioDi(_scelta.value().larghezzaMm, _scelta.value().altezzaMm);
}

void SchedaFoglio::pickPaper(MisuraFoglio misura) {
  if (misura == MisuraFoglio::suMisura) {
    _suMisura.setValue(true);
    refresh();
    return;
  }
  const MisuraFoglioMm mm = misuraFoglioMm(misura);
  _suMisura.setValue(false);
  {
    // The fields take the paper's size without reading themselves back.
    const QSignalBlocker blockWidth(_l);
    const QSignalBlocker blockHeight(_a);
    _l->setText(centimetriDi(mm.larghezza));
    _a->setText(centimetriDi(mm.altezza));
  }
  _scelta.setValue({mm.altezza, _scelta.value().dpi, mm.larghezza});
  refresh();
}

void SchedaFoglio::readFields() {
  const std::optional<double> width = typedMm(_l->text());
  const std::optional<double> height = typedMm(_a->text());
  if (!width || !height) return;
  _scelta.setValue({*height, _scelta.value().dpi, *width});
}

void SchedaFoglio::refresh() {
  const SheetSizeRequest& scelta = _scelta.value();
  const MisuraFoglio shown = shownPaper();
  for (const auto& [misura, button] : papers_) button->setChecked(misura == shown);
  for (const auto& [dpi, button] : dpis_) button->setChecked(dpi == scelta.dpi);
  const bool typing = shown == MisuraFoglio::suMisura;
  fields_->setVisible(typing);
  size_->setVisible(!typing);
  size_->setText(centimetriDi(scelta.larghezzaMm) + QStringLiteral(" \u00D7 ") +
                 centimetriDi(scelta.altezzaMm) + QStringLiteral(" cm"));
  const PixelDelFoglio px = pixelDelFoglio(scelta.dpi, scelta.altezzaMm, scelta.larghezzaMm);
  pixels_->setText(t("design.foglio_pixel", {{QStringLiteral("l"), QString::number(px.width)},
                                             {QStringLiteral("a"), QString::number(px.height)}}));
  const int n = livelli_ ? livelli_(scelta.larghezzaMm, scelta.altezzaMm, scelta.dpi) : 0;
  layers_->setText(
      t("design.foglio_livelli_possibili", {{QStringLiteral("n"), QStringLiteral("<b>%1</b>").arg(n)}}));
  adjustSize();
}

}  // namespace orv::ui
