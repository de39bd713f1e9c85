#include "orv_canvas_ui/src/features/portfolio/portfolio_gallery_show_page.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "orv_canvas_ui/src/features/portfolio/pagine_scorrevoli.h"
#include "orv_canvas_ui/src/features/portfolio/portfolio_preview_image.h"
#include "orv_canvas_ui/src/features/portfolio/portfolio_preview_loader.h"
#include "orv_canvas_ui/src/features/portfolio/stores/drafts_time_groups.h"
#include "orv_canvas_ui/src/features/portfolio/stores/portfolio_store.h"
#include "orv_canvas_ui/src/features/portfolio/stores/titolo_recuperato.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

int& holdersCount() {
  static int count = 0;
  return count;
}

QString t(const char* key) {
  return S::current()->t(QString::fromLatin1(key));
}

// The page dots: the current one 16 px wide, the others 6.
class Puntini final : public QWidget {
 public:
  Puntini(int count, int index, QWidget* parent) : QWidget(parent), count_(count), index_(index) {
    setObjectName(QStringLiteral("mostra_puntini"));
    setFixedHeight(14);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double total = 16 + (count_ - 1) * 6 + (count_ - 1) * 6;
    double x = (width() - total) / 2;
    for (int i = 0; i < count_; ++i) {
      const double w = i == index_ ? 16 : 6;
      p.setPen(Qt::NoPen);
      p.setBrush(i == index_ ? QColor(Qt::white) : QColor(255, 255, 255, 90));
      p.drawRoundedRect(QRectF(x, 4, w, 6), 3, 3);
      x += w + 6;
    }
  }

 private:
  int count_, index_;
};

QPushButton* pillola(const QString& label, bool selected, QWidget* parent) {
  auto* pill = new QPushButton(label, parent);
  pill->setAccessibleName(label);
  pill->setStyleSheet(
      selected ? QStringLiteral("background:white; color:#111827; border-radius:14px; padding:5px 14px;")
               : QStringLiteral("background:rgba(255,255,255,40); color:#E5E7EB; border-radius:14px;"
                                "padding:5px 14px;"));
  return pill;
}

}  // namespace

void SchermoAcceso::tieni() {
  if (holdersCount()++ == 0 && richiesta()) richiesta()(true);
}

void SchermoAcceso::lascia() {
  if (holdersCount() <= 0) return;
  if (--holdersCount() == 0 && richiesta()) richiesta()(false);
}

int SchermoAcceso::holders() {
  return holdersCount();
}

std::function<void(bool)>& SchermoAcceso::richiesta() {
  static std::function<void(bool)> request;
  return request;
}

QString PortfolioGalleryShowPage::nomeCategoria(const QString& id, const QMap<QString, QString>& labels) {
  const QString label = labels.value(id).trimmed();
  if (!label.isEmpty() && label != id) return label;
  static const std::pair<const char*, const char*> builtIn[] = {
      {"general", "portfolio.cat_general"},           {"fineline", "portfolio.cat_fineline"},
      {"microrealism", "portfolio.cat_microrealism"}, {"blackwork", "portfolio.cat_blackwork"},
      {"geometric", "portfolio.cat_geometric"},       {"ornamental", "portfolio.cat_ornamental"},
      {"abstract", "portfolio.cat_abstract"},         {"lettering", "portfolio.cat_lettering"}};
  for (const auto& [known, key] : builtIn) {
    if (id == QLatin1String(known)) return S::current()->t(QString::fromLatin1(key));
  }
  return label.isEmpty() ? id : label;
}

QString PortfolioGalleryShowPage::testoPuntini(int count, int index) {
  if (count <= 12) return {};
  return QString::number(index + 1) + QStringLiteral(" / ") + QString::number(count);
}

PortfolioGalleryShowPage::PortfolioGalleryShowPage(std::vector<Json> works, QMap<QString, QString> labels,
                                                   int startIndex, Servizi servizi, QWidget* parent)
    : QWidget(parent), works_(std::move(works)), labels_(std::move(labels)), servizi_(std::move(servizi)) {
  setObjectName(QStringLiteral("mostra_galleria"));
  setFocusPolicy(Qt::StrongFocus);
  SchermoAcceso::tieni();
  hintTimer_.setSingleShot(true);
  connect(&hintTimer_, &QTimer::timeout, this, [this] {
    hintShown_ = false;
    rebuild();
  });
  longPress_.setSingleShot(true);
  longPress_.setInterval(500);
  connect(&longPress_, &QTimer::timeout, this, [this] { close(); });
  _applyFilter(std::nullopt);
  if (!works_.empty()) {
    const Json& start = works_[std::clamp(startIndex, 0, static_cast<int>(works_.size()) - 1)];
    const QString startId = testoDiRiga(start, "id");
    for (std::size_t i = 0; i < shown_.size(); ++i) {
      if (testoDiRiga(shown_[i], "id") == startId) {
        index_ = static_cast<int>(i);
        break;
      }
    }
  }
  if (servizi_.categoryIds) categoryIds_ = servizi_.categoryIds();
  rebuild();
  _testoAiSeAcceso();
}

PortfolioGalleryShowPage::~PortfolioGalleryShowPage() {
  *alive_ = false;
  if (!closed_) SchermoAcceso::lascia();
}

void PortfolioGalleryShowPage::close() {
  if (closed_) return;
  closed_ = true;
  SchermoAcceso::lascia();
  hintTimer_.stop();
  hide();
  if (onClose) onClose();
  deleteLater();
}

void PortfolioGalleryShowPage::back() {
  if (shown_.empty()) {
    close();
    return;
  }
  _mostraHintUscita();
}

QString PortfolioGalleryShowPage::_catDi(const Json& row) {
  const QString category = testoDiRiga(row, "galleryCategory");
  return category.isEmpty() ? QStringLiteral("general") : category;
}

bool PortfolioGalleryShowPage::_testoAiAcceso(const Json& row) {
  const auto it = row.find("galleryShowAi");
  return it != row.end() && it->is_boolean() && it->get<bool>();
}

void PortfolioGalleryShowPage::_applyFilter(const std::optional<QString>& keep) {
  shown_.clear();
  for (const Json& work : works_) {
    if (!filter_ || _catDi(work) == *filter_) shown_.push_back(work);
  }
  if (shown_.empty()) {
    filter_.reset();
    shown_ = works_;
  }
  index_ = 0;
  for (std::size_t i = 0; keep && i < shown_.size(); ++i) {
    if (testoDiRiga(shown_[i], "id") == *keep) index_ = static_cast<int>(i);
  }
}

const Json* PortfolioGalleryShowPage::_current() const {
  if (shown_.empty()) return nullptr;
  return &shown_[std::clamp(index_, 0, static_cast<int>(shown_.size()) - 1)];
}

std::vector<QString> PortfolioGalleryShowPage::_categorieConDisegni() const {
  QSet<QString> used;
  for (const Json& work : works_) used.insert(_catDi(work));
  std::vector<QString> out;
  for (const QString& id : categoryIds_) {
    if (used.contains(id)) out.push_back(id);
  }
  return out;
}

void PortfolioGalleryShowPage::_setCategoryFilter(const std::optional<QString>& id) {
  const Json* current = _current();
  const std::optional<QString> keep =
      current ? std::optional<QString>(testoDiRiga(*current, "id")) : std::nullopt;
  filter_ = id;
  _applyFilter(keep);
  zoomed_ = false;
  rebuild();
  _testoAiSeAcceso();
}

std::optional<PortfolioTattooAnalysis> PortfolioGalleryShowPage::analysis(const QString& id) const {
  const auto it = analyses_.find(id);
  if (it == analyses_.end()) return std::nullopt;
  return it->second;
}

void PortfolioGalleryShowPage::_mostraHintUscita() {
  hintTimer_.stop();
  hintShown_ = true;
  rebuild();
  hintTimer_.start(2000);
}

void PortfolioGalleryShowPage::_testoAiSeAcceso() {
  const Json* current = _current();
  if (!current) return;
  const QString id = testoDiRiga(*current, "id");
  if (id.isEmpty() || !_testoAiAcceso(*current) || analyses_.contains(id) || fetching_.contains(id)) return;
  if (!servizi_.loader) return;
  const Json row = *current;
  [](PortfolioGalleryShowPage* self, std::shared_ptr<bool> alive, Json row, QString id,
     Servizi servizi) -> QCoro::Task<> {
    const std::optional<QByteArray> preview = co_await servizi.loader->portfolioPreview(id, 2048);
    if (!preview || preview->isEmpty() || !*alive) co_return;
    const QString fingerprint = portfolioPreviewFingerprint(*preview);
    const QString lang = S::current()->lang().isEmpty() ? QStringLiteral("it") : S::current()->lang();
    const auto stored = row.find("aiAnalysis");
    if (stored != row.end() && stored->is_object()) {
      const auto textOf = [&](const char* key) {
        const auto it = stored->find(key);
        if (it == stored->end()) return QString();
        return it->is_string() ? QString::fromStdString(it->get<std::string>())
                               : QString::fromStdString(it->dump());
      };
      if (textOf("preview_fingerprint") == fingerprint && textOf("lang") == lang) {
        const std::optional<PortfolioTattooAnalysis> read = PortfolioTattooAnalysis::fromEntryMap(*stored);
        if (read && !read->isLegacyFallback() && !read->isEmptyResult()) {
          self->analyses_[id] = *read;
          self->rebuild();
          co_return;
        }
      }
    }
    if (!servizi.api || !servizi.portfolio) co_return;
    self->fetching_.insert(id);
    self->rebuild();
    try {
      const PortfolioTattooAnalysis result = co_await PortfolioTattooAnalysisService(servizi.api)
                                                 .analyze(lang, *preview, testoDiRiga(row, "title"));
      const Status saved = servizi.portfolio->updateAiAnalysis(result.toJson(fingerprint, lang), id);
      if (saved.ok() && *alive) self->analyses_[id] = result;
    } catch (const std::exception&) {
      // Not shown and not remembered: the next visit of the work asks again.
    }
    if (!*alive) co_return;
    self->fetching_.remove(id);
    self->rebuild();
  }(this, alive_, row, id, servizi_);
}

void PortfolioGalleryShowPage::buildEmpty() {
  auto* column = new QVBoxLayout(top_);
  auto* closeButton = new QToolButton(top_);
  closeButton->setObjectName(QStringLiteral("mostra_chiudi"));
  closeButton->setText(QStringLiteral("✕"));
  closeButton->setToolTip(t("common.close"));
  closeButton->setStyleSheet(QStringLiteral("color:white;"));
  connect(closeButton, &QToolButton::clicked, this, [this] { close(); });
  column->addWidget(closeButton, 0, Qt::AlignLeft);
  auto* text = new QLabel(t("portfolio.mostra_vuota"), top_);
  text->setStyleSheet(QStringLiteral("color:#E5E7EB;"));
  text->setAlignment(Qt::AlignCenter);
  column->addWidget(text, 1);
}

void PortfolioGalleryShowPage::rebuild() {
  if (top_) {
    top_->hide();
    top_->setParent(nullptr);
    top_->deleteLater();
  }
  top_ = new QWidget(this);
  top_->setGeometry(rect());
  pages_ = nullptr;
  if (shown_.empty()) {
    buildEmpty();
    top_->show();
    return;
  }
  auto* column = new QVBoxLayout(top_);
  column->setContentsMargins(12, 12, 12, 12);
  auto* bar = new QHBoxLayout();
  exit_ = new QPushButton(
      hintShown_ ? QStringLiteral("✕  ") + t("portfolio.mostra_esci_tieni") : QStringLiteral("✕"), top_);
  exit_->setObjectName(QStringLiteral("mostra_esci"));
  exit_->setAccessibleName(t("portfolio.mostra_esci_tieni"));
  exit_->setStyleSheet(
      QStringLiteral("color:white; background:rgba(255,255,255,30); border-radius:14px; padding:5px 12px;"));
  connect(exit_, &QPushButton::pressed, this, [this] { longPress_.start(); });
  connect(exit_, &QPushButton::released, this, [this] {
    if (longPress_.isActive()) {
      longPress_.stop();
      _mostraHintUscita();
    }
  });
  bar->addWidget(exit_);
  auto* strip = new QWidget(top_);
  strip->setObjectName(QStringLiteral("mostra_categorie"));
  auto* pills = new QHBoxLayout(strip);
  pills->setContentsMargins(8, 0, 0, 0);
  QPushButton* all = pillola(t("portfolio.mostra_tutti"), !filter_, strip);
  all->setObjectName(QStringLiteral("mostra_categoria_tutti"));
  connect(all, &QPushButton::clicked, this, [this] { _setCategoryFilter(std::nullopt); });
  pills->addWidget(all);
  for (const QString& id : _categorieConDisegni()) {
    QPushButton* pill = pillola(nomeCategoria(id, labels_), filter_ == id, strip);
    pill->setObjectName(QStringLiteral("mostra_categoria_") + id);
    connect(pill, &QPushButton::clicked, this, [this, id] { _setCategoryFilter(id); });
    pills->addWidget(pill);
  }
  pills->addStretch(1);
  bar->addWidget(strip, 1);
  column->addLayout(bar);

  pages_ = new PagineScorrevoli(
      [this](int index, QWidget* parent) -> QWidget* {
        const QString id = testoDiRiga(shown_[index], "id");
        if (!servizi_.loader) return new QWidget(parent);
        auto* page = new GalleryPageImage(
            *servizi_.loader,
            [this, index](bool zoomed) {
              if (index != index_) return;
              zoomed_ = zoomed;
              if (pages_) pages_->setSwipeEnabled(!zoomed);
            },
            parent);
        page->setObjectName(id.isEmpty() ? QStringLiteral("page_%1").arg(index) : id);
        page->setProject(id.isEmpty() ? std::nullopt : std::optional<QString>(id));
        return page;
      },
      top_);
  pages_->setObjectName(QStringLiteral("mostra_pagine"));
  pages_->setCount(static_cast<int>(shown_.size()));
  pages_->moveTo(index_);
  pages_->setSwipeEnabled(!zoomed_);
  pages_->onPageChanged = [this](int index) {
    index_ = index;
    zoomed_ = false;
    // The caption follows after the current event.
    QTimer::singleShot(0, this, [this, alive = alive_] {
      if (!*alive) return;
      rebuild();
      _testoAiSeAcceso();
    });
  };
  column->addWidget(pages_, 1);

  const Json& current = *_current();
  const QString title = titoloDaMostrare(testoDiRiga(current, "title"));
  if (!title.isEmpty()) {
    auto* name = new QLabel(title, top_);
    name->setObjectName(QStringLiteral("mostra_titolo"));
    name->setAlignment(Qt::AlignCenter);
    name->setStyleSheet(QStringLiteral("color:white; font-weight:600; font-size:16px;"));
    column->addWidget(name);
  }
  const QString subtitle = testoDiRiga(current, "gallerySubtitle").trimmed();
  if (!subtitle.isEmpty()) {
    auto* line = new QLabel(subtitle, top_);
    line->setObjectName(QStringLiteral("mostra_riga"));
    line->setAlignment(Qt::AlignCenter);
    line->setWordWrap(true);
    line->setStyleSheet(QStringLiteral("color:#D1D5DB;"));
    column->addWidget(line);
  }
  const QString id = testoDiRiga(current, "id");
  const auto held = analyses_.find(id);
  if (held != analyses_.end() && !held->second.clientPitch.isEmpty()) {
    auto* ai = new QLabel(held->second.clientPitch, top_);
    ai->setObjectName(QStringLiteral("mostra_testo_ai"));
    ai->setAlignment(Qt::AlignCenter);
    ai->setWordWrap(true);
    ai->setStyleSheet(QStringLiteral("color:#E5E7EB;"));
    column->addWidget(ai);
  } else if (fetching_.contains(id)) {
    auto* spinner = new QLabel(QStringLiteral("◌"), top_);
    spinner->setObjectName(QStringLiteral("mostra_testo_ai_attesa"));
    spinner->setAlignment(Qt::AlignCenter);
    spinner->setStyleSheet(QStringLiteral("color:#9CA3AF;"));
    column->addWidget(spinner);
  }
  if (shown_.size() >= 2) {
    const QString counter = testoPuntini(static_cast<int>(shown_.size()), index_);
    if (counter.isEmpty()) {
      column->addWidget(new Puntini(static_cast<int>(shown_.size()), index_, top_));
    } else {
      auto* text = new QLabel(counter, top_);
      text->setObjectName(QStringLiteral("mostra_puntini"));
      text->setAlignment(Qt::AlignCenter);
      text->setStyleSheet(QStringLiteral("color:#E5E7EB;"));
      column->addWidget(text);
    }
  }
  top_->show();
  pages_->setFocus(Qt::OtherFocusReason);
}

void PortfolioGalleryShowPage::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
    back();
    return;
  }
  QWidget::keyPressEvent(event);
}

void PortfolioGalleryShowPage::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(rect(), Qt::black);
}

void PortfolioGalleryShowPage::resizeEvent(QResizeEvent*) {
  if (top_) top_->setGeometry(rect());
}

}  // namespace orv::ui
