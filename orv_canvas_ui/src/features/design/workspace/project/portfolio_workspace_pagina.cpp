#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_workspace_pagina.h"

#include <qcoro/qcorofuture.h>

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_dialoghi.h"
#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_lista.h"
#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_nuvola.h"
#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_workspace_dettaglio.h"
#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_workspace_voci.h"
#include "orv_canvas_ui/src/features/portfolio/portfolio_pagina_dati.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/popups/show_canvas_menu.h"

namespace orv::ui {
namespace {

constexpr PortfolioVoce kVoci[] = {PortfolioVoce::progetti, PortfolioVoce::clienti, PortfolioVoce::galleria,
                                   PortfolioVoce::riferimenti};

const char* labelKeyOf(PortfolioVoce voce) {
  switch (voce) {
    case PortfolioVoce::progetti:
      return "portfolio.pag_voce_progetti";
    case PortfolioVoce::clienti:
      return "portfolio.pag_voce_clienti";
    case PortfolioVoce::galleria:
      return "portfolio.pag_voce_galleria";
    case PortfolioVoce::riferimenti:
      return "portfolio.pag_voce_riferimenti";
  }
  return "";
}

QString iconOf(PortfolioVoce voce) {
  switch (voce) {
    case PortfolioVoce::progetti:
      return QStringLiteral("✎");
    case PortfolioVoce::clienti:
      return QStringLiteral("☺");
    case PortfolioVoce::galleria:
      return QStringLiteral("▦");
    case PortfolioVoce::riferimenti:
      return QStringLiteral("❏");
  }
  return {};
}

// A stadium-shaped chip: light blue when selected, white with a grey border when not.
class Pillola final : public QPushButton {
 public:
  Pillola(const QString& label, bool selected, const QString& coda, QWidget* parent)
      : QPushButton(coda.isEmpty() ? label : label + QStringLiteral("  ") + coda, parent),
        selected_(selected) {
    setAccessibleName(label);
    setCheckable(true);
    setChecked(selected);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(32);
    setStyleSheet(
        selected ? QStringLiteral("QPushButton{background:#DBEAFE; color:#1D4ED8; border:none;"
                                  "border-radius:16px; padding:0 14px;}")
                 : QStringLiteral("QPushButton{background:white; color:#111827; border:1px solid #D1D5DB;"
                                  "border-radius:16px; padding:0 14px;}"));
  }
  bool selected() const { return selected_; }

 private:
  bool selected_;
};

QFrame* divisore(Qt::Orientation orientation, QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(orientation == Qt::Vertical ? QFrame::VLine : QFrame::HLine);
  line->setStyleSheet(QStringLiteral("color:#E5E7EB;"));
  return line;
}

// The veil behind the narrow layout's detail sheet.
class Velo final : public QWidget {
 public:
  Velo(std::function<void()> onTap, QWidget* parent) : QWidget(parent), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("portfolio_dettaglio_velo"));
  }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0, 0, 0, 71)); }
  void mouseReleaseEvent(QMouseEvent*) override { onTap_(); }

 private:
  std::function<void()> onTap_;
};

// The search field's magnifier, drawn, so it shows whatever fonts the system has.
QIcon lente() {
  QIcon icon;
  for (const qreal ratio : {1.0, 2.0}) {
    QPixmap picture(QSize(16, 16) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x6B7280), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(6.75, 6.75), 4.75, 4.75);
    p.drawLine(QPointF(10.3, 10.3), QPointF(14, 14));
    p.end();
    icon.addPixmap(picture);
  }
  return icon;
}

}  // namespace

_PortfolioPagina::_PortfolioPagina(_PortfolioWorkspaceState& state, std::function<void()> onBack,
                                   std::function<void(WorkspaceMegaSection)> onSection, QWidget* parent)
    : QWidget(parent), s_(state), onBack_(std::move(onBack)), onSection_(std::move(onSection)) {
  setObjectName(QStringLiteral("portfolio_pagina"));
  search_ = new QLineEdit(this);
  search_->setObjectName(QStringLiteral("portfolio_cerca"));
  search_->setPlaceholderText(testoDi("portfolio.pag_cerca"));
  search_->setFixedHeight(38);
  search_->setStyleSheet(
      QStringLiteral("QLineEdit{border:1px solid #D1D5DB; border-radius:10px; padding:0 10px;"
                     "background:white;}"));
  search_->addAction(lente(), QLineEdit::LeadingPosition)
      ->setObjectName(QStringLiteral("portfolio_cerca_lente"));
  connect(search_, &QLineEdit::textEdited, this, [this](const QString& text) { _cambiaRicerca(text); });
  openingWatch_ = ListenerSubscription(s_._apertura, [this] { ricostruisci(); });
}

void _PortfolioPagina::resizeEvent(QResizeEvent*) {
  if (frame_) frame_->setGeometry(rect());
  if (wide(width()) != lastWide_) ricostruisci();
}

void _PortfolioPagina::ricostruisci() {
  if (list_) s_.scorrimento[nomeVoce(s_._voce)] = list_->verticalScrollBar()->value();
  const bool isWide = wide(width());
  lastWide_ = isWide;
  search_->setParent(this);
  search_->hide();
  if (frame_) {
    // Out of the tree at once (a control of it may be running its own signal).
    frame_->hide();
    frame_->setParent(nullptr);
    frame_->deleteLater();
  }
  list_ = nullptr;
  auto* frame = new QWidget(this);
  frame_ = frame;
  frame->setObjectName(QStringLiteral("portfolio_pagina_corpo"));
  frame->setGeometry(rect());
  auto* row = new QHBoxLayout(frame);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  if (isWide) {
    row->addWidget(_barraVoci());
    row->addWidget(divisore(Qt::Vertical, frame));
  }
  row->addWidget(_colonnaCentrale(isWide), 1);
  if (s_._scelta) {
    _PortfolioDettaglio dettaglio(s_, *this);
    QWidget* panel = dettaglio._dettaglio(*s_._scelta);
    if (isWide) {
      row->addWidget(divisore(Qt::Vertical, frame));
      panel->setParent(frame);
      panel->setFixedWidth(340);
      row->addWidget(panel);
    } else {
      auto* veil = new Velo([this] { _chiudiDettaglio(); }, frame);
      veil->setGeometry(frame->rect());
      panel->setParent(veil);
      const int height = std::min(static_cast<int>(frame->height() * 0.82), panel->sizeHint().height() + 40);
      panel->setGeometry(0, frame->height() - height, frame->width(), height);
      panel->setStyleSheet(
          QStringLiteral("#portfolio_dettaglio{background:white; border-top-left-radius:18px;"
                         "border-top-right-radius:18px;}"));
      panel->setAttribute(Qt::WA_StyledBackground);
      veil->raise();
    }
  }
  frame->show();
  if (list_) {
    list_->relayout();
    list_->verticalScrollBar()->setValue(s_.scorrimento.value(nomeVoce(s_._voce)));
  }
}

QWidget* _PortfolioPagina::_colonnaCentrale(bool isWide) {
  auto* column = new QWidget();
  column->setObjectName(QStringLiteral("portfolio_colonna"));
  column->setStyleSheet(QStringLiteral("#portfolio_colonna{background:#FAFAFA;}"));
  column->setAttribute(Qt::WA_StyledBackground);
  const int margin = isWide ? 24 : 16;
  auto* stack = new QVBoxLayout(column);
  stack->setContentsMargins(0, 8, 0, 0);
  stack->setSpacing(8);
  auto* header = _intestazione(isWide);
  header->setParent(column);
  header->setContentsMargins(margin, 0, margin, 0);
  stack->addWidget(header);
  if (!isWide) {
    QWidget* pills = _pilloleVoci();
    pills->setContentsMargins(margin, 0, margin, 0);
    stack->addWidget(pills);
  }
  QWidget* tools = _rigaStrumenti(isWide);
  tools->setContentsMargins(margin, 0, margin, 0);
  stack->addWidget(tools);
  _PortfolioVoci voci(s_);
  list_ = voci._contenuto(s_._apertura.value(), isWide, margin, s_._selezione ? 12 : 24);
  list_->setParent(column);
  // While a project opens nothing else can be opened or picked.
  list_->setEnabled(!s_._apertura.value());
  list_->setAttribute(Qt::WA_TransparentForMouseEvents, s_._apertura.value().has_value());
  stack->addWidget(list_, 1);
  if (s_._selezione) stack->addWidget(_barraSelezione());
  return column;
}

QWidget* _PortfolioPagina::_intestazione(bool isWide) {
  auto* header = new QWidget();
  header->setObjectName(QStringLiteral("portfolio_intestazione"));
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(0, 0, 0, 0);
  auto* back = new QToolButton(header);
  back->setObjectName(QStringLiteral("portfolio_indietro"));
  back->setText(QStringLiteral("←"));
  back->setToolTip(testoDi("workspace.unified_back_canvas"));
  back->setAccessibleName(testoDi("workspace.unified_back_canvas"));
  back->setAutoRaise(true);
  connect(back, &QToolButton::clicked, this, [this] {
    if (onBack_) onBack_();
  });
  row->addWidget(back);
  auto* title = new QLabel(testoDi("portfolio.pag_titolo"), header);
  QFont font = title->font();
  font.setBold(true);
  font.setPixelSize(isWide ? 26 : 20);
  title->setFont(font);
  row->addWidget(title);
  if (s_._loading) {
    auto* ring = new QLabel(QStringLiteral("◌"), header);
    ring->setObjectName(QStringLiteral("portfolio_ricarica"));
    row->addWidget(ring);
  }
  row->addStretch(1);
  QPushButton* primary = nullptr;
  switch (s_._voce) {
    case PortfolioVoce::progetti:
    case PortfolioVoce::clienti:
      primary = new QPushButton(QStringLiteral("+  ") + testoDi("portfolio.pag_nuovo_disegno"), header);
      primary->setObjectName(QStringLiteral("portfolio_nuovo_disegno"));
      primary->setAccessibleName(testoDi("portfolio.pag_nuovo_disegno"));
      connect(primary, &QPushButton::clicked, this, [this] { s_._createNewProject(); });
      break;
    case PortfolioVoce::galleria:
      primary = new QPushButton(QStringLiteral("▶  ") + testoDi("portfolio.pag_mostra_galleria"), header);
      primary->setObjectName(QStringLiteral("portfolio_mostra_galleria"));
      primary->setAccessibleName(testoDi("portfolio.pag_mostra_galleria"));
      primary->setEnabled(!s_._gallery.empty());
      connect(primary, &QPushButton::clicked, this, [this] {
        if (!s_._gallery.empty()) s_._openMostra(testoDiRiga(s_._gallery.front(), "id"));
      });
      break;
    case PortfolioVoce::riferimenti:
      primary =
          new QPushButton(QStringLiteral("+  ") + testoDi("portfolio.pag_aggiungi_riferimento"), header);
      primary->setObjectName(QStringLiteral("portfolio_aggiungi_riferimento"));
      primary->setAccessibleName(testoDi("portfolio.pag_aggiungi_riferimento"));
      connect(primary, &QPushButton::clicked, this, [this] { s_._addReference(); });
      break;
  }
  primary->setStyleSheet(
      QStringLiteral("QPushButton{background:#1F2937; color:white; border-radius:10px;"
                     "padding:8px 14px;} QPushButton:disabled{background:#D1D5DB;}"));
  row->addWidget(primary);
  auto* more = new QToolButton(header);
  more->setObjectName(QStringLiteral("portfolio_altro"));
  more->setText(QStringLiteral("⋯"));
  more->setAccessibleName(QStringLiteral("⋯"));
  more->setAutoRaise(true);
  connect(more, &QToolButton::clicked, this,
          [this, more, isWide] { _apriMenu(more, _vociMenuAltro(isWide)); });
  row->addWidget(more);
  return header;
}

std::vector<_PortfolioPagina::VoceMenu> _PortfolioPagina::_vociMenuAltro(bool isWide) {
  std::vector<VoceMenu> voci;
  if (s_._voce == PortfolioVoce::progetti || s_._voce == PortfolioVoce::galleria) {
    voci.push_back({QStringLiteral("portfolio_seleziona"), testoDi("portfolio.pag_seleziona"), false, [this] {
                      s_._selezione = true;
                      s_._scelta.reset();
                      s_.aggiorna();
                    }});
  }
  voci.push_back({QStringLiteral("portfolio_aggiorna"), testoDi("portfolio.pag_aggiorna"), false,
                  [this] { s_._load(); }});
  voci.push_back({QStringLiteral("portfolio_togli_vuoti"), testoDi("portfolio.vuoti_tasto"), false,
                  [this] { s_._togliProgettiVuoti(); }});
  if (!isWide) {
    voci.push_back({QStringLiteral("portfolio_divisore"), {}, true, {}});
    for (const WorkspaceMegaSection section : sidebarNavSectionsExcluding(WorkspaceMegaSection::portfolio)) {
      voci.push_back({QStringLiteral("portfolio_vai_") + workspaceSectionLabelKey(section),
                      S::current()->t(workspaceSectionLabelKey(section)), false, [this, section] {
                        if (onSection_) onSection_(section);
                      }});
    }
  }
  return voci;
}

void _PortfolioPagina::_apriMenu(QWidget* anchor, std::vector<VoceMenu> voci) {
  const QPoint at = anchor->mapTo(anchor->window(), QPoint(0, anchor->height()));
  auto chosen = showCanvasDialog<int>(
      anchor,
      [&voci](CanvasDialogClose<int> close) -> QWidget* {
        auto* card = new CanvasMenuCard(std::nullopt);
        for (std::size_t i = 0; i < voci.size(); ++i) {
          if (voci[i].divisore) {
            card->layout()->addWidget(divisore(Qt::Horizontal, card));
            continue;
          }
          QToolButton* entry = card->addEntry(voci[i].testo, std::nullopt, 48);
          entry->setObjectName(voci[i].chiave);
          QObject::connect(entry, &QToolButton::clicked, card, [close, i] { close(static_cast<int>(i)); });
        }
        return card;
      },
      CanvasDialogOptions{.barrierColor = Qt::transparent, .at = at});
  const AliveToken alive = s_.token();
  chosen.then(this, [alive, voci = std::move(voci)](std::optional<int> index) {
    if (!alive.isAlive() || !index || voci[*index].divisore) return;
    voci[*index].azione();
  });
}

QWidget* _PortfolioPagina::_barraVoci() {
  auto* bar = new QWidget();
  bar->setObjectName(QStringLiteral("portfolio_barra_voci"));
  bar->setFixedWidth(200);
  bar->setStyleSheet(QStringLiteral("#portfolio_barra_voci{background:white;}"));
  bar->setAttribute(Qt::WA_StyledBackground);
  auto* column = new QVBoxLayout(bar);
  column->setContentsMargins(10, 16, 10, 12);
  column->setSpacing(2);
  const auto riga = [bar, column](bool selected, const QString& icon, const QString& label,
                                  const QString& key, std::function<void()> onTap) {
    auto* button = new QPushButton(icon + QStringLiteral("   ") + label, bar);
    button->setObjectName(key);
    button->setAccessibleName(label);
    button->setFlat(true);
    QFont font = button->font();
    font.setBold(selected);
    button->setFont(font);
    button->setStyleSheet(selected ? QStringLiteral("text-align:left; padding:9px 10px; background:#F3F4F6;"
                                                    "border-radius:8px; color:#111827;")
                                   : QStringLiteral("text-align:left; padding:9px 10px; color:#374151;"));
    QObject::connect(button, &QPushButton::clicked, button, std::move(onTap));
    column->addWidget(button);
  };
  for (const PortfolioVoce voce : kVoci) {
    riga(voce == s_._voce, iconOf(voce), testoDi(labelKeyOf(voce)),
         QStringLiteral("portfolio_voce_") + nomeVoce(voce), [this, voce] { _cambiaVoce(voce); });
  }
  column->addStretch(1);
  const std::vector<WorkspaceMegaSection> others =
      sidebarNavSectionsExcluding(WorkspaceMegaSection::portfolio);
  if (!others.empty()) {
    auto* caption = new QLabel(testoDi("portfolio.pag_vai_a"), bar);
    caption->setStyleSheet(QStringLiteral("color:#6B7280; padding:4px 10px;"));
    column->addWidget(caption);
    for (const WorkspaceMegaSection section : others) {
      const QString label = S::current()->t(workspaceSectionLabelKey(section));
      riga(false, QStringLiteral("›"), label,
           QStringLiteral("portfolio_vai_") + workspaceSectionLabelKey(section), [this, section] {
             if (onSection_) onSection_(section);
           });
    }
  }
  return bar;
}

QWidget* _PortfolioPagina::_pilloleVoci() {
  auto* scroll = new QScrollArea();
  scroll->setObjectName(QStringLiteral("portfolio_pillole_voci"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setFixedHeight(40);
  auto* strip = new QWidget();
  auto* row = new QHBoxLayout(strip);
  row->setContentsMargins(0, 0, 0, 0);
  for (const PortfolioVoce voce : kVoci) {
    auto* pill = new Pillola(testoDi(labelKeyOf(voce)), voce == s_._voce, {}, strip);
    pill->setObjectName(QStringLiteral("portfolio_voce_") + nomeVoce(voce));
    connect(pill, &QPushButton::clicked, this, [this, voce] { _cambiaVoce(voce); });
    row->addWidget(pill);
  }
  row->addStretch(1);
  scroll->setWidget(strip);
  scroll->setWidgetResizable(true);
  return scroll;
}

QWidget* _PortfolioPagina::_rigaStrumenti(bool isWide) {
  auto* tools = new QWidget();
  tools->setObjectName(QStringLiteral("portfolio_strumenti"));
  auto* column = new QVBoxLayout(tools);
  column->setContentsMargins(0, 0, 0, 0);
  auto* row = new QHBoxLayout();
  row->setContentsMargins(0, 0, 0, 0);
  auto* searchBox = new QWidget(tools);
  auto* searchRow = new QHBoxLayout(searchBox);
  searchRow->setContentsMargins(0, 0, 0, 0);
  search_->setParent(searchBox);
  if (search_->text() != s_._ricerca) search_->setText(s_._ricerca);
  search_->show();
  if (isWide) {
    search_->setFixedWidth(260);
  } else {
    search_->setMinimumWidth(0);
    search_->setMaximumWidth(QWIDGETSIZE_MAX);
  }
  searchRow->addWidget(search_, isWide ? 0 : 1);
  if (!s_._ricerca.isEmpty()) {
    auto* clear = new QToolButton(searchBox);
    clear->setObjectName(QStringLiteral("portfolio_svuota_ricerca"));
    clear->setText(QStringLiteral("×"));
    clear->setToolTip(testoDi("portfolio.pag_svuota_ricerca"));
    clear->setAutoRaise(true);
    connect(clear, &QToolButton::clicked, this, [this] {
      search_->clear();
      _cambiaRicerca({});
    });
    searchRow->addWidget(clear);
  }
  if (isWide) {
    row->addWidget(searchBox);
  } else {
    column->addWidget(searchBox);
  }
  if (s_._voce == PortfolioVoce::progetti) {
    auto* group = new Pillola(s_._gruppo ? _nomeGruppo(*s_._gruppo) : testoDi("portfolio.pag_gruppo"),
                              s_._gruppo.has_value(), QStringLiteral("▾"), tools);
    group->setObjectName(QStringLiteral("portfolio_filtro_gruppo"));
    connect(group, &QPushButton::clicked, this, [this, group] {
      std::vector<VoceMenu> voci;
      for (const auto& [value, text] : _vociGruppo()) {
        voci.push_back({QStringLiteral("portfolio_gruppo_voce_") + value, text, false,
                        [this, value] { _sceltaGruppo(value); }});
      }
      _apriMenu(group, std::move(voci));
    });
    row->addWidget(group);
    const QString period = s_._effectiveDraftPeriod();
    const bool chosen = period != QLatin1String(_PortfolioWorkspaceState::kAll);
    auto* periodButton =
        new Pillola(chosen ? DraftsTimeGroups::labelFor(period, s_.now()) : testoDi("portfolio.pag_periodo"),
                    chosen, QStringLiteral("▾"), tools);
    periodButton->setObjectName(QStringLiteral("portfolio_filtro_periodo"));
    connect(periodButton, &QPushButton::clicked, this, [this, periodButton] {
      std::vector<VoceMenu> voci;
      for (const auto& [value, text] : _vociPeriodo()) {
        voci.push_back({QStringLiteral("portfolio_periodo_voce_") + value, text, false,
                        [this, value] { s_._onDraftPeriodChanged(value); }});
      }
      _apriMenu(periodButton, std::move(voci));
    });
    row->addWidget(periodButton);
  }
  auto* count = new QLabel(_conta(), tools);
  count->setObjectName(QStringLiteral("portfolio_conta"));
  count->setStyleSheet(QStringLiteral("color:#6B7280;"));
  row->addWidget(count);
  if (s_._syncStatus != CloudSyncStatus::idle) row->addWidget(new _ICloudStatusPill(s_._syncStatus, tools));
  row->addStretch(1);
  column->addLayout(row);
  return tools;
}

std::vector<std::pair<QString, QString>> _PortfolioPagina::_vociPeriodo() const {
  std::vector<std::pair<QString, QString>> voci{
      {QString::fromLatin1(_PortfolioWorkspaceState::kAll), testoDi("portfolio.pag_periodo_tutti")}};
  for (const QString& key : s_._draftPeriodKeys())
    voci.emplace_back(key, DraftsTimeGroups::labelFor(key, s_.now()));
  return voci;
}

std::vector<std::pair<QString, QString>> _PortfolioPagina::_vociGruppo() const {
  std::vector<std::pair<QString, QString>> voci{{QString(), testoDi("portfolio.pag_gruppo_tutti")}};
  for (const auto& [pile, drafts] : PortfolioPaginaDati::gruppi(s_._drafts)) {
    voci.emplace_back(pile, _nomeGruppo(pile) + QStringLiteral(" · ") + QString::number(drafts.size()));
  }
  return voci;
}

void _PortfolioPagina::_sceltaGruppo(const QString& value) {
  if (value.isEmpty()) {
    s_._gruppo.reset();
  } else {
    s_._gruppo = value;
  }
  s_.aggiorna();
}

QString _PortfolioPagina::_nomeGruppo(const QString& pileId) const {
  const QString name = s_._pileNames.value(pileId);
  return name.isEmpty() ? testoDi("portfolio.group_unnamed") : name;
}

QString _PortfolioPagina::_conta() const {
  int n = 0;
  switch (s_._voce) {
    case PortfolioVoce::progetti:
      n = static_cast<int>(PortfolioPaginaDati::progetti(s_._drafts, s_._gruppo, s_._ricerca).size());
      return testoDi("portfolio.pag_conta_disegni", {{QStringLiteral("n"), QString::number(n)}});
    case PortfolioVoce::clienti:
      n = static_cast<int>(PortfolioPaginaDati::clienti(s_._drafts, s_._ricerca).size());
      return testoDi("portfolio.pag_conta_clienti", {{QStringLiteral("n"), QString::number(n)}});
    case PortfolioVoce::galleria:
      for (const Json& row : s_._gallery) n += PortfolioPaginaDati::risponde(row, s_._ricerca) ? 1 : 0;
      return testoDi("portfolio.pag_conta_lavori", {{QStringLiteral("n"), QString::number(n)}});
    case PortfolioVoce::riferimenti:
      for (const auto& [style, refs] : PortfolioPaginaDati::riferimentiPerStile(s_._references, s_._ricerca))
        n += static_cast<int>(refs.size());
      return testoDi("portfolio.pag_conta_immagini", {{QStringLiteral("n"), QString::number(n)}});
  }
  return {};
}

QWidget* _PortfolioPagina::_barraSelezione() {
  auto* bar = new QWidget();
  bar->setObjectName(QStringLiteral("portfolio_barra_selezione"));
  bar->setStyleSheet(
      QStringLiteral("#portfolio_barra_selezione{background:white; border-top:1px solid #E5E7EB;}"));
  bar->setAttribute(Qt::WA_StyledBackground);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(16, 10, 16, 10);
  row->addWidget(new QLabel(
      testoDi("portfolio.pag_selezionati", {{QStringLiteral("n"), QString::number(s_._scelti.size())}}),
      bar));
  row->addStretch(1);
  if (s_._voce == PortfolioVoce::progetti) {
    auto* move = new QPushButton(testoDi("portfolio.pag_sposta_gruppo"), bar);
    move->setObjectName(QStringLiteral("portfolio_sposta_selezionati"));
    move->setEnabled(!s_._bozzeScelte().empty());
    connect(move, &QPushButton::clicked, this, [this] { s_._spostaNelGruppo(s_._bozzeScelte()); });
    row->addWidget(move);
  }
  auto* remove = new QPushButton(testoDi("portfolio.pag_elimina"), bar);
  remove->setObjectName(QStringLiteral("portfolio_elimina_selezionati"));
  remove->setStyleSheet(
      QStringLiteral("color:#D92D20; border:1px solid #D92D20; border-radius:8px; padding:6px 12px;"));
  connect(remove, &QPushButton::clicked, this, [this] { s_._deleteSelected(); });
  row->addWidget(remove);
  auto* done = new QPushButton(testoDi("portfolio.pag_fine"), bar);
  done->setObjectName(QStringLiteral("portfolio_fine_selezione"));
  done->setFlat(true);
  connect(done, &QPushButton::clicked, this, [this] { _fineSelezione(); });
  row->addWidget(done);
  return bar;
}

void _PortfolioPagina::_cambiaVoce(PortfolioVoce voce) {
  if (voce == s_._voce) return;
  if (list_) s_.scorrimento[nomeVoce(s_._voce)] = list_->verticalScrollBar()->value();
  s_._voce = voce;
  s_._scelta.reset();
  s_._selezione = false;
  s_._scelti.clear();
  s_.aggiorna();
}

void _PortfolioPagina::_cambiaRicerca(const QString& text) {
  s_._ricerca = text;
  s_.aggiorna();
  search_->setFocus(Qt::OtherFocusReason);
}

void _PortfolioPagina::_scegli(const _Scelta& scelta) {
  s_._scelta = scelta;
  s_.aggiorna();
}

void _PortfolioPagina::_chiudiDettaglio() {
  s_._scelta.reset();
  s_.aggiorna();
}

void _PortfolioPagina::_cambiaSelezione(const QString& id) {
  if (s_.scelto(id)) {
    std::erase(s_._scelti, id);
  } else {
    s_._scelti.push_back(id);
  }
  s_.aggiorna();
}

void _PortfolioPagina::_fineSelezione() {
  s_._selezione = false;
  s_._scelti.clear();
  s_.aggiorna();
}

}  // namespace orv::ui
