#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_workspace.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "orv_canvas_ui/src/features/portfolio/library_stores.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "platform/src/json.h"

namespace orv::ui {
namespace {

constexpr int kIdRole = Qt::UserRole + 1;

QString stringFieldOf(const Json& row, const char* key) {
  const auto it = row.find(key);
  return it != row.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

}  // namespace

std::vector<Json> PortfolioWorkspace::newestFirst(std::vector<Json> rows) {
  // ISO stamps of one form order as text.
  std::stable_sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) {
    return stringFieldOf(a, "updatedAt") > stringFieldOf(b, "updatedAt");
  });
  return rows;
}

PortfolioWorkspace::PortfolioWorkspace(std::shared_ptr<LibraryStores> stores, Comandi comandi,
                                       QWidget* parent)
    : QWidget(parent), stores_(std::move(stores)), comandi_(std::move(comandi)) {
  setObjectName(kObjectName);
  const std::shared_ptr<const S> strings = S::current();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(32, 32, 32, 32);
  auto* top = new QHBoxLayout();
  auto* title = new QLabel(strings->t(QStringLiteral("portfolio.title")), this);
  QFont big = title->font();
  big.setPointSizeF(big.pointSizeF() * 1.6);
  big.setBold(true);
  title->setFont(big);
  newProject_ = new QPushButton(strings->t(QStringLiteral("portfolio.new_project")), this);
  newProject_->setObjectName(QStringLiteral("portfolio-new-project"));
  auto* close = new QPushButton(strings->t(QStringLiteral("common.close")), this);
  close->setObjectName(QStringLiteral("portfolio-close"));
  top->addWidget(title, 1);
  top->addWidget(newProject_);
  top->addWidget(close);
  column->addLayout(top);
  auto* caption = new QLabel(strings->t(QStringLiteral("portfolio.drafts")), this);
  column->addWidget(caption);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("portfolio-drafts"));
  column->addWidget(list_, 1);

  connect(newProject_, &QPushButton::clicked, this, [this] { apri({}); });
  connect(close, &QPushButton::clicked, this, [this] {
    if (comandi_.close) comandi_.close();
  });
  connect(list_, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { apri({.bozza = item->data(kIdRole).toString()}); });
  reload();
}

void PortfolioWorkspace::reload() {
  list_->clear();
  if (!stores_) return;
  for (const Json& row : newestFirst(stores_->drafts().loadEntries())) {
    const QString id = stringFieldOf(row, "id");
    if (id.isEmpty()) continue;
    const QString title = stringFieldOf(row, "title");
    auto* item = new QListWidgetItem(title.isEmpty() ? id : title, list_);
    item->setData(kIdRole, id);
  }
}

void PortfolioWorkspace::apri(RichiestaAperturaProgetto richiesta) {
  if (opening_ || !comandi_.openProject) return;
  apriInPosto(std::move(richiesta));
}

QCoro::Task<> PortfolioWorkspace::apriInPosto(RichiestaAperturaProgetto richiesta) {
  opening_ = true;
  const QPointer<PortfolioWorkspace> self(this);
  const std::shared_ptr<const S> strings = S::current();
  std::optional<EsitoCambioProgetto> answer;
  try {
    auto open = comandi_.openProject(std::move(richiesta));
    answer = co_await std::move(open);
  } catch (const std::exception& e) {
    // The workspace put the previous project back; the artist hears that nothing opened.
    if (self) {
      opening_ = false;
      mostraAvviso(this, strings->t(QStringLiteral("portfolio.open_failed")), AvvisoOpzioni::diErrore());
    }
    co_return;
  }
  if (!self) co_return;
  opening_ = false;
  const EsitoCambioProgetto esito = *answer;
  switch (esito) {
    case EsitoCambioProgetto::giaInCorso:
      mostraAvviso(this, strings->t(QStringLiteral("portfolio.open_busy")));
      break;
    case EsitoCambioProgetto::smontato:
      mostraAvviso(this, strings->t(QStringLiteral("portfolio.open_aborted")));
      break;
    case EsitoCambioProgetto::salvataggioFallito:
      mostraAvviso(this, strings->t(QStringLiteral("portfolio.open_save_failed")), AvvisoOpzioni::diErrore());
      break;
    case EsitoCambioProgetto::completato:
    case EsitoCambioProgetto::giaMontato:
      break;
  }
}

void PortfolioWorkspace::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
}

}  // namespace orv::ui
