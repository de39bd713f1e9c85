#include "orv_canvas_ui/src/features/portfolio/canvas_storage_gate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/portfolio/recupero_dialogs.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/i18n/canvas_i18n.h"
#include "orv_canvas_ui/src/storage/cloud/canvas_storage_bootstrap.h"
#include "orv_canvas_ui/src/theme/glyph_icon.h"
#include "platform/src/base/logger.h"
#include "platform/src/preferences_provider.h"

namespace orv::ui {
namespace {

constexpr int kStripHeight = 36;

QProgressBar* ring(QWidget* parent, int width) {
  auto* spinner = new QProgressBar(parent);
  spinner->setRange(0, 0);
  spinner->setTextVisible(false);
  spinner->setFixedWidth(width);
  return spinner;
}

void logGate(const QString& text) {
  logLine(u"CanvasStorageGate: ", text);
}

// The host's device token, for device principals only.
QCoro::Task<std::optional<QString>> tokenPerDispositivo(
    std::function<QCoro::Task<std::optional<QString>>()> getter, QString principal) {
  if (!principal.startsWith(QLatin1String("dev:"))) co_return std::nullopt;
  auto asked = getter();
  co_return co_await std::move(asked);
}

}  // namespace

CanvasStorageGate::CanvasStorageGate(ProviderContainer& container, QWidget* child, QWidget* parent)
    : QWidget(parent), container_(container), child_(child) {
  setObjectName(QString::fromLatin1(kObjectName));
  if (child_) {
    child_->setParent(this);
    child_->hide();
  }
  strip_ = new QWidget(this);
  strip_->setObjectName(QStringLiteral("canvas_storage_gate_ripresa"));
  strip_->setAttribute(Qt::WA_TransparentForMouseEvents);
  strip_->setAutoFillBackground(true);
  QPalette palette = strip_->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::AlternateBase));
  strip_->setPalette(palette);
  auto* row = new QHBoxLayout(strip_);
  row->setContentsMargins(12, 6, 12, 6);
  row->addStretch(1);
  row->addWidget(ring(strip_, 48));
  auto* resuming = new QLabel(CanvasI18n::instance().t(QStringLiteral("migration.resuming")), strip_);
  resuming->setObjectName(QStringLiteral("canvas_storage_gate_ripresa_testo"));
  row->addWidget(resuming);
  row->addStretch(1);
  strip_->hide();

  cambio_ = ListenerSubscription(CanvasStorageBootstrap::revision(), [this] { _onCambio(); });
  proposta_ = ListenerSubscription(CanvasRecupero::proposta(), [this] { _onProposta(); });
  ripresa_ = ListenerSubscription(CanvasRecupero::ripresa(), [this] { rebuild(); });
  rebuild();
  // After the first frame.
  QTimer::singleShot(0, this, [this] {
    _installaGanci();
    _assicura();
    _onProposta();
  });
}

CanvasStorageGate::~CanvasStorageGate() {
  alive_.kill();
  CanvasRecupero::setGancioProva({});
}

void CanvasStorageGate::_onCambio() {
  rebuild();
  _installaGanci();
  _assicura();
}

void CanvasStorageGate::_assicura(bool forza) {
  if (!forza && CanvasStorageBootstrap::state().stage != CanvasStorageStage::daRisolvere) return;
  try {
    const CanvasHostConfig config = container_.read(canvasHostConfigProvider);
    CanvasStorageBootstrap::resolve(config.api, forza, container_.read(preferencesProvider));
  } catch (const std::exception& error) {
    logGate(QStringLiteral("avvio non riuscito: ") + QString::fromUtf8(error.what()));
  }
}

void CanvasStorageGate::_installaGanci() {
  try {
    const CanvasHostConfig config = container_.read(canvasHostConfigProvider);
    const auto getter = config.callbacks.claimSourceToken;
    if (!getter) {
      CanvasRecupero::setGancioProva({});
      return;
    }
    CanvasRecupero::setGancioProva(
        [getter](QString principal) { return tokenPerDispositivo(getter, principal); });
  } catch (const std::exception& error) {
    logGate(QStringLiteral("ganci host non installati: ") + QString::fromUtf8(error.what()));
  }
}

void CanvasStorageGate::_onProposta() {
  if (_chiedendo || !CanvasRecupero::proposta().value()) return;
  const CanvasRecuperoProposta proposal = *CanvasRecupero::proposta().value();
  // After the frame in which it appeared, never during a build.
  QTimer::singleShot(0, this, [this, proposal] { _chiedi(proposal); });
}

QCoro::Task<> CanvasStorageGate::_chiedi(CanvasRecuperoProposta proposal) {
  const AliveToken alive = alive_.token();
  if (_chiedendo || CanvasRecupero::proposta().value() != proposal) co_return;
  _chiedendo = true;
  QPointer<CanvasStorageGate> self(this);
  const auto again = [self, proposal] {
    if (self) self->_chiedi(proposal);
  };
  std::optional<QString> failureKey;
  bool retriable = false;
  try {
    auto asked = chiediRecuperoLibreria(this, proposal);
    const bool accepted = co_await std::move(asked);
    if (!alive.isAlive()) co_return;
    if (!accepted) {
      CanvasRecupero::rifiuta(proposal);
      _chiedendo = false;
      co_return;
    }
    const CanvasHostConfig config = container_.read(canvasHostConfigProvider);
    auto proof = _sorgenteClaim(config, proposal);
    const std::optional<CanvasClaimSorgente> source = co_await std::move(proof);
    if (!alive.isAlive()) co_return;
    auto accept = CanvasRecupero::accetta(proposal, config.api, source);
    const CanvasRecuperoEsito outcome = co_await std::move(accept);
    if (!alive.isAlive()) co_return;
    _chiedendo = false;
    auto shown = mostraEsitoRecupero(this, outcome);
    co_await std::move(shown);
    co_return;
  } catch (const CanvasClaimException& error) {
    std::tie(failureKey, retriable) = _erroreDiClaim(error);
  } catch (const std::exception& error) {
    logGate(QStringLiteral("recupero fallito: ") + QString::fromUtf8(error.what()));
    failureKey = QStringLiteral("migration.error_retry");
    retriable = true;
  }
  if (!alive.isAlive()) co_return;
  _chiedendo = false;
  auto shown = mostraErroreRecupero(this, *failureKey, retriable ? std::function<void()>(again) : nullptr);
  co_await std::move(shown);
}

std::pair<QString, bool> CanvasStorageGate::_erroreDiClaim(const CanvasClaimException& error) {
  if (error.chiedeVerificaEmail()) return {QStringLiteral("migration.error_email"), false};
  if (error.riprovabile()) return {QStringLiteral("migration.error_retry"), true};
  return {QStringLiteral("migration.error_terminal"), false};
}

QCoro::Task<std::optional<CanvasClaimSorgente>> CanvasStorageGate::_sorgenteClaim(
    CanvasHostConfig config, CanvasRecuperoProposta proposal) {
  if (proposal.legacy || !config.callbacks.claimSourceToken) co_return std::nullopt;
  try {
    auto asked = config.callbacks.claimSourceToken();
    const std::optional<QString> token = co_await std::move(asked);
    if (!token || token->isEmpty()) co_return std::nullopt;
    co_return CanvasClaimSorgente{*token};
  } catch (const std::exception& error) {
    logGate(QStringLiteral("claimSourceProvider fallito: ") + QString::fromUtf8(error.what()));
  }
  co_return std::nullopt;
}

void CanvasStorageGate::rebuild() {
  const CanvasStorageState& state = CanvasStorageBootstrap::state();
  const bool ready = state.stage == CanvasStorageStage::pronto;
  if (built_ != state.stage || state.stage == CanvasStorageStage::errore) {
    if (shown_ && shown_ != child_) delete shown_.data();
    shown_ = nullptr;
    if (ready) {
      shown_ = child_;
    } else if (state.stage == CanvasStorageStage::errore) {
      shown_ = erroreTenancy();
    } else {
      auto* wait = new QWidget(this);
      wait->setObjectName(QStringLiteral("canvas_storage_gate_attesa"));
      auto* column = new QVBoxLayout(wait);
      column->addStretch(1);
      column->addWidget(ring(wait, 120), 0, Qt::AlignCenter);
      column->addStretch(1);
      shown_ = wait;
    }
    built_ = state.stage;
  }
  if (child_) child_->setVisible(ready);
  if (shown_) {
    shown_->setGeometry(rect());
    shown_->show();
  }
  strip_->setVisible(ready && CanvasRecupero::ripresa().value());
  strip_->setGeometry(0, height() - kStripHeight, width(), kStripHeight);
  strip_->raise();
}

QWidget* CanvasStorageGate::erroreTenancy() {
  const CanvasStorageState& state = CanvasStorageBootstrap::state();
  auto* card = new QWidget(this);
  card->setObjectName(QStringLiteral("canvas_storage_gate_errore"));
  auto* column = new QVBoxLayout(card);
  column->addStretch(1);
  auto* icon = new QLabel(card);
  icon->setPixmap(glyphIcon(QStringLiteral("🔒"), 48).pixmap(48, 48));
  column->addWidget(icon, 0, Qt::AlignCenter);
  auto* message = new QLabel(CanvasI18n::instance().t(state.chiaveMessaggio()), card);
  message->setObjectName(QStringLiteral("canvas_storage_gate_messaggio"));
  message->setAlignment(Qt::AlignCenter);
  message->setWordWrap(true);
  column->addWidget(message);
  if (state.riprovabile()) {
    auto* retry = new QPushButton(CanvasI18n::instance().t(QStringLiteral("tenancy.retry")), card);
    retry->setObjectName(QStringLiteral("canvas_storage_gate_riprova"));
    connect(retry, &QPushButton::clicked, this, [this] { _assicura(true); });
    column->addWidget(retry, 0, Qt::AlignCenter);
  }
  column->addStretch(1);
  return card;
}

void CanvasStorageGate::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (child_) child_->setGeometry(rect());
  if (shown_) shown_->setGeometry(rect());
  strip_->setGeometry(0, height() - kStripHeight, width(), kStripHeight);
}

}  // namespace orv::ui
