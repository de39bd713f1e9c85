#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_workspace.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "orv_canvas_ui/src/features/portfolio/library_stores.h"
#include "orv_canvas_ui/src/features/portfolio/portfolio_thumb_backfill.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/storage/cloud/cloud.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "platform/src/json.h"

namespace orv::ui {
namespace {

constexpr int kIdRole = Qt::UserRole + 1;
constexpr int kThumbSide = 96;

QString stringFieldOf(const Json& row, const char* key) {
  const auto it = row.find(key);
  return it != row.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// A list of project cards: a thumbnail above each title.
QListWidget* cardList(const char* name, QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QString::fromLatin1(name));
  list->setViewMode(QListView::IconMode);
  list->setIconSize(QSize(kThumbSide, kThumbSide));
  list->setGridSize(QSize(kThumbSide + 40, kThumbSide + 40));
  list->setResizeMode(QListView::Adjust);
  list->setMovement(QListView::Static);
  list->setWordWrap(true);
  return list;
}

// The project's "thumb.png" when it is on this disk; a file only a cloud copy holds is not
// waited for here.
QIcon thumbnailIn(const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / "thumb.png";
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return {};
  QPixmap picture;
  if (!picture.load(QString::fromStdU16String(file.u16string()), "PNG")) return {};
  return QIcon(picture.scaled(kThumbSide, kThumbSide, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// `missing` hears of each item shown without a thumbnail.
void fill(QListWidget& list, const std::vector<Json>& rows,
          const std::function<std::filesystem::path(const QString&)>& folderOf,
          const std::function<void(const QString&)>& missing) {
  list.clear();
  for (const Json& row : PortfolioWorkspace::newestFirst(rows)) {
    const QString id = stringFieldOf(row, "id");
    if (id.isEmpty()) continue;
    const QString title = stringFieldOf(row, "title");
    const QIcon thumbnail = thumbnailIn(folderOf(id));
    if (thumbnail.isNull() && missing) missing(id);
    auto* item = new QListWidgetItem(thumbnail, title.isEmpty() ? id : title, &list);
    item->setData(kIdRole, id);
  }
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
  column->addWidget(new QLabel(strings->t(QStringLiteral("portfolio.pag_voce_galleria")), this));
  works_ = cardList("portfolio-works", this);
  column->addWidget(works_, 1);
  column->addWidget(new QLabel(strings->t(QStringLiteral("portfolio.drafts")), this));
  list_ = cardList("portfolio-drafts", this);
  column->addWidget(list_, 1);

  connect(newProject_, &QPushButton::clicked, this, [this] { apri({}); });
  connect(close, &QPushButton::clicked, this, [this] {
    if (comandi_.close) comandi_.close();
  });
  connect(list_, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { apri({.bozza = item->data(kIdRole).toString()}); });
  connect(works_, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { apri({.portfolio = item->data(kIdRole).toString()}); });
  revisionWatch_ = ListenerSubscription(PortfolioStore::revision(), [this] { reload(); });
  if (stores_) {
    timers_ = std::make_unique<QtTimerService>();
    const std::shared_ptr<LibraryStores> held = stores_;
    backfill_ = std::make_unique<PortfolioThumbBackfill>(
        *timers_, Cloud::instance(),
        PortfolioThumbBackfill::Fonti{[held](const QString& id, bool isDraft) {
                                        return isDraft ? held->drafts().draftDirectory(id)
                                                       : held->portfolio().projectDirectory(id);
                                      },
                                      [held](const QString& id, bool isDraft) {
                                        return isDraft ? held->drafts().loadProjectJson(id)
                                                       : held->portfolio().loadProjectJson(id);
                                      }});
    thumbWatch_ = ListenerSubscription(PortfolioThumbBackfill::revision(), [this] { reload(); });
  }
  reload();
}

PortfolioWorkspace::~PortfolioWorkspace() = default;

void PortfolioWorkspace::reload() {
  list_->clear();
  works_->clear();
  if (!stores_) return;
  PortfolioStore& portfolio = stores_->portfolio();
  DraftsStore& drafts = stores_->drafts();
  // Asked after both lists are filled: a thumbnail already there reloads them at once.
  std::vector<QString> worksWithout, draftsWithout;
  fill(
      *works_, PortfolioStore::galleryEntries(portfolio.loadEntries()),
      [&portfolio](const QString& id) { return portfolio.projectDirectory(id); },
      [&worksWithout](const QString& id) { worksWithout.push_back(id); });
  fill(
      *list_, drafts.loadEntriesVisibili(),
      [&drafts](const QString& id) { return drafts.draftDirectory(id); },
      [&draftsWithout](const QString& id) { draftsWithout.push_back(id); });
  for (const QString& id : worksWithout) backfill_->request(id, false);
  for (const QString& id : draftsWithout) backfill_->request(id, true);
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
