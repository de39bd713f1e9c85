#include "orv_canvas_ui/src/features/design/workspace/selection_rail/trasforma_misure.h"

#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

constexpr double kMinimaLato = 0.05;
constexpr double kMinimiGradi = 0.5;

QString lingua() {
  const std::shared_ptr<const S> strings = S::current();
  return strings ? strings->lang() : QStringLiteral("it");
}

QString testoGradi(double gradi) {
  return QString::number(static_cast<long long>(std::round(gradi))) + QStringLiteral("°");
}

// Two links of a chain, joined when the proportions are locked, apart when free.
QIcon iconaCatena(bool chiusa, const QColor& colore) {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(colore, 3.5, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  const double gap = chiusa ? 0 : 3;
  p.drawRoundedRect(QRectF(3 - gap, 11, 15, 10), 5, 5);
  p.drawRoundedRect(QRectF(14 + gap, 11, 15, 10), 5, 5);
  if (!chiusa) {
    p.drawLine(QPointF(16, 4), QPointF(16, 8));
    p.drawLine(QPointF(16, 24), QPointF(16, 28));
  }
  return QIcon(pixmap);
}

}  // namespace

QString formatMisura(const QString& lingua, double cm) {
  const QString codice = lingua.section(QRegularExpression(QStringLiteral("[-_]")), 0, 0).toLower();
  QString testo = QString::number(cm, 'f', 1);
  if (codice != QLatin1String("en")) testo.replace(QLatin1Char('.'), QLatin1Char(','));
  return testo;
}

std::optional<double> leggiMisura(const QString& testo) {
  QString pulito = testo;
  pulito.replace(QLatin1Char(','), QLatin1Char('.'));
  pulito.remove(QRegularExpression(QStringLiteral("[^0-9.\\-]")));
  pulito = pulito.trimmed();
  if (pulito.isEmpty()) return std::nullopt;
  bool ok = false;
  const double value = pulito.toDouble(&ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

TrasformaMisure::TrasformaMisure(Inputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  larghezza_ = campo("design.trasforma_larghezza", "trasforma-larghezza", &TrasformaMisure::scriviLarghezza);
  row->addWidget(larghezza_->parentWidget(), 1, Qt::AlignBottom);
  catena_ = new QToolButton(this);
  catena_->setObjectName(QStringLiteral("trasforma-catena"));
  catena_->setAutoRaise(true);
  catena_->setIconSize(QSize(16, 16));
  connect(catena_, &QToolButton::clicked, this, [this] {
    if (inputs_.onCatena) inputs_.onCatena();
  });
  row->addWidget(catena_, 0, Qt::AlignBottom);
  altezza_ = campo("design.trasforma_altezza", "trasforma-altezza", &TrasformaMisure::scriviAltezza);
  row->addWidget(altezza_->parentWidget(), 1, Qt::AlignBottom);
  row->addSpacing(6);
  gradi_ = campo("design.trasforma_rotazione", "trasforma-gradi", &TrasformaMisure::scriviGradi);
  row->addWidget(gradi_->parentWidget(), 1, Qt::AlignBottom);
  paintChain();
  ricarica(true);
}

QLineEdit* TrasformaMisure::campo(const char* label, const char* key, void (TrasformaMisure::*scrivi)()) {
  auto* box = new QWidget(this);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  column->addWidget(settings_kit::makeLabel(S::current()->t(QString::fromLatin1(label)), 10, 500,
                                            settings_kit::text(0.6), box));
  auto* field = new QLineEdit(box);
  field->setObjectName(QString::fromLatin1(key));
  field->setFixedHeight(30);
  field->setAlignment(Qt::AlignCenter);
  field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  QFont font = field->font();
  font.setPixelSize(11);
  font.setBold(true);
  field->setFont(font);
  field->setStyleSheet(
      QStringLiteral("QLineEdit { background: rgba(128, 128, 128, 26); border: none; "
                     "border-radius: 8px; }"));
  // Submitting and leaving both write; a submit that leaves the focus writes once.
  connect(field, &QLineEdit::editingFinished, this, [this, scrivi] { (this->*scrivi)(); });
  column->addWidget(field);
  return field;
}

void TrasformaMisure::setInputs(Inputs inputs) {
  inputs_ = std::move(inputs);
  paintChain();
  ricarica(false);
}

void TrasformaMisure::paintChain() {
  catena_->setIcon(
      iconaCatena(inputs_.proporzionale, inputs_.proporzionale ? inputs_.accento : settings_kit::text(0.45)));
  catena_->setChecked(inputs_.proporzionale);
}

void TrasformaMisure::ricarica(bool forza) {
  const QString lang = lingua();
  const auto fill = [forza](QLineEdit* field, const QString& text) {
    if (forza || !field->hasFocus()) field->setText(text);
  };
  fill(larghezza_, formatMisura(lang, inputs_.misure.larghezzaCm) + QStringLiteral(" cm"));
  fill(altezza_, formatMisura(lang, inputs_.misure.altezzaCm) + QStringLiteral(" cm"));
  fill(gradi_, testoGradi(inputs_.misure.gradi));
}

void TrasformaMisure::scriviLarghezza() {
  const std::optional<double> v = leggiMisura(larghezza_->text());
  if (v && *v > 0 && std::abs(*v - inputs_.misure.larghezzaCm) >= kMinimaLato - 1e-9 && inputs_.scrivi) {
    inputs_.scrivi(*v, std::nullopt, std::nullopt);
    return;
  }
  ricarica(true);
}

void TrasformaMisure::scriviAltezza() {
  const std::optional<double> v = leggiMisura(altezza_->text());
  if (v && *v > 0 && std::abs(*v - inputs_.misure.altezzaCm) >= kMinimaLato - 1e-9 && inputs_.scrivi) {
    inputs_.scrivi(std::nullopt, *v, std::nullopt);
    return;
  }
  ricarica(true);
}

void TrasformaMisure::scriviGradi() {
  const std::optional<double> v = leggiMisura(gradi_->text());
  if (v && std::abs(*v - inputs_.misure.gradi) >= kMinimiGradi - 1e-9 && inputs_.scrivi) {
    inputs_.scrivi(std::nullopt, std::nullopt, *v);
    return;
  }
  ricarica(true);
}

TrasformaMisure* trasformaMisureDa(const std::function<std::optional<MisureSelezione>()>& misure,
                                   const ImpostaMisure& imposta, bool libera, std::function<void()> onCatena,
                                   QColor accento, QWidget* parent) {
  if (!misure || !imposta) return nullptr;
  const std::optional<MisureSelezione> ora = misure();
  if (!ora) return nullptr;
  TrasformaMisure::Inputs in;
  in.misure = *ora;
  in.proporzionale = !libera;
  in.accento = accento;
  in.scrivi = [imposta, libera](std::optional<double> w, std::optional<double> h, std::optional<double> g) {
    imposta(w, h, g, !libera);
  };
  in.onCatena = std::move(onCatena);
  return new TrasformaMisure(std::move(in), parent);
}

TrasformaMisure* trasformaMisureDalBridge(const DesignScreenBridge& bridge, bool libera,
                                          std::function<void()> onCatena, QColor accento, QWidget* parent) {
  return trasformaMisureDa(bridge.misureSelezione, bridge.impostaMisureSelezione, libera,
                           bridge.impostaLibera ? std::move(onCatena) : std::function<void()>(), accento,
                           parent);
}

}  // namespace orv::ui
