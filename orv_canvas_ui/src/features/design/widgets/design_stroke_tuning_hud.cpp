#include "orv_canvas_ui/src/features/design/widgets/design_stroke_tuning_hud.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>

#include "orv_canvas_ui/src/features/design/widgets/hud_panel_kit.h"

namespace orv::ui {
namespace {

using namespace hud_kit;

// The slider's resolution over its range.
constexpr int kSliderSteps = 1000;

QColor accentOf(StrokeTuningHudTab tab) {
  switch (tab) {
    case StrokeTuningHudTab::pen:
      return QColor(0x64, 0xE8, 0x9E);
    case StrokeTuningHudTab::simulation:
      return QColor(0xFF, 0xB3, 0x47);
    case StrokeTuningHudTab::styles:
      break;
  }
  return QColor(0xB3, 0x88, 0xFF);
}

int sliderPosition(double value, double min, double max) {
  if (!std::isfinite(value) || max <= min) return 0;
  return static_cast<int>(std::round((std::clamp(value, min, max) - min) / (max - min) * kSliderSteps));
}

// The tuning file's key of a field, which also names its slider row.
QString keyOf(double NeedleStrokeLiveTuning::*field) {
  for (const auto& f : NeedleStrokeLiveTuning::numericFields())
    if (f.member == field) return QString::fromLatin1(f.key);
  return {};
}

constexpr std::array<TattooNeedlePreset, 6> kRoundLiners{TattooNeedlePreset::rl3,  TattooNeedlePreset::rl5,
                                                         TattooNeedlePreset::rl7,  TattooNeedlePreset::rl9,
                                                         TattooNeedlePreset::rl11, TattooNeedlePreset::rl14};

}  // namespace

int DesignStrokeTuningHud::statusHz(const TattooMachineSettings& machine,
                                    const NeedleStrokeLiveTuning& tuning) {
  const double hz = tattooMachineHzFromVoltage(machine.voltage) * tuning.hzScale;
  return std::isfinite(hz) ? static_cast<int>(std::round(hz)) : 0;
}

DesignStrokeTuningHud::DesignStrokeTuningHud(DesignStrokeTuningHudParams params, int screenHeight,
                                             QWidget* parent)
    : QWidget(parent), params_(std::move(params)) {
  setObjectName(QStringLiteral("stroke-tuning-hud"));
  setFixedWidth(kWidth);
  setMaximumHeight(static_cast<int>(screenHeight * 0.86));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  _header(outer);
  _tabs(outer);

  QVBoxLayout* column = hud_kit::scrollingBody(this, outer, &body_);
  if (params_.tab == StrokeTuningHudTab::styles) {
    if (params_.stylesPanel) {
      params_.stylesPanel->setParent(body_);
      column->addWidget(params_.stylesPanel);
    }
  } else {
    // Only the styles tab shows a styles body.
    delete params_.stylesPanel;
    params_.stylesPanel = nullptr;
    _statusLine(column);
    _needles(column);
    if (params_.tab == StrokeTuningHudTab::simulation) _simEssentials(column);
    _focusedLiveEngineSliders(column);
  }
  column->addSpacing(10);
  const bool styles = params_.tab == StrokeTuningHudTab::styles;
  auto* submit =
      new QPushButton(QStringLiteral("\u27A4  ") + (styles ? QStringLiteral("INVIA stili + preset al dev")
                                                           : QStringLiteral("INVIA preset al dev")),
                      body_);
  submit->setObjectName(QStringLiteral("tuning-submit"));
  submit->setStyleSheet(
      QStringLiteral("QPushButton{background:%1;color:black;font-weight:bold;border-radius:8px;padding:8px;}")
          .arg(cssOf(_accent())));
  connect(submit, &QPushButton::clicked, this, [this] {
    if (params_.onSubmit) params_.onSubmit();
  });
  column->addWidget(submit);
  column->addStretch(1);
}

void DesignStrokeTuningHud::present(DesignStrokeTuningHudParams params) {
  // The styles body stays the one the panel was made with.
  delete params.stylesPanel;
  params.stylesPanel = nullptr;
  params.tab = params_.tab;
  params_ = std::move(params);
  for (const auto& refresh : refreshers_) refresh();
}

QColor DesignStrokeTuningHud::_accent() const {
  return accentOf(params_.tab);
}

const NeedleStrokeLiveTuning& DesignStrokeTuningHud::_live() const {
  return params_.tab == StrokeTuningHudTab::pen ? params_.penLiveTuning : params_.simLiveTuning;
}

const TattooMachineSettings& DesignStrokeTuningHud::_machine() const {
  return params_.tab == StrokeTuningHudTab::pen ? params_.penMachine : params_.simMachine;
}

void DesignStrokeTuningHud::_header(QVBoxLayout* into) {
  auto* header = new QHBoxLayout;
  header->setContentsMargins(12, 10, 6, 4);
  header->addWidget(text(QStringLiteral("\u2699"), 16, QFont::Normal, _accent(), this));
  auto* titles = new QVBoxLayout;
  titles->setSpacing(0);
  titles->addWidget(text(QStringLiteral("STROKE TUNING"), 12, QFont::Bold, Qt::white, this));
  titles->addWidget(text(QStringLiteral("Calibra RL \u2192 INVIA preset"), 10, QFont::Normal, kGrey, this));
  header->addLayout(titles, 1);
  QToolButton* close = hud_kit::closeButton(
      QStringLiteral("tuning-close"),
      [this] {
        if (params_.onClose) params_.onClose();
      },
      this);
  header->addWidget(close);
  into->addLayout(header);
}

void DesignStrokeTuningHud::_tabs(QVBoxLayout* into) {
  auto* strip = new QHBoxLayout;
  strip->setContentsMargins(12, 4, 12, 8);
  strip->setSpacing(6);
  strip->addWidget(_tab(StrokeTuningHudTab::pen, QStringLiteral("PENNA")), 1);
  strip->addWidget(_tab(StrokeTuningHudTab::simulation, QStringLiteral("SIM")), 1);
  strip->addWidget(_tab(StrokeTuningHudTab::styles, QStringLiteral("STILI")), 1);
  into->addLayout(strip);
}

QWidget* DesignStrokeTuningHud::_tab(StrokeTuningHudTab tab, const QString& label) {
  auto* button = new QPushButton(label, this);
  button->setObjectName(QStringLiteral("tuning-tab-") + strokeTuningHudTabName(tab));
  const bool current = tab == params_.tab;
  button->setProperty("current", current);
  const QColor accent = accentOf(tab);
  button->setStyleSheet(
      current ? QStringLiteral("QPushButton{background:%1;border:1.5px solid %2;color:%2;border-radius:8px;"
                               "font-weight:bold;padding:5px;}")
                    .arg(cssOf(faded(accent, 0.22)), cssOf(accent))
              : QStringLiteral("QPushButton{background:%1;border:1px solid %2;color:%2;border-radius:8px;"
                               "padding:5px;}")
                    .arg(cssOf(kCard), cssOf(faded(kGrey, 0.6))));
  // A tap on the current tab calls back too.
  connect(button, &QPushButton::clicked, this, [this, tab] {
    if (params_.onTab) params_.onTab(tab);
  });
  return button;
}

void DesignStrokeTuningHud::_statusLine(QVBoxLayout* into) {
  const QColor accent = _accent();
  auto* box = new QWidget(body_);
  box->setObjectName(QStringLiteral("tuning-status"));
  box->setAttribute(Qt::WA_StyledBackground);
  box->setStyleSheet(QStringLiteral("#tuning-status{background:%1;border:1px solid %2;border-radius:8px;}")
                         .arg(cssOf(faded(accent, 0.10)), cssOf(faded(accent, 0.35))));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(8, 6, 8, 6);
  column->setSpacing(4);
  QLabel* first = text({}, 11, QFont::Bold, accent, box);
  first->setObjectName(QStringLiteral("tuning-status-first"));
  column->addWidget(first);
  refreshers_.push_back([this, first] {
    const QString who =
        params_.tab == StrokeTuningHudTab::pen ? QStringLiteral("Penna") : QStringLiteral("Simulazione");
    first->setText(who + QStringLiteral("  \u00B7  Hz ") + QString::number(statusHz(_machine(), _live())));
  });
  refreshers_.back()();
  auto* chips = new QHBoxLayout;
  chips->setSpacing(6);
  chips->addWidget(
      _statChip(QStringLiteral("Press"), [this] { return QString::number(params_.pressure, 'f', 2); }));
  chips->addWidget(_statChip(QStringLiteral("Vel"), [this] {
    return QString::number(std::isfinite(params_.speedPxS) ? std::round(params_.speedPxS) : 0.0, 'f', 0) +
           QStringLiteral(" px/s");
  }));
  chips->addWidget(_statChip(QStringLiteral("Tilt"), [this] {
    return QString::number(std::isfinite(params_.tilt) ? std::round(params_.tilt * 90) : 0.0, 'f', 0) +
           QStringLiteral("\u00B0");
  }));
  chips->addWidget(_statChip(QStringLiteral("Fluid"), [this] {
    const double fluid = std::isfinite(params_.speedPxS) ? std::clamp(params_.speedPxS / 900, 0.0, 1.0) : 0.0;
    return QString::number(std::round(fluid * 100), 'f', 0) + QStringLiteral("%");
  }));
  chips->addStretch(1);
  column->addLayout(chips);
  into->addWidget(box);
}

QWidget* DesignStrokeTuningHud::_statChip(const QString& label, std::function<QString()> value) {
  auto* chip = new QWidget(body_);
  auto* line = new QHBoxLayout(chip);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(3);
  line->addWidget(text(label, 9, QFont::Normal, faded(_accent(), 0.6), chip));
  QLabel* shown = text({}, 10, QFont::Bold, _accent(), chip);
  shown->setObjectName(QStringLiteral("tuning-chip-") + label);
  line->addWidget(shown);
  refreshers_.push_back([shown, value = std::move(value)] { shown->setText(value()); });
  refreshers_.back()();
  return chip;
}

QVBoxLayout* DesignStrokeTuningHud::_card(const QString& title, QVBoxLayout* into) {
  return hud_kit::card(title, _accent(), QStringLiteral("tuning_card"), body_, into);
}

void DesignStrokeTuningHud::_needles(QVBoxLayout* into) {
  QVBoxLayout* card = _card(QStringLiteral("AGO"), into);
  card->addWidget(text(QStringLiteral("RL"), 9, QFont::Normal, kGrey, body_));
  _needleGroup(card);
}

void DesignStrokeTuningHud::_needleGroup(QBoxLayout* into) {
  // Six chips fit the card's width in two rows of three.
  auto* rows = new QVBoxLayout;
  rows->setSpacing(4);
  QHBoxLayout* row = nullptr;
  for (size_t i = 0; i < kRoundLiners.size(); ++i) {
    if (i % 3 == 0) {
      row = new QHBoxLayout;
      row->setSpacing(4);
      rows->addLayout(row);
    }
    const TattooNeedlePreset preset = kRoundLiners[i];
    auto* chip = new QPushButton(label(preset), body_);
    chip->setObjectName(QStringLiteral("tuning-needle-") + presetName(preset));
    connect(chip, &QPushButton::clicked, this, [this, preset] {
      if (params_.onNeedle) params_.onNeedle(preset);
    });
    refreshers_.push_back([this, chip, preset] {
      const bool selected = _machine().needle == preset;
      chip->setProperty("selected", selected);
      chip->setStyleSheet(
          selected ? QStringLiteral("QPushButton{border:1.5px solid %1;background:%2;color:white;"
                                    "font-weight:bold;border-radius:8px;padding:4px;}")
                         .arg(cssOf(_accent()), cssOf(faded(_accent(), 0.25)))
                   : QStringLiteral("QPushButton{background:%1;color:%2;border-radius:8px;padding:4px;}")
                         .arg(cssOf(kPanel), cssOf(kGrey)));
    });
    refreshers_.back()();
    row->addWidget(chip, 1);
  }
  into->addLayout(rows);
}

void DesignStrokeTuningHud::_simEssentials(QVBoxLayout* into) {
  QVBoxLayout* card = _card(QStringLiteral("SIMULAZIONE"), into);
  auto* advanced = new QCheckBox(QStringLiteral("Sim avanzata ON"), body_);
  advanced->setObjectName(QStringLiteral("tuning-advanced-simulation"));
  advanced->setStyleSheet(QStringLiteral("QCheckBox{color:white;}"));
  connect(advanced, &QCheckBox::toggled, this, [this](bool on) {
    if (params_.onAdvancedSimulation) params_.onAdvancedSimulation(on);
  });
  refreshers_.push_back([this, advanced] {
    const QSignalBlocker quiet(advanced);
    advanced->setChecked(params_.machineAdvancedSimulation);
  });
  refreshers_.back()();
  card->addWidget(advanced);
  card->addWidget(_helpSlider(
      QStringLiteral("tuning-blowout"), QStringLiteral("Intensità blowout"),
      QStringLiteral("Alto = più alone/sbavatura su passate lente o pressione forte."), 0, 1, 2, {},
      [this] { return std::clamp(1 - params_.simMachine.skinResistance, 0.0, 1.0); },
      [this](double value) {
        if (params_.patchSim)
          params_.patchSim(
              [value](TattooMachineSettings& m) { m.skinResistance = std::clamp(1 - value, 0.0, 1.0); });
      }));
  card->addWidget(_helpSlider(
      QStringLiteral("tuning-needle-diameter"), QStringLiteral("Grandezza timbro (Ø barra)"),
      QStringLiteral("Diametro ago simulato — stesso controllo della slide laterale."), 0.16, 0.35, 2,
      QStringLiteral(" mm"), [this] { return params_.simMachine.needleDiameterMm; },
      [this](double value) {
        if (params_.patchSim)
          params_.patchSim([value](TattooMachineSettings& m) { m.needleDiameterMm = value; });
      }));
}

void DesignStrokeTuningHud::_focusedLiveEngineSliders(QVBoxLayout* into) {
  using L = NeedleStrokeLiveTuning;
  const bool simulation = params_.tab == StrokeTuningHudTab::simulation;
  const std::vector<SliderRow> rows{
      {"Opacità ↔ pressione",
       "Quanto la pressione scurisce il tratto. 0 = costante; alto = press leggera quasi trasparente.",
       &L::pressureOpacityBlend, 0, 1, 2, false},
      {"Opacità ↔ velocità", "Mano veloce = tratto più chiaro (wipe shading).", &L::speedFadeStrength, 0, 2,
       2, false},
      {"Pelle che beve",
       "L'inchiostro si allarga nel derma intorno all'ago: alone morbido, più largo dove premi. 0 = il "
       "tratto "
       "di prima.",
       &L::skinBleed, 0, 1, 2, false},
      {"Anti-accumulo inizio/fine",
       "Rende soft ingresso e uscita linea — annulla il blob scuro dove parti/fermi.", &L::edgeAccumFade, 0,
       1, 2, false},
      {"Densità impatti (Hz)",
       "Più impatti al secondo lungo il tratto (spacing sampler) — non ingrandisce il timbro GPU.",
       &L::hzScale, 0.25, 2.5, 2, false},
      {"Spaziatura", "Distanza tra impatti lungo il tratto.", &L::spacingScale, 0.25, 2.5, 2, false},
      {simulation ? "Spacing max (sim)" : "Spacing max (penna)",
       "Cap distanza tra timbri — evita buchi o accavallamenti.",
       simulation ? &L::spacingMaxPxSim : &L::spacingMaxPxPen, 4, simulation ? 64.0 : 48.0, 1, false},
      {"Grandezza timbro GPU",
       "Larghezza timbro live su Metal — slide laterale Ø barra per la misura fisica.", &L::stampWidthScale,
       0.15, 2.5, 2, true},
      {"Raggio punti sampler", "Dimensione punti nel documento (committed) — non confondere con densità Hz.",
       &L::radiusScale, 0.15, 2.5, 2, true},
  };
  QVBoxLayout* card = _card(QStringLiteral("TRATTO (live)"), into);
  const auto add = [&](const SliderRow& row) {
    double L::*const field = row.field;
    card->addWidget(_helpSlider(
        QStringLiteral("tuning-live-") + keyOf(field), QString::fromUtf8(row.label),
        QString::fromUtf8(row.help), row.min, row.max, row.decimals, {},
        [this, field] { return _live().*field; },
        [this, row](double value) {
          if (!params_.patchLive) return;
          params_.patchLive(
              [field = row.field, value](L& tuning) {
                tuning.*field = value;
                // The speed fade is on as long as it does anything.
                if (field == &L::speedFadeStrength) tuning.speedFadeEnabled = value > 0.01;
              },
              row.touchGpuStampRadius);
        }));
  };
  for (const SliderRow& row : rows) add(row);
  if (simulation) {
    add({"Grandezza ↔ pressione", "Quanto la pressione ingrandisce il timbro (solo simulazione).",
         &L::pressureRadiusBlend, 0, 1.5, 2, false});
  }
}

QWidget* DesignStrokeTuningHud::_helpSlider(const QString& objectName, const QString& label,
                                            const QString& help, double min, double max, int decimals,
                                            const QString& suffix, std::function<double()> value,
                                            std::function<void(double)> onChanged) {
  const QColor accent = _accent();
  auto* row = new QWidget(body_);
  row->setObjectName(objectName);
  auto* column = new QVBoxLayout(row);
  column->setContentsMargins(0, 2, 0, 2);
  column->setSpacing(2);
  auto* top = new QHBoxLayout;
  QLabel* name = text(label, 10, QFont::DemiBold, Qt::white, row);
  name->setObjectName(QStringLiteral("label"));
  top->addWidget(name, 1);
  QLabel* shown = text({}, 10, QFont::Bold, accent, row);
  shown->setObjectName(QStringLiteral("value"));
  shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  shown->setWordWrap(false);
  top->addWidget(shown);
  column->addLayout(top);
  column->addWidget(text(help, 9, QFont::Normal, kGrey, row));
  auto* slider = new QSlider(Qt::Horizontal, row);
  slider->setRange(0, kSliderSteps);
  slider->setStyleSheet(
      QStringLiteral("QSlider::groove:horizontal{height:3px;background:%1;}"
                     "QSlider::sub-page:horizontal{background:%2;}"
                     "QSlider::handle:horizontal{width:14px;margin:-6px 0;border-radius:7px;"
                     "background:%2;}")
          .arg(cssOf(faded(kGrey, 0.4)), cssOf(accent)));
  column->addWidget(slider);
  connect(slider, &QSlider::valueChanged, this, [min, max, onChanged = std::move(onChanged)](int position) {
    if (onChanged) onChanged(min + (max - min) * position / kSliderSteps);
  });
  refreshers_.push_back([shown, slider, value = std::move(value), min, max, decimals, suffix] {
    const double v = value();
    shown->setText(QString::number(v, 'f', decimals) + suffix);
    const QSignalBlocker quiet(slider);
    slider->setValue(sliderPosition(v, min, max));
  });
  refreshers_.back()();
  return row;
}

void DesignStrokeTuningHud::paintEvent(QPaintEvent*) {
  hud_kit::paintPanel(this);
}

}  // namespace orv::ui
