#include "zr_design/src/features/impronta/account_ricordati_design.h"

#include <qcoro/qcorofuture.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"
#include "zr_design/src/core/i18n/canvas_i18n.h"
#include "zr_design/src/core/impronta/impronta_design.h"
#include "zr_design/src/features/impronta/icona_impronta.h"

namespace zr {

using orv::impronta::ChiaveImpronta;
using orv::impronta::EsitoEntraImpronta;

namespace {

QLabel* etichetta(const QString& text, double opacity, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QPalette palette = label->palette();
  QColor colour = palette.color(QPalette::WindowText);
  colour.setAlphaF(opacity);
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
  return label;
}

QWidget* divisoreOppure(const QString& oppure, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 12, 0, 12);
  for (int side = 0; side < 2; ++side) {
    auto* line = new QFrame(row);
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line, 1);
    if (side == 0) layout->addWidget(etichetta(oppure, 0.6, row));
  }
  return row;
}

}  // namespace

RigaAccountRicordato::RigaAccountRicordato(const ChiaveImpronta& record, const TestiAccountRicordati& testi,
                                           bool inCorso, bool occupato, std::function<void()> onEntra,
                                           std::function<void()> onTogli, QWidget* parent)
    : QFrame(parent), occupato_(occupato), onEntra_(std::move(onEntra)) {
  setObjectName(QStringLiteral("entra_account_") + record.keyId);
  setFrameShape(QFrame::StyledPanel);
  setCursor(Qt::PointingHandCursor);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 8, 8, 8);
  auto* avatar = new QLabel(inizialeAccount(record), this);
  avatar->setObjectName(QStringLiteral("avatar_account"));
  avatar->setFixedSize(40, 40);
  avatar->setAlignment(Qt::AlignCenter);
  avatar->setStyleSheet(QStringLiteral("border-radius: 20px; background: palette(midlight);"));
  row->addWidget(avatar);
  auto* middle = new QVBoxLayout;
  auto* name = new QLabel(nomeAccount(record), this);
  name->setObjectName(QStringLiteral("nome_account"));
  QFont bold = name->font();
  bold.setBold(true);
  name->setFont(bold);
  middle->addWidget(name);
  auto* details = new QHBoxLayout;
  auto* badge = new QLabel(testi.tipo(record.tipo), this);
  badge->setStyleSheet(QStringLiteral("border: 1px solid palette(mid); border-radius: 4px; padding: 0 4px;"));
  details->addWidget(badge);
  details->addSpacing(8);
  details->addWidget(etichetta(record.email, 0.6, this), 1);
  middle->addLayout(details);
  row->addLayout(middle, 1);
  auto* slot = new QLabel(this);
  slot->setFixedWidth(40);
  slot->setAlignment(Qt::AlignCenter);
  if (inCorso) {
    slot->setObjectName(QStringLiteral("account_in_corso"));
    slot->setText(QStringLiteral("…"));
  } else {
    slot->setPixmap(iconaImpronta(palette().color(QPalette::Highlight)).pixmap(20, 20));
  }
  row->addWidget(slot);
  auto* menuButton = new QToolButton(this);
  menuButton->setObjectName(QStringLiteral("menu_account_") + record.keyId);
  menuButton->setText(QStringLiteral("⋮"));
  menuButton->setEnabled(!occupato);
  menuButton->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(menuButton);
  QAction* togli = menu->addAction(testi.togli);
  togli->setObjectName(QStringLiteral("togli_account"));
  connect(togli, &QAction::triggered, this, [onTogli = std::move(onTogli)] { onTogli(); });
  menuButton->setMenu(menu);
  row->addWidget(menuButton);
}

void RigaAccountRicordato::mouseReleaseEvent(QMouseEvent* event) {
  QFrame::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && !occupato_ &&
      onEntra_)
    onEntra_();
}

ElencoAccountRicordati::ElencoAccountRicordati(std::vector<ChiaveImpronta> account,
                                               TestiAccountRicordati testi, Azione onEntra, Azione onTogli,
                                               std::optional<QString> inCorso, QWidget* parent)
    : QWidget(parent), testi_(std::move(testi)), onTogli_(std::move(onTogli)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  if (account.empty()) return;
  setObjectName(QStringLiteral("account_ricordati"));
  column->addWidget(etichetta(testi_.titolo, 0.6, this));
  column->addSpacing(8);
  for (const ChiaveImpronta& record : account) {
    auto entra = [onEntra, record] { onEntra(record); };
    auto togli = [this, record] { _chiediTogli(record); };
    column->addWidget(new RigaAccountRicordato(record, testi_, inCorso == record.keyId, inCorso.has_value(),
                                               std::move(entra), std::move(togli), this));
    column->addSpacing(8);
  }
  column->addWidget(divisoreOppure(testi_.oppure, this));
}

QCoro::Task<bool> ElencoAccountRicordati::_chiediTogli(ChiaveImpronta record) {
  const orv::AliveToken alive = alive_.token();
  const TestiAccountRicordati testi = testi_;
  const QString testo = testi.togliConferma(nomeAccount(record));
  const std::function<QWidget*(orv::ui::CanvasDialogClose<bool>)> build = [testi, testo](auto close) {
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("togli_account_dialogo"));
    card->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(card);
    auto* title = new QLabel(testi.togli, card);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    column->addWidget(title);
    auto* body = new QLabel(testo, card);
    body->setWordWrap(true);
    column->addWidget(body);
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    auto* annulla = new QPushButton(testi.annulla, card);
    annulla->setObjectName(QStringLiteral("togli_account_annulla"));
    auto* si = new QPushButton(testi.togliSi, card);
    si->setObjectName(QStringLiteral("togli_account_conferma"));
    actions->addWidget(annulla);
    actions->addWidget(si);
    column->addLayout(actions);
    QObject::connect(annulla, &QPushButton::clicked, card, [close] { close(false); });
    QObject::connect(si, &QPushButton::clicked, card, [close] { close(true); });
    return card;
  };
  const QFuture<std::optional<bool>> answer = orv::ui::showCanvasDialog<bool>(this, build);
  co_await answer;
  const bool yes = answer.resultCount() > 0 && answer.result().value_or(false);
  if (!yes || !alive.isAlive()) co_return false;
  onTogli_(record);
  co_return true;
}

AccountRicordatiDesign::AccountRicordatiDesign(orv::ProviderContainer& container, Accedi accedi,
                                               std::function<void(const QString&)> mostraErrore,
                                               QWidget* parent)
    : QWidget(parent),
      container_(container),
      accedi_(std::move(accedi)),
      mostraErrore_(std::move(mostraErrore)) {
  setObjectName(QStringLiteral("account_ricordati_design"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  const auto& servizio = container.read(servizioImprontaAccessoDesignProvider);
  servizioWatch_ = orv::ListenerSubscription(*servizio, [this] { costruisci(); });
  controllerWatch_ = orv::ListenerSubscription(*container.read(improntaAccessoDesignControllerProvider),
                                               [this] { costruisci(); });
  servizio->carica();
  costruisci();
}

void AccountRicordatiDesign::costruisci() {
  if (elenco_) {
    elenco_->hide();
    elenco_->deleteLater();
  }
  elenco_ = nullptr;
  if (!container_.read(improntaAccessoDesignControllerProvider)->supportato()) return;
  const auto& servizio = container_.read(servizioImprontaAccessoDesignProvider);
  auto onEntra = [this](const ChiaveImpronta& record) { _entra(record); };
  auto onTogli = [servizio](const ChiaveImpronta& record) { servizio->dimentica(record.keyId); };
  elenco_ =
      new ElencoAccountRicordati(servizio->account(), testiAccountRicordatiDesign(CanvasI18n::instance()),
                                 std::move(onEntra), std::move(onTogli), inCorso_, this);
  layout_->addWidget(elenco_);
}

QCoro::Task<> AccountRicordatiDesign::_entra(ChiaveImpronta record) {
  const orv::AliveToken alive = alive_.token();
  inCorso_ = record.keyId;
  costruisci();
  const std::shared_ptr<orv::impronta::ImprontaController> controller =
      container_.read(improntaAccessoDesignControllerProvider);
  const std::shared_ptr<orv::impronta::ServizioImprontaAccesso> servizio =
      container_.read(servizioImprontaAccessoDesignProvider);
  const CanvasI18n& s = CanvasI18n::instance();
  const QString motivo =
      s.t(QStringLiteral("impronta.motivo_account"), {{QStringLiteral("nome"), nomeAccount(record)}});
  // A prompt every time: the grace of sensitive actions does not open an account.
  auto conferma = [controller, motivo]() { return controller->sblocca(motivo); };
  const EsitoEntraImpronta esito = co_await servizio->entra(accedi_, record.keyId, std::move(conferma));
  if (!alive.isAlive()) co_return;
  inCorso_.reset();
  costruisci();
  if (esito == EsitoEntraImpronta::chiaveTolta)
    mostraErrore_(CanvasI18n::instance().t(QStringLiteral("impronta.entra_chiave_tolta")));
  if (esito == EsitoEntraImpronta::errore)
    mostraErrore_(CanvasI18n::instance().t(QStringLiteral("impronta.entra_non_riuscito")));
}

}  // namespace zr
