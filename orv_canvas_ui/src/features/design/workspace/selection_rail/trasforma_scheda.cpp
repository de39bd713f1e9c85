#include "orv_canvas_ui/src/features/design/workspace/selection_rail/trasforma_scheda.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <array>
#include <tuple>

#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"
#include "orv_canvas_ui/src/features/design/workspace/selection_rail/chiedi_testo_in_immagine.h"
#include "orv_canvas_ui/src/features/design/workspace/selection_rail/trasforma_misure.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_action_btn.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_chip.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_slider_row.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/popups/carta_popup.h"
#include "orv_canvas_ui/src/widgets/riga_a_capo.h"

namespace orv::ui {
namespace {

constexpr int kSliderSteps = 100;

// A value the card offers, the name its key ends in and the key of its label.
template <typename T>
struct Named {
  T value;
  const char* name;
  const char* labelKey;
};
constexpr std::array<Named<ModoTrasforma>, 7> kModes = {
    {{ModoTrasforma::libera, "libera", "design.trasforma_libera"},
     {ModoTrasforma::uniforme, "uniforme", "design.sel_uniform"},
     {ModoTrasforma::distorci, "distorci", "design.sel_distort"},
     {ModoTrasforma::griglia, "griglia", "design.trasforma_griglia"},
     {ModoTrasforma::avvolgi, "avvolgi", "design.trasforma_avvolgi"},
     {ModoTrasforma::modella, "modella", "design.trasforma_modella"},
     {ModoTrasforma::specchia, "specchia", "design.trasforma_specchia"}}};
constexpr std::array<Named<ParteDelCorpo>, 3> kParts = {
    {{ParteDelCorpo::avambraccio, "avambraccio", "design.body_forearm"},
     {ParteDelCorpo::polpaccio, "polpaccio", "design.body_calf"},
     {ParteDelCorpo::coscia, "coscia", "design.body_thigh"}}};
constexpr std::array<Named<GestoModella>, 5> kGestures = {
    {{GestoModella::spingi, "spingi", "design.modella_spingi"},
     {GestoModella::gonfia, "gonfia", "design.modella_gonfia"},
     {GestoModella::stringi, "stringi", "design.modella_stringi"},
     {GestoModella::gira, "gira", "design.modella_gira"},
     {GestoModella::rimetti, "rimetti", "design.modella_rimetti"}}};

bool deforms(ModoTrasforma mode) {
  return mode == ModoTrasforma::griglia || mode == ModoTrasforma::avvolgi || mode == ModoTrasforma::modella;
}

QString text(const char* key) {
  return S::current()->t(QString::fromLatin1(key));
}

SettingsChip* chip(const char* labelKey, bool lit, std::function<void()> onTap, const QString& key,
                   QWidget* parent) {
  auto* out = new SettingsChip(text(labelKey), lit, std::move(onTap), true, parent);
  out->setObjectName(key);
  return out;
}

// Chips in runs 4 px apart: a chip that would not fit the card's width goes on in the next run.
QWidget* chipRows(QWidget* parent) {
  auto* rows = new QWidget(parent);
  new RigaACapo(4, 4, rows);
  return rows;
}

void addChip(QWidget* rows, QWidget* chip) {
  rows->layout()->addWidget(chip);
}

QLabel* helpText(const char* key, QWidget* parent) {
  auto* label = new QLabel(text(key), parent);
  label->setWordWrap(true);
  QFont font = label->font();
  font.setPointSizeF(9);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, settings_kit::text(0.60));
  label->setPalette(palette);
  return label;
}

SettingsSliderRow* slider(const char* key, const char* labelKey, double value, double min, double max,
                          std::function<void(double)> onChanged, QWidget* parent) {
  auto* row = new SettingsSliderRow({}, text(labelKey), value, min, max, std::move(onChanged), {},
                                    kSliderSteps, parent);
  row->setObjectName(QString::fromLatin1(key));
  return row;
}

// Turns the texts into images once the artist has said yes; the count is not needed.
QCoro::Task<> chiediEConverti(QPointer<QWidget> context, std::function<QFuture<int>()> converti) {
  const bool yes = co_await chiediTestoInImmagine(context);
  if (!yes || !converti) co_return;
  QFuture<int> done = converti();
  co_await done;
}

// What decides which chips, controls and end row the card shows.
auto layoutOf(const TrasformaScheda::Inputs& in) {
  const bool misure = in.misure && in.impostaMisure && in.misure().has_value();
  return std::make_tuple(in.imageModes, in.distortOn, in.piegaInCorso, in.gestoModella, bool(in.onFlipX),
                         bool(in.onFlipY), bool(in.onGrid), bool(in.onWrap), bool(in.onModella), in.libera,
                         bool(in.onLibera), misure, in.selezioneHaTesti, bool(in.testoInImmagine));
}

}  // namespace

TrasformaScheda::TrasformaScheda(Inputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)) {
  setObjectName(QStringLiteral("trasforma-scheda"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(4);
  column_->addWidget(new TestataPopup(
      S::current()->t(QStringLiteral("design.sel_transform")), {}, inputs_.accent, [this] { chiudi(); },
      this));
  rebuild();
}

void TrasformaScheda::setInputs(Inputs inputs) {
  // A slider being dragged republishes at every step: the card is rebuilt only when what
  // it shows changes, so the slider under the finger stays.
  const bool same = layoutOf(inputs) == layoutOf(inputs_);
  inputs_ = std::move(inputs);
  if (!same) {
    rebuild();
    return;
  }
  // The measure fields follow the new measures, keeping a field being typed in.
  const std::optional<MisureSelezione> misure = misureOra();
  if (misure_ && misure) {
    TrasformaMisure::Inputs in = misure_->inputs();
    in.misure = *misure;
    misure_->setInputs(std::move(in));
  }
}

std::optional<MisureSelezione> TrasformaScheda::misureOra() const {
  if (!inputs_.misure || !inputs_.impostaMisure) return std::nullopt;
  return inputs_.misure();
}

ModoTrasforma TrasformaScheda::highlighted() const {
  if (inputs_.gestoModella) return ModoTrasforma::modella;
  if (inputs_.piegaInCorso)
    return chosen_ == ModoTrasforma::avvolgi ? ModoTrasforma::avvolgi : ModoTrasforma::griglia;
  if (chosen_ == ModoTrasforma::specchia) return ModoTrasforma::specchia;
  if (inputs_.distortOn) return ModoTrasforma::distorci;
  return inputs_.libera ? ModoTrasforma::libera : ModoTrasforma::uniforme;
}

void TrasformaScheda::scegli(ModoTrasforma mode) {
  // Another kind of transform bakes what is pending first.
  if (inputs_.piegaInCorso && !deforms(mode) && inputs_.onConfirmGrid) inputs_.onConfirmGrid();
  chosen_ = mode;
  switch (mode) {
    case ModoTrasforma::libera:
      if (inputs_.onLibera) inputs_.onLibera(true);
      break;
    case ModoTrasforma::uniforme:
      if (inputs_.onUniform) inputs_.onUniform(true);
      break;
    case ModoTrasforma::distorci:
      if (inputs_.onDistort) inputs_.onDistort(true);
      break;
    case ModoTrasforma::griglia:
      if (inputs_.onGrid) inputs_.onGrid();
      break;
    case ModoTrasforma::avvolgi:
      wrapNow();
      break;
    case ModoTrasforma::modella:
      if (inputs_.onModella) inputs_.onModella(GestoModella::spingi);
      break;
    case ModoTrasforma::specchia:
      break;
  }
  rebuild();
}

void TrasformaScheda::wrapNow() {
  if (inputs_.onWrap) inputs_.onWrap(parte_, curvatura_);
}

void TrasformaScheda::fine(bool apply) {
  chosen_.reset();
  const std::function<void()>& end = apply ? inputs_.onConfirmGrid : inputs_.onCancelGrid;
  if (end) end();
  rebuild();
}

void TrasformaScheda::chiudi() {
  if (inputs_.piegaInCorso) fine(true);
  if (inputs_.onClose) inputs_.onClose();
}

void TrasformaScheda::rebuild() {
  // Chips hold the taps that rebuild the card: the old body goes once they return.
  if (body_) {
    body_->hide();
    body_->deleteLater();
  }
  body_ = new QWidget(this);
  misure_ = nullptr;
  auto* rows = new QVBoxLayout(body_);
  rows->setContentsMargins(8, 4, 8, 8);
  QWidget* chips = chipRows(body_);
  const ModoTrasforma lit = highlighted();
  for (const Named<ModoTrasforma>& m : kModes) {
    const bool offered = (m.value == ModoTrasforma::libera && inputs_.onLibera) ||
                         m.value == ModoTrasforma::uniforme || m.value == ModoTrasforma::distorci ||
                         (m.value == ModoTrasforma::griglia && inputs_.imageModes && inputs_.onGrid) ||
                         (m.value == ModoTrasforma::avvolgi && inputs_.imageModes && inputs_.onWrap) ||
                         (m.value == ModoTrasforma::modella && inputs_.imageModes && inputs_.onModella) ||
                         (m.value == ModoTrasforma::specchia && (inputs_.onFlipX || inputs_.onFlipY));
    if (!offered) continue;
    addChip(chips, chip(
                       m.labelKey, m.value == lit, [this, mode = m.value] { scegli(mode); },
                       QStringLiteral("trasforma-modo-") + QString::fromLatin1(m.name), body_));
  }
  rows->addWidget(chips);
  addControls(rows);
  addEndRow(rows);
  column_->addWidget(body_);
}

void TrasformaScheda::addControls(QVBoxLayout* rows) {
  switch (highlighted()) {
    case ModoTrasforma::griglia:
      rows->addSpacing(8);
      rows->addWidget(helpText("design.trasforma_griglia_aiuto", body_));
      break;
    case ModoTrasforma::avvolgi: {
      QWidget* parts = chipRows(body_);
      for (const Named<ParteDelCorpo>& p : kParts) {
        const auto pick = [this, part = p.value] {
          parte_ = part;
          wrapNow();
          rebuild();
        };
        addChip(parts, chip(p.labelKey, p.value == parte_, pick,
                            QStringLiteral("trasforma-parte-") + QString::fromLatin1(p.name), body_));
      }
      rows->addWidget(parts);
      rows->addWidget(slider(
          "trasforma-curvatura", "design.trasforma_curvatura", curvatura_, 0, 1,
          [this](double v) {
            curvatura_ = v;
            wrapNow();
          },
          body_));
      break;
    }
    case ModoTrasforma::modella: {
      QWidget* gestures = chipRows(body_);
      for (const Named<GestoModella>& g : kGestures) {
        const auto pick = [this, gesture = g.value] {
          if (inputs_.onModella) inputs_.onModella(gesture);
        };
        addChip(gestures, chip(g.labelKey, inputs_.gestoModella == g.value, pick,
                               QStringLiteral("trasforma-gesto-") + QString::fromLatin1(g.name), body_));
      }
      rows->addWidget(gestures);
      const auto brush = inputs_.onModellaBrush;
      rows->addWidget(slider(
          "trasforma-dimensione", "design.ritocco_dimensione", inputs_.modellaSize, 20, 200,
          [brush](double v) {
            if (brush) brush(v, std::nullopt);
          },
          body_));
      rows->addWidget(slider(
          "trasforma-forza", "design.ritocco_forza", inputs_.modellaStrength, 0.05, 1,
          [brush](double v) {
            if (brush) brush(std::nullopt, v);
          },
          body_));
      rows->addSpacing(4);
      rows->addWidget(helpText("design.trasforma_modella_aiuto", body_));
      break;
    }
    case ModoTrasforma::specchia: {
      auto* flips = new QHBoxLayout;
      const auto flip = [&](const char* key, const char* name, const std::function<void()>& action) {
        if (!action) return;
        auto* button = new SettingsActionBtn({}, text(key), action, false, body_);
        button->setObjectName(QString::fromLatin1(name));
        flips->addWidget(button);
      };
      flip("design.sel_flip_h", "trasforma-specchia-h", inputs_.onFlipX);
      flip("design.sel_flip_v", "trasforma-specchia-v", inputs_.onFlipY);
      rows->addLayout(flips);
      break;
    }
    case ModoTrasforma::libera:
      addMisure(rows, true);
      break;
    case ModoTrasforma::uniforme:
      addMisure(rows, false);
      break;
    case ModoTrasforma::distorci:
      break;
  }
}

void TrasformaScheda::addMisure(QVBoxLayout* rows, bool libera) {
  // The chain switches between free and uniform as their chips do.
  std::function<void()> catena;
  if (inputs_.onLibera)
    catena = [this, libera] { scegli(libera ? ModoTrasforma::uniforme : ModoTrasforma::libera); };
  misure_ = trasformaMisureDa(inputs_.misure, inputs_.impostaMisure, libera, std::move(catena),
                              inputs_.accent, body_);
  if (!misure_) return;
  rows->addSpacing(6);
  rows->addWidget(misure_);
}

void TrasformaScheda::addEndRow(QVBoxLayout* rows) {
  if (!inputs_.piegaInCorso) {
    addTestoInImmagine(rows);
    return;
  }
  auto* end = new QHBoxLayout;
  end->setSpacing(6);
  auto* cancel = new SettingsActionBtn(
      {}, text("common.cancel"), [this] { fine(false); }, false, body_);
  cancel->setObjectName(QStringLiteral("trasforma-annulla"));
  auto* done = new SettingsActionBtn(
      {}, text("design.text_done_button"), [this] { fine(true); }, false, body_);
  done->setObjectName(QStringLiteral("trasforma-fatto"));
  end->addWidget(cancel, 1);
  end->addWidget(done, 1);
  rows->addLayout(end);
}

void TrasformaScheda::addTestoInImmagine(QVBoxLayout* rows) {
  if (!inputs_.selezioneHaTesti || !inputs_.testoInImmagine) return;
  auto* button = new SettingsActionBtn(
      {}, text("design.testo_in_immagine"), [this] { chiediEConverti(this, inputs_.testoInImmagine); }, false,
      body_);
  button->setObjectName(QStringLiteral("trasforma-testo-in-immagine"));
  rows->addSpacing(6);
  rows->addWidget(button);
}

}  // namespace orv::ui
