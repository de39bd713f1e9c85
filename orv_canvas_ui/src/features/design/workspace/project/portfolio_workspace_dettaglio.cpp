#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_workspace_dettaglio.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_dialoghi.h"
#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_workspace_mostra.h"
#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_workspace_pagina.h"
#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_workspace_voci.h"
#include "orv_canvas_ui/src/features/portfolio/portfolio_pagina_dati.h"
#include "orv_canvas_ui/src/features/portfolio/portfolio_preview_image.h"
#include "orv_canvas_ui/src/features/portfolio/portfolio_preview_loader.h"
#include "orv_canvas_ui/src/features/portfolio/stores/library_stores.h"
#include "orv_canvas_ui/src/features/portfolio/stores/unisci_progetti_cliente.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "platform/src/base/logger.h"

namespace orv::ui {
namespace {

QPushButton* tasto(const QString& text, const QString& key, const QString& style, QWidget* parent = nullptr) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(key);
  button->setAccessibleName(text);
  button->setStyleSheet(style);
  return button;
}

const QString kPieno =
    QStringLiteral("background:#1F2937; color:white; border-radius:10px; padding:9px 12px;");
const QString kContorno = QStringLiteral(
    "background:white; color:#111827; border:1px solid #D1D5DB; border-radius:10px; padding:9px 12px;");
const QString kRosso = QStringLiteral("color:#D92D20; border:none; padding:6px;");

// One merge at a time, whichever client it is for.
bool unioneInCorso = false;

}  // namespace

std::optional<Json> _PortfolioDettaglio::_trova(const std::vector<Json>& rows, const QString& id) {
  for (const Json& row : rows) {
    if (testoDiRiga(row, "id") == id) return row;
  }
  return std::nullopt;
}

QWidget* _PortfolioDettaglio::_dettaglio(const _Scelta& scelta) {
  if (scelta.tipo == _TipoScelta::cliente) {
    for (const PortfolioCliente& client : PortfolioPaginaDati::clienti(s_._drafts)) {
      if (client.chiave == scelta.id) return _dettaglioCliente(client);
    }
  } else if (const std::optional<Json> row =
                 _trova(scelta.tipo == _TipoScelta::bozza ? s_._drafts : s_._gallery, scelta.id)) {
    return scelta.tipo == _TipoScelta::bozza ? _dettaglioBozza(*row) : _dettaglioGalleria(*row);
  }
  auto* empty = new QWidget();
  empty->setFixedSize(0, 0);
  return empty;
}

QWidget* _PortfolioDettaglio::_guscio(const std::vector<QWidget*>& body, const std::vector<QWidget*>& footer,
                                      const QString& subtitle, const QString& title) {
  auto* shell = new QWidget();
  shell->setObjectName(QStringLiteral("portfolio_dettaglio"));
  shell->setStyleSheet(QStringLiteral("#portfolio_dettaglio{background:white;}"));
  shell->setAttribute(Qt::WA_StyledBackground);
  auto* column = new QVBoxLayout(shell);
  column->setContentsMargins(16, 16, 16, 12);
  auto* header = new QHBoxLayout();
  auto* titles = new QVBoxLayout();
  auto* name = new QLabel(title, shell);
  name->setObjectName(QStringLiteral("portfolio_dettaglio_titolo"));
  QFont big = name->font();
  big.setBold(true);
  big.setPixelSize(20);
  name->setFont(big);
  name->setWordWrap(true);
  name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2 + 4);
  titles->addWidget(name);
  if (!subtitle.isEmpty()) {
    auto* under = new QLabel(subtitle, shell);
    under->setStyleSheet(QStringLiteral("color:#6B7280;"));
    titles->addWidget(under);
  }
  header->addLayout(titles, 1);
  auto* close = new QToolButton(shell);
  close->setObjectName(QStringLiteral("portfolio_dettaglio_chiudi"));
  close->setText(QStringLiteral("✕"));
  close->setToolTip(testoDi("common.close"));
  close->setAccessibleName(testoDi("common.close"));
  close->setAutoRaise(true);
  _PortfolioPagina* page = &page_;
  QObject::connect(close, &QToolButton::clicked, close, [page] { page->_chiudiDettaglio(); });
  header->addWidget(close, 0, Qt::AlignTop);
  column->addLayout(header);
  auto* scroll = new QScrollArea(shell);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* inner = new QWidget();
  auto* stack = new QVBoxLayout(inner);
  stack->setContentsMargins(0, 0, 0, 0);
  for (QWidget* pezzo : body) stack->addWidget(pezzo);
  stack->addStretch(1);
  scroll->setWidget(inner);
  column->addWidget(scroll, 1);
  auto* line = new QFrame(shell);
  line->setFrameShape(QFrame::HLine);
  line->setStyleSheet(QStringLiteral("color:#E5E7EB;"));
  column->addWidget(line);
  for (QWidget* pezzo : footer) column->addWidget(pezzo);
  return shell;
}

std::vector<QWidget*> _PortfolioDettaglio::_piede(const QString& secondaryKey, std::function<void()> open,
                                                  std::function<void()> remove,
                                                  std::function<void()> secondary,
                                                  const QString& secondaryLabel) {
  auto* buttons = new QWidget();
  auto* row = new QHBoxLayout(buttons);
  row->setContentsMargins(0, 0, 0, 0);
  QPushButton* second = tasto(secondaryLabel, secondaryKey, kContorno, buttons);
  QPushButton* opener =
      tasto(testoDi("portfolio.pag_apri"), QStringLiteral("portfolio_dettaglio_apri"), kPieno, buttons);
  row->addWidget(second, 1);
  row->addWidget(opener, 1);
  QObject::connect(second, &QPushButton::clicked, second, std::move(secondary));
  QObject::connect(opener, &QPushButton::clicked, opener, std::move(open));
  QPushButton* deleter =
      tasto(testoDi("portfolio.pag_elimina"), QStringLiteral("portfolio_dettaglio_elimina"), kRosso);
  QObject::connect(deleter, &QPushButton::clicked, deleter, std::move(remove));
  return {buttons, deleter};
}

QWidget* _PortfolioDettaglio::_azione(const QString& icon, const QString& label, std::function<void()> onTap,
                                      const QString& key) {
  auto* button = tasto(icon + QStringLiteral("   ") + label + QStringLiteral("  ›"), key,
                       QStringLiteral("text-align:left; padding:10px 6px; border:none; border-radius:8px;"));
  button->setAccessibleName(label);
  if (key.isEmpty()) button->setObjectName(QStringLiteral("portfolio_azione_") + label);
  QObject::connect(button, &QPushButton::clicked, button, std::move(onTap));
  return button;
}

QWidget* _PortfolioDettaglio::_riga(const QString& label, const QString& value, const QString& key) {
  auto* line = new QWidget();
  if (!key.isEmpty()) line->setObjectName(key);
  auto* row = new QHBoxLayout(line);
  row->setContentsMargins(0, 4, 0, 4);
  auto* name = new QLabel(label, line);
  name->setFixedWidth(96);
  name->setStyleSheet(QStringLiteral("color:#6B7280; font-size:12px;"));
  auto* text = new QLabel(value, line);
  text->setObjectName(QStringLiteral("valore"));
  row->addWidget(name);
  row->addWidget(text, 1);
  return line;
}

QWidget* _PortfolioDettaglio::_anteprima(const Json& row, bool isDraft) {
  auto* box = new QWidget();
  box->setObjectName(QStringLiteral("portfolio_dettaglio_anteprima"));
  box->setFixedHeight(280);
  if (!s_.loader) return box;
  auto* thumb = new PortfolioThumb(*s_.loader, box);
  const QString id = testoDiRiga(row, "id");
  thumb->setItem(id, isDraft, false, PortfolioReloadPolicy::signatureOf(row));
  thumb->setGeometry((308 - 210) / 2, 0, 210, 280);
  if (s_._apertura.value() == id) {
    auto* veil = new _VeloApertura(thumb);
    veil->setGeometry(thumb->rect());
  }
  return box;
}

QWidget* _PortfolioDettaglio::_dettaglioGalleria(const Json& row) {
  _PortfolioWorkspaceState* state = &s_;
  const QString id = testoDiRiga(row, "id");
  const QString title = _PortfolioVoci::_titolo(row);
  std::vector<QWidget*> body{_anteprima(row, false)};
  const QString client = testoDiRiga(row, "clientName").trimmed();
  if (!client.isEmpty()) body.push_back(_riga(testoDi("portfolio.pag_cliente"), client));
  body.push_back(_azione(
      QStringLiteral("✎"), testoDi("portfolio.pag_rinomina"),
      [state, id, title] { _rinomina(*state, id, false, title); },
      QStringLiteral("portfolio_dettaglio_rinomina")));
  body.push_back(_azione(QStringLiteral("✉"), testoDi("portfolio.pag_prepara"),
                         [state, id, title] { state->_openLavora(id, title); }));
  const QString source = testoDiRiga(row, "origineBozza").trimmed();
  if (!source.isEmpty()) {
    body.push_back(_azione(
        QStringLiteral("⏵"), testoDi("portfolio.pag_rivedi_timelapse"),
        [state, source, title] { state->_openReplay(source, title); },
        QStringLiteral("portfolio_dettaglio_rivedi_galleria")));
  }
  for (QWidget* line : _PortfolioMostraScheda(s_)._righeMostra(row)) body.push_back(line);
  body.push_back(_azione(
      QStringLiteral("❏"), testoDi("portfolio.pag_sposta_riferimenti"),
      [state, id] { state->_spostaNeiRiferimenti(id); },
      QStringLiteral("portfolio_dettaglio_sposta_riferimenti")));
  return _guscio(
      body,
      _piede(
          QStringLiteral("portfolio_dettaglio_mostra"), [state, id] { state->_apri({.portfolio = id}, id); },
          [state, id] { state->_eliminaUno(id, false); }, [state, id] { state->_openMostra(id); },
          testoDi("portfolio.pag_mostra")),
      _PortfolioVoci::_data(row), title);
}

QWidget* _PortfolioDettaglio::_dettaglioBozza(const Json& row) {
  _PortfolioWorkspaceState* state = &s_;
  const QString id = testoDiRiga(row, "id");
  const QString title = _PortfolioVoci::_titolo(row);
  const QString client = testoDiRiga(row, "clientName").trimmed();
  const QString pile = testoDiRiga(row, "pileId");
  std::vector<QWidget*> body{_anteprima(row, true)};
  body.push_back(
      _riga(testoDi("portfolio.pag_cliente"), client.isEmpty() ? testoDi("portfolio.pag_no") : client));
  body.push_back(_riga(testoDi("portfolio.pag_gruppo_riga"),
                       pile.isEmpty() ? testoDi("portfolio.pag_no") : page_._nomeGruppo(pile)));
  body.push_back(_riga(testoDi("portfolio.pag_in_galleria"),
                       PortfolioPaginaDati::galleriaDellaBozza(s_._gallery, id) ? testoDi("portfolio.pag_si")
                                                                                : testoDi("portfolio.pag_no"),
                       QStringLiteral("portfolio_dettaglio_in_galleria")));
  body.push_back(_azione(
      QStringLiteral("✎"), testoDi("portfolio.pag_rinomina"),
      [state, id, title] { _rinomina(*state, id, true, title); },
      QStringLiteral("portfolio_dettaglio_rinomina")));
  body.push_back(_azione(QStringLiteral("⚙"), testoDi("portfolio.pag_rivedi_impostazioni"),
                         [state, id] { state->_openReplaySettings(id); }));
  body.push_back(_azione(
      QStringLiteral("▭"), testoDi("portfolio.pag_sposta_gruppo"),
      [state, id] { state->_spostaNelGruppo({id}); }, QStringLiteral("portfolio_dettaglio_sposta_gruppo")));
  if (!pile.isEmpty()) {
    body.push_back(_azione(
        QStringLiteral("▭"), testoDi("portfolio.pag_togli_gruppo"),
        [state, id] { state->_togliDalGruppo(id); }, QStringLiteral("portfolio_dettaglio_togli_gruppo")));
  }
  if (client.isEmpty()) {
    body.push_back(_azione(
        QStringLiteral("☺"), testoDi("portfolio.pag_collega_cliente"),
        [state, id] { state->_collegaCliente(id); }, QStringLiteral("portfolio_dettaglio_collega")));
  }
  return _guscio(body,
                 _piede(
                     QStringLiteral("portfolio_dettaglio_rivedi"), [state, id] { state->_openDraft(id); },
                     [state, id] { state->_eliminaUno(id, true); },
                     [state, id, title] { state->_openReplay(id, title); }, testoDi("portfolio.pag_rivedi")),
                 _PortfolioVoci::_data(row), title);
}

QWidget* _PortfolioDettaglio::_rigaProgettoCliente(const Json& row, bool deletable) {
  _PortfolioWorkspaceState* state = &s_;
  const QString id = testoDiRiga(row, "id");
  auto* line = new QWidget();
  line->setObjectName(QStringLiteral("portfolio_cliente_progetto_") + id);
  auto* layout = new QHBoxLayout(line);
  layout->setContentsMargins(0, 4, 0, 4);
  if (s_.loader) {
    auto* thumb = new PortfolioThumb(*s_.loader, line);
    thumb->setFixedSize(42, 56);
    thumb->setItem(id, true, true, PortfolioReloadPolicy::signatureOf(row));
    layout->addWidget(thumb);
  }
  auto* texts = new QVBoxLayout();
  texts->addWidget(new QLabel(_PortfolioVoci::_titolo(row), line));
  auto* date = new QLabel(_PortfolioVoci::_data(row), line);
  date->setStyleSheet(QStringLiteral("color:#6B7280; font-size:12px;"));
  texts->addWidget(date);
  layout->addLayout(texts, 1);
  QPushButton* open = tasto(testoDi("portfolio.pag_apri"), QStringLiteral("portfolio_cliente_apri_") + id,
                            QStringLiteral("border:none; padding:6px;"), line);
  QObject::connect(open, &QPushButton::clicked, open, [state, id] { state->_openDraft(id); });
  layout->addWidget(open);
  if (deletable) {
    QPushButton* bin =
        tasto(QStringLiteral("🗑"), QStringLiteral("portfolio_cliente_elimina_") + id, kRosso, line);
    bin->setToolTip(testoDi("portfolio.pag_elimina"));
    QObject::connect(bin, &QPushButton::clicked, bin, [state, id] { state->_eliminaUno(id, true); });
    layout->addWidget(bin);
  }
  return line;
}

QWidget* _PortfolioDettaglio::_dettaglioCliente(const PortfolioCliente& client) {
  _PortfolioWorkspaceState* state = &s_;
  const bool several = client.bozze.size() >= 2;
  auto* caption = new QLabel(testoDi("portfolio.pag_progetti_cliente"));
  caption->setStyleSheet(QStringLiteral("color:#6B7280; font-size:12px;"));
  std::vector<QWidget*> body{caption};
  for (const Json& row : client.bozze) body.push_back(_rigaProgettoCliente(row, several));
  std::vector<QWidget*> footer;
  if (several) {
    QPushButton* merge =
        tasto(testoDi("portfolio.pag_unisci_in_uno"), QStringLiteral("portfolio_cliente_unisci"), kContorno);
    QObject::connect(merge, &QPushButton::clicked, merge,
                     [state, client] { _unisciDelCliente(*state, client); });
    footer.push_back(merge);
  }
  QPushButton* open =
      tasto(testoDi("portfolio.pag_apri_progetto"), QStringLiteral("portfolio_dettaglio_apri"), kPieno);
  QObject::connect(open, &QPushButton::clicked, open,
                   [state, id = testoDiRiga(client.ultimo(), "id")] { state->_openDraft(id); });
  footer.push_back(open);
  return _guscio(body, footer, _PortfolioVoci::_data(client.ultimo()), client.nome);
}

QCoro::Task<> _PortfolioDettaglio::_rinomina(_PortfolioWorkspaceState& state, QString id, bool isDraft,
                                             QString shown) {
  const AliveToken alive = state.token();
  const std::optional<QString> answer = co_await _DialogoRinomina(state.context(), shown);
  if (!alive.isAlive() || !answer || answer->isEmpty() || *answer == shown) co_return;
  const std::shared_ptr<LibraryStores> stores = state.stores();
  seFallisce(isDraft ? stores->drafts().updateTitle(id, *answer)
                     : stores->portfolio().updateEntryTitle(id, *answer));
  if (alive.isAlive()) co_await state._load();
}

QCoro::Task<> _PortfolioDettaglio::_unisciDelCliente(_PortfolioWorkspaceState& state,
                                                     PortfolioCliente client) {
  if (unioneInCorso || client.bozze.size() < 2) co_return;
  const AliveToken alive = state.token();
  const QString target = testoDiRiga(client.ultimo(), "id");
  std::vector<QString> others;
  for (auto it = client.bozze.rbegin(); it != client.bozze.rend(); ++it) {
    const QString id = testoDiRiga(*it, "id");
    if (id != target) others.push_back(id);
  }
  // The editor's next autosave of a mounted draft would write over the merge.
  if (state.bozzaMontata && (state.bozzaMontata(target) ||
                             std::any_of(others.begin(), others.end(),
                                         [&](const QString& id) { return state.bozzaMontata(id); }))) {
    state._avvisa(testoDi("portfolio.bozza_aperta"));
    co_return;
  }
  const std::shared_ptr<LibraryStores> stores = state.stores();
  unioneInCorso = true;
  std::optional<UnioneFatta> done;
  try {
    done = co_await unisciProgettiDelCliente(stores->drafts(), target, others);
  } catch (const std::exception& e) {
    unioneInCorso = false;
    Logger::instance().print(QStringLiteral("[portfolio] unione non fatta: ") + QString::fromUtf8(e.what()));
    if (alive.isAlive())
      mostraAvviso(state.context(), testoDi("portfolio.pag_unione_non_ora"), AvvisoOpzioni::diErrore());
    co_return;
  }
  unioneInCorso = false;
  if (!alive.isAlive()) co_return;
  co_await state._load();
  if (!alive.isAlive()) co_return;
  AvvisoOpzioni options;
  options.azione = testoDi("common.cancel");
  _PortfolioWorkspaceState* owner = &state;
  options.suAzione = [owner, alive, stores, undo = *done] {
    [](_PortfolioWorkspaceState* owner, AliveToken alive, std::shared_ptr<LibraryStores> stores,
       UnioneFatta undo) -> QCoro::Task<> {
      co_await annullaUnione(stores->drafts(), std::move(undo));
      if (!alive.isAlive()) co_return;
      co_await owner->_load();
      if (alive.isAlive()) mostraAvviso(owner->context(), testoDi("portfolio.pag_unione_annullata"));
    }(owner, alive, stores, undo);
  };
  mostraAvviso(state.context(),
               testoDi("portfolio.pag_uniti", {{QStringLiteral("n"), QString::number(done->fogliAggiunti)}}),
               options);
}

}  // namespace orv::ui
