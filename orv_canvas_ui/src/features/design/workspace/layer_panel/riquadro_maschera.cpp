#include "orv_canvas_ui/src/features/design/workspace/layer_panel/riquadro_maschera.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_chip.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {

QString azioneMascheraName(AzioneMaschera azione) {
  switch (azione) {
    case AzioneMaschera::aggiungi:
      return QStringLiteral("aggiungi");
    case AzioneMaschera::applica:
      return QStringLiteral("applica");
    case AzioneMaschera::fine:
      return QStringLiteral("fine");
    case AzioneMaschera::inverti:
      return QStringLiteral("inverti");
    case AzioneMaschera::nascondi:
      return QStringLiteral("nascondi");
    case AzioneMaschera::rimetti:
      return QStringLiteral("rimetti");
    case AzioneMaschera::spegni:
      return QStringLiteral("spegni");
    case AzioneMaschera::togli:
      return QStringLiteral("togli");
  }
  return {};
}

std::optional<AzioneMaschera> azioneMascheraDalNome(const QString& name) {
  using enum AzioneMaschera;
  for (const AzioneMaschera azione : {aggiungi, applica, fine, inverti, nascondi, rimetti, spegni, togli})
    if (azioneMascheraName(azione) == name) return azione;
  return std::nullopt;
}

RiquadroMaschera::RiquadroMaschera(const QString& layerName, std::optional<MascheraInfo> mask,
                                   std::function<void(AzioneMaschera)> onAction, Haptics& haptics,
                                   QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("riquadro-maschera"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 4, 0, 4);
  column->setSpacing(6);
  const auto strings = S::current();
  auto* pills = new QHBoxLayout;
  pills->setSpacing(6);
  const auto pill = [&](AzioneMaschera azione, bool lit) {
    const QString name = azioneMascheraName(azione);
    auto* chip = new SettingsChip(
        strings->t(QLatin1String("design.maschera_") + name), lit,
        [&haptics, onAction, azione] {
          haptics.impact(HapticImpact::light);
          if (onAction) onAction(azione);
        },
        true, this);
    chip->setObjectName(QStringLiteral("maschera-") + name);
    pills->addWidget(chip);
  };
  if (!mask) {
    pill(AzioneMaschera::aggiungi, false);
    column->addLayout(pills);
    return;
  }
  column->addWidget(settings_kit::makeLabel(
      strings->t(QStringLiteral("design.maschera_di"), {{QStringLiteral("nome"), layerName}}), 11,
      QFont::DemiBold, settings_kit::text(0.62), this));
  pill(AzioneMaschera::nascondi, mask->inModifica && mask->inCancellazione);
  pill(AzioneMaschera::rimetti, mask->inModifica && !mask->inCancellazione);
  pill(AzioneMaschera::inverti, mask->invertita);
  pill(AzioneMaschera::spegni, !mask->accesa);
  pill(AzioneMaschera::applica, false);
  pill(AzioneMaschera::togli, false);
  if (mask->inModifica) pill(AzioneMaschera::fine, false);
  column->addLayout(pills);
}

}  // namespace orv::ui
