#include "orv_canvas_ui/src/features/design/workspace/stencil_panels/stencil_strumento_pannello.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/ai/listino_ai.h"
#include "orv_canvas_ui/src/features/design/workspace/ai_panels/scomponi_tre_livelli.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/stencil_panels/pillola_stencil.h"
#include "orv_canvas_ui/src/features/design/workspace/stencil_panels/stencil_anteprima_affiancata.h"
#include "orv_canvas_ui/src/features/design/workspace/stencil_panels/stencil_stampa_pannello.h"
#include "orv_canvas_ui/src/features/design/workspace/stencil_panels/stencil_sul_corpo_pannello.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

QString t(const char* key) {
  return S::current()->t(QString::fromLatin1(key));
}

QLabel* titoletto(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont f = label->font();
  f.setPixelSize(12);
  f.setWeight(QFont::DemiBold);
  label->setFont(f);
  label->setStyleSheet(QStringLiteral("color: rgba(13, 17, 23, 170);"));
  return label;
}

QHBoxLayout* riga() {
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  return row;
}

struct PresetMano {
  const char* nome;
  const char* etichetta;
};
const PresetMano kPresets[] = {{"contorni", "design.stencil_mano_preset_contorni"},
                               {"base", "design.stencil_mano_preset_base"},
                               {"realismo", "design.stencil_mano_preset_realismo"}};
const char* const kPesoEtichette[] = {"stencil_passi.sottile", "stencil_passi.medio",
                                      "stencil_passi.marcato"};
const char* const kOmbreEtichette[] = {"stencil_passi.solo_linee", "stencil_passi.tratteggiate",
                                       "stencil_passi.neri_pieni"};

}  // namespace

StencilManualeParams presetStencilMano(const QString& preset) {
  const StencilModo modo = preset == QLatin1String("contorni")   ? StencilModo::contorni
                           : preset == QLatin1String("realismo") ? StencilModo::realismo
                                                                 : StencilModo::base;
  return StencilManualeParams::preset(modo).value_or(StencilManualeParams{});
}

StencilStrumentoPannello::StencilStrumentoPannello(ProviderContainer& container, Haptics& haptics,
                                                   std::function<void()> onClose, bool sulCorpo,
                                                   QWidget* parent)
    : QWidget(parent),
      container_(container),
      haptics_(haptics),
      onClose_(std::move(onClose)),
      vista_(sulCorpo ? 1 : 0) {
  setObjectName(QStringLiteral("stencil-strumento"));
  const auto bridge = container_.read(designScreenBridgeProvider);
  spessore_ =
      std::clamp(std::isfinite(bridge->stencilLineThickness) ? bridge->stencilLineThickness : 0.5, 0.0, 1.0);
  ombre_ = ombreStencilPiuVicine(bridge->stencilShadows);
  parametri_ = _calcolaParametri();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(14, 10, 14, 14);
  column->setSpacing(10);
  _schede();
  mostraVista(vista_);
}

void StencilStrumentoPannello::_schede() {
  const auto bridge = container_.read(designScreenBridgeProvider);
  std::vector<std::pair<int, QString>> tabs{
      {0, t("stencil_passi.prepara")}, {1, t("stencil_passi.sul_corpo")}, {3, t("stencil_passi.stampa")}};
  if (bridge->splitIntoThreeLayers) tabs.emplace_back(2, t("workspace.stencil_vista_scomponi"));
  QHBoxLayout* row = riga();
  for (const auto& [value, label] : tabs) {
    PillolaStencil* pill = pillolaStencil(
        value == vista_, [this, value = value] { mostraVista(value); }, label, haptics_, this, {},
        QStringLiteral("stencil-passo-%1").arg(value));
    pill->setProperty("vista", value);
    schede_.push_back(pill);
    row->addWidget(pill, 1);
  }
  static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

void StencilStrumentoPannello::mostraVista(int vista) {
  if (contenuto_ && vista == vista_) return;
  vista_ = vista;
  for (PillolaStencil* pill : schede_) pill->setSelected(pill->property("vista").toInt() == vista_);
  if (contenuto_) {
    contenuto_->hide();
    contenuto_->deleteLater();
  }
  anteprima_ = nullptr;
  scelte_ = nullptr;
  const auto bridge = container_.read(designScreenBridgeProvider);
  switch (vista_) {
    case 0:
      contenuto_ = _linee();
      break;
    case 1:
      contenuto_ = new StencilSulCorpoPannello(bridge, haptics_, onClose_, this);
      break;
    case 2:
      contenuto_ = new ScomponiTreLivelli(bridge, onClose_, haptics_, this);
      break;
    default:
      contenuto_ = new StencilStampaPannello(container_, haptics_, onClose_, this);
      break;
  }
  layout()->addWidget(contenuto_);
}

QWidget* StencilStrumentoPannello::_linee() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("stencil-prepara"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  anteprima_ = new StencilAnteprimaAffiancata(
      container_.read(designScreenBridgeProvider), parametri_,
      aMano_ ? std::nullopt : std::optional(t("stencil_passi.anteprima_ai")), page);
  column->addWidget(anteprima_);
  ricostruisciLinee();
  return page;
}

void StencilStrumentoPannello::ricostruisciLinee() {
  QWidget* page = anteprima_ ? anteprima_->parentWidget() : nullptr;
  if (!page) return;
  if (scelte_) {
    scelte_->hide();
    scelte_->deleteLater();
  }
  anteprima_->setNota(aMano_ ? std::nullopt : std::optional(t("stencil_passi.anteprima_ai")));
  scelte_ = new QWidget(page);
  auto* column = new QVBoxLayout(scelte_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  const auto again = [this](auto change) {
    return [this, change] {
      change();
      _aggiornaParametri();
      ricostruisciLinee();
    };
  };
  QHBoxLayout* modes = riga();
  modes->addWidget(pillolaStencil(!aMano_, again([this] { aMano_ = false; }), t("design.stencil_mano_ai"),
                                  haptics_, scelte_, {}, QStringLiteral("stencil-modo-ai")),
                   1);
  modes->addWidget(pillolaStencil(aMano_, again([this] { aMano_ = true; }), t("design.stencil_mano_manuale"),
                                  haptics_, scelte_, {}, QStringLiteral("stencil-modo-mano")),
                   1);
  column->addLayout(modes);
  if (aMano_) {
    QHBoxLayout* presets = riga();
    for (const PresetMano& p : kPresets) {
      const QString preset = QString::fromLatin1(p.nome);
      presets->addWidget(
          pillolaStencil(preset_ == preset, again([this, preset] { preset_ = preset; }), t(p.etichetta),
                         haptics_, scelte_, {}, QStringLiteral("stencil-mano-") + preset),
          1);
    }
    column->addLayout(presets);
    column->addWidget(titoletto(t("design.stencil_mano_dettagli"), scelte_));
    auto* slider = new QSlider(Qt::Horizontal, scelte_);
    slider->setObjectName(QStringLiteral("stencil-mano-dettagli"));
    slider->setRange(0, 100);
    slider->setValue(static_cast<int>(std::round(dettagli_ * 100)));
    // The slider lives on while it moves: only the preview follows.
    connect(slider, &QSlider::valueChanged, this, [this](int v) {
      dettagli_ = v / 100.0;
      _aggiornaParametri();
    });
    column->addWidget(slider);
    auto* avanzate = new QPushButton(t("stencil_passi.avanzate"), scelte_);
    avanzate->setObjectName(QStringLiteral("stencil-mano-avanzate"));
    avanzate->setFlat(true);
    connect(avanzate, &QPushButton::clicked, this, [this] {
      haptics_.impact(HapticImpact::light);
      const std::function<void()> open = container_.read(designScreenBridgeProvider)->openHandStencil;
      const std::function<void()> close = onClose_;
      if (close) close();
      if (open) open();
    });
    column->addWidget(avanzate, 0, Qt::AlignLeft);
  } else {
    QHBoxLayout* tiers = riga();
    tiers->addWidget(
        pillolaStencil(qualita_ == ImageGenTier::draft, again([this] { qualita_ = ImageGenTier::draft; }),
                       QStringLiteral("BQ \u00B7 ") + t("design.gen_tier_draft"), haptics_, scelte_, {},
                       QStringLiteral("stencil-qualita-draft")),
        1);
    tiers->addWidget(pillolaStencil(qualita_ == ImageGenTier::finalDrawing,
                                    again([this] { qualita_ = ImageGenTier::finalDrawing; }),
                                    QStringLiteral("HQ \u00B7 ") + t("design.gen_tier_final"), haptics_,
                                    scelte_, {}, QStringLiteral("stencil-qualita-finalDrawing")),
                     1);
    column->addLayout(tiers);
    column->addWidget(titoletto(t("design.stencil_line_weight"), scelte_));
    QHBoxLayout* weights = riga();
    const double nearest = pesoLineaPiuVicino(spessore_);
    for (int i = 0; i < 3; ++i) {
      const double weight = kPesiLineaStencil[i];
      weights->addWidget(pillolaStencil(weight == nearest, again([this, weight] { spessore_ = weight; }),
                                        t(kPesoEtichette[i]), haptics_, scelte_, {},
                                        QStringLiteral("stencil-spessore-") + QString::number(weight)),
                         1);
    }
    column->addLayout(weights);
    column->addWidget(titoletto(t("stencil_passi.ombre"), scelte_));
    QHBoxLayout* shades = riga();
    for (int i = 0; i < 3; ++i) {
      const auto ombre = static_cast<OmbreStencil>(i);
      shades->addWidget(
          pillolaStencil(ombre_ == ombre, again([this, ombre] { ombre_ = ombre; }), t(kOmbreEtichette[i]),
                         haptics_, scelte_, {}, QStringLiteral("stencil-ombre-%1").arg(i)),
          1);
    }
    column->addLayout(shades);
  }
  const std::optional<ListinoAi> listino = container_.notifier(listinoAiProvider)->state().listino;
  auto* converti = new QPushButton(aMano_ ? t("stencil_passi.crea_a_mano")
                                          : conCosto(t("stencil_passi.crea_ai"), listino, VoceAi::stencil),
                                   scelte_);
  converti->setObjectName(QStringLiteral("stencil-converti"));
  converti->setFixedHeight(40);
  converti->setStyleSheet(QStringLiteral(
      "QPushButton { background: #2563EB; color: white; border-radius: 10px; font-weight: 600; }"));
  connect(converti, &QPushButton::clicked, this, [this] { _converti(); });
  column->addWidget(converti);
  page->layout()->addWidget(scelte_);
}

StencilManualeParams StencilStrumentoPannello::_calcolaParametri() const {
  if (aMano_) {
    StencilManualeParams p = presetStencilMano(preset_);
    p.dettagli = dettagli_;
    return p;
  }
  switch (ombre_) {
    case OmbreStencil::realism:
      return presetStencilMano(QStringLiteral("realismo"));
    case OmbreStencil::lineArt:
      return presetStencilMano(QStringLiteral("contorni"));
    case OmbreStencil::hatched:
      break;
  }
  return presetStencilMano(QStringLiteral("base"));
}

void StencilStrumentoPannello::_aggiornaParametri() {
  parametri_ = _calcolaParametri();
  if (anteprima_) anteprima_->setParametri(parametri_);
}

void StencilStrumentoPannello::_converti() {
  haptics_.impact(HapticImpact::light);
  const auto bridge = container_.read(designScreenBridgeProvider);
  const std::function<void()> close = onClose_;
  if (aMano_) {
    const auto simple = bridge->simpleHandStencil;
    const auto open = bridge->openHandStencil;
    const QString preset = preset_;
    const double detail = dettagli_;
    if (close) close();
    if (simple) {
      simple(preset, detail);
    } else if (open) {
      open();
    }
    return;
  }
  bridge->stencilLineThickness = spessore_;
  bridge->stencilShadows = realismoDi(ombre_);
  const auto withParams = bridge->applyStencilWithParams;
  const auto plain = bridge->applyStencil;
  const double weight = spessore_;
  const double realism = realismoDi(ombre_);
  const ImageGenTier tier = qualita_;
  if (close) close();
  if (withParams) {
    withParams(weight, realism, tier);
  } else if (plain) {
    plain();
  }
}

}  // namespace orv::ui
