#include "zr_design/src/features/settings/canvas_popup_account_section.h"

#include <qcoro/qcorofuture.h>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_nav_row.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_section_parts.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/theme/glyph_icon.h"
#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "platform/src/url_launcher.h"
#include "zr_design/src/core/api/api_client_provider.h"
#include "zr_design/src/core/auth/canvas_auth_provider.h"
#include "zr_design/src/core/i18n/app_localizations_scope.h"
#include "zr_design/src/core/i18n/canvas_i18n.h"
#include "zr_design/src/core/impronta/impronta_design.h"
#include "zr_design/src/core/legal/documento_legale.h"
#include "zr_design/src/features/auth/apri_accesso.h"
#include "zr_design/src/features/auth/elementi_accesso.h"
#include "zr_design/src/features/settings/canvas_settings_popup_scope.h"
#include "zr_design/src/features/settings/canvas_usage_screens.h"
#include "zr_design/src/features/settings/elimina_account_collegato_dialog.h"
#include "zr_design/src/features/settings/impronta_row.h"
#include "zr_design/src/features/settings/pagina_licenze.h"
#include "zr_design/src/features/settings/velmora_link_screen.h"

namespace zr {
namespace {

std::function<void()>& quitHook() {
  static std::function<void()> quit = [] { QApplication::quit(); };
  return quit;
}

QString t(const char* key) {
  return CanvasI18n::instance().t(QString::fromLatin1(key));
}

const QColor kDeleteRed(0xEF, 0x44, 0x44);

QLabel* bodyText(const QString& text, QWidget* parent) {
  QLabel* label =
      orv::ui::settings_kit::makeLabel(text, 11, QFont::Normal, orv::ui::settings_kit::text(0.55), parent);
  label->setWordWrap(true);
  label->setContentsMargins(14, 4, 14, 4);
  return label;
}

}  // namespace

void CanvasPopupAccountSection::setQuitForTest(std::function<void()> quit) {
  quitHook() = quit ? std::move(quit) : [] { QApplication::quit(); };
}

CanvasPopupAccountSection::CanvasPopupAccountSection(orv::ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
  setObjectName(QStringLiteral("canvas_popup_account_section"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  authWatch_ = container_.watch(canvasAuthProvider, [this](const CanvasAuthState&) { build(); });
  build();
}

void CanvasPopupAccountSection::build() {
  svuotaPerRicostruire(layout_);
  layout_->addWidget(new orv::ui::SettingsSectionLabel(t("settings.nav_group_account"), this));
  addPanelRow("impostazioni_server", QStringLiteral("\U0001F5A7"), "settings.network_api",
              "settings.network_api_subtitle",
              [this] { return canvasPopupBody(new CanvasBackendSettingsScreen(container_)); });
  layout_->addWidget(new orv::ui::SettingsRowDivider(this));
  addAccountRow();
  layout_->addWidget(new orv::ui::SettingsRowDivider(this));
  layout_->addWidget(new ImprontaRow(improntaDesign(), this));
  if (usageRowShown()) {
    layout_->addWidget(new orv::ui::SettingsRowDivider(this));
    addPanelRow("impostazioni_uso_ai", QStringLiteral("\u2605"), "usage.title", "usage.row_subtitle",
                [this] { return canvasPopupBody(new CanvasUsageScreen(container_)); });
  }
  addLegalRows();
  addDeletion();
}

bool CanvasPopupAccountSection::usageRowShown() const {
  // The host's contract exists once the library's owner is known, as it is in the editor.
  try {
    return container_.read(orv::ui::canvasHostConfigProvider).chrome.showUsageRow;
  } catch (const std::exception&) {
    return false;
  }
}

void CanvasPopupAccountSection::addPanelRow(const char* key, const QString& glyph, const char* title,
                                            const char* subtitle, std::function<QWidget*()> panel) {
  const QIcon icon = orv::ui::glyphIcon(glyph, 15);
  auto* row = new orv::ui::SettingsNavRow(
      icon, t(title), t(subtitle),
      [this, icon, title, panel = std::move(panel)] {
        if (CanvasSettingsPopupScope* scope = CanvasSettingsPopupScope::of(this))
          scope->open(t(title), icon, panel());
      },
      orv::ui::SettingsNavRow::chevronIcon(), this);
  row->setObjectName(QLatin1String(key));
  layout_->addWidget(row);
}

void CanvasPopupAccountSection::addAccountRow() {
  const std::shared_ptr<ApiClient> client = container_.read(apiClientProvider);
  if (client && client->isVelmoraLinked()) {
    const CanvasAuthState& auth = container_.read(canvasAuthProvider);
    QString title = t("settings.velmora_linked");
    if (auth.senzaEmail()) {
      title = t("settings.senza_email_titolo");
    } else if (auth.email && !auth.email->isEmpty()) {
      title = *auth.email;
    }
    const QIcon icon = orv::ui::glyphIcon(QStringLiteral("\U0001F510"), 15);
    auto* row = new orv::ui::SettingsNavRow(
        icon, title, t("settings.velmora_linked_hint"),
        [this, icon] {
          CanvasSettingsPopupScope* scope = CanvasSettingsPopupScope::of(this);
          if (!scope) return;
          const orv::AliveToken alive = alive_.token();
          scope->open(t("settings.velmora_account"), icon,
                      new VelmoraLinkScreen(container_, [scope, this, alive] {
                        scope->close();
                        if (alive.isAlive()) build();
                      }));
        },
        orv::ui::SettingsNavRow::chevronIcon(), this);
    row->setObjectName(QStringLiteral("impostazioni_account_collegato"));
    layout_->addWidget(row);
    return;
  }
  auto* row = new orv::ui::SettingsNavRow(
      orv::ui::glyphIcon(QStringLiteral("\U0001F464"), 15), t("settings.velmora_link_cta"),
      t("settings.velmora_link_hint"),
      [this] {
        if (CanvasSettingsPopupScope* scope = CanvasSettingsPopupScope::of(this)) scope->close();
        apriAccesso(this, container_);
      },
      orv::ui::SettingsNavRow::chevronIcon(), this);
  row->setObjectName(QStringLiteral("impostazioni_account_accedi"));
  layout_->addWidget(row);
}

void CanvasPopupAccountSection::addLegalRows() {
  layout_->addWidget(new orv::ui::SettingsThinDivider(this));
  layout_->addWidget(new orv::ui::SettingsSectionLabel(t("settings.legal_privacy"), this));
  const auto open = [this](DocumentoLegale documento) {
    return [this, documento] {
      // Opened only when the browser takes it; nothing to say otherwise.
      (void)orv::UrlLauncher::open(
          indirizzoDocumentoLegale(documento, AppLocalizationsScope::of(this)->lang()));
    };
  };
  auto* privacy = new orv::ui::SettingsNavRow(
      orv::ui::glyphIcon(QStringLiteral("\U0001F512"), 15), t("settings.privacy_policy"), std::nullopt,
      open(DocumentoLegale::privacy), orv::ui::SettingsNavRow::openInNewIcon(), this);
  privacy->setObjectName(QStringLiteral("impostazioni_privacy"));
  layout_->addWidget(privacy);
  layout_->addWidget(new orv::ui::SettingsRowDivider(this));
  auto* terms = new orv::ui::SettingsNavRow(
      orv::ui::glyphIcon(QStringLiteral("\U0001F4C4"), 15), t("settings.terms_of_service"), std::nullopt,
      open(DocumentoLegale::termini), orv::ui::SettingsNavRow::openInNewIcon(), this);
  terms->setObjectName(QStringLiteral("impostazioni_termini"));
  layout_->addWidget(terms);
  layout_->addWidget(new orv::ui::SettingsRowDivider(this));
  auto* licences = new orv::ui::SettingsNavRow(
      orv::ui::glyphIcon(QStringLiteral("\U0001F4DC"), 15), t("settings.licenses"), std::nullopt,
      [this] { apriPaginaLicenze(this, container_); }, orv::ui::SettingsNavRow::chevronIcon(), this);
  licences->setObjectName(QStringLiteral("impostazioni_licenze"));
  layout_->addWidget(licences);
}

void CanvasPopupAccountSection::addDeletion() {
  const std::shared_ptr<ApiClient> client = container_.read(apiClientProvider);
  const bool linked = client && client->isVelmoraLinked();
  layout_->addWidget(bodyText(t("settings.legal_body"), this));
  layout_->addWidget(bodyText(
      linked ? t("settings.delete_account_sub_linked") : t("settings.delete_account_sub_device"), this));
  if (!linked) layout_->addWidget(bodyText(t("settings.delete_account_use_studio"), this));
  delete_ = new QPushButton(deleting_ ? QStringLiteral("…") : t("settings.delete_account"), this);
  delete_->setObjectName(QStringLiteral("impostazioni_elimina_account"));
  delete_->setIcon(orv::ui::glyphIcon(QStringLiteral("\U0001F5D1"), 16, kDeleteRed));
  delete_->setMinimumHeight(40);
  delete_->setEnabled(!deleting_);
  delete_->setStyleSheet(
      QStringLiteral("QPushButton { color: %1; border: 1px solid %1; border-radius: 8px; }")
          .arg(kDeleteRed.name()));
  connect(delete_, &QPushButton::clicked, this, [this] { _confirmDeleteAccount(); });
  auto* holder = new QWidget(this);
  auto* row = new QVBoxLayout(holder);
  row->setContentsMargins(14, 6, 14, 10);
  row->addWidget(delete_);
  layout_->addWidget(holder);
}

QCoro::Task<bool> CanvasPopupAccountSection::_askDeletion(bool linked) {
  const auto s = AppLocalizationsScope::of(this);
  const QString body =
      linked ? t("settings.delete_account_body_linked") : t("settings.delete_account_body_device");
  const std::function<QWidget*(orv::ui::CanvasDialogClose<bool>)> dialog = [s, body](auto close) {
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("elimina_account_dialogo"));
    card->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(card);
    column->addWidget(titoloDialogo(t("settings.delete_account_title"), card));
    column->addWidget(testoDialogo(body, card));
    column->addLayout(rigaAzioni(
        s->t(QStringLiteral("common.cancel")), QStringLiteral("elimina_account_annulla"),
        t("settings.delete_account_confirm"), QStringLiteral("elimina_account_conferma"),
        [close] { close(false); }, [close] { close(true); }, card));
    if (auto* go = card->findChild<QPushButton*>(QStringLiteral("elimina_account_conferma"))) {
      go->setStyleSheet(
          QStringLiteral("QPushButton { background: %1; color: white; }").arg(kDeleteRed.name()));
    }
    return card;
  };
  const QFuture<std::optional<bool>> answer = orv::ui::showCanvasDialog<bool>(this, dialog);
  co_await answer;
  co_return answer.resultCount() > 0 && answer.result().value_or(false);
}

QCoro::Task<> CanvasPopupAccountSection::_confirmDeleteAccount() {
  const orv::AliveToken alive = alive_.token();
  const std::shared_ptr<ApiClient> client = container_.read(apiClientProvider);
  if (deleting_ || !client) co_return;
  const bool linked = client->isVelmoraLinked();
  const QString studioId = client->studioId.value_or(QString());
  if (!co_await _askDeletion(linked) || !alive.isAlive()) co_return;
  if (!co_await chiediImprontaDesign(container_.read(improntaAccessoDesignControllerProvider)) ||
      !alive.isAlive())
    co_return;

  ConfermaEliminaCollegato confirmation;
  if (linked && !container_.read(canvasAuthProvider).senzaEmail()) {
    const auto s = AppLocalizationsScope::of(this);
    const std::optional<ConfermaEliminaCollegato> typed = co_await mostraEliminaAccountCollegato(
        this, CanvasI18n::instance(), studioId, s->t(QStringLiteral("common.cancel")),
        [client, studioId]() -> QCoro::Task<QString> {
          co_return co_await client->requestDeleteAccountCode(studioId);
        });
    if (!typed || !alive.isAlive()) co_return;
    confirmation = *typed;
  }

  deleting_ = true;
  build();
  const std::shared_ptr<CanvasAuthNotifier> auth = container_.notifier(canvasAuthProvider);
  try {
    if (linked) {
      co_await client->deleteVelmoraStudioAccount(confirmation.codiceEmail, confirmation.password, studioId);
    } else if (client->hasDeviceToken()) {
      co_await client->deleteDeviceOnServer();
    }
    co_await client->wipeLocalSession();
  } catch (const std::exception& error) {
    if (alive.isAlive()) {
      orv::ui::mostraAvvisoErroreCanvas(this, error,
                                        AppLocalizationsScope::of(this)->t(QStringLiteral("common.error")));
      deleting_ = false;
      build();
    }
    co_return;
  }
  if (!alive.isAlive()) co_return;
  auth->logout();
  if (!alive.isAlive()) co_return;
  orv::ui::mostraAvviso(this, t("settings.delete_account_done"));
  QTimer::singleShot(400, qApp, [] { quitHook()(); });
  deleting_ = false;
  build();
}

}  // namespace zr
