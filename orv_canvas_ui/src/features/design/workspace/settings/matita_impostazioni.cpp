#include "orv_canvas_ui/src/features/design/workspace/settings/matita_impostazioni.h"

#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_chip.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_section_parts.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_switch_row.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/theme/glyph_icon.h"
#include "orv_canvas_ui/src/widgets/riga_a_capo.h"

namespace orv::ui {
namespace {

constexpr VoceMenuMatita kVoci[] = {
    VoceMenuMatita::pennello, VoceMenuMatita::gomma,     VoceMenuMatita::colore,  VoceMenuMatita::annulla,
    VoceMenuMatita::rifai,    VoceMenuMatita::selezione, VoceMenuMatita::astuccio};

QLabel* rigaDiAiuto(const QString& key, QWidget* parent) {
  QLabel* label =
      settings_kit::makeLabel(S::current()->t(key), 10.5, QFont::Normal, settings_kit::text(0.45), parent);
  label->setWordWrap(true);
  label->setContentsMargins(14, 0, 14, 6);  // as the popup's own hints, in from the card's edge
  return label;
}

}  // namespace

MatitaImpostazioni::MatitaImpostazioni(MatitaPreferenze& preferenze, QWidget* parent)
    : QWidget(parent), preferenze_(preferenze) {
  setObjectName(QStringLiteral("matita-impostazioni"));
  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  // A switch's change may come from the switch itself: the card is rebuilt after it returns.
  const auto later = [this] {
    QMetaObject::invokeMethod(
        this, [this] { rebuild(); }, Qt::QueuedConnection);
  };
  watches_.emplace_back(preferenze_.stringiMenu, later);
  watches_.emplace_back(preferenze_.doppioToccoGomma, later);
  watches_.emplace_back(preferenze_.anteprima, later);
  watches_.emplace_back(preferenze_.voci, later);
  rebuild();
}

void MatitaImpostazioni::rebuild() {
  if (body_) {
    body_->hide();
    body_->deleteLater();
  }
  body_ = new QWidget(this);
  auto* column = new QVBoxLayout(body_);
  column->setContentsMargins(0, 0, 0, 0);
  const auto strings = S::current();
  MatitaPreferenze* p = &preferenze_;
  column->addWidget(new SettingsSectionLabel(strings->t(QStringLiteral("design.matita_titolo")), body_));
  const auto row = [&](const QString& glyph, const char* key, const char* name, bool value,
                       std::function<void(bool)> onChanged) {
    auto* r = new SettingsSwitchRow(glyphIcon(glyph, 15), strings->t(QString::fromLatin1(key)), value,
                                    std::move(onChanged), body_);
    r->setObjectName(QString::fromLatin1(name));
    column->addWidget(r);
  };
  row(QStringLiteral("\u261D"), "design.matita_stringi", "matita-stringi", p->stringiMenu.value(),
      [p](bool on) { p->impostaStringi(on); });
  column->addWidget(rigaDiAiuto(QStringLiteral("design.matita_stringi_aiuto"), body_));
  row(QStringLiteral("\u232B"), "design.matita_doppio_tocco", "matita-doppio-tocco",
      p->doppioToccoGomma.value(), [p](bool on) { p->impostaDoppioTocco(on); });
  row(QStringLiteral("\u25CB"), "design.matita_anteprima", "matita-anteprima", p->anteprima.value(),
      [p](bool on) { p->impostaAnteprima(on); });
  column->addWidget(rigaDiAiuto(QStringLiteral("design.matita_anteprima_aiuto"), body_));
  if (p->stringiMenu.value()) addChips(column);
  layout()->addWidget(body_);
  body_->show();
}

void MatitaImpostazioni::addChips(QVBoxLayout* column) {
  column->addWidget(rigaDiAiuto(QStringLiteral("design.matita_voci"), body_));
  // Seven chips are wider than the card: they go on in a second run.
  auto* chips = new RigaACapo(6, 6);
  chips->setContentsMargins(14, 0, 14, 8);
  const MatitaPreferenze::Voci& voci = preferenze_.voci.value();
  MatitaPreferenze* p = &preferenze_;
  for (const VoceMenuMatita voce : kVoci) {
    const bool selected = std::find(voci.begin(), voci.end(), voce) != voci.end();
    // The menu keeps one item at least and six at most.
    const bool enabled = selected ? voci.size() > 1 : int(voci.size()) < kMatitaVociMax;
    const QString name = voceMenuMatitaName(voce);
    auto* chip = new SettingsChip(
        S::current()->t(QLatin1String("design.matita_voce_") + name), selected,
        [p, voce] { p->cambiaVoce(voce); }, enabled, body_);
    chip->setObjectName(QStringLiteral("matita-voce-") + name);
    chips->addWidget(chip);
  }
  column->addLayout(chips);
}

}  // namespace orv::ui
