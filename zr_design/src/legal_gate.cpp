#include "zr_design/src/legal_gate.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/theme/glyph_icon.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "platform/src/base/logger.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences_provider.h"
#include "platform/src/url_launcher.h"
#include "zr_design/src/core/api/api_client_provider.h"
#include "zr_design/src/core/api/legal_status_read_ahead.h"
#include "zr_design/src/core/i18n/app_localizations_scope.h"
#include "zr_design/src/core/i18n/canvas_i18n.h"
#include "zr_design/src/core/legal/device_legal_prefs.h"
#include "zr_design/src/core/legal/documento_legale.h"
#include "zr_design/src/storage_gate.h"

namespace zr {

namespace {

constexpr int kSyncWarningMs = 6000;

QString testoCanvas(const char* key) {
  return CanvasI18n::instance().t(QLatin1String(key));
}

void logLegale(const QString& message, const std::exception& error) {
  orv::logLine(u"[legale] ", message + QString::fromUtf8(error.what()));
}

// A row that opens a document in the browser; what the browser answers is not shown.
QPushButton* documentRow(const QString& glyph, const QString& title, QUrl address, QWidget* parent) {
  auto* row = new QPushButton(orv::ui::glyphIcon(glyph, 18), title + QStringLiteral("  \u2197"), parent);
  row->setFlat(true);
  row->setStyleSheet(QStringLiteral("text-align: left; padding: 8px 0;"));
  QObject::connect(row, &QPushButton::clicked, row, [address] {
    if (address.isValid()) orv::UrlLauncher::open(address);
  });
  return row;
}

}  // namespace

LegalGate::LegalGate(orv::ProviderContainer& container, ChildFactory child, QWidget* parent)
    : QWidget(parent), container_(container), factory_(std::move(child)) {
  setObjectName(QStringLiteral("legal_gate"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  build();
  _check();
}

LegalGate::~LegalGate() {
  alive_.kill();
}

QCoro::Task<> LegalGate::_check() {
  const orv::AliveToken alive = alive_.token();
  const std::shared_ptr<orv::Preferences> prefs = container_.read(orv::preferencesProvider);
  const std::shared_ptr<ApiClient> api = container_.read(apiClientProvider);
  bool needs = DeviceLegalPrefs::needsAcceptance(*prefs);
  // The start-up asked already when the client got its credential: that answer, when it is
  // for the credential held now, else a question of the gate's own.
  auto ask = [this, api] {
    std::optional<QCoro::Task<orv::Json>> early = container_.read(legalStatusReadAheadProvider)->take(*api);
    return early ? std::move(*early) : askLegalStatus(api);
  };
  if (api->isVelmoraLinked()) {
    try {
      auto read = ask();
      const orv::Json status = co_await std::move(read);
      // An account answer without a yes counts as accepted.
      needs = status.is_object() && status.value("needs_acceptance", orv::Json()) == true;
      if (!needs) (void)DeviceLegalPrefs::markAccepted(*prefs);
    } catch (const std::exception& error) {
      logLegale(QStringLiteral("stato dei documenti non letto da orv-api: "), error);
    }
  } else if (api->hasAuth()) {
    try {
      auto read = ask();
      const orv::Json status = co_await std::move(read);
      const orv::Json answer =
          status.is_object() ? status.value("needs_acceptance", orv::Json()) : orv::Json();
      if (answer == false) {
        (void)DeviceLegalPrefs::markAccepted(*prefs);
        needs = false;
      } else if (answer == true) {
        needs = true;
      }
    } catch (const std::exception& error) {
      logLegale(QStringLiteral("stato dei documenti non letto da canvas-api: "), error);
    }
  }
  if (!alive.isAlive()) co_return;
  needsAcceptance_ = needs;
  checking_ = false;
  build();
}

QCoro::Task<> LegalGate::_accept() {
  if (!ticked_ || submitting_) co_return;
  const orv::AliveToken alive = alive_.token();
  submitting_ = true;
  setTicked(ticked_);
  const std::shared_ptr<orv::Preferences> prefs = container_.read(orv::preferencesProvider);
  if (!DeviceLegalPrefs::markAccepted(*prefs)) {
    orv::logLine(u"[legale] ", QStringLiteral("accettazione non salvata sul dispositivo"));
    submitting_ = false;
    setTicked(ticked_);
    co_return;
  }
  needsAcceptance_ = false;
  build();
  const std::shared_ptr<ApiClient> api = container_.read(apiClientProvider);
  bool synced = true;
  try {
    if (api->isVelmoraLinked()) {
      auto accept = api->acceptOrvLegal();
      co_await std::move(accept);
    } else if (api->hasAuth()) {
      auto accept = api->acceptDeviceLegal();
      co_await std::move(accept);
    }
  } catch (const std::exception& error) {
    logLegale(QStringLiteral("accettazione non inviata al server: "), error);
    synced = false;
  }
  if (!alive.isAlive()) co_return;
  if (!synced) {
    orv::ui::AvvisoOpzioni options;
    options.durataMs = kSyncWarningMs;
    orv::ui::mostraAvviso(this, testoCanvas("legal.accept_sync_warning"), options);
  }
  submitting_ = false;
}

void LegalGate::build() {
  if (!checking_ && !needsAcceptance_ && child_) return;
  QWidget* next = nullptr;
  if (checking_) {
    next = schermataAttesa(this);
  } else if (!needsAcceptance_) {
    child_ = factory_(this);
    next = child_;
  } else {
    next = consentPage();
  }
  if (shown_) {
    layout_->removeWidget(shown_);
    shown_->hide();
    shown_->deleteLater();
  }
  shown_ = next;
  layout_->addWidget(next);
  next->show();
}

QWidget* LegalGate::consentPage() {
  const QString lang = AppLocalizationsScope::of(this)->lang();
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("legal_consent_page"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(24, 24, 24, 24);
  auto* intro = new QLabel(testoCanvas("legal.accept_intro"), page);
  intro->setWordWrap(true);
  QFont large = intro->font();
  large.setPointSizeF(large.pointSizeF() * 1.15);
  intro->setFont(large);
  column->addWidget(intro);
  column->addSpacing(16);
  QPushButton* privacy = documentRow(QStringLiteral("\u26E8"), testoCanvas("privacy.policy_title"),
                                     privacyPolicyUrlFor(lang), page);
  privacy->setObjectName(QStringLiteral("legal_privacy_row"));
  column->addWidget(privacy);
  QPushButton* terms = documentRow(QStringLiteral("\u2696"), testoCanvas("privacy.terms_title"),
                                   termsOfServiceUrlFor(lang), page);
  terms->setObjectName(QStringLiteral("legal_terms_row"));
  column->addWidget(terms);
  auto* box = new QCheckBox(testoCanvas("legal.accept_checkbox"), page);
  box->setObjectName(QStringLiteral("legal_accept_checkbox"));
  box->setChecked(ticked_);
  connect(box, &QCheckBox::toggled, this, [this](bool checked) { setTicked(checked); });
  column->addWidget(box);
  column->addStretch(1);
  accept_ = new QPushButton(testoCanvas("legal.accept_button"), page);
  accept_->setObjectName(QStringLiteral("legal_accept_button"));
  accept_->setMinimumHeight(44);
  auto* inside = new QHBoxLayout(accept_);
  inside->setContentsMargins(0, 0, 0, 0);
  auto* spinner = new QProgressBar(accept_);
  spinner->setRange(0, 0);
  spinner->setTextVisible(false);
  spinner->setFixedSize(22, 22);
  spinner->hide();
  spinner_ = spinner;
  inside->addWidget(spinner, 0, Qt::AlignCenter);
  connect(accept_, &QPushButton::clicked, this, [this] { _accept(); });
  column->addWidget(accept_);
  setTicked(ticked_);
  return page;
}

void LegalGate::setTicked(bool ticked) {
  ticked_ = ticked;
  if (!accept_) return;
  accept_->setEnabled(ticked_ && !submitting_);
  accept_->setText(submitting_ ? QString() : testoCanvas("legal.accept_button"));
  spinner_->setVisible(submitting_);
}

}  // namespace zr
