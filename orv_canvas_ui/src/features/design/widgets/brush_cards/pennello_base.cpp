#include "orv_canvas_ui/src/features/design/widgets/brush_cards/pennello_base.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/widgets/brush_cards/cursore_avanzato.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/curva_mano_editor.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/cambio_animato.h"
#include "orv_canvas_ui/src/widgets/riga_a_capo.h"
#include "orv_design_core/src/brushes/impostazioni_base_pennello.h"
#include "orv_design_core/src/brushes/mano_pennello.h"

namespace orv::ui {
namespace {

constexpr double kPxMin = 0.5;
constexpr double kPxMax = 200;

QString testoPennello(const QString& key) {
  return S::current()->t(key);
}

QString linguaCorrente() {
  const std::shared_ptr<const S> strings = S::current();
  return strings ? strings->lang() : QString();
}

QString percento(double v) {
  return QString::number(std::lround(v * 100)) + QStringLiteral(" %");
}

// The heading style: 12, semi-bold, dark at 86 %.
QLabel* pennelloNome(const QString& text) {
  return settings_kit::makeLabel(text, 12, QFont::DemiBold, settings_kit::text(0.86), nullptr);
}

// The help style: 10, dark at 50 %.
QLabel* pennelloAiuto(const QString& text) {
  QLabel* label = settings_kit::makeLabel(text, 10, QFont::Normal, settings_kit::text(0.5), nullptr);
  label->setWordWrap(true);
  return label;
}

void spazio(QVBoxLayout* layout, int px) {
  layout->addSpacing(px);
}

constexpr ManoPennello kMani[] = {ManoPennello::leggera, ManoPennello::normale, ManoPennello::pesante};

}  // namespace

QString scriviMm(const QString& languageCode, double mm) {
  QString text;
  if (mm >= 1 || std::isnan(mm)) {
    text = QString::number(mm, 'f', 1);
  } else {
    text = QString::number(mm, 'f', 2);
    if (text.endsWith(QLatin1Char('0'))) text.chop(1);
  }
  const QString lang = languageCode.section(QRegularExpression(QStringLiteral("[-_]")), 0, 0).toLower();
  if (lang != QLatin1String("en")) text.replace(QLatin1Char('.'), QLatin1Char(','));
  return text;
}

double penna01DaPx(double px) {
  const double clamped = std::clamp(std::isfinite(px) ? px : kPxMin, kPxMin, kPxMax);
  return std::clamp((std::log(clamped) - std::log(kPxMin)) / (std::log(kPxMax) - std::log(kPxMin)), 0.0, 1.0);
}

double pennaPxDa01(double position) {
  const double t = std::clamp(std::isfinite(position) ? position : 0.0, 0.0, 1.0);
  return std::exp(std::log(kPxMin) + t * (std::log(kPxMax) - std::log(kPxMin)));
}

double _aZero(double value) {
  return std::abs(value) < 0.03 ? 0 : value;
}

PennelloRiga::PennelloRiga(const QString& chiave, const QString& etichetta,
                           std::function<void(double)> onMove, QWidget* parent)
    : QWidget(parent) {
  setObjectName(chiave);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 4, 0, 4);
  column->setSpacing(0);
  auto* row = new QHBoxLayout;
  row->addWidget(pennelloNome(etichetta), 1);
  valore_ = settings_kit::makeLabel(QString(), 12, QFont::Bold, settings_kit::accent(), this);
  valore_->setObjectName(QStringLiteral("pennello-riga-valore"));
  row->addWidget(valore_);
  column->addLayout(row);
  cursore_ = new CursoreContinuo(0, 1, 0, std::move(onMove), {3, 7}, 28, this);
  column->addWidget(cursore_);
  aiuto_ = pennelloAiuto(QString());
  aiuto_->setParent(this);
  column->addWidget(aiuto_);
}

void PennelloRiga::mostra(const QString& valore, double posizione, const std::optional<QString>& aiuto) {
  valore_->setText(valore);
  cursore_->setValore(std::clamp(std::isfinite(posizione) ? posizione : 0.0, 0.0, 1.0));
  aiuto_->setText(aiuto.value_or(QString()));
  aiuto_->setVisible(aiuto.has_value());
}

QString PennelloRiga::valore() const {
  return valore_->text();
}

std::optional<QString> PennelloRiga::aiuto() const {
  if (aiuto_->isHidden()) return std::nullopt;
  return aiuto_->text();
}

PennelloChip::PennelloChip(const QString& etichetta, bool selezionato, std::function<void()> onTap,
                           QWidget* parent)
    : QWidget(parent),
      etichetta_(etichetta),
      selezionato_(selezionato),
      onTap_(std::move(onTap)),
      cambio_(new CambioAnimato(this, kCambioMs, selezionato)) {
  setMinimumHeight(30);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void PennelloChip::setSelezionato(bool selezionato) {
  if (selezionato == selezionato_) return;
  selezionato_ = selezionato;
  cambio_->vai(selezionato);
}

double PennelloChip::aspetto() const {
  return cambio_->valore();
}

QSize PennelloChip::sizeHint() const {
  QFont f = font();
  f.setPixelSize(12);
  f.setWeight(QFont::ExtraBold);
  return {QFontMetrics(f).horizontalAdvance(etichetta_) + 24, 30};
}

void PennelloChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  const double t = cambio_->valore();
  p.setBrush(mescolaColori(QColor(0xEE, 0xF0, 0xF3), settings_kit::accent(), t));
  p.drawRoundedRect(QRectF(rect()), 10, 10);
  QFont f = font();
  f.setPixelSize(12);
  f.setWeight(t >= 0.5 ? QFont::ExtraBold : QFont::Medium);
  p.setFont(f);
  p.setPen(mescolaColori(settings_kit::text(0.85), QColor(Qt::white), t));
  p.drawText(rect(), Qt::AlignCenter, etichetta_);
}

void PennelloChip::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
  if (onTap_) onTap_();
}

PennelloBase::PennelloBase(Input input, QWidget* parent) : QWidget(parent), input_(std::move(input)) {
  setObjectName(QStringLiteral("pennello-base"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  dimensione_ =
      new PennelloRiga(QStringLiteral("pennello-dimensione"),
                       testoPennello(QStringLiteral("design.pennello_dimensione")), [this](double t) {
                         if (input_.onPenWidth) input_.onPenWidth(pennaPxDa01(t));
                       });
  opacita_ = new PennelloRiga(QStringLiteral("pennello-opacita"),
                              testoPennello(QStringLiteral("design.pennello_opacita")), [this](double t) {
                                if (input_.onOpacity) input_.onOpacity(t);
                              });
  correzione_ =
      new PennelloRiga(QStringLiteral("pennello-correzione"),
                       testoPennello(QStringLiteral("design.pen_line_correction")), [this](double t) {
                         if (input_.onCorrezione) input_.onCorrezione(t * 0.95);
                       });
  column->addWidget(dimensione_);
  column->addWidget(opacita_);
  column->addWidget(correzione_);
  spazio(column, 10);
  column->addWidget(pennelloNome(testoPennello(QStringLiteral("design.pennello_mano"))));
  spazio(column, 6);
  auto* hands = new QHBoxLayout;
  hands->setSpacing(6);
  for (const ManoPennello mano : kMani) {
    auto* chip = new PennelloChip(
        testoPennello(QStringLiteral("design.pennello_mano_") + manoPennelloName(mano)), false,
        [this, mano] { ImpostazioniBasePennello::instance().impostaMano(input_.brushId, mano); });
    chip->setObjectName(QStringLiteral("pennello-mano-") + manoPennelloName(mano));
    hands->addWidget(chip, 1);
    mani_.push_back(chip);
  }
  column->addLayout(hands);
  spazio(column, 4);
  column->addWidget(pennelloAiuto(testoPennello(QStringLiteral("design.pennello_mano_aiuto"))));
  misureBlocco_ = new QWidget(this);
  misureBlocco_->setObjectName(QStringLiteral("pennello-misure"));
  auto* sizes = new QVBoxLayout(misureBlocco_);
  sizes->setContentsMargins(0, 12, 0, 0);
  sizes->setSpacing(6);
  sizes->addWidget(pennelloNome(testoPennello(QStringLiteral("design.pennello_misure"))));
  column->addWidget(misureBlocco_);
  ascolto_ = ListenerSubscription(ImpostazioniBasePennello::instance(), [this] { _aggiorna(); });
  _aggiorna();
}

void PennelloBase::aggiorna(Input input) {
  input_ = std::move(input);
  _aggiorna();
}

std::optional<double> PennelloBase::mmCorrenti() const {
  if (!input_.pxPerMm || !(*input_.pxPerMm > 0)) return std::nullopt;
  return input_.penWidth / *input_.pxPerMm;
}

void PennelloBase::_aggiorna() {
  const ImpostazioniBasePennello& base = ImpostazioniBasePennello::instance();
  const std::optional<double> mm = mmCorrenti();
  dimensione_->setVisible(input_.showSize);
  dimensione_->mostra(
      mm ? scriviMm(linguaCorrente(), *mm) + QStringLiteral(" mm")
         : QString::number(input_.penWidth, 'f', 1) + QStringLiteral(" px"),
      penna01DaPx(input_.penWidth),
      mm ? std::optional(testoPennello(QStringLiteral("design.pennello_dimensione_aiuto"))) : std::nullopt);
  opacita_->mostra(percento(input_.penOpacity), input_.penOpacity, std::nullopt);
  correzione_->mostra(percento(input_.correzione), input_.correzione / 0.95,
                      testoPennello(QStringLiteral("design.pennello_correzione_aiuto")));
  const ManoPennello mano = base.mano(input_.brushId);
  for (std::size_t i = 0; i < mani_.size(); ++i) mani_[i]->setSelezionato(kMani[i] == mano);
  misureBlocco_->setVisible(input_.showSize && mm.has_value());
  _misure();
}

void PennelloBase::_misure() {
  const std::optional<double> mm = mmCorrenti();
  const std::vector<double> sizes = ImpostazioniBasePennello::instance().misure(input_.brushId);
  if (misure_ && sizes == misureMostrate_ && mm == mmMostrati_) return;
  misureMostrate_ = sizes;
  mmMostrati_ = mm;
  if (misure_) {
    // A chip whose tap asked for this may still be running.
    misure_->hide();
    misure_->setParent(nullptr);
    misure_->deleteLater();
  }
  misure_ = new QWidget;
  auto* chips = new RigaACapo(6, 6, misure_);
  for (const double size : sizes) {
    // Sizes are kept to 0.01 mm: a difference of exactly the tolerance is outside it, even
    // when the division that gave the current size leaves a last bit below it.
    const bool selected = mm && std::abs(size - *mm) < size * 0.01 + 0.005 - 1e-9;
    auto* chip = new PennelloChip(scriviMm(linguaCorrente(), size), selected, [this, size] {
      if (input_.onPenWidth && input_.pxPerMm) input_.onPenWidth(size * *input_.pxPerMm);
    });
    chip->setObjectName(QStringLiteral("pennello-misura-") + QString::number(size, 'f', 2));
    chips->addWidget(chip);
  }
  auto* save = new PennelloChip(QStringLiteral("+"), false, [this] {
    if (const std::optional<double> now = mmCorrenti())
      ImpostazioniBasePennello::instance().salvaMisura(input_.brushId, *now);
  });
  save->setObjectName(QStringLiteral("pennello-misura-salva"));
  chips->addWidget(save);
  misureBlocco_->layout()->addWidget(misure_);
}

PennelloPressione::PennelloPressione(const QString& brushId, QWidget* parent)
    : QWidget(parent), brushId_(brushId) {
  setObjectName(QStringLiteral("pennello-pressione"));
  ImpostazioniBasePennello& base = ImpostazioniBasePennello::instance();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  spazio(column, 6);
  auto* heading = new QHBoxLayout;
  heading->addWidget(pennelloNome(testoPennello(QStringLiteral("design.curva_mano"))), 1);
  auto* straight = new QPushButton(testoPennello(QStringLiteral("design.curva_mano_dritta")), this);
  straight->setObjectName(QStringLiteral("curva-mano-dritta"));
  straight->setFlat(true);
  straight->setCursor(Qt::PointingHandCursor);
  straight->setStyleSheet(
      QStringLiteral("QPushButton { color: %1; font-size: 10px; text-decoration: underline; border: none; }")
          .arg(settings_kit::text(0.5).name(QColor::HexArgb)));
  connect(straight, &QPushButton::clicked, this,
          [this] { ImpostazioniBasePennello::instance().impostaCurva(brushId_, std::nullopt); });
  dritta_ = straight;
  heading->addWidget(straight);
  column->addLayout(heading);
  spazio(column, 6);
  editor_ = new CurvaManoEditor(
      base.curvaDaMostrare(brushId_),
      [this](const CurvaMano& curva) { ImpostazioniBasePennello::instance().impostaCurva(brushId_, curva); },
      150);
  column->addWidget(editor_);
  spazio(column, 4);
  column->addWidget(pennelloAiuto(testoPennello(QStringLiteral("design.curva_mano_aiuto"))));
  velocita_ = new PennelloRiga(
      QStringLiteral("pennello-velocita"), testoPennello(QStringLiteral("design.pennello_velocita_spessore")),
      [this](double t) {
        ImpostazioniBasePennello::instance().impostaVelocitaSpessore(brushId_, _aZero(2 * t - 1));
      });
  inclinazione_ = new PennelloRiga(
      QStringLiteral("pennello-inclinazione"),
      testoPennello(QStringLiteral("design.pennello_inclinazione_spessore")), [this](double t) {
        ImpostazioniBasePennello::instance().impostaInclinazioneSpessore(brushId_, _aZero(t));
      });
  column->addWidget(velocita_);
  column->addWidget(inclinazione_);
  spazio(column, 8);
  ascolto_ = ListenerSubscription(base, [this] { _aggiorna(); });
  _aggiorna();
}

void PennelloPressione::_aggiorna() {
  const ImpostazioniBasePennello& base = ImpostazioniBasePennello::instance();
  dritta_->setVisible(base.curva(brushId_).has_value());
  editor_->setCurva(base.curvaDaMostrare(brushId_));
  const double speed = base.velocitaSpessore(brushId_);
  velocita_->mostra((speed > 0 ? QStringLiteral("+") : QString()) + percento(speed), (speed + 1) / 2,
                    testoPennello(QStringLiteral("design.pennello_velocita_aiuto")));
  const double tilt = base.inclinazioneSpessore(brushId_);
  inclinazione_->mostra(percento(tilt), tilt,
                        testoPennello(QStringLiteral("design.pennello_inclinazione_aiuto")));
}

}  // namespace orv::ui
