#include "orv_canvas_ui/src/features/design/widgets/brush_cards/astuccio_view.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/brushes/pennelli_miei.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/astuccio_memoria.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/astuccio_menu.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/design_brush_stroke_preview.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/theme/glyph_icon.h"
#include "orv_canvas_ui/src/widgets/cambio_animato.h"
#include "orv_canvas_ui/src/widgets/riga_a_capo.h"
#include "orv_design_core/src/brushes/brush_registry.h"
#include "platform/src/async.h"

namespace orv::ui {
namespace {

QString testoAstuccio(const QString& key) {
  return S::current()->t(key);
}

QString _normalizza(const QString& text) {
  static const QString kAccenti = QStringLiteral("àáâäèéêëìíîïòóôöùúûüçñ");
  static const QString kSemplici = QStringLiteral("aaaaeeeeiiiioooouuuucn");
  QString out = text.toLower();
  for (QChar& c : out)
    if (const qsizetype at = kAccenti.indexOf(c); at >= 0) c = kSemplici[at];
  return out;
}

constexpr AstuccioGruppo kGruppiMostrati[] = {AstuccioGruppo::linee,    AstuccioGruppo::ombre,
                                              AstuccioGruppo::riempire, AstuccioGruppo::texture,
                                              AstuccioGruppo::aghi,     AstuccioGruppo::miei};

// A group chip, keyed "astuccio-gruppo-" and the group's name.
QWidget* chipDelGruppo(AstuccioGruppo gruppo, bool selected, std::function<void()> onTap) {
  QString label = testoAstuccio(QStringLiteral("design.astuccio_gruppo_") + astuccioGruppoNome(gruppo));
  if (gruppo == AstuccioGruppo::preferiti) label = QStringLiteral("★ ") + label;
  auto* chip = new DesignBrushChip(true, label, std::move(onTap), selected);
  chip->setObjectName(QStringLiteral("astuccio-gruppo-") + astuccioGruppoNome(gruppo));
  return chip;
}

}  // namespace

bool astuccioCorrisponde(const QString& query, const QStringList& texts) {
  static const QRegularExpression kSpazi(QStringLiteral("\\s+"));
  const QStringList words = _normalizza(query).split(kSpazi, Qt::SkipEmptyParts);
  if (words.isEmpty()) return true;
  const QString haystack = _normalizza(texts.join(QLatin1Char(' ')));
  return std::all_of(words.begin(), words.end(), [&](const QString& w) { return haystack.contains(w); });
}

QWidget* rotellaPennello(const DesignBrushTileData& tile, std::function<void()> onTap, QWidget* parent) {
  auto* wheel = new QToolButton(parent);
  wheel->setObjectName(QStringLiteral("astuccio-rotella-") + tile.id);
  wheel->setToolTip(testoAstuccio(QStringLiteral("design.astuccio_impostazioni")));
  wheel->setText(QStringLiteral("⚙"));
  wheel->setAutoRaise(true);
  wheel->setFixedSize(22, 22);
  wheel->setCursor(Qt::PointingHandCursor);
  QObject::connect(wheel, &QToolButton::clicked, wheel, [onTap = std::move(onTap)] {
    if (onTap) onTap();
  });
  return wheel;
}

AstuccioScheda::AstuccioScheda(const DesignBrushTileData& tile, bool compatta, bool preferito,
                               AstuccioAzioni azioni, QWidget* parent)
    : QWidget(parent), tile_(tile), compatta_(compatta), preferito_(preferito), azioni_(std::move(azioni)) {
  setObjectName(QStringLiteral("astuccio-scheda-") + tile.id + (compatta ? QStringLiteral("-r") : QString()));
  setFixedHeight(compatta ? kAltezzaCompatta : kAltezza);
  setMinimumWidth(60);
  setCursor(Qt::PointingHandCursor);
  setToolTip(tile.label);
  setAccessibleName(tile.label);
  const int previewHeight = compatta ? 22 : 34;
  if (const StampBrushPtr brush = BrushRegistry::instance().byId(tile.id)) {
    preview_ = new DesignBrushStrokePreview(*brush, azioni_.previewColor, previewHeight, this);
  } else {
    auto* icon = new QLabel(tile.icon, this);
    icon->setAlignment(Qt::AlignCenter);
    QFont f = icon->font();
    f.setPixelSize(compatta ? 16 : 22);
    icon->setFont(f);
    icon->setStyleSheet(QStringLiteral("color: %1;").arg(settings_kit::text(0.7).name(QColor::HexArgb)));
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    preview_ = icon;
  }
  if (!compatta && tile.hasSettings)
    rotella_ = rotellaPennello(
        tile,
        [open = azioni_.onOpenSettings, id = tile.id] {
          if (open) open(id);
        },
        this);
  cambio_ = new CambioAnimato(this, kCambioMs, tile.selected);
  pressione_ = new QTimer(this);
  pressione_->setSingleShot(true);
  pressione_->setInterval(kLongPressMs);
  connect(pressione_, &QTimer::timeout, this, [this] {
    lungaFatta_ = true;
    _menu();
  });
}

QRect AstuccioScheda::previewBox() const {
  const int h = compatta_ ? 22 : 34;
  return {6, compatta_ ? 4 : 6, width() - 12, h};
}

void AstuccioScheda::resizeEvent(QResizeEvent*) {
  if (preview_) preview_->setGeometry(previewBox());
  if (rotella_) rotella_->move(width() - rotella_->width() - 4, previewBox().bottom() + 2);
}

void AstuccioScheda::mostraCambioDa(bool eraSelezionata) {
  cambio_->parteDa(eraSelezionata, tile_.selected);
}

double AstuccioScheda::aspetto() const {
  return cambio_->valore();
}

void AstuccioScheda::_usa() {
  AstuccioMemoria::usato(azioni_.prefs, tile_.id);
  if (tile_.onTap) tile_.onTap();
}

void AstuccioScheda::_menu() {
  if (compatta_) return;
  startUnawaited(u"ZR Design: ",
                 apriMenuAstuccio(this, tile_, azioni_.onOwnBrushesChanged, azioni_.onOpenSettings,
                                  AstuccioMemoria::preferiti().value(), azioni_.prefs));
}

void AstuccioScheda::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  event->accept();
  lungaFatta_ = false;
  if (!compatta_) pressione_->start();
}

void AstuccioScheda::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  event->accept();
  pressione_->stop();
  if (lungaFatta_ || !rect().contains(event->position().toPoint())) return;
  _usa();
}

void AstuccioScheda::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
  const double t = cambio_->valore();
  p.setPen(QPen(mescolaColori(QColor(0xD0, 0xD5, 0xDD), settings_kit::accent(), t), 1 + 0.6 * t));
  p.setBrush(mescolaColori(Qt::white, mescolaColori(Qt::white, settings_kit::accent(), 0.08), t));
  p.drawRoundedRect(box, 10, 10);
  const QRect preview = previewBox();
  if (preferito_) {
    QFont star = font();
    star.setPixelSize(12);
    p.setFont(star);
    p.setPen(QColor(0xF5, 0x9E, 0x0B));
    p.drawText(QRect(preview.right() - 16, preview.top() - 2, 16, 16), Qt::AlignCenter, QStringLiteral("★"));
  }
  QFont bold = font();
  bold.setPixelSize(compatta_ ? 11 : 12);
  bold.setBold(true);
  p.setFont(bold);
  p.setPen(settings_kit::text(0.9));
  const int labelTop = preview.bottom() + (compatta_ ? 1 : 4);
  const int labelRight = rotella_ ? rotella_->x() - 2 : width() - 8;
  const QRect labelBox(8, labelTop, labelRight - 8, 16);
  p.drawText(labelBox, Qt::AlignLeft | Qt::AlignVCenter,
             QFontMetrics(bold).elidedText(tile_.label, Qt::ElideRight, labelBox.width()));
  if (!compatta_ && tile_.description) {
    QFont small = font();
    small.setPixelSize(10);
    p.setFont(small);
    p.setPen(settings_kit::text(0.5));
    const QRect descBox(8, labelBox.bottom() + 1, width() - 16, 14);
    p.drawText(descBox, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(small).elidedText(*tile_.description, Qt::ElideRight, descBox.width()));
  }
}

AstuccioView::AstuccioView(Props props, QWidget* parent)
    : QWidget(parent),
      props_(std::move(props)),
      gruppo_(props_.stato && props_.stato->gruppo ? *props_.stato->gruppo : _gruppoIniziale(props_.tiles)),
      ricerca_(props_.stato ? props_.stato->ricerca : QString()),
      selezionatiPrima_(props_.stato ? props_.stato->selezionati : std::nullopt) {
  setObjectName(QStringLiteral("astuccio"));
  AstuccioMemoria::carica(props_.prefs);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  auto* row = new QHBoxLayout;
  row->setSpacing(6);
  campo_ = new QLineEdit(this);
  campo_->setObjectName(QStringLiteral("astuccio-cerca"));
  campo_->setPlaceholderText(testoAstuccio(QStringLiteral("design.astuccio_cerca")));
  campo_->setFixedHeight(38);
  campo_->setClearButtonEnabled(true);
  if (const QIcon icon = glyphIcon(QStringLiteral("🔍"), 14); !icon.isNull())
    campo_->addAction(icon, QLineEdit::LeadingPosition);
  campo_->setStyleSheet(
      QStringLiteral(
          "QLineEdit { background: %1; border: none; border-radius: 10px; padding: 0 8px; color: %2; }")
          .arg(QColor(0xF1, 0xF3, 0xF6).name(), settings_kit::text().name()));
  campo_->setText(ricerca_.value());
  connect(campo_, &QLineEdit::textChanged, this, [this](const QString& text) { ricerca_.setValue(text); });
  row->addWidget(campo_, 1);
  if (props_.onImport) {
    auto* importa = new QPushButton(testoAstuccio(QStringLiteral("design.astuccio_importa")), this);
    importa->setObjectName(QStringLiteral("astuccio-importa"));
    importa->setMinimumSize(44, 38);
    importa->setFlat(true);
    importa->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(settings_kit::accent().name()));
    connect(importa, &QPushButton::clicked, this, [this] {
      if (props_.onImport) props_.onImport();
    });
    row->addWidget(importa);
  }
  column->addLayout(row);
  const auto rebuild = [this] { _ricostruisci(); };
  const auto keep = [this] {
    if (!props_.stato) return;
    props_.stato->gruppo = gruppo_.value();
    props_.stato->ricerca = ricerca_.value();
  };
  ascolti_.emplace_back(gruppo_, keep);
  ascolti_.emplace_back(ricerca_, keep);
  ascolti_.emplace_back(gruppo_, rebuild);
  ascolti_.emplace_back(ricerca_, rebuild);
  ascolti_.emplace_back(AstuccioMemoria::recenti(), rebuild);
  ascolti_.emplace_back(AstuccioMemoria::preferiti(), rebuild);
  ascolti_.emplace_back(PennelliMiei::cartelle(), rebuild);
  _ricostruisci();
}

AstuccioAzioni AstuccioView::azioni() const {
  return {props_.onOpenSettings, props_.onOwnBrushesChanged, props_.previewColor, props_.prefs};
}

AstuccioGruppo AstuccioView::_gruppoIniziale(const std::vector<DesignBrushTileData>& tiles) {
  for (const DesignBrushTileData& tile : tiles)
    if (tile.selected) return tile.group.value_or(AstuccioGruppo::linee);
  return AstuccioGruppo::linee;
}

QWidget* AstuccioView::_intestazione(const QString& text) {
  auto* label = new QLabel(text.toUpper());
  QFont f = label->font();
  f.setPixelSize(10);
  f.setBold(true);
  f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
  label->setFont(f);
  label->setStyleSheet(QStringLiteral("color: %1;").arg(settings_kit::text(0.5).name(QColor::HexArgb)));
  return label;
}

QWidget* AstuccioView::_griglia(const std::vector<const DesignBrushTileData*>& tiles) {
  auto* grid = new QWidget;
  auto* layout = new QGridLayout(grid);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  layout->setColumnStretch(0, 1);
  layout->setColumnStretch(1, 1);
  const QStringList& favourites = AstuccioMemoria::preferiti().value();
  for (std::size_t i = 0; i < tiles.size(); ++i)
    layout->addWidget(_nuovaScheda(*tiles[i], false, favourites.contains(tiles[i]->id)),
                      static_cast<int>(i / 2), static_cast<int>(i % 2));
  return grid;
}

QWidget* AstuccioView::grigliaMiei(const std::vector<const DesignBrushTileData*>& tiles) {
  auto* column = new QWidget;
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  const QMap<QString, QString>& folders = PennelliMiei::cartelle().value();
  std::vector<const DesignBrushTileData*> loose;
  for (const DesignBrushTileData* t : tiles)
    if (!folders.contains(t->id)) loose.push_back(t);
  if (!loose.empty()) layout->addWidget(_griglia(loose));
  for (const QString& folder : PennelliMiei::nomiCartelle()) {
    std::vector<const DesignBrushTileData*> inside;
    for (const DesignBrushTileData* t : tiles)
      if (folders.value(t->id) == folder) inside.push_back(t);
    if (inside.empty()) continue;
    QWidget* heading = _intestazione(QStringLiteral("📁 ") + folder);
    heading->setObjectName(QStringLiteral("astuccio-cartella-") + folder);
    layout->addWidget(heading);
    layout->addWidget(_griglia(inside));
  }
  return column;
}

void AstuccioView::_corpoDelGruppo(QVBoxLayout* layout) {
  std::vector<const DesignBrushTileData*> recent;
  for (const QString& id : AstuccioMemoria::recenti().value()) {
    const auto found = std::find_if(props_.tiles.begin(), props_.tiles.end(),
                                    [&](const DesignBrushTileData& t) { return t.id == id; });
    if (found != props_.tiles.end()) recent.push_back(&*found);
  }
  if (!recent.empty()) {
    layout->addWidget(_intestazione(testoAstuccio(QStringLiteral("design.astuccio_recenti"))));
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("astuccio-recenti"));
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(4);
    for (const DesignBrushTileData* t : recent) rowLayout->addWidget(_nuovaScheda(*t, true, false), 1);
    layout->addWidget(row);
  }
  layout->addWidget(_intestazione(testoAstuccio(QStringLiteral("design.astuccio_gruppi"))));
  auto* chips = new QWidget;
  auto* chipRow = new RigaACapo(6, 6, chips);
  const AstuccioGruppo current = gruppo_.value();
  const auto chipFor = [&](AstuccioGruppo g) {
    chipRow->addWidget(chipDelGruppo(g, g == current, [this, g] { gruppo_.setValue(g); }));
  };
  chipFor(AstuccioGruppo::preferiti);
  for (const AstuccioGruppo g : kGruppiMostrati)
    if (std::any_of(props_.tiles.begin(), props_.tiles.end(),
                    [g](const DesignBrushTileData& t) { return t.group == g; }))
      chipFor(g);
  layout->addWidget(chips);

  std::vector<const DesignBrushTileData*> shown;
  const QStringList& favourites = AstuccioMemoria::preferiti().value();
  for (const DesignBrushTileData& t : props_.tiles)
    if (current == AstuccioGruppo::preferiti ? favourites.contains(t.id) : t.group == current)
      shown.push_back(&t);
  if (current == AstuccioGruppo::preferiti && shown.empty()) {
    auto* empty = new QLabel(testoAstuccio(QStringLiteral("design.astuccio_preferiti_vuoto")));
    empty->setObjectName(QStringLiteral("astuccio-preferiti-vuoto"));
    empty->setWordWrap(true);
    empty->setAlignment(Qt::AlignCenter);
    empty->setStyleSheet(
        QStringLiteral("color: %1; padding: 12px;").arg(settings_kit::text(0.55).name(QColor::HexArgb)));
    layout->addWidget(empty);
    return;
  }
  layout->addWidget(current == AstuccioGruppo::miei ? grigliaMiei(shown) : _griglia(shown));
}

AstuccioScheda* AstuccioView::_nuovaScheda(const DesignBrushTileData& tile, bool compatta, bool preferito) {
  auto* card = new AstuccioScheda(tile, compatta, preferito, azioni());
  if (selezionatiPrima_) card->mostraCambioDa(selezionatiPrima_->contains(tile.id));
  return card;
}

void AstuccioView::_ricostruisci() {
  if (corpo_) {
    // A card whose tap asked for this may still be running.
    corpo_->hide();
    corpo_->setParent(nullptr);
    corpo_->deleteLater();
  }
  corpo_ = new QWidget(this);
  corpo_->setObjectName(QStringLiteral("astuccio-corpo"));
  auto* layout = new QVBoxLayout(corpo_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  const QString query = ricerca_.value().trimmed();
  if (!query.isEmpty()) {
    std::vector<const DesignBrushTileData*> found;
    for (const DesignBrushTileData& t : props_.tiles) {
      QStringList texts{t.label};
      if (t.description) texts << *t.description;
      if (astuccioCorrisponde(query, texts)) found.push_back(&t);
    }
    if (found.empty()) {
      auto* none = new QLabel(testoAstuccio(QStringLiteral("design.astuccio_nessuno")));
      none->setObjectName(QStringLiteral("astuccio-nessuno"));
      none->setAlignment(Qt::AlignCenter);
      none->setStyleSheet(
          QStringLiteral("color: %1; padding: 16px;").arg(settings_kit::text(0.55).name(QColor::HexArgb)));
      layout->addWidget(none);
    } else {
      layout->addWidget(_griglia(found));
    }
  } else {
    _corpoDelGruppo(layout);
  }
  static_cast<QVBoxLayout*>(this->layout())->addWidget(corpo_);
  QStringList selected;
  for (const DesignBrushTileData& t : props_.tiles)
    if (t.selected) selected << t.id;
  selezionatiPrima_ = selected;
  if (props_.stato) props_.stato->selezionati = selected;
}

}  // namespace orv::ui
