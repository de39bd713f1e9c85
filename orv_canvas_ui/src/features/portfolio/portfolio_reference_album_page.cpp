#include "orv_canvas_ui/src/features/portfolio/portfolio_reference_album_page.h"

#include <qcoro/qcorofuture.h>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "orv_canvas_ui/src/features/design/state/tattoo_style_catalog.h"
#include "orv_canvas_ui/src/features/portfolio/pagine_scorrevoli.h"
#include "orv_canvas_ui/src/features/portfolio/portfolio_preview_image.h"
#include "orv_canvas_ui/src/features/portfolio/stores/drafts_time_groups.h"
#include "orv_canvas_ui/src/features/portfolio/stores/reference_library_store.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/src/widgets/scegli_foto.h"
#include "platform/src/file_picker.h"

namespace orv::ui {
namespace {

QToolButton* azione(const QString& text, const QString& tip, const QString& name, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(text);
  button->setToolTip(tip);
  button->setAccessibleName(tip);
  button->setAutoRaise(true);
  button->setStyleSheet(QStringLiteral("color:white; font-size:16px; padding:4px 8px;"));
  return button;
}

void ensureOk(const Status& status) {
  if (!status.ok()) throw std::runtime_error(status.error().toStdString());
}

}  // namespace

PortfolioReferenceAlbumPage::PortfolioReferenceAlbumPage(QString styleId, std::vector<Json> rows,
                                                         std::function<void()> onChange, Servizi servizi,
                                                         QWidget* parent)
    : QWidget(parent),
      styleId_(std::move(styleId)),
      entries_(std::move(rows)),
      onChange_(std::move(onChange)),
      servizi_(std::move(servizi)) {
  setObjectName(QStringLiteral("album_riferimenti"));
  setFocusPolicy(Qt::StrongFocus);
  rebuild();
}

PortfolioReferenceAlbumPage::~PortfolioReferenceAlbumPage() {
  *alive_ = false;
}

void PortfolioReferenceAlbumPage::close() {
  if (closed_) return;
  closed_ = true;
  *alive_ = false;
  hide();
  if (onClose) onClose();
  deleteLater();
}

std::optional<Json> PortfolioReferenceAlbumPage::_current() const {
  if (entries_.empty()) return std::nullopt;
  return entries_[std::clamp(index_, 0, static_cast<int>(entries_.size()) - 1)];
}

QString PortfolioReferenceAlbumPage::contatore() const {
  return QString::number(index_ + 1) + QLatin1Char('/') + QString::number(entries_.size());
}

QCoro::Task<> PortfolioReferenceAlbumPage::_reload() {
  const std::shared_ptr<bool> alive = alive_;
  std::vector<Json> rows = servizi_.references->loadEntries();
  if (!*alive) co_return;
  entries_.clear();
  for (Json& row : rows) {
    if (testoDiRiga(row, "style") == styleId_) entries_.push_back(std::move(row));
  }
  if (index_ >= static_cast<int>(entries_.size())) index_ = 0;
  rebuild();
  if (onChange_) onChange_();
}

QCoro::Task<> PortfolioReferenceAlbumPage::_addReference() {
  const std::shared_ptr<bool> alive = alive_;
  if (!servizi_.scegliFoto) co_return;
  const std::optional<PickedFile> photo = co_await servizi_.scegliFoto();
  if (!photo || !*alive) co_return;
  const QByteArray bytes = byteDellaFoto(*photo);
  if (!eUnaFoto(bytes)) {
    mostraAvviso(this, S::current()->t(QStringLiteral("portfolio.rif_non_una_foto")),
                 AvvisoOpzioni::diErrore(true));
    co_return;
  }
  ensureOk(servizi_.references->addReference(bytes, styleId_, std::nullopt));
  co_await _reload();
  if (!*alive || entries_.empty()) co_return;
  // The store puts a new reference first: the last page holds the oldest.
  index_ = static_cast<int>(entries_.size()) - 1;
  if (pages_) pages_->moveTo(index_, 280);
  rebuild();
}

QCoro::Task<> PortfolioReferenceAlbumPage::_editNote() {
  const std::optional<Json> current = _current();
  const QString id = current ? testoDiRiga(*current, "id") : QString();
  if (id.isEmpty()) co_return;
  const std::shared_ptr<bool> alive = alive_;
  const QString note = testoDiRiga(*current, "note");
  const std::shared_ptr<const S> strings = S::current();
  auto text = std::make_shared<QString>(note);
  QFuture<std::optional<bool>> answer =
      showCanvasDialog<bool>(this, [&](CanvasDialogClose<bool> close) -> QWidget* {
        auto* card = new QWidget();
        card->setObjectName(QStringLiteral("album_nota_dialogo"));
        card->setStyleSheet(QStringLiteral("#album_nota_dialogo{background:white;}"));
        card->setAttribute(Qt::WA_StyledBackground);
        card->setFixedWidth(340);
        auto* column = new QVBoxLayout(card);
        column->setContentsMargins(20, 20, 20, 16);
        column->addWidget(new QLabel(QStringLiteral("Nota"), card));
        auto* field = new QPlainTextEdit(note, card);
        field->setObjectName(QStringLiteral("album_nota_campo"));
        field->setPlaceholderText(QStringLiteral("Idee, placement, cliente…"));
        field->setFixedHeight(field->fontMetrics().lineSpacing() * 4 + 12);
        QObject::connect(field, &QPlainTextEdit::textChanged, field,
                         [field, text] { *text = field->toPlainText(); });
        QTimer::singleShot(0, field, [field] { field->setFocus(Qt::OtherFocusReason); });
        column->addWidget(field);
        auto* buttons = new QHBoxLayout();
        buttons->addStretch(1);
        auto* cancel = new QPushButton(strings->t(QStringLiteral("common.cancel")), card);
        auto* save = new QPushButton(strings->t(QStringLiteral("common.save")), card);
        save->setObjectName(QStringLiteral("album_nota_salva"));
        QObject::connect(cancel, &QPushButton::clicked, cancel, [close] { close(false); });
        QObject::connect(save, &QPushButton::clicked, save, [close] { close(true); });
        buttons->addWidget(cancel);
        buttons->addWidget(save);
        column->addLayout(buttons);
        return card;
      });
  const std::optional<bool> saved = co_await answer;
  if (!saved.value_or(false) || !*alive) co_return;
  ensureOk(servizi_.references->updateNote(id, text->trimmed()));
  co_await _reload();
}

QCoro::Task<> PortfolioReferenceAlbumPage::_deleteCurrent() {
  const std::optional<Json> current = _current();
  const QString id = current ? testoDiRiga(*current, "id") : QString();
  if (id.isEmpty()) co_return;
  const std::shared_ptr<bool> alive = alive_;
  const bool several = entries_.size() > 1;
  ensureOk(servizi_.references->removeReference(id));
  if (!*alive) co_return;
  if (several) {
    co_await _reload();
  } else {
    close();
  }
}

void PortfolioReferenceAlbumPage::rebuild() {
  if (top_) {
    top_->hide();
    top_->setParent(nullptr);
    top_->deleteLater();
  }
  pages_ = nullptr;
  top_ = new QWidget(this);
  top_->setGeometry(rect());
  const QString title = TattooStyleCatalog::label(styleId_);
  auto* column = new QVBoxLayout(top_);
  column->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QWidget(top_);
  bar->setObjectName(QStringLiteral("album_barra"));
  bar->setStyleSheet(QStringLiteral("#album_barra{background:#0B0B0C;}"));
  bar->setAttribute(Qt::WA_StyledBackground);
  auto* row = new QHBoxLayout(bar);
  QToolButton* back = azione(QStringLiteral("←"), S::current()->t(QStringLiteral("common.close")),
                             QStringLiteral("album_indietro"), bar);
  connect(back, &QToolButton::clicked, this, [this] { close(); });
  row->addWidget(back);
  auto* name = new QLabel(title, bar);
  name->setStyleSheet(QStringLiteral("color:white; font-weight:600; font-size:17px;"));
  row->addWidget(name, 1);
  QToolButton* add =
      azione(QStringLiteral("+"), QStringLiteral("Aggiungi"), QStringLiteral("album_aggiungi"), bar);
  connect(add, &QToolButton::clicked, this, [this] { _addReference(); });
  row->addWidget(add);
  if (!entries_.empty()) {
    auto* counter = new QLabel(contatore(), bar);
    counter->setObjectName(QStringLiteral("album_contatore"));
    counter->setStyleSheet(QStringLiteral("color:#D1D5DB;"));
    row->addWidget(counter);
    QToolButton* note =
        azione(QStringLiteral("✎"), QStringLiteral("Nota"), QStringLiteral("album_nota"), bar);
    connect(note, &QToolButton::clicked, this, [this] { _editNote(); });
    row->addWidget(note);
    QToolButton* bin = azione(QStringLiteral("🗑"), S::current()->t(QStringLiteral("common.delete")),
                              QStringLiteral("album_elimina"), bar);
    connect(bin, &QToolButton::clicked, this, [this] { _deleteCurrent(); });
    row->addWidget(bin);
  }
  column->addWidget(bar);
  if (entries_.empty()) {
    auto* empty = new QWidget(top_);
    auto* middle = new QVBoxLayout(empty);
    middle->addStretch(1);
    auto* sign = new QLabel(QStringLiteral("❏"), empty);
    sign->setAlignment(Qt::AlignCenter);
    sign->setStyleSheet(QStringLiteral("color:rgba(255,255,255,60); font-size:56px;"));
    middle->addWidget(sign);
    auto* text = new QLabel(QStringLiteral("Nessun riferimento per ") + title, empty);
    text->setObjectName(QStringLiteral("album_vuoto"));
    text->setAlignment(Qt::AlignCenter);
    text->setStyleSheet(QStringLiteral("color:#D1D5DB;"));
    middle->addWidget(text);
    auto* addFirst = new QPushButton(QStringLiteral("+  Aggiungi riferimento"), empty);
    addFirst->setObjectName(QStringLiteral("album_aggiungi_primo"));
    addFirst->setStyleSheet(
        QStringLiteral("background:white; color:#111827; border-radius:10px; padding:8px 16px;"));
    connect(addFirst, &QPushButton::clicked, this, [this] { _addReference(); });
    middle->addWidget(addFirst, 0, Qt::AlignCenter);
    middle->addStretch(1);
    column->addWidget(empty, 1);
    top_->show();
    return;
  }
  pages_ = new PagineScorrevoli(
      [this](int index, QWidget* parent) -> QWidget* {
        auto* page = new ReferenceAlbumImage(*servizi_.references, parent);
        page->setObjectName(testoDiRiga(entries_[index], "id"));
        page->setEntry(entries_[index]);
        return page;
      },
      top_);
  pages_->setObjectName(QStringLiteral("album_pagine"));
  pages_->setCount(static_cast<int>(entries_.size()));
  placePages();
  pages_->onPageChanged = [this](int index) {
    index_ = index;
    QTimer::singleShot(0, this, [this, alive = alive_] {
      if (*alive) rebuild();
    });
  };
  column->addWidget(pages_, 1);
  const QString note = _current() ? testoDiRiga(*_current(), "note") : QString();
  if (!note.isEmpty()) {
    auto* strip = new QLabel(note, top_);
    strip->setObjectName(QStringLiteral("album_nota_testo"));
    strip->setWordWrap(true);
    strip->setStyleSheet(
        QStringLiteral("color:#E5E7EB; background:rgba(255,255,255,20); padding:8px 14px;"
                       "font-size:12px;"));
    column->addWidget(strip);
  }
  auto* caption = new QLabel(QStringLiteral("Scorri per navigare · nessuno strumento AI"), top_);
  caption->setObjectName(QStringLiteral("album_didascalia"));
  caption->setAlignment(Qt::AlignCenter);
  caption->setStyleSheet(QStringLiteral("color:rgba(255,255,255,110); font-size:11px; padding:8px;"));
  column->addWidget(caption);
  top_->show();
  pages_->setFocus(Qt::OtherFocusReason);
}

void PortfolioReferenceAlbumPage::placePages() {
  if (!pages_) return;
  const auto saved = pages_->onPageChanged;
  pages_->onPageChanged = nullptr;
  pages_->moveTo(index_);
  pages_->onPageChanged = saved;
}

void PortfolioReferenceAlbumPage::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void PortfolioReferenceAlbumPage::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(rect(), Qt::black);
}

void PortfolioReferenceAlbumPage::resizeEvent(QResizeEvent*) {
  if (top_) top_->setGeometry(rect());
}

}  // namespace orv::ui
