#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_workspace_mostra.h"

#include <qcoro/qcorofuture.h>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_dialoghi.h"
#include "orv_canvas_ui/src/features/portfolio/portfolio_gallery_show_page.h"
#include "orv_canvas_ui/src/features/portfolio/stores/drafts_time_groups.h"
#include "orv_canvas_ui/src/features/portfolio/stores/library_stores.h"
#include "orv_canvas_ui/src/features/portfolio/stores/portfolio_categories_store.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

QString categoryOf(const Json& row) {
  const QString category = testoDiRiga(row, "galleryCategory");
  return category.isEmpty() ? QStringLiteral("general") : category;
}

bool showsAi(const Json& row) {
  const auto it = row.find("galleryShowAi");
  return it != row.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace

QString _PortfolioMostraScheda::idDaNome(const QString& name) {
  QString id = name.toLower();
  id.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral("_"));
  QString kept;
  for (const QChar c : id) {
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_')
      kept += c;
  }
  return kept;
}

QWidget* _PortfolioMostraScheda::_azioneConValore(const QString& icon, const QString& title,
                                                  const QString& value, std::function<void()> onTap,
                                                  const QString& key) {
  auto* button = new QPushButton();
  button->setObjectName(key);
  button->setAccessibleName(title);
  button->setStyleSheet(QStringLiteral("text-align:left; padding:8px 6px; border:none;"));
  button->setText(icon + QStringLiteral("   ") + title + QStringLiteral("\n      ") + value);
  QObject::connect(button, &QPushButton::clicked, button, std::move(onTap));
  return button;
}

std::vector<QWidget*> _PortfolioMostraScheda::_righeMostra(const Json& row) {
  _PortfolioWorkspaceState* state = &s_;
  const QString id = testoDiRiga(row, "id");
  const QString line = testoDiRiga(row, "gallerySubtitle").trimmed();
  const QString category = categoryOf(row);
  std::vector<QWidget*> rows;
  rows.push_back(_azioneConValore(
      QStringLiteral("≡"), testoDi("portfolio.pag_riga_mostra"),
      line.isEmpty() ? testoDi("portfolio.pag_riga_mostra_vuota") : line,
      [state, id, line] { _cambiaRigaMostra(*state, id, line); },
      QStringLiteral("portfolio_dettaglio_riga_mostra")));
  rows.push_back(_azioneConValore(
      QStringLiteral("⌗"), testoDi("portfolio.pag_categoria"),
      PortfolioGalleryShowPage::nomeCategoria(category, s_._categoryLabels),
      [state, id, category] { _scegliCategoria(*state, id, category); },
      QStringLiteral("portfolio_dettaglio_categoria")));
  auto* ai = new QWidget();
  auto* aiRow = new QHBoxLayout(ai);
  aiRow->setContentsMargins(6, 6, 6, 6);
  auto* texts = new QVBoxLayout();
  texts->addWidget(new QLabel(QStringLiteral("✦   ") + testoDi("portfolio.pag_ai_in_mostra"), ai));
  auto* note = new QLabel(testoDi("portfolio.pag_ai_in_mostra_nota"), ai);
  note->setWordWrap(true);
  note->setStyleSheet(QStringLiteral("color:#6B7280; font-size:11px;"));
  texts->addWidget(note);
  aiRow->addLayout(texts, 1);
  auto* toggle = new QCheckBox(ai);
  toggle->setObjectName(QStringLiteral("portfolio_dettaglio_ai_mostra"));
  toggle->setChecked(showsAi(row));
  QObject::connect(toggle, &QCheckBox::clicked, toggle, [state, id, toggle](bool on) {
    // The switch shows the stored value again until the reload.
    toggle->setChecked(!on);
    _cambiaTestoAi(*state, id, on);
  });
  aiRow->addWidget(toggle);
  rows.push_back(ai);
  return rows;
}

QCoro::Task<> _PortfolioMostraScheda::_cambiaRigaMostra(_PortfolioWorkspaceState& state, QString id,
                                                        QString current) {
  const AliveToken alive = state.token();
  const std::shared_ptr<LibraryStores> stores = state.stores();
  _DialogoTesto::Opzioni options{.titolo = testoDi("portfolio.pag_riga_mostra"),
                                 .iniziale = current,
                                 .suggerimento = testoDi("portfolio.pag_riga_mostra_hint"),
                                 .chiaveCampo = QStringLiteral("portfolio_riga_mostra_campo"),
                                 .vuotoPermesso = true};
  const std::optional<QString> text = co_await chiediTesto(state.context(), std::move(options));
  if (!text || *text == current) co_return;
  seFallisce(stores->portfolio().updateGallerySubtitle(*text, id));
  if (alive.isAlive()) co_await state._load();
}

QCoro::Task<> _PortfolioMostraScheda::_scegliCategoria(_PortfolioWorkspaceState& state, QString id,
                                                       QString current) {
  const AliveToken alive = state.token();
  const std::shared_ptr<LibraryStores> stores = state.stores();
  const LibraryPlace place = stores->place();
  const std::vector<QString> ids = PortfolioCategoriesStore::loadCategoryIds(place);
  if (!alive.isAlive()) co_return;
  const QMap<QString, QString> labels = state._categoryLabels;
  QFuture<std::optional<QString>> answer = showCanvasSheet<QString>(
      state.context(),
      [&](CanvasDialogClose<QString> close) -> QWidget* {
        auto* sheet = new QWidget();
        sheet->setObjectName(QStringLiteral("portfolio_categorie"));
        auto* column = new QVBoxLayout(sheet);
        column->setContentsMargins(20, 16, 20, 20);
        auto* heading = new QLabel(testoDi("portfolio.pag_categoria"), sheet);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        column->addWidget(heading);
        const auto entry = [&](const QString& key, const QString& text, const QString& value) {
          auto* button = new QPushButton(text, sheet);
          button->setObjectName(key);
          button->setAccessibleName(text);
          button->setFlat(true);
          button->setStyleSheet(QStringLiteral("text-align:left; padding:10px;"));
          QObject::connect(button, &QPushButton::clicked, button, [close, value] { close(value); });
          column->addWidget(button);
        };
        for (const QString& category : ids) {
          const QString name = PortfolioGalleryShowPage::nomeCategoria(category, labels);
          entry(QStringLiteral("portfolio_categoria_") + category,
                category == current ? name + QStringLiteral("   ✓") : name, category);
        }
        entry(QStringLiteral("portfolio_categoria_nuova"),
              QStringLiteral("+  ") + testoDi("portfolio.pag_nuova_categoria"), nuovaCategoria());
        return sheet;
      },
      Qt::white, 18);
  std::optional<QString> chosen = co_await answer;
  if (!chosen || !alive.isAlive()) co_return;
  if (*chosen == nuovaCategoria()) {
    _DialogoTesto::Opzioni options{.titolo = testoDi("portfolio.pag_nuova_categoria"),
                                   .suggerimento = testoDi("portfolio.pag_nome_categoria"),
                                   .chiaveCampo = QStringLiteral("portfolio_categoria_nome")};
    const std::optional<QString> name = co_await chiediTesto(state.context(), std::move(options));
    if (!name || name->isEmpty() || !alive.isAlive()) co_return;
    const QString newId = idDaNome(*name);
    if (newId.isEmpty()) co_return;
    seFallisce(PortfolioCategoriesStore::addCategory(place, newId, *name));
    chosen = newId;
  }
  if (*chosen == current) co_return;
  seFallisce(stores->portfolio().updateGalleryCategory(*chosen, id));
  if (alive.isAlive()) co_await state._load();
}

QCoro::Task<> _PortfolioMostraScheda::_cambiaTestoAi(_PortfolioWorkspaceState& state, QString id, bool on) {
  const AliveToken alive = state.token();
  seFallisce(state.stores()->portfolio().updateGalleryShowAi(on, id));
  if (alive.isAlive()) co_await state._load();
}

}  // namespace orv::ui
