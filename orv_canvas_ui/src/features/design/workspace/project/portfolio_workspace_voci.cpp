#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_workspace_voci.h"

#include <QDrag>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QPushButton>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/state/tattoo_style_catalog.h"
#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_dialoghi.h"
#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_lista.h"
#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_nuvola.h"
#include "orv_canvas_ui/src/features/portfolio/portfolio_pagina_dati.h"
#include "orv_canvas_ui/src/features/portfolio/portfolio_preview_image.h"
#include "orv_canvas_ui/src/features/portfolio/portfolio_preview_loader.h"
#include "orv_canvas_ui/src/features/portfolio/stores/library_stores.h"
#include "orv_canvas_ui/src/features/portfolio/stores/titolo_recuperato.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/testo_di_sistema_con_tetto.h"

namespace orv::ui {
namespace {

constexpr double kCardRatio = 4.0 / 3.0;
constexpr double kCardFooter = 38;

QLabel* testo(const QString& text, int pixelSize, bool bold, QWidget* parent,
              QColor colour = QColor(0x1F2937)) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
  return label;
}

// A widget of fixed height for the list's pieces.
class Riga : public QWidget {
 public:
  Riga(int height, QWidget* parent = nullptr) : QWidget(parent), height_(height) {}
  QSize sizeHint() const override { return {100, height_}; }
  std::function<void()> onTap;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (onTap && event->button() == Qt::LeftButton && rect().contains(event->pos())) onTap();
  }

 private:
  int height_;
};

// A tappable row drawn on a background: the continue card and the client rows.
class Sfondo final : public Riga {
 public:
  Sfondo(int height, QColor fill, QColor border, double radius)
      : Riga(height), fill_(fill), border_(border), radius_(radius) {}
  void setFill(QColor fill) {
    fill_ = fill;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(border_.alpha() ? QPen(border_, 1) : Qt::NoPen);
    p.setBrush(fill_);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
  }

 private:
  QColor fill_, border_;
  double radius_;
};

// A thumbnail in a rounded box of a fixed size, on a card of the colour `behind`.
PortfolioThumb* miniatura(PortfolioPreviewLoader* loader, const Json& row, QSize size, double radius,
                          QColor behind, QWidget* parent) {
  if (!loader) return nullptr;
  auto* thumb = new PortfolioThumb(*loader, parent);
  thumb->setFixedSize(size);
  thumb->setItem(testoDiRiga(row, "id"), true, true, PortfolioReloadPolicy::signatureOf(row));
  CorniceTonda::sopra(thumb, radius, behind);
  return thumb;
}

}  // namespace

_VeloApertura::_VeloApertura(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("portfolio_velo_apertura"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  startTimer(16);
}

void _VeloApertura::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), QColor(255, 255, 255, 184));
  const QRectF ring(width() / 2.0 - 13, height() / 2.0 - 13, 26, 26);
  p.setPen(QPen(QColor(0x1F2937), 2.5, Qt::SolidLine, Qt::RoundCap));
  p.drawArc(ring, -angle_ * 16, 270 * 16);
}

void _VeloApertura::timerEvent(QTimerEvent*) {
  angle_ = (angle_ + 8) % 360;
  update();
}

CorniceTonda::CorniceTonda(double radius, QWidget* parent) : QWidget(parent), radius_(radius) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

CorniceTonda* CorniceTonda::sopra(QWidget* picture, double radius, std::optional<QColor> behind) {
  auto* frame = new CorniceTonda(radius, picture);
  frame->setLook(behind);
  frame->setGeometry(picture->rect());
  picture->installEventFilter(frame);
  return frame;
}

bool CorniceTonda::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parent() && event->type() == QEvent::Resize) {
    setGeometry(parentWidget()->rect());
    raise();
  }
  return false;
}

void CorniceTonda::setLook(std::optional<QColor> behind, QColor border, double borderWidth) {
  behind_ = behind;
  border_ = border;
  borderWidth_ = borderWidth;
  update();
}

void CorniceTonda::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QColor behind = behind_.value_or(palette().color(QPalette::Window));
  const qreal ratio = devicePixelRatioF();
  const QString key = QStringLiteral("orv_cornice_tonda:%1x%2:%3:%4:%5:%6:%7")
                          .arg(width())
                          .arg(height())
                          .arg(radius_)
                          .arg(behind.rgba())
                          .arg(border_.rgba())
                          .arg(borderWidth_)
                          .arg(ratio);
  QPixmap picture;
  if (!QPixmapCache::find(key, &picture)) {
    picture = QPixmap(size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter q(&picture);
    q.setRenderHint(QPainter::Antialiasing);
    const QRectF box(QPointF(0, 0), QSizeF(size()));
    QPainterPath outside;
    outside.addRect(box);
    QPainterPath rounded;
    rounded.addRoundedRect(box, radius_, radius_);
    q.fillPath(outside.subtracted(rounded), behind);
    if (borderWidth_ > 0 && border_.alpha() > 0) {
      const double half = borderWidth_ / 2;
      q.setPen(QPen(border_, borderWidth_));
      q.setBrush(Qt::NoBrush);
      q.drawRoundedRect(box.adjusted(half, half, -half, -half), radius_ - half, radius_ - half);
    }
    q.end();
    QPixmapCache::insert(key, picture);
  }
  p.drawPixmap(0, 0, picture);
  if (over) {
    p.setRenderHint(QPainter::Antialiasing);
    over(p);
  }
}

PortfolioScheda::PortfolioScheda(const Json& row, bool isDraft, Stato stato, PortfolioPreviewLoader* loader,
                                 double footer, QWidget* parent)
    : QAbstractButton(parent),
      id_(testoDiRiga(row, "id")),
      stato_(stato),
      footer_(footer),
      title_(_PortfolioVoci::_titolo(row)),
      date_(_PortfolioVoci::_data(row)),
      titleFont_(font()),
      dateFont_(font()) {
  setObjectName(QStringLiteral("portfolio_scheda_") + id_);
  setAccessibleName(title_);
  setCursor(Qt::PointingHandCursor);
  titleFont_.setPixelSize(12);
  titleFont_.setWeight(QFont::DemiBold);
  dateFont_.setPixelSize(11);
  titleLine_.setTextFormat(Qt::PlainText);
  dateLine_.setTextFormat(Qt::PlainText);
  if (loader) {
    thumb_ = new PortfolioThumb(*loader, this);
    thumb_->setAttribute(Qt::WA_TransparentForMouseEvents);
    thumb_->setItem(id_, isDraft, true, PortfolioReloadPolicy::signatureOf(row));
  }
  if (stato_.opening) veil_ = new _VeloApertura(this);
  // Over the thumbnail and the veil: the rounded corners, the border and the marks.
  frame_ = new CorniceTonda(10, this);
  const bool strong = stato_.selected || stato_.chosen;
  frame_->setLook(std::nullopt, strong ? QColor(0x111827) : QColor(0xE5E7EB), strong ? 2 : 1);
  frame_->over = [this](QPainter& p) { paintOverFrame(p); };
  setAcceptDrops(stato_.draggable);
  longPress_.setSingleShot(true);
  longPress_.setInterval(500);
  connect(&longPress_, &QTimer::timeout, this, [this] { startDrag(); });
  // Keyboard and assistive presses; a mouse tap comes through the release below.
  connect(this, &QAbstractButton::clicked, this, [this] {
    if (onTap) onTap();
  });
}

QRect PortfolioScheda::imageRect() const {
  return QRect(0, 0, width(), std::max(0, height() - static_cast<int>(std::lround(footer_))));
}

void PortfolioScheda::resizeEvent(QResizeEvent*) {
  if (thumb_) thumb_->setGeometry(imageRect());
  if (veil_) veil_->setGeometry(imageRect());
  frame_->setGeometry(imageRect());
  titleLine_.setText(QFontMetrics(titleFont_).elidedText(title_, Qt::ElideRight, width()));
  dateLine_.setText(QFontMetrics(dateFont_).elidedText(date_, Qt::ElideRight, width()));
}

void PortfolioScheda::paintOverFrame(QPainter& p) {
  const QRectF image(QPointF(0, 0), QSizeF(frame_->size()));
  if (dropHover_) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x16A34A), 3));
    p.drawRoundedRect(image.adjusted(1.5, 1.5, -1.5, -1.5), 8.5, 8.5);
  }
  if (stato_.selectionMode) {
    const QRectF mark(image.width() - 6 - 22, 6, 22, 22);
    if (stato_.selected) {
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0x111827));
      p.drawEllipse(mark);
      p.setPen(QPen(Qt::white, 2));
      p.drawPolyline(QPolygonF{mark.topLeft() + QPointF(6, 11), mark.topLeft() + QPointF(10, 15),
                               mark.topLeft() + QPointF(16, 7)});
    } else {
      p.setPen(QPen(Qt::white, 2));
      p.setBrush(QColor(0, 0, 0, 40));
      p.drawEllipse(mark.adjusted(1, 1, -1, -1));
    }
  }
  if (dragged_) {
    // The card left behind shows at 35%.
    QPainterPath box;
    box.addRoundedRect(image, 10, 10);
    p.fillPath(box, QColor(255, 255, 255, 166));
  }
}

void PortfolioScheda::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!thumb_) p.fillRect(imageRect(), QColor(0xF3F4F6));
  // The footer: title and date, cut with an ellipsis.
  const int top = imageRect().bottom() + 5;
  p.setFont(titleFont_);
  p.setPen(QColor(0x111827));
  p.drawStaticText(QPointF(0, top), titleLine_);
  p.setFont(dateFont_);
  p.setPen(QColor(0x6B7280));
  p.drawStaticText(QPointF(0, top + QFontMetrics(titleFont_).height()), dateLine_);
}

void PortfolioScheda::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && stato_.draggable && !stato_.selectionMode &&
      imageRect().contains(event->pos())) {
    longPress_.start();
  }
}

void PortfolioScheda::mouseReleaseEvent(QMouseEvent* event) {
  const bool wasPending = longPress_.isActive();
  longPress_.stop();
  if (event->button() != Qt::LeftButton || !rect().contains(event->pos())) return;
  if (!stato_.draggable || wasPending || stato_.selectionMode) {
    if (onTap) onTap();
  }
}

void PortfolioScheda::startDrag() {
  auto* drag = new QDrag(this);
  auto* data = new QMimeData();
  data->setData(QString::fromLatin1(kMime), id_.toUtf8());
  drag->setMimeData(data);
  // The whole image, scaled into the pointer's 110 × 146 box.
  QPixmap picture(110, 146);
  picture.fill(Qt::transparent);
  if (thumb_) {
    const QPixmap image =
        thumb_->grab().scaled(picture.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter p(&picture);
    p.setOpacity(0.85);
    p.drawPixmap((picture.width() - image.width()) / 2, (picture.height() - image.height()) / 2, image);
  }
  drag->setPixmap(picture);
  dragged_ = true;
  frame_->update();
  const QPointer<PortfolioScheda> self(this);
  drag->exec(Qt::MoveAction);
  if (!self) return;
  dragged_ = false;
  frame_->update();
}

void PortfolioScheda::dragEnterEvent(QDragEnterEvent* event) {
  const QByteArray dragged = event->mimeData()->data(QString::fromLatin1(kMime));
  if (dragged.isEmpty() || QString::fromUtf8(dragged) == id_) return;
  event->acceptProposedAction();
  dropHover_ = true;
  frame_->update();
}

void PortfolioScheda::dragLeaveEvent(QDragLeaveEvent*) {
  dropHover_ = false;
  frame_->update();
}

void PortfolioScheda::dropEvent(QDropEvent* event) {
  dropHover_ = false;
  frame_->update();
  const QString dragged = QString::fromUtf8(event->mimeData()->data(QString::fromLatin1(kMime)));
  if (dragged.isEmpty() || dragged == id_) return;
  event->acceptProposedAction();
  if (onDrop) onDrop(dragged);
}

double _PortfolioVoci::textScale() {
  return scalaTestoConTetto(scalaTestoDiSistema());
}

QString _PortfolioVoci::_fmt(const QString& iso) {
  if (iso.isEmpty()) return {};
  const QDateTime time = QDateTime::fromString(iso, Qt::ISODateWithMs);
  if (!time.isValid()) return {};
  const QDate date = time.toLocalTime().date();
  return QStringLiteral("%1/%2/%3")
      .arg(date.day(), 2, 10, QLatin1Char('0'))
      .arg(date.month(), 2, 10, QLatin1Char('0'))
      .arg(date.year());
}

QString _PortfolioVoci::_data(const Json& row) {
  if (row.contains("updatedAt")) return _fmt(testoDiRiga(row, "updatedAt"));
  return _fmt(testoDiRiga(row, "createdAt"));
}

QString _PortfolioVoci::_titolo(const Json& row) {
  const auto it = row.find("title");
  const std::optional<QString> stored =
      it != row.end() && it->is_string() ? std::optional<QString>(testoDiRiga(row, "title")) : std::nullopt;
  const QString shown = titoloDaMostrare(stored);
  return shown.isEmpty() ? testoDi("portfolio.pag_senza_titolo") : shown;
}

QString _PortfolioVoci::_nomeMese(const QString& monthKey) {
  if (monthKey.isEmpty()) return testoDi("portfolio.pag_senza_data");
  const QStringList pieces = monthKey.split(QLatin1Char('-'));
  bool yearOk = false, monthOk = false;
  const int year = pieces.value(0).toInt(&yearOk);
  const int month = pieces.size() > 1 ? pieces[1].toInt(&monthOk) : 0;
  if (!yearOk || !monthOk) return monthKey;
  const QDate first(year, month, 1);
  if (!first.isValid()) return monthKey;
  return QLocale(S::current()->lang()).toString(first, QStringLiteral("MMMM yyyy"));
}

PortfolioLista* _PortfolioVoci::_contenuto(const std::optional<QString>& opening, bool wide, int sideInset,
                                           int bottomGap) {
  auto* list = new PortfolioLista(textScale());
  list->setObjectName(QStringLiteral("portfolio_") + nomeVoce(s_._voce));
  list->setSideInset(sideInset);
  list->setBottomGap(bottomGap);
  switch (s_._voce) {
    case PortfolioVoce::progetti:
      _voceProgetti(*list, wide, opening);
      break;
    case PortfolioVoce::clienti:
      _voceClienti(*list);
      break;
    case PortfolioVoce::galleria:
      _voceGalleria(*list, wide, opening);
      break;
    case PortfolioVoce::riferimenti:
      _voceRiferimenti(*list, wide);
      break;
  }
  return list;
}

QWidget* _PortfolioVoci::_titoloSezione(const QString& title, const QString& key, const QString& conta,
                                        const QString& icona, std::function<void()> onTap, QWidget* coda) {
  auto* line = new Riga(40);
  line->setObjectName(key);
  line->setAccessibleName(title);
  auto* row = new QHBoxLayout(line);
  row->setContentsMargins(0, 8, 0, 4);
  if (!icona.isEmpty()) row->addWidget(testo(icona, 14, false, line, QColor(0x6B7280)));
  QLabel* name = testo(title, 15, true, line);
  row->addWidget(name);
  if (!conta.isEmpty()) row->addWidget(testo(conta, 13, false, line, QColor(0x6B7280)));
  row->addStretch(1);
  if (coda) {
    coda->setParent(line);
    row->addWidget(coda);
  }
  if (onTap) {
    line->onTap = std::move(onTap);
    line->setCursor(Qt::PointingHandCursor);
  }
  return line;
}

QWidget* _PortfolioVoci::_vuoto(const QString& text, const QString& icon) {
  auto* box = new Riga(220);
  box->setObjectName(QStringLiteral("portfolio_vuoto"));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 60, 0, 0);
  QLabel* sign = testo(icon, 44, false, box, QColor(0xD1D5DB));
  sign->setAlignment(Qt::AlignCenter);
  QLabel* line = testo(text, 14, false, box, QColor(0x6B7280));
  line->setAlignment(Qt::AlignCenter);
  line->setWordWrap(true);
  column->addWidget(sign);
  column->addWidget(line);
  column->addStretch(1);
  return box;
}

void _PortfolioVoci::_griglia(PortfolioLista& list, bool wide, const std::vector<Json>& rows, bool isDraft,
                              const std::optional<QString>& opening) {
  _PortfolioWorkspaceState* state = &s_;
  const bool draggable = isDraft && s_._voce == PortfolioVoce::progetti && !s_._selezione;
  list.addGrid({.count = static_cast<int>(rows.size()),
                .wide = wide,
                .ratio = kCardRatio,
                .footer = kCardFooter,
                .build = [state, rows, isDraft, opening, draggable](int index, QWidget* parent) -> QWidget* {
                  const Json& row = rows[index];
                  const QString id = testoDiRiga(row, "id");
                  const _Scelta mine{isDraft ? _TipoScelta::bozza : _TipoScelta::galleria, id};
                  auto* card = new PortfolioScheda(
                      row, isDraft,
                      {.selectionMode = state->_selezione,
                       .selected = state->scelto(id),
                       .chosen = state->_scelta == mine,
                       .opening = opening == id,
                       .draggable = draggable},
                      state->loader.get(), PortfolioGriglia::_piedeCarattere(kCardFooter, textScale()),
                      parent);
                  card->onTap = [state, mine] {
                    if (state->_apertura.value()) return;
                    if (state->_selezione) {
                      if (state->scelto(mine.id)) {
                        std::erase(state->_scelti, mine.id);
                      } else {
                        state->_scelti.push_back(mine.id);
                      }
                    } else {
                      state->_scelta = mine;
                    }
                    state->aggiorna();
                  };
                  if (draggable)
                    card->onDrop = [state, id](const QString& dragged) { state->_stackDrafts(dragged, id); };
                  return card;
                }});
}

void _PortfolioVoci::_voceProgetti(PortfolioLista& list, bool wide, const std::optional<QString>& opening) {
  const std::vector<Json> drafts = PortfolioPaginaDati::progetti(s_._drafts, s_._gruppo, s_._ricerca);
  const bool filtered = !s_._ricerca.trimmed().isEmpty() || s_._gruppo.has_value();
  const QString period = s_._effectiveDraftPeriod();
  const std::vector<DraftTimeGroup> weeks = PortfolioPaginaDati::settimane(drafts, period, s_.now());
  if (!filtered && period == QLatin1String(_PortfolioWorkspaceState::kAll)) {
    if (const std::optional<Json> next = PortfolioPaginaDati::continua(s_._drafts)) {
      list.addWidget(_schedaContinua(*next, opening), 4);
    }
  }
  if (s_._gruppo) list.addWidget(_testaGruppo(*s_._gruppo), 8);
  if (weeks.empty()) {
    list.addWidget(filtered ? _vuoto(testoDi("portfolio.pag_vuoto_ricerca"), QStringLiteral("⌕"))
                            : _vuoto(testoDi("portfolio.pag_vuoto_progetti"), QStringLiteral("✎")));
  }
  for (const DraftTimeGroup& week : weeks) {
    list.addWidget(_testaSettimana(week, !filtered), 12);
    if (filtered || !s_._settimaneChiuse.contains(week.key)) _griglia(list, wide, week.drafts, true, opening);
  }
  if (s_._cloudAvailable && s_._cloudEnabled) {
    _PortfolioWorkspaceState* state = &s_;
    auto* row = new Riga(40);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(new PortfolioIcloudUsageBar(
        s_._cloudUsage, s_._usageLoading, [state] { state->_loadIcloudUsage(); }, row));
    line->addStretch(1);
    list.addWidget(row, 24);
  }
}

QWidget* _PortfolioVoci::_schedaContinua(const Json& row, const std::optional<QString>& opening) {
  _PortfolioWorkspaceState* state = &s_;
  const QString id = testoDiRiga(row, "id");
  auto* card = new Sfondo(112, Qt::white, QColor(0xE5E7EB), 12);
  card->setObjectName(QStringLiteral("portfolio_continua"));
  auto* row_ = new QHBoxLayout(card);
  row_->setContentsMargins(12, 12, 12, 12);
  if (PortfolioThumb* thumb = miniatura(s_.loader.get(), row, QSize(66, 88), 8, Qt::white, card)) {
    row_->addWidget(thumb);
    if (opening == id) {
      auto* veil = new _VeloApertura(thumb);
      veil->setGeometry(thumb->rect());
    }
  }
  auto* column = new QVBoxLayout();
  column->addWidget(testo(testoDi("portfolio.pag_continua"), 11, false, card, QColor(0x6B7280)));
  column->addWidget(testo(_titolo(row), 15, true, card));
  QStringList line;
  const QString client = testoDiRiga(row, "clientName").trimmed();
  if (!client.isEmpty()) line << client;
  line << _data(row);
  column->addWidget(testo(line.join(QStringLiteral(" · ")), 12, false, card, QColor(0x6B7280)));
  row_->addLayout(column, 1);
  auto* open = new QPushButton(testoDi("portfolio.pag_apri"), card);
  open->setObjectName(QStringLiteral("portfolio_continua_apri"));
  open->setAccessibleName(testoDi("portfolio.pag_apri"));
  open->setStyleSheet(
      QStringLiteral("background:#1F2937; color:white; padding:6px 16px; border-radius:8px;"));
  QObject::connect(open, &QPushButton::clicked, open, [state, id] { state->_openDraft(id); });
  row_->addWidget(open);
  card->onTap = [state, id] {
    state->_scelta = _Scelta{_TipoScelta::bozza, id};
    state->aggiorna();
  };
  return card;
}

QWidget* _PortfolioVoci::_testaSettimana(const DraftTimeGroup& group, bool collapsible) {
  _PortfolioWorkspaceState* state = &s_;
  const bool closed = s_._settimaneChiuse.contains(group.key);
  const QString chevron = collapsible ? (closed ? QStringLiteral("›") : QStringLiteral("⌄")) : QString();
  std::function<void()> onTap;
  if (collapsible) onTap = [state, key = group.key] { state->_toggleSettimana(key); };
  return _titoloSezione(DraftsTimeGroups::labelFor(group.key, s_.now()),
                        QStringLiteral("portfolio_settimana_") + group.key, QString::number(group.count()),
                        chevron, std::move(onTap));
}

QWidget* _PortfolioVoci::_testaGruppo(const QString& pileId) {
  _PortfolioWorkspaceState* state = &s_;
  auto* buttons = new QWidget();
  auto* row = new QHBoxLayout(buttons);
  row->setContentsMargins(0, 0, 0, 0);
  auto* rename = new QPushButton(testoDi("portfolio.pag_rinomina"), buttons);
  rename->setObjectName(QStringLiteral("portfolio_gruppo_rinomina"));
  rename->setFlat(true);
  auto* dissolve = new QPushButton(testoDi("portfolio.pag_sciogli"), buttons);
  dissolve->setObjectName(QStringLiteral("portfolio_gruppo_sciogli"));
  dissolve->setFlat(true);
  row->addWidget(rename);
  row->addWidget(dissolve);
  QObject::connect(rename, &QPushButton::clicked, rename, [state, pileId] { state->_renamePile(pileId); });
  QObject::connect(dissolve, &QPushButton::clicked, dissolve,
                   [state, pileId] { state->_ungroupPile(pileId); });
  const QString name = s_._pileNames.value(pileId);
  return _titoloSezione(name.isEmpty() ? testoDi("portfolio.group_unnamed") : name,
                        QStringLiteral("portfolio_testa_gruppo"), {}, QStringLiteral("▭"), {}, buttons);
}

void _PortfolioVoci::_voceClienti(PortfolioLista& list) {
  const std::vector<PortfolioCliente> clients = PortfolioPaginaDati::clienti(s_._drafts, s_._ricerca);
  if (clients.empty()) {
    list.addWidget(_vuoto(testoDi(s_._ricerca.trimmed().isEmpty() ? "portfolio.pag_vuoto_clienti"
                                                                  : "portfolio.pag_vuoto_ricerca"),
                          QStringLiteral("☺")));
    return;
  }
  for (const PortfolioCliente& client : clients) list.addWidget(_rigaCliente(client), 1);
}

QWidget* _PortfolioVoci::_rigaCliente(const PortfolioCliente& client) {
  _PortfolioWorkspaceState* state = &s_;
  const _Scelta mine{_TipoScelta::cliente, client.chiave};
  const QColor fill = s_._scelta == mine ? QColor(0xF3F4F6) : QColor(Qt::white);
  auto* line = new Sfondo(72, fill, QColor(0, 0, 0, 0), 0);
  line->setObjectName(QStringLiteral("portfolio_cliente_") + client.chiave);
  line->setAccessibleName(client.nome);
  auto* row = new QHBoxLayout(line);
  row->setContentsMargins(4, 8, 4, 8);
  QLabel* initial =
      testo(client.nome.isEmpty() ? QStringLiteral("?") : client.nome.left(1).toUpper(), 15, true, line);
  initial->setFixedSize(36, 36);
  initial->setAlignment(Qt::AlignCenter);
  initial->setStyleSheet(QStringLiteral("background:#E5E7EB; border-radius:18px;"));
  row->addWidget(initial);
  auto* column = new QVBoxLayout();
  column->addWidget(testo(client.nome, 14, true, line));
  column->addWidget(testo(_titolo(client.ultimo()) + QStringLiteral(" · ") + _data(client.ultimo()), 12,
                          false, line, QColor(0x6B7280)));
  row->addLayout(column, 1);
  if (client.bozze.size() >= 2) {
    row->addWidget(testo(
        testoDi("portfolio.pag_conta_disegni", {{QStringLiteral("n"), QString::number(client.bozze.size())}}),
        12, false, line, QColor(0x6B7280)));
  }
  if (PortfolioThumb* thumb = miniatura(s_.loader.get(), client.ultimo(), QSize(42, 56), 6, fill, line))
    row->addWidget(thumb);
  line->onTap = [state, mine] {
    state->_scelta = mine;
    state->aggiorna();
  };
  return line;
}

void _PortfolioVoci::_voceGalleria(PortfolioLista& list, bool wide, const std::optional<QString>& opening) {
  const auto months = PortfolioPaginaDati::galleriaPerMese(s_._gallery, s_._ricerca);
  if (months.empty()) {
    list.addWidget(_vuoto(testoDi(s_._ricerca.trimmed().isEmpty() ? "portfolio.pag_vuoto_galleria"
                                                                  : "portfolio.pag_vuoto_ricerca"),
                          QStringLiteral("▦")));
    return;
  }
  for (const auto& [month, works] : months) {
    list.addWidget(_titoloSezione(_nomeMese(month), QStringLiteral("portfolio_mese_") + month,
                                  QString::number(works.size()), {}, {}),
                   12);
    _griglia(list, wide, works, false, opening);
  }
}

void _PortfolioVoci::_voceRiferimenti(PortfolioLista& list, bool wide) {
  _PortfolioWorkspaceState* state = &s_;
  const auto styles = PortfolioPaginaDati::riferimentiPerStile(s_._references, s_._ricerca);
  if (styles.empty()) {
    list.addWidget(_vuoto(testoDi(s_._ricerca.trimmed().isEmpty() ? "portfolio.pag_vuoto_riferimenti"
                                                                  : "portfolio.pag_vuoto_ricerca"),
                          QStringLiteral("❏")));
    return;
  }
  for (const auto& [style, refs] : styles) {
    const auto open = [state, style] { state->_openReferenceStyle(style); };
    list.addWidget(
        _titoloSezione(TattooStyleCatalog::label(style), QStringLiteral("portfolio_stile_") + style,
                       QString::number(refs.size()), {}, open, new QLabel(QStringLiteral("›"))),
        12);
    std::shared_ptr<LibraryStores> stores = s_.stores();
    list.addGrid({.count = static_cast<int>(refs.size()),
                  .wide = wide,
                  .ratio = 1,
                  .footer = 0,
                  .build = [stores, refs, open](int index, QWidget* parent) -> QWidget* {
                    auto* tile = new Riga(0, parent);
                    const QString id = testoDiRiga(refs[index], "id");
                    tile->setObjectName(QStringLiteral("portfolio_riferimento_") + id);
                    tile->setStyleSheet(QStringLiteral("background:#F3F4F6;"));
                    tile->setAttribute(Qt::WA_StyledBackground);
                    auto* fill = new QVBoxLayout(tile);
                    fill->setContentsMargins(0, 0, 0, 0);
                    auto* thumb = new ReferenceStyleThumb(stores->references(), tile);
                    thumb->setAttribute(Qt::WA_TransparentForMouseEvents);
                    thumb->setReference(id);
                    fill->addWidget(thumb);
                    // Over the picture and the pale box alike; the tile's style sheet
                    // reaches its children, so the list's colour is taken from the list.
                    CorniceTonda::sopra(tile, 10, parent->palette().color(QPalette::Window));
                    tile->onTap = open;
                    return tile;
                  }});
  }
}

}  // namespace orv::ui
