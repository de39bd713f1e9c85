#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_workspace.h"

#include <QEvent>
#include <QHideEvent>
#include <QLabel>
#include <QPainter>
#include <QShowEvent>
#include <QVariantAnimation>

#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_workspace_pagina.h"
#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_workspace_state.h"
#include "orv_canvas_ui/src/features/portfolio/portfolio_preview_loader.h"
#include "orv_canvas_ui/src/features/portfolio/portfolio_replay.h"
#include "orv_canvas_ui/src/features/portfolio/prepara/portfolio_prepara_page.h"
#include "orv_canvas_ui/src/features/portfolio/stores/library_stores.h"
#include "platform/src/file_picker.h"

namespace orv::ui {

PortfolioWorkspace::PortfolioWorkspace(std::shared_ptr<LibraryStores> stores, Comandi comandi,
                                       QWidget* parent)
    : QWidget(parent), comandi_(std::move(comandi)) {
  setObjectName(kObjectName);
  state_ = std::make_unique<_PortfolioWorkspaceState>(
      _PortfolioWorkspaceState::Servizi{
          .stores = std::move(stores),
          .timers = comandi_.timers,
          .openProject = comandi_.openProject,
          .scegliFoto = comandi_.scegliFoto,
          .api = comandi_.api,
          .openReplay = [this](const QString& id, const QString& title) { apriReplay(id, title); },
          .openLavora = [this](const QString& id, const QString& title) { apriProposta(id, title); },
          .openReplaySettings = [this](const QString& id) { apriImpostazioniReplay(id); }},
      this);
  if (comandi_.bozzaMontata) {
    state_->bozzaMontata = [ask = comandi_.bozzaMontata](const QString& id) { return ask() == id; };
  }
  state_->mostraPagina = [this](QWidget* page) { mostraPagina(page); };
  state_->onAggiorna = [this] { build(); };
  spinner_ = new QLabel(QStringLiteral("◌"), this);
  spinner_->setObjectName(QStringLiteral("portfolio_caricamento"));
  spinner_->setAlignment(Qt::AlignCenter);
  flyIn_ = new QVariantAnimation(this);
  flyIn_->setDuration(120);
  flyIn_->setStartValue(0.0);
  flyIn_->setEndValue(1.0);
  flyIn_->setEasingCurve(QEasingCurve::OutCubic);
  connect(flyIn_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    flyInValue_ = value.toDouble();
    if (page_) {
      const double scale = 0.96 + 0.04 * flyInValue_;
      const QSize size(static_cast<int>(width() * scale), static_cast<int>(height() * scale));
      page_->setGeometry(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
    }
  });
  connect(flyIn_, &QVariantAnimation::finished, this, [this] {
    if (page_) page_->setGeometry(rect());
  });
  flyIn_->start();
  state_->initState();
  // A first read that ended at once has built the page already.
  if (!page_) build();
}

PortfolioWorkspace::~PortfolioWorkspace() {
  state_->dispose();
  // The page listens to the state: it goes before the state does, not after with the
  // widget's children.
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

void PortfolioWorkspace::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!event->spontaneous()) state_->_sulloSchermo(true);
  if (!page_) build();
}

void PortfolioWorkspace::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (!event->spontaneous()) state_->_sulloSchermo(false);
}

void PortfolioWorkspace::build() {
  const bool waiting = state_->_loading && !state_->_loadedOnce;
  spinner_->setVisible(waiting);
  spinner_->setGeometry(rect());
  if (waiting) return;
  if (!page_) {
    // Made when first shown, at the size it is shown at: made before, at the size of a
    // widget not laid out yet, it would be made again as soon as the window lays it out.
    if (!isVisible() && !pageAnyway_) return;
    page_ = new _PortfolioPagina(
        *state_,
        [this] {
          if (comandi_.close) comandi_.close();
        },
        [this](WorkspaceMegaSection section) {
          if (comandi_.goToSection) comandi_.goToSection(section);
        },
        this);
    page_->setGeometry(rect());
    page_->show();
  }
  page_->ricostruisci();
}

void PortfolioWorkspace::preparaPagina() {
  pageAnyway_ = true;
  if (!page_) build();
}

void PortfolioWorkspace::reload() {
  state_->_load();
}

void PortfolioWorkspace::apri(RichiestaAperturaProgetto richiesta) {
  QString marked = richiesta.bozza.value_or(
      richiesta.portfolio.value_or(QString::fromLatin1(_PortfolioWorkspaceState::kNuovoProgetto)));
  state_->_apri(std::move(richiesta), std::move(marked));
}

bool PortfolioWorkspace::aperturaInCorso() const {
  return state_->_apertura.value().has_value();
}

void PortfolioWorkspace::apriReplay(const QString& draftId, const QString& title) {
  if (const std::shared_ptr<LibraryStores> stores = state_->stores()) {
    mostraPagina(creaReplayPlayer(*stores, comandi_.timers, draftId, title));
  }
}

void PortfolioWorkspace::apriImpostazioniReplay(const QString& draftId) {
  if (const std::shared_ptr<LibraryStores> stores = state_->stores()) {
    showReplaySettingsSheet(this, draftId, ReplayTimelineStore(stores->drafts()), &stores->prefs());
  }
}

void PortfolioWorkspace::mostraPagina(QWidget* page) {
  page->setParent(this);
  page->setGeometry(rect());
  page->setProperty("portfolio_pagina_sopra", true);
  page->show();
  page->raise();
  page->setFocus(Qt::OtherFocusReason);
}

void PortfolioWorkspace::apriProposta(const QString& projectId, const QString& title) {
  const std::shared_ptr<LibraryStores> stores = state_->stores();
  auto* page = new PortfolioPreparaPage(projectId, title,
                                        {.portfolio = stores ? &stores->portfolio() : nullptr,
                                         .loader = state_->loader.get(),
                                         .scegliFoto = comandi_.scegliFotoDa,
                                         .salvaCome = comandi_.salvaCome,
                                         .timers = comandi_.timers});
  QPointer<PortfolioPreparaPage> shown(page);
  page->onClose = [shown] {
    if (shown) shown->deleteLater();
  };
  mostraPagina(page);
}

void PortfolioWorkspace::resizeEvent(QResizeEvent*) {
  spinner_->setGeometry(rect());
  if (page_) page_->setGeometry(rect());
  for (QObject* child : children()) {
    auto* over = qobject_cast<QWidget*>(child);
    if (over && over != page_ && over != spinner_ && over->property("portfolio_pagina_sopra").toBool()) {
      over->setGeometry(rect());
    }
  }
}

void PortfolioWorkspace::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
}

}  // namespace orv::ui
