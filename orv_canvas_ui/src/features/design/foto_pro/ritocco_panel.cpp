#include "orv_canvas_ui/src/features/design/foto_pro/ritocco_panel.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

#include "orv_canvas_ui/src/features/design/foto_pro/foto_pro_panel.h"
#include "orv_canvas_ui/src/features/design/foto_pro/ritocco_operazioni.h"

namespace orv::ui {
namespace {

struct Strumento {
  RitoccoStrumento tool;
  const char* key;
  const char* label;
  const char* icon;
};

constexpr Strumento kStrumenti[] = {
    {RitoccoStrumento::schiarisci, "ritocco_schiarisci", "design.ritocco_schiarisci", "\u2600"},
    {RitoccoStrumento::scurisci, "ritocco_scurisci", "design.ritocco_scurisci", "\u263E"},
    {RitoccoStrumento::sfoca, "ritocco_sfoca", "design.ritocco_sfoca", "\u25CC"},
    {RitoccoStrumento::nitidezza, "ritocco_nitidezza", "design.ritocco_nitidezza", "\u25C8"},
    {RitoccoStrumento::correttore, "ritocco_correttore", "design.ritocco_correttore", "\u271A"},
    {RitoccoStrumento::sfumino, "ritocco_sfumino", "design.ritocco_sfumino", "\u261B"},
};

constexpr std::pair<ToneRange, const char*> kBande[] = {
    {ToneRange::ombre, "design.ritocco_ombre"},
    {ToneRange::medi, "design.ritocco_medi"},
    {ToneRange::luci, "design.ritocco_luci"},
};

QString percento(double value) {
  return QString::number(std::lround(value * 100));
}

}  // namespace

RitoccoPanel::RitoccoPanel(RitoccoPanelProps props, QWidget* parent)
    : QFrame(parent), props_(std::move(props)) {
  setObjectName(QStringLiteral("ritocco_pannello"));
  vestiPannelloFoto(*this, parent, 300);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    setMaximumHeight(static_cast<int>(screen->availableGeometry().height() * 0.6));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 10, 12, 10);
  auto* header = new QHBoxLayout();
  header->addWidget(titoloFoto("design.sel_edit", this), 1);
  rotella_ = rotellaFoto(this);
  header->addWidget(rotella_);
  auto* close = new QPushButton(QStringLiteral("\u2715"), this);
  close->setObjectName(QStringLiteral("ritocco_chiudi"));
  close->setToolTip(testoFoto("design.ritocco_chiudi"));
  close->setFlat(true);
  header->addWidget(close);
  column->addLayout(header);
  QObject::connect(close, &QPushButton::clicked, this, [this] {
    if (props_.alChiudi) props_.alChiudi();
  });
  schede_ = new EditaSchede(true, props_.alSistema, nullptr, this);
  column->addWidget(schede_);

  const auto [scroll, body, inner] = corpoFoto(this);
  auto* help = new QLabel(testoFoto("design.ritocco_aiuto"), body);
  help->setWordWrap(true);
  inner->addWidget(help);
  auto* tools = new QGridLayout();
  tools->setSpacing(6);
  int i = 0;
  for (const Strumento& t : kStrumenti) {
    auto* chip = new QPushButton(QString::fromUtf8(t.icon) + QStringLiteral(" ") + testoFoto(t.label), body);
    chip->setObjectName(QString::fromLatin1(t.key));
    chip->setCheckable(true);
    const RitoccoStrumento tool = t.tool;
    QObject::connect(chip, &QPushButton::clicked, this,
                     [this, tool] { setStrumento(*props_.sessione, tool); });
    tools->addWidget(chip, i / 3, i % 3);
    strumenti_.push_back(chip);
    ++i;
  }
  inner->addLayout(tools);
  gamma_ = new QWidget(body);
  gamma_->setObjectName(QStringLiteral("ritocco_gamma"));
  auto* bands = new QHBoxLayout(gamma_);
  bands->setContentsMargins(0, 0, 0, 0);
  bands->setSpacing(2);
  for (const auto& [band, label] : kBande) {
    auto* segment = new QPushButton(testoFoto(label), gamma_);
    segment->setCheckable(true);
    const ToneRange which = band;
    QObject::connect(segment, &QPushButton::clicked, this,
                     [this, which] { setGamma(*props_.sessione, which); });
    bands->addWidget(segment, 1);
    bande_.push_back(segment);
  }
  inner->addWidget(gamma_);
  for (auto [slider, key] : {std::pair(&dimensione_, "ritocco_dimensione"),
                             std::pair(&forza_, "ritocco_forza"), std::pair(&morbido_, "ritocco_morbido")}) {
    *slider = new FotoSlider({}, body);
    (*slider)->setObjectName(QString::fromLatin1(key));
    inner->addWidget(*slider);
  }
  inner->addStretch(1);
  scroll->setWidget(body);
  column->addWidget(scroll, 1);
  ascolto_ = props_.sessione->addListener([this] { aggiorna(); });
  aggiorna();
}

RitoccoPanel::~RitoccoPanel() {
  if (props_.vivo.isAlive()) props_.sessione->removeListener(ascolto_);
}

void RitoccoPanel::aggiorna() {
  const RitoccoSession& s = *props_.sessione;
  rotella_->setVisible(s.busy);
  schede_->setAlSistema(s.busy ? nullptr : props_.alSistema);
  for (std::size_t i = 0; i < strumenti_.size(); ++i) {
    const QSignalBlocker quiet(strumenti_[i]);
    strumenti_[i]->setChecked(kStrumenti[i].tool == s.strumento);
    strumenti_[i]->setEnabled(!s.busy);
  }
  gamma_->setVisible(s.strumento == RitoccoStrumento::schiarisci ||
                     s.strumento == RitoccoStrumento::scurisci);
  for (std::size_t i = 0; i < bande_.size(); ++i) {
    const QSignalBlocker quiet(bande_[i]);
    bande_[i]->setChecked(kBande[i].first == s.gamma);
    bande_[i]->setEnabled(!s.busy);
  }
  RitoccoSession* session = props_.sessione;
  dimensione_->aggiorna({.etichetta = QStringLiteral("design.ritocco_dimensione"),
                         .valore = s.raggio,
                         .min = RitoccoLimiti::kRaggioMin,
                         .max = RitoccoLimiti::kRaggioMax,
                         .alCambio = [session](double v) { setRaggio(*session, v); },
                         .testoValore = QString::number(std::lround(s.raggio * 200))});
  forza_->aggiorna({.etichetta = QStringLiteral("design.ritocco_forza"),
                    .valore = s.forza,
                    .min = RitoccoLimiti::kForzaMin,
                    .max = RitoccoLimiti::kForzaMax,
                    .alCambio = [session](double v) { setForza(*session, v); },
                    .testoValore = percento(s.forza)});
  FotoSlider::Props soft{.etichetta = QStringLiteral("design.ritocco_morbido"),
                         .valore = s.morbido,
                         .testoValore = percento(s.morbido)};
  if (s.strumento != RitoccoStrumento::sfumino)
    soft.alCambio = [session](double v) { setMorbido(*session, v); };
  morbido_->aggiorna(soft);
}

}  // namespace orv::ui
