#include "orv_canvas_ui/src/features/design/foto_pro/stencil_mano_panel.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>
#include <tuple>
#include <utility>

#include "orv_canvas_ui/src/features/design/foto_pro/foto_piu_controlli.h"
#include "orv_canvas_ui/src/features/design/foto_pro/foto_pro_panel.h"
#include "orv_canvas_ui/src/features/design/foto_pro/stencil_mano_operazioni.h"

namespace orv::ui {
namespace {

struct Modo {
  StencilModo modo;
  const char* key;
  const char* label;
  const char* help;
};

constexpr Modo kModi[] = {
    {StencilModo::base, "stencil_mano_modo_base", "design.stencil_mano_preset_base",
     "design.aiuto_st_modo_base"},
    {StencilModo::contorni, "stencil_mano_modo_contorni", "design.stencil_mano_modo_contorni",
     "design.aiuto_st_modo_contorni"},
    {StencilModo::realismo, "stencil_mano_modo_realismo", "design.stencil_mano_preset_realismo",
     "design.aiuto_st_modo_realismo"},
    {StencilModo::colori, "stencil_mano_modo_colori", "design.stencil_mano_modo_colori",
     "design.aiuto_st_modo_colori"},
};

// One slider of the fine controls: its range, decimals, how it reads the parameters and
// how a value changes them, and when it shows.
struct Cursore {
  const char* key;
  const char* label;
  const char* help;
  double min;
  double max;
  int decimali;
  double (*leggi)(const StencilManualeParams&);
  StencilManualeParams (*scrivi)(const StencilManualeParams&, double);
  bool (*visibile)(const StencilManualeParams&);
};

bool sempre(const StencilManualeParams&) {
  return true;
}
bool conLinee(const StencilManualeParams& p) {
  return p.linee;
}
bool conOmbre(const StencilManualeParams& p) {
  return p.ombre;
}

template <double StencilManualeParams::*field>
StencilManualeParams scriviCampo(const StencilManualeParams& p, double v) {
  StencilManualeParams next = p;
  next.*field = v;
  return next;
}

template <int StencilManualeParams::*field>
StencilManualeParams scriviIntero(const StencilManualeParams& p, double v) {
  StencilManualeParams next = p;
  next.*field = static_cast<int>(std::lround(v));
  return next;
}

const Cursore kCursori[] = {
    {"stencil_mano_nero", "design.stencil_mano_nero", "design.aiuto_st_nero", 0, 0.9, 2,
     [](const StencilManualeParams& p) { return p.nero; }, conNero, sempre},
    {"stencil_mano_medi", "design.stencil_mano_medi", "design.aiuto_st_medi", 0.3, 3, 2,
     [](const StencilManualeParams& p) { return p.medi; }, scriviCampo<&StencilManualeParams::medi>, sempre},
    {"stencil_mano_bianco", "design.stencil_mano_bianco", "design.aiuto_st_bianco", 0.1, 1, 2,
     [](const StencilManualeParams& p) { return p.bianco; }, conBianco, sempre},
    {"stencil_mano_contrasto", "design.photo_edit_contrast", "design.aiuto_st_contrasto", -1, 1, 2,
     [](const StencilManualeParams& p) { return p.contrasto; }, scriviCampo<&StencilManualeParams::contrasto>,
     sempre},
    {"stencil_mano_pulizia", "design.stencil_mano_pulizia", "design.aiuto_st_pulizia", 0, 6, 1,
     [](const StencilManualeParams& p) { return p.pulizia; }, scriviCampo<&StencilManualeParams::pulizia>,
     sempre},
};

const Cursore kCursoriLinee[] = {
    {"stencil_mano_soglia", "design.stencil_mano_soglia", "design.aiuto_st_soglia", 0, 1, 2,
     [](const StencilManualeParams& p) { return p.soglia; }, scriviCampo<&StencilManualeParams::soglia>,
     conLinee},
    {"stencil_mano_dettagli", "design.stencil_mano_dettagli", "design.aiuto_st_dettagli", 0, 1, 2,
     [](const StencilManualeParams& p) { return p.dettagli; }, scriviCampo<&StencilManualeParams::dettagli>,
     conLinee},
    {"stencil_mano_raggio", "design.stencil_mano_raggio", "design.aiuto_st_raggio", 1, 24, 0,
     [](const StencilManualeParams& p) { return p.raggioDettagli; },
     scriviCampo<&StencilManualeParams::raggioDettagli>, conLinee},
};

const Cursore kCursoriOmbre[] = {
    {"stencil_mano_zone", "design.stencil_mano_zone", "design.aiuto_st_zone", 2, 6, 0,
     [](const StencilManualeParams& p) { return double(p.zone); }, scriviIntero<&StencilManualeParams::zone>,
     conOmbre},
};

const Cursore kCursoreSpessore{"stencil_mano_spessore",
                               "design.stencil_mano_spessore",
                               "design.aiuto_st_spessore",
                               -1,
                               3,
                               0,
                               [](const StencilManualeParams& p) { return double(p.spessore); },
                               scriviIntero<&StencilManualeParams::spessore>,
                               sempre};

}  // namespace

StencilManoPanel::StencilManoPanel(StencilManoPanelProps props, QWidget* parent)
    : QFrame(parent), props_(std::move(props)) {
  setObjectName(QStringLiteral("stencil_mano_pannello"));
  vestiPannelloFoto(*this, parent, 320);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    setMaximumHeight(static_cast<int>(screen->availableGeometry().height() * 0.72));
  costruisci();
  ascolto_ = props_.sessione->addListener([this] { aggiorna(); });
  aggiorna();
}

StencilManoPanel::~StencilManoPanel() {
  if (props_.vivo.isAlive()) props_.sessione->removeListener(ascolto_);
}

void StencilManoPanel::costruisci() {
  StencilManoSession& session = *props_.sessione;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 10, 12, 10);
  auto* header = new QHBoxLayout();
  header->addWidget(titoloFoto("design.stencil_mano_titolo", this), 1);
  rotella_ = rotellaFoto(this);
  header->addWidget(rotella_);
  column->addLayout(header);

  auto* modes = new QWidget(this);
  modes->setObjectName(QStringLiteral("stencil_mano_modi"));
  auto* modesRow = new QHBoxLayout(modes);
  modesRow->setContentsMargins(0, 0, 0, 0);
  modesRow->setSpacing(2);
  for (const Modo& m : kModi) {
    auto* segment = new QPushButton(testoFoto(m.label), modes);
    segment->setObjectName(QString::fromLatin1(m.key));
    segment->setCheckable(true);
    const StencilModo which = m.modo;
    QObject::connect(segment, &QPushButton::clicked, this,
                     [this, which] { scegliModo(*props_.sessione, which); });
    modesRow->addWidget(segment, 1);
    modi_.push_back(segment);
  }
  column->addWidget(modes);
  aiutoModo_ = new QLabel(this);
  aiutoModo_->setObjectName(QStringLiteral("stencil_mano_aiuto_modo"));
  aiutoModo_->setWordWrap(true);
  column->addWidget(aiutoModo_);

  fotoSotto_ = new QCheckBox(testoFoto("design.stencil_mano_foto_sotto"), this);
  fotoSotto_->setObjectName(QStringLiteral("stencil_mano_foto_sotto"));
  column->addWidget(fotoSotto_);
  QObject::connect(fotoSotto_, &QCheckBox::toggled, this,
                   [this](bool on) { setFotoSotto(*props_.sessione, on); });
  separa_ = new QCheckBox(testoFoto("design.stencil_mano_separa"), this);
  separa_->setObjectName(QStringLiteral("stencil_mano_separa"));
  column->addWidget(separa_);
  QObject::connect(separa_, &QCheckBox::toggled, this, [this](bool on) { setSepara(*props_.sessione, on); });

  regola_ = new QPushButton(this);
  regola_->setObjectName(QStringLiteral("stencil_mano_regola"));
  regola_->setFlat(true);
  regola_->setCheckable(true);
  column->addWidget(regola_);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(regolazioni());
  fini_ = scroll;
  fini_->hide();
  column->addWidget(fini_, 1);
  QObject::connect(regola_, &QPushButton::toggled, this, [this] { aggiorna(); });

  auto* buttons = new QHBoxLayout();
  annulla_ = new QPushButton(testoFoto("design.stencil_mano_annulla"), this);
  annulla_->setObjectName(QStringLiteral("stencil_mano_annulla"));
  crea_ = new QPushButton(testoFoto("design.stencil_mano_crea"), this);
  crea_->setObjectName(QStringLiteral("stencil_mano_crea"));
  crea_->setDefault(true);
  buttons->addWidget(annulla_, 1);
  buttons->addWidget(crea_, 1);
  column->addLayout(buttons);
  QObject::connect(annulla_, &QPushButton::clicked, this, [this] {
    if (props_.alAnnulla) props_.alAnnulla();
  });
  QObject::connect(crea_, &QPushButton::clicked, this, [this] {
    if (props_.alCrea) props_.alCrea();
  });
  (void)session;
}

QWidget* StencilManoPanel::regolazioni() {
  auto* body = new QWidget();
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  const auto add = [&](QWidget* widget, std::function<void()> mostra) {
    column->addWidget(widget);
    righe_.push_back({widget, std::move(mostra)});
  };
  const auto slider = [&](const Cursore& c) {
    auto* row = new FotoSlider({}, body);
    row->setObjectName(QString::fromLatin1(c.key));
    add(row, [this, row, c] {
      StencilManoSession& s = *props_.sessione;
      row->setVisible(c.visibile(s.params));
      FotoSlider::Props shown{.aiuto = QString::fromLatin1(c.help),
                              .etichetta = QString::fromLatin1(c.label),
                              .valore = c.leggi(s.params),
                              .min = c.min,
                              .max = c.max,
                              .decimali = c.decimali};
      if (!s.busy)
        shown.alCambio = [this, c](double v) {
          StencilManoSession& session = *props_.sessione;
          setParams(session, c.scrivi(session.params, v));
        };
      row->aggiorna(shown);
    });
  };
  const auto toggle = [&](const char* key, const char* label, const char* help,
                          bool StencilManualeParams::*field, bool (*visibile)(const StencilManualeParams&)) {
    auto* box = new QCheckBox(testoFoto(label), body);
    box->setObjectName(QString::fromLatin1(key));
    box->setToolTip(testoFoto(help));
    QObject::connect(box, &QCheckBox::toggled, this, [this, field](bool on) {
      StencilManoSession& session = *props_.sessione;
      StencilManualeParams next = session.params;
      next.*field = on;
      setParams(session, next);
    });
    add(box, [this, box, field, visibile] {
      const StencilManoSession& s = *props_.sessione;
      box->setVisible(visibile(s.params));
      const QSignalBlocker quiet(box);
      box->setChecked(s.params.*field);
      box->setEnabled(!s.busy);
    });
  };

  column->addWidget(titoloFoto("design.stencil_mano_bn", body));
  auto* help = new QLabel(testoFoto("design.aiuto_st_bn"), body);
  help->setWordWrap(true);
  column->addWidget(help);
  const auto mix = [this](MonoMix value) {
    return [this, value] {
      StencilManoSession& session = *props_.sessione;
      StencilManualeParams next = session.params;
      next.mix = value;
      setParams(session, next);
    };
  };
  column->addWidget(rigaChip(body, {fotoChip("design.foto_bn_neutro", mix(kMonoNeutro), body),
                                    fotoChip("design.foto_bn_pelle", mix(kMonoPelle), body),
                                    fotoChip("design.foto_bn_rosso", mix(kMonoRosso), body),
                                    fotoChip("design.foto_bn_blu", mix(kMonoBlu), body)}));
  column->addWidget(titoloFoto("design.stencil_mano_contrasto", body));
  for (const Cursore& c : kCursori) slider(c);
  toggle("stencil_mano_linee", "design.stencil_mano_linee", "design.aiuto_st_linee",
         &StencilManualeParams::linee, sempre);
  for (const Cursore& c : kCursoriLinee) slider(c);
  toggle("stencil_mano_ombre", "design.stencil_mano_ombre", "design.aiuto_st_ombre",
         &StencilManualeParams::ombre, sempre);
  for (const Cursore& c : kCursoriOmbre) slider(c);
  toggle("stencil_mano_neri_pieni", "design.stencil_mano_neri_pieni", "design.aiuto_st_neri_pieni",
         &StencilManualeParams::neriPieni, conOmbre);
  slider(kCursoreSpessore);
  column->addStretch(1);
  return body;
}

void StencilManoPanel::aggiorna() {
  const StencilManoSession& s = *props_.sessione;
  rotella_->setVisible(s.busy);
  for (std::size_t i = 0; i < modi_.size(); ++i) {
    const QSignalBlocker quiet(modi_[i]);
    modi_[i]->setChecked(kModi[i].modo == s.modo);
    modi_[i]->setEnabled(!s.busy);
    if (kModi[i].modo == s.modo) aiutoModo_->setText(testoFoto(kModi[i].help));
  }
  const bool stencil = s.modo != StencilModo::colori;
  fotoSotto_->setVisible(stencil);
  {
    const QSignalBlocker quiet(fotoSotto_);
    fotoSotto_->setChecked(s.fotoSotto);
  }
  fotoSotto_->setEnabled(!s.busy);
  separa_->setVisible(stencil && separaPossibile(s));
  {
    const QSignalBlocker quiet(separa_);
    separa_->setChecked(s.separa);
  }
  separa_->setEnabled(!s.busy);
  regola_->setVisible(stencil);
  regola_->setText(testoFoto("design.stencil_mano_regola") +
                   (regola_->isChecked() ? QStringLiteral("  \u25B4") : QStringLiteral("  \u25B8")));
  fini_->setVisible(stencil && regola_->isChecked());
  if (fini_->isVisibleTo(this))
    for (const Riga& row : righe_) row.mostra();
  annulla_->setEnabled(!s.busy);
  crea_->setEnabled(canCreate(s));
}

}  // namespace orv::ui
