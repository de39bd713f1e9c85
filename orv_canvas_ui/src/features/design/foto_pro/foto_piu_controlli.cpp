#include "orv_canvas_ui/src/features/design/foto_pro/foto_piu_controlli.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>
#include <optional>
#include <tuple>
#include <utility>

#include "orv_canvas_ui/src/features/design/foto_pro/foto_curva_grafico.h"
#include "orv_canvas_ui/src/features/design/foto_pro/foto_pro_operazioni.h"
#include "orv_canvas_ui/src/features/design/foto_pro/foto_slider.h"
#include "orv_canvas_ui/src/theme/orv_colors.h"

namespace orv::ui {

const MonoMix kMonoNeutro{0.3, 0.59, 0.11};
const MonoMix kMonoPelle{0.55, 0.4, 0.05};
const MonoMix kMonoRosso{0.9, 0.2, -0.1};
const MonoMix kMonoBlu{-0.1, 0.3, 0.8};
const ToneKnots kCurvaS{{0, 0}, {64, 46}, {192, 212}, {255, 255}};
const ToneKnots kCurvaContrasto{{0, 0}, {72, 36}, {184, 222}, {255, 255}};
const ToneKnots kCurvaSbiadita{{0, 40}, {128, 136}, {255, 240}};
const ToneKnots kCurvaInvertita{{0, 255}, {255, 0}};

namespace {

// A compact slider, disabled while the session is busy.
FotoSlider* cursoreCompatto(const char* key, QWidget* parent) {
  auto* slider = new FotoSlider({}, parent);
  slider->setObjectName(QString::fromLatin1(key));
  return slider;
}

FotoSlider::Props compatto(const FotoProSession& s, const char* label, std::optional<const char*> help,
                           double value, double min, double max, std::function<void(double)> change) {
  FotoSlider::Props props{.etichetta = QString::fromLatin1(label), .valore = value, .min = min, .max = max};
  if (help) props.aiuto = QString::fromLatin1(*help);
  if (!s.busy) props.alCambio = std::move(change);
  return props;
}

void conFiltri(FotoProSession& s, const std::function<void(PhotoFilters&)>& change) {
  PhotoFilters next = s.adjustments.filters;
  change(next);
  setFilters(s, next);
}

QCheckBox* interruttore(const char* key, const char* label, QWidget* parent) {
  auto* box = new QCheckBox(testoFoto(label), parent);
  box->setObjectName(QString::fromLatin1(key));
  return box;
}

void spunta(QCheckBox* box, bool on) {
  const QSignalBlocker quiet(box);
  box->setChecked(on);
}

}  // namespace

ToneKnots masterInvertito(const ToneKnots& master) {
  const bool inverted = master.size() == 2 && master.front().y() == 255 && master.back().y() == 0;
  return inverted ? identityToneCurve() : kCurvaInvertita;
}

PhotoFilters conColora(const PhotoFilters& filters, bool on) {
  PhotoFilters next = filters;
  next.colora = on;
  if (on && std::abs(next.tonalita) < 0.5) next.tonalita = 30;
  return next;
}

QPushButton* fotoChip(const char* labelKey, std::function<void()> action, QWidget* parent) {
  auto* chip = new QPushButton(testoFoto(labelKey), parent);
  chip->setObjectName(QString::fromLatin1(labelKey).section(QLatin1Char('.'), -1));
  chip->setEnabled(bool(action));
  if (action) QObject::connect(chip, &QPushButton::clicked, chip, std::move(action));
  return chip;
}

QWidget* rigaChip(QWidget* parent, const std::vector<QPushButton*>& chips) {
  auto* row = new QWidget(parent);
  auto* grid = new QGridLayout(row);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(6);
  const int columns = chips.size() == 4 ? 2 : 3;
  for (std::size_t i = 0; i < chips.size(); ++i) {
    chips[i]->setParent(row);
    chips[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    grid->addWidget(chips[i], static_cast<int>(i) / columns, static_cast<int>(i) % columns);
  }
  return row;
}

// The one-part section of the more controls: the zone switch, the brush, eraser and clear
// chips, and the radius of new strokes.
class FotoParte : public QWidget {
 public:
  FotoParte(FotoProSession& session, std::function<void()> alLazo, QWidget* parent)
      : QWidget(parent), session_(session) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    interruttore_ = new QCheckBox(testoFoto("design.edita_solo_parte_aiuto"), this);
    interruttore_->setObjectName(QStringLiteral("edita_solo_parte"));
    column->addWidget(interruttore_);
    QObject::connect(interruttore_, &QCheckBox::toggled, this, [this](bool on) { usaZona(session_, on); });
    strumenti_ = new QWidget(this);
    new QVBoxLayout(strumenti_);
    strumenti_->layout()->setContentsMargins(0, 0, 0, 0);
    pennello_ = chip("foto_zona_pennello", "design.edita_parte_dipingi", ZonaStrumento::pennello);
    gomma_ = chip("foto_zona_gomma", "design.foto_zona_gomma", ZonaStrumento::gomma);
    svuota_ = new QPushButton(testoFoto("design.foto_zona_svuota"), strumenti_);
    svuota_->setObjectName(QStringLiteral("foto_zona_svuota"));
    // A new empty zone; the tool stays.
    QObject::connect(svuota_, &QPushButton::clicked, this, [this] { setZona(session_, ZonaMaschera{}); });
    setAlLazo(std::move(alLazo));
    column->addWidget(strumenti_);
    raggio_ = new FotoSlider(
        {.etichetta = QStringLiteral("design.foto_zona_raggio"), .min = 0.005, .max = 0.2}, this);
    raggio_->setObjectName(QStringLiteral("foto_zona_raggio"));
    column->addWidget(raggio_);
  }

  // The chip row again, with the lasso's chip when it is offered.
  void setAlLazo(std::function<void()> alLazo) {
    for (QPushButton* kept : {pennello_, gomma_, svuota_}) kept->setParent(strumenti_);
    if (QWidget* old = std::exchange(riga_, nullptr)) {
      old->hide();
      old->deleteLater();
    }
    std::vector<QPushButton*> row{pennello_, gomma_, svuota_};
    if (alLazo) row.push_back(fotoChip("design.foto_zona_lazo", std::move(alLazo), strumenti_));
    riga_ = rigaChip(strumenti_, row);
    strumenti_->layout()->addWidget(riga_);
    riga_->show();
    for (QPushButton* kept : {pennello_, gomma_, svuota_}) kept->show();
  }

  void aggiorna() {
    const bool busy = session_.busy;
    {
      const QSignalBlocker quiet(interruttore_);
      interruttore_->setChecked(session_.zona.has_value());
    }
    interruttore_->setEnabled(!busy);
    strumenti_->setVisible(session_.zona.has_value());
    raggio_->setVisible(session_.zona.has_value());
    for (auto [button, tool] :
         {std::pair(pennello_, ZonaStrumento::pennello), std::pair(gomma_, ZonaStrumento::gomma)}) {
      const QSignalBlocker quiet(button);
      button->setChecked(session_.strumento == tool);
      button->setEnabled(!busy);
    }
    svuota_->setEnabled(!busy);
    std::function<void(double)> change;
    if (!busy) change = [this](double r) { setRaggio(session_, r); };
    raggio_->aggiorna(
        {.etichetta = QStringLiteral("design.foto_zona_raggio"),
         .valore = session_.raggio,
         .min = 0.005,
         .max = 0.2,
         .alCambio = std::move(change),
         .testoValore = QString::number(std::lround(session_.raggio * 100)) + QStringLiteral("%")});
  }

 private:
  QPushButton* chip(const char* key, const char* label, ZonaStrumento tool) {
    auto* button = new QPushButton(testoFoto(label), strumenti_);
    button->setObjectName(QString::fromLatin1(key));
    button->setCheckable(true);
    QObject::connect(button, &QPushButton::clicked, this, [this, tool] { setStrumento(session_, tool); });
    return button;
  }

  FotoProSession& session_;
  QCheckBox* interruttore_ = nullptr;
  QWidget* strumenti_ = nullptr;
  QWidget* riga_ = nullptr;
  QPushButton* pennello_ = nullptr;
  QPushButton* gomma_ = nullptr;
  QPushButton* svuota_ = nullptr;
  FotoSlider* raggio_ = nullptr;
};

// The colour controls: global hue, colourise and the selective shifts of reds, yellows
// and neutrals.
class FotoRegolaColore : public QWidget {
 public:
  FotoRegolaColore(FotoProSession& session, QWidget* parent) : QWidget(parent), session_(session) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    tonalita_ = cursoreCompatto("foto_tonalita", this);
    column->addWidget(tonalita_);
    auto* row = new QHBoxLayout();
    row->addWidget(new QLabel(testoFoto("design.foto_colora"), this), 1);
    colora_ = new QCheckBox(this);
    colora_->setObjectName(QStringLiteral("foto_colora"));
    row->addWidget(colora_);
    column->addLayout(row);
    QObject::connect(colora_, &QCheckBox::toggled, this,
                     [this](bool on) { setFilters(session_, conColora(session_.adjustments.filters, on)); });
    forza_ = cursoreCompatto("foto_colora_forza", this);
    column->addWidget(forza_);
    column->addWidget(titoloFoto("design.foto_selettivo", this));
    std::vector<QPushButton*> chips;
    for (const auto& [range, key, label] :
         {std::tuple(ColoreSelettivo::rossi, "foto_selettivo_rossi", "design.foto_tinta_rosso"),
          std::tuple(ColoreSelettivo::gialli, "foto_selettivo_gialli", "design.foto_tinta_giallo"),
          std::tuple(ColoreSelettivo::neutri, "foto_selettivo_neutri", "design.foto_neutri")}) {
      auto* chip = new QPushButton(testoFoto(label), this);
      chip->setObjectName(QString::fromLatin1(key));
      chip->setCheckable(true);
      const ColoreSelettivo which = range;
      QObject::connect(chip, &QPushButton::clicked, this, [this, which] {
        setSelettivo(session_, which);
        aggiorna();
      });
      chips.push_back(chip);
      intervalli_.emplace_back(chip, range);
    }
    column->addWidget(rigaChip(this, chips));
    tinta_ = cursoreCompatto("foto_selettivo_tonalita", this);
    saturazione_ = cursoreCompatto("foto_selettivo_saturazione", this);
    calore_ = cursoreCompatto("foto_selettivo_calore", this);
    luce_ = cursoreCompatto("foto_selettivo_luce", this);
    for (FotoSlider* slider : {tinta_, saturazione_, calore_, luce_}) column->addWidget(slider);
  }

  void aggiorna() {
    FotoProSession& s = session_;
    const PhotoFilters& f = s.adjustments.filters;
    FotoSlider::Props hue =
        compatto(s, "design.foto_tonalita", f.colora ? "design.aiuto_colora" : "design.aiuto_tonalita",
                 f.tonalita, -180, 180, [this](double v) {
                   conFiltri(session_, [v](PhotoFilters& next) { next.tonalita = std::round(v); });
                 });
    hue.decimali = 0;
    tonalita_->aggiorna(hue);
    spunta(colora_, f.colora);
    colora_->setEnabled(!s.busy);
    forza_->setVisible(f.colora);
    forza_->aggiorna(compatto(
        s, "design.foto_colora_forza", std::nullopt, f.forzaColora, 0, 1,
        [this](double v) { conFiltri(session_, [v](PhotoFilters& next) { next.forzaColora = v; }); }));
    for (const auto& [chip, range] : intervalli_) {
      const QSignalBlocker quiet(chip);
      chip->setChecked(s.selettivo == range);
    }
    const bool neutrals = s.selettivo == ColoreSelettivo::neutri;
    tinta_->setVisible(!neutrals);
    saturazione_->setVisible(!neutrals);
    calore_->setVisible(neutrals);
    if (neutrals) {
      const HueShift& n = f.neutri;
      const auto neutri = [this](double HueShift::*field) {
        return [this, field](double v) {
          conFiltri(session_, [field, v](PhotoFilters& next) { next.neutri.*field = v; });
        };
      };
      calore_->aggiorna(
          compatto(s, "design.photo_edit_warmth", std::nullopt, n.hue, -1, 1, neutri(&HueShift::hue)));
      luce_->aggiorna(
          compatto(s, "design.foto_filtri_luminanza", std::nullopt, n.lum, -1, 1, neutri(&HueShift::lum)));
      return;
    }
    const HueRange range = s.selettivo == ColoreSelettivo::rossi ? HueRange::rosso : HueRange::giallo;
    const HueShift& shift = f.tinte[static_cast<std::size_t>(range)];
    const auto tinta = [this, range](double HueShift::*field) {
      return [this, range, field](double v) {
        HueShift next = session_.adjustments.filters.tinte[static_cast<std::size_t>(range)];
        next.*field = v;
        setFilters(session_, session_.adjustments.filters.withTinta(range, next));
      };
    };
    tinta_->aggiorna(
        compatto(s, "design.foto_filtri_tonalita", std::nullopt, shift.hue, -1, 1, tinta(&HueShift::hue)));
    saturazione_->aggiorna(
        compatto(s, "design.foto_filtri_saturazione", std::nullopt, shift.sat, -1, 1, tinta(&HueShift::sat)));
    luce_->aggiorna(
        compatto(s, "design.foto_filtri_luminanza", std::nullopt, shift.lum, -1, 1, tinta(&HueShift::lum)));
  }

 private:
  FotoProSession& session_;
  FotoSlider* tonalita_ = nullptr;
  QCheckBox* colora_ = nullptr;
  FotoSlider* forza_ = nullptr;
  std::vector<std::pair<QPushButton*, ColoreSelettivo>> intervalli_;
  FotoSlider* tinta_ = nullptr;
  FotoSlider* saturazione_ = nullptr;
  FotoSlider* calore_ = nullptr;
  FotoSlider* luce_ = nullptr;
};

// FotoRiempiBuco

FotoRiempiBuco::FotoRiempiBuco(FotoProSession& session, std::function<void()> alRiempiBuco, QWidget* parent)
    : QWidget(parent), session_(session), alRiempiBuco_(std::move(alRiempiBuco)) {
  setObjectName(QStringLiteral("foto_riempi_buco"));
  setAttribute(Qt::WA_StyledBackground);
  QColor tint = OrvColors::orvTextPrimary(parent);
  tint.setAlphaF(0.05);
  setStyleSheet(
      QStringLiteral("#foto_riempi_buco{background:%1;border-radius:10px;}").arg(tint.name(QColor::HexArgb)));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(10, 8, 10, 8);
  column->addWidget(titoloFoto("design.foto_riempi_buco", this));
  spiegazione_ = new QLabel(this);
  spiegazione_->setWordWrap(true);
  column->addWidget(spiegazione_);
  riempi_ = new QPushButton(testoFoto("design.foto_riempi"), this);
  riempi_->setObjectName(QStringLiteral("foto_riempi"));
  column->addWidget(riempi_, 0, Qt::AlignLeft);
  QObject::connect(riempi_, &QPushButton::clicked, this, [this] {
    if (alRiempiBuco_) alRiempiBuco_();
  });
  aggiorna();
}

void FotoRiempiBuco::aggiorna() {
  const bool changed = cambiata(session_);
  riempi_->setEnabled(session_.zona && !session_.zona->nulla() && !session_.busy && !changed);
  spiegazione_->setText(testoFoto(changed ? "design.foto_riempi_prima_applica" : "design.foto_riempi_aiuto"));
}

// FotoPiuControlli

FotoPiuControlli::FotoPiuControlli(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props)) {
  setObjectName(QStringLiteral("edita_piu_aperto"));
  FotoProSession& s = *props_.sessione;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  titolo("design.edita_luci_ombre");
  cursoreParametro("edita_luci", "design.photo_edit_highlights", "design.aiuto_luci",
                   &PhotoEditParams::highlights);
  cursoreParametro("edita_ombre", "design.photo_edit_shadows", "design.aiuto_ombre",
                   &PhotoEditParams::shadows);
  cursoreParametro("edita_calore", "design.photo_edit_warmth", "design.aiuto_calore",
                   &PhotoEditParams::warmth);
  titolo("design.edita_colore_fine");
  colore_ = new FotoRegolaColore(s, this);
  column->addWidget(colore_);
  titolo("design.edita_curva");
  curva();
  titolo("design.edita_bianco_nero");
  biancoNero();
  titolo("design.edita_rumore");
  auto* noise = cursoreCompatto("edita_rumore", this);
  column->addWidget(noise);
  cursori_.push_back(
      {noise, [this](FotoSlider& slider, const FotoProSession& session) {
         slider.aggiorna(compatto(session, "design.foto_filtri_quantita", "design.edita_rumore_aiuto",
                                  session.adjustments.filters.rumore, 0, 1, [this](double v) {
                                    conFiltri(*props_.sessione, [v](PhotoFilters& next) { next.rumore = v; });
                                  }));
       }});
  if (s.suImmagine) {
    titolo("design.edita_solo_parte");
    parte_ = new FotoParte(s, props_.alLazo, this);
    column->addWidget(parte_);
    if (props_.alRiempiBuco) {
      riempi_ = new FotoRiempiBuco(s, props_.alRiempiBuco, this);
      column->addWidget(riempi_);
    }
    mappa_ = interruttore("foto_mappa_colori", "design.foto_mappa_colori", this);
    column->addWidget(mappa_);
    QObject::connect(mappa_, &QCheckBox::toggled, this,
                     [this](bool on) { setMappaColori(*props_.sessione, on); });
  }
  auto* invert = new QPushButton(QStringLiteral("\u25D1 ") + testoFoto("design.photo_edit_invert"), this);
  invert->setObjectName(QStringLiteral("edita_inverti"));
  column->addWidget(invert);
  QObject::connect(invert, &QPushButton::clicked, this, [this] {
    FotoProSession& session = *props_.sessione;
    setAdjustments(session, session.adjustments.withCurve(ToneChannel::master,
                                                          masterInvertito(session.adjustments.master)));
  });
  aggiorna();
}

void FotoPiuControlli::setAlLazo(std::function<void()> alLazo) {
  props_.alLazo = alLazo;
  if (parte_) parte_->setAlLazo(std::move(alLazo));
}

void FotoPiuControlli::titolo(const char* key) {
  layout()->addWidget(titoloFoto(key, this));
}

void FotoPiuControlli::cursoreParametro(const char* key, const char* label, const char* help,
                                        double PhotoEditParams::*value) {
  auto* slider = cursoreCompatto(key, this);
  layout()->addWidget(slider);
  cursori_.push_back(
      {slider, [this, label, help, value](FotoSlider& shown, const FotoProSession& s) {
         shown.aggiorna(compatto(s, label, help, s.adjustments.params.*value, -1, 1, [this, value](double v) {
           PhotoAdjustments next = props_.sessione->adjustments;
           next.params.*value = v;
           setAdjustments(*props_.sessione, next);
         }));
       }});
}

void FotoPiuControlli::curva() {
  FotoProSession& s = *props_.sessione;
  std::vector<QPushButton*> chips;
  for (const auto& [channel, key, label] :
       {std::tuple(ToneChannel::master, "foto_canale_luce", "design.foto_canale_luce"),
        std::tuple(ToneChannel::red, "foto_canale_rosso", "design.foto_canale_rosso"),
        std::tuple(ToneChannel::green, "foto_canale_verde", "design.foto_canale_verde"),
        std::tuple(ToneChannel::blue, "foto_canale_blu", "design.foto_canale_blu")}) {
    auto* chip = new QPushButton(testoFoto(label), this);
    chip->setObjectName(QString::fromLatin1(key));
    chip->setProperty("canale", static_cast<int>(channel));
    chip->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    const ToneChannel which = channel;
    QObject::connect(chip, &QPushButton::clicked, this,
                     [this, which] { setCanale(*props_.sessione, which); });
    chips.push_back(chip);
  }
  canali_ = chips;
  auto* row = new QWidget(this);
  auto* rowLayout = new QHBoxLayout(row);
  rowLayout->setContentsMargins(0, 0, 0, 0);
  rowLayout->setSpacing(4);
  for (QPushButton* chip : chips) {
    chip->setParent(row);
    rowLayout->addWidget(chip, 1);
  }
  layout()->addWidget(row);
  grafico_ = new FotoCurvaGrafico({}, this);
  layout()->addWidget(grafico_);
  auto* hint = new QLabel(testoFoto("design.foto_curva_aiuto"), this);
  hint->setWordWrap(true);
  layout()->addWidget(hint);
  const auto preset = [this](const ToneKnots& knots) {
    return [this, knots] {
      FotoProSession& session = *props_.sessione;
      setAdjustments(session, session.adjustments.withCurve(session.canale, knots));
    };
  };
  layout()->addWidget(rigaChip(
      this,
      {fotoChip("design.curves_preset_s_curve", preset(kCurvaS), this),
       fotoChip("design.curves_preset_high_contrast", preset(kCurvaContrasto), this),
       fotoChip("design.curves_preset_fade", preset(kCurvaSbiadita), this),
       fotoChip(
           "design.foto_curva_reimposta_canale", [this] { reimpostaCanale(*props_.sessione); }, this)}));
  (void)s;
}

void FotoPiuControlli::biancoNero() {
  bn_ = interruttore("edita_bn", "design.foto_bn_attivo", this);
  layout()->addWidget(bn_);
  QObject::connect(bn_, &QCheckBox::toggled, this, [this](bool on) {
    PhotoAdjustments next = props_.sessione->adjustments;
    next.mono = on ? std::optional<MonoMix>(kMonoNeutro) : std::nullopt;
    setAdjustments(*props_.sessione, next);
  });
  const auto mix = [this](MonoMix value) {
    return [this, value] {
      PhotoAdjustments next = props_.sessione->adjustments;
      next.mono = value;
      setAdjustments(*props_.sessione, next);
    };
  };
  bnPreset_ = rigaChip(this, {fotoChip("design.foto_bn_neutro", mix(kMonoNeutro), this),
                              fotoChip("design.foto_bn_pelle", mix(kMonoPelle), this),
                              fotoChip("design.foto_bn_rosso", mix(kMonoRosso), this),
                              fotoChip("design.foto_bn_blu", mix(kMonoBlu), this)});
  layout()->addWidget(bnPreset_);
}

void FotoPiuControlli::aggiorna() {
  const FotoProSession& s = *props_.sessione;
  for (Cursore& c : cursori_) c.mostra(*c.slider, s);
  colore_->aggiorna();
  for (QPushButton* chip : canali_) {
    const auto channel = static_cast<ToneChannel>(chip->property("canale").toInt());
    const QColor colour = QColor::fromRgba(coloreCanale(channel));
    const bool chosen = channel == s.canale;
    QColor fill = colour;
    fill.setAlphaF(chosen ? 0.25 : 0);
    QColor edge = colour;
    edge.setAlphaF(chosen ? 1 : 0.35);
    chip->setStyleSheet(
        QStringLiteral("QPushButton{background:%1;border:1px solid %2;border-radius:6px;padding:3px;}")
            .arg(fill.name(QColor::HexArgb), edge.name(QColor::HexArgb)));
  }
  const ToneChannel channel = s.canale;
  grafico_->aggiorna({.punti = s.adjustments.curve(channel),
                      .canale = channel,
                      .alCambio =
                          [this, channel](const ToneKnots& knots) {
                            FotoProSession& session = *props_.sessione;
                            setAdjustments(session, session.adjustments.withCurve(channel, knots));
                          },
                      .istogramma = s.istogramma});
  spunta(bn_, s.adjustments.mono.has_value());
  bnPreset_->setVisible(s.adjustments.mono.has_value());
  if (parte_) parte_->aggiorna();
  if (riempi_) riempi_->setVisible(s.zona.has_value());
  if (riempi_ && s.zona) riempi_->aggiorna();
  if (mappa_) spunta(mappa_, s.mappaColori);
}

}  // namespace orv::ui
