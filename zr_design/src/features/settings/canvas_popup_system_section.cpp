#include "zr_design/src/features/settings/canvas_popup_system_section.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_chip_row.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_nav_row.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_section_parts.h"
#include "orv_canvas_ui/src/theme/glyph_icon.h"
#include "zr_design/src/core/api/versione_app.h"
#include "zr_design/src/core/i18n/canvas_i18n.h"
#include "zr_design/src/core/i18n/locale_provider.h"
#include "zr_design/src/features/auth/elementi_accesso.h"
#include "zr_design/src/features/settings/canvas_settings_popup_nav.h"
#include "zr_design/src/features/settings/version_update_settings_card.h"

namespace zr {

const QStringList& CanvasPopupSystemSection::lingue() {
  static const QStringList codes{"it", "en", "es", "de", "fr", "pt"};
  return codes;
}

std::optional<QString> CanvasPopupSystemSection::etichettaVersioneInstallata() {
  VersioneApp& app = VersioneApp::instance();
  app.pronta();
  if (!app.versione()) return std::nullopt;
  QString label = *app.versione();
  if (app.build() && !app.build()->isEmpty()) label += QLatin1Char('+') + *app.build();
  return versioneConMotore(label);
}

CanvasPopupSystemSection::CanvasPopupSystemSection(orv::ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container), versione_(etichettaVersioneInstallata()) {
  setObjectName(QStringLiteral("canvas_popup_system_section"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  linguaWatch_ = container_.watch(localeProvider, [this](const QString&) { build(); });
  build();
}

void CanvasPopupSystemSection::build() {
  // The chip row outlives a change of language, so its chips change look in place.
  if (chips_) layout_->removeWidget(chips_);
  svuotaPerRicostruire(layout_);
  const CanvasI18n& s = CanvasI18n::instance();
  layout_->addWidget(new orv::ui::SettingsSectionLabel(s.t(QStringLiteral("settings.language")), this));

  const QString current = container_.read(localeProvider);
  if (chips_) {
    chips_->setLabel(s.t(QStringLiteral("settings.language")));
    chips_->setSelected(current);
  } else {
    std::vector<std::pair<QString, QString>> options;
    for (const QString& code : lingue()) options.emplace_back(code, code.toUpper());
    const std::shared_ptr<LocaleNotifier> locale = container_.notifier(localeProvider);
    // A tap on the current language loads its tables again, as any other would.
    chips_ = new orv::ui::SettingsChipRow<QString>(
        orv::ui::glyphIcon(QStringLiteral("\U0001F310"), 15), s.t(QStringLiteral("settings.language")),
        current, options, [locale](QString code) { locale->setLang(std::move(code)); }, true, this);
    chips_->setObjectName(QStringLiteral("impostazioni_lingua"));
  }
  layout_->addWidget(chips_);

  QLabel* hint = orv::ui::settings_kit::makeLabel(s.t(QStringLiteral("settings.language_hint")), 10.5,
                                                  QFont::Normal, orv::ui::settings_kit::text(0.45), this);
  hint->setWordWrap(true);
  hint->setContentsMargins(14, 0, 14, 6);
  layout_->addWidget(hint);

  layout_->addWidget(new orv::ui::SettingsThinDivider(this));
  layout_->addWidget(new orv::ui::SettingsSectionLabel(s.t(QStringLiteral("settings.version_title")), this));
  const QIcon icon = orv::ui::glyphIcon(QStringLiteral("\u21BB"), 15);
  auto* version = new orv::ui::SettingsNavRow(
      icon, s.t(QStringLiteral("settings.version_title")),
      s.t(QStringLiteral("settings.version_installed")) + QStringLiteral(": ") +
          versione_.value_or(QStringLiteral("…")),
      [this, icon, title = s.t(QStringLiteral("settings.version_title"))] { _openVersionPanel(icon, title); },
      orv::ui::SettingsNavRow::chevronIcon(), this);
  version->setObjectName(QStringLiteral("impostazioni_versione"));
  layout_->addWidget(version);
}

void CanvasPopupSystemSection::_openVersionPanel(const QIcon& icon, const QString& title) {
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("impostazioni_versione_pannello"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  auto* inset = new QWidget;
  auto* column = new QVBoxLayout(inset);
  column->setContentsMargins(12, 12, 12, 12);
  column->addWidget(new VersionUpdateSettingsCard(inset));
  column->addStretch(1);
  scroll->setWidget(inset);
  CanvasSettingsPopupNav::show(this, scroll, icon, title);
}

}  // namespace zr
