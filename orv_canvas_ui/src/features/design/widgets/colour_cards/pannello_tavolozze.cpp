#include "orv_canvas_ui/src/features/design/widgets/colour_cards/pannello_tavolozze.h"

#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/widgets/colour_cards/codice_colore_campo.h"
#include "orv_canvas_ui/src/features/design/widgets/colour_cards/tavolozze_memoria.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/popups/show_canvas_menu.h"

namespace orv::ui {
namespace {

constexpr int kColumns = 8;
constexpr QRgb kAccentoTavolozze = 0xFF2563EB;
constexpr QRgb kNewPalette = 0xFFE0EDFF;

QString panelText(const QString& key) {
  return S::current()->t(key);
}

quint32 opaqueColour(quint32 colour) {
  return colour | 0xFF000000u;
}

QGridLayout* swatchGrid() {
  auto* grid = new QGridLayout;
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(4);
  grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return grid;
}

QLabel* paletteCaption(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setPixelSize(11);
  font.setBold(true);
  label->setFont(font);
  return label;
}

}  // namespace

TavolozzaSwatch::TavolozzaSwatch(const QString& key, quint32 colore, bool selected,
                                 std::function<void()> onTap, std::function<void()> onLongPress,
                                 QWidget* parent)
    : QWidget(parent),
      colore_(colore),
      selected_(selected),
      onTap_(std::move(onTap)),
      onLongPress_(std::move(onLongPress)) {
  setObjectName(key);
  setFixedSize(kSide, kSide);
  setCursor(Qt::PointingHandCursor);
}

void TavolozzaSwatch::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double line = selected_ ? 2 : 1;
  p.setPen(QPen(selected_ ? QColor::fromRgba(kAccentoTavolozze) : QColor(0, 0, 0, 40), line));
  p.setBrush(QColor::fromRgba(colore_));
  p.drawRoundedRect(QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2), 6, 6);
}

void TavolozzaSwatch::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) pressedAtMs_ = QDateTime::currentMSecsSinceEpoch();
}

void TavolozzaSwatch::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || pressedAtMs_ < 0) return;
  const qint64 held = QDateTime::currentMSecsSinceEpoch() - pressedAtMs_;
  pressedAtMs_ = -1;
  if (!rect().contains(event->position().toPoint())) return;
  // Either may rebuild the panel that holds this swatch.
  if (held >= kLongPressMs && onLongPress_) {
    if (const auto longPress = onLongPress_) longPress();
  } else if (const auto tap = onTap_) {
    tap();
  }
}

PannelloTavolozze::PannelloTavolozze(PannelloTavolozzeProps props, QWidget* parent)
    : QWidget(parent), props_(std::move(props)) {
  setObjectName(QStringLiteral("pannello_tavolozze"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 8, 0, 0);
  column->setSpacing(8);
  code_ = new CodiceColoreCampo(opaqueColour(props_.colore), [this](quint32 colour) {
    if (props_.onColore) props_.onColore(colour);
  });
  column->addWidget(code_);
  watches_.emplace_back(TavolozzeMemoria::ultimi(), [this] { rebuild(); });
  watches_.emplace_back(TavolozzeMemoria::tavolozze(), [this] { rebuild(); });
  watches_.emplace_back(TavolozzeMemoria::nuova(), [this] { rebuild(); });
  rebuild();
}

void PannelloTavolozze::setColore(quint32 colore) {
  if (colore == props_.colore) return;
  props_.colore = colore;
  code_->setValue(opaqueColour(colore));
  rebuild();
}

void PannelloTavolozze::rebuild() {
  if (content_) {
    content_->hide();
    content_->deleteLater();
  }
  content_ = new QWidget(this);
  auto* column = new QVBoxLayout(content_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  const quint32 current = opaqueColour(props_.colore);
  const std::vector<quint32>& ultimi = TavolozzeMemoria::ultimi().value();
  if (!ultimi.empty()) {
    column->addWidget(paletteCaption(panelText(QStringLiteral("design.tavolozza_ultimi")), content_));
    QGridLayout* grid = swatchGrid();
    for (std::size_t i = 0; i < ultimi.size(); ++i) {
      const quint32 colour = ultimi[i];
      grid->addWidget(new TavolozzaSwatch(
                          QStringLiteral("ultimo_colore_%1").arg(i), colour, opaqueColour(colour) == current,
                          [this, colour] {
                            if (props_.onColore) props_.onColore(colour);
                          },
                          nullptr),
                      int(i) / kColumns, int(i) % kColumns);
    }
    column->addLayout(grid);
  }
  auto* divider = new QFrame(content_);
  divider->setFrameShape(QFrame::HLine);
  divider->setStyleSheet(QStringLiteral("color: #E5E7EB;"));
  column->addWidget(divider);
  const std::optional<QString>& nuova = TavolozzeMemoria::nuova().value();
  for (const Tavolozza& tavolozza : TavolozzeMemoria::tavolozze().value())
    column->addWidget(paletteBlock(tavolozza, nuova == tavolozza.id));

  auto* buttons = new QGridLayout;
  buttons->setSpacing(6);
  const auto button = [&](const char* key, const char* textKey, std::function<void()> action, bool filled) {
    auto* b = new QPushButton(panelText(QString::fromLatin1(textKey)), content_);
    b->setObjectName(QString::fromLatin1(key));
    if (filled) b->setDefault(true);
    connect(b, &QPushButton::clicked, this, [action = std::move(action)] {
      if (action) action();
    });
    buttons->addWidget(b, buttons->count() / 2, buttons->count() % 2);
  };
  button(
      "tavolozza_nuova", "design.tavolozza_nuova",
      [this] {
        TavolozzeMemoria::aggiungi(props_.prefs, {TavolozzeMemoria::nuovoId(),
                                                  panelText(QStringLiteral("design.tavolozza_senza_nome")),
                                                  {opaqueColour(props_.colore)}});
      },
      true);
  button("tavolozza_da_foto", "design.tavolozza_da_foto", props_.onDaFoto, false);
  if (props_.onDaFotoCliente)
    button("tavolozza_da_foto_cliente", "design.tavolozza_da_foto_cliente", props_.onDaFotoCliente, false);
  button("tavolozza_importa", "design.tavolozza_importa", props_.onImporta, false);
  column->addLayout(buttons);
  static_cast<QVBoxLayout*>(layout())->addWidget(content_);
  content_->show();
}

QWidget* PannelloTavolozze::paletteBlock(const Tavolozza& tavolozza, bool nuova) {
  auto* block = new QWidget(content_);
  block->setObjectName(QStringLiteral("tavolozza_") + tavolozza.id);
  if (nuova) {
    block->setAutoFillBackground(true);
    QPalette palette = block->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(kNewPalette));
    block->setPalette(palette);
  }
  auto* column = new QVBoxLayout(block);
  column->setContentsMargins(4, 4, 4, 4);
  column->setSpacing(4);
  auto* header = new QHBoxLayout;
  auto* name = new QLabel(block);
  name->setText(name->fontMetrics().elidedText(tavolozza.nome, Qt::ElideRight, 220));
  header->addWidget(name, 1);
  auto* menu = new QToolButton(block);
  menu->setObjectName(QStringLiteral("tavolozza_menu_") + tavolozza.id);
  menu->setText(QStringLiteral("⋯"));
  menu->setAutoRaise(true);
  connect(menu, &QToolButton::clicked, this, [this, tavolozza, menu] { openPaletteMenu(tavolozza, menu); });
  header->addWidget(menu);
  column->addLayout(header);
  QGridLayout* grid = swatchGrid();
  const quint32 current = opaqueColour(props_.colore);
  for (std::size_t i = 0; i < tavolozza.colori.size(); ++i) {
    const quint32 colour = tavolozza.colori[i];
    const QString key = QStringLiteral("tavolozza_%1_%2").arg(tavolozza.id).arg(i);
    auto* swatch = new TavolozzaSwatch(
        key, colour, opaqueColour(colour) == current,
        [this, colour] {
          if (props_.onColore) props_.onColore(colour);
        },
        nullptr, block);
    // The menu is placed over the swatch that opened it.
    swatch->setOnLongPress(
        [this, tavolozza, i, at = QPointer<QWidget>(swatch)] { openColourMenu(tavolozza, i, at.data()); });
    grid->addWidget(swatch, int(i) / kColumns, int(i) % kColumns);
  }
  column->addLayout(grid);
  return block;
}

void PannelloTavolozze::openPaletteMenu(const Tavolozza& tavolozza, QWidget* button) {
  const std::vector<CanvasMenuEntry<QString>> entries{
      {QStringLiteral("aggiungi"), panelText(QStringLiteral("design.tavolozza_aggiungi")), std::nullopt},
      {QStringLiteral("rinomina"), panelText(QStringLiteral("design.tavolozza_rinomina")), std::nullopt},
      {QStringLiteral("condividi"), panelText(QStringLiteral("design.tavolozza_condividi")), std::nullopt},
      {QStringLiteral("togli"), panelText(QStringLiteral("design.tavolozza_togli")), std::nullopt}};
  const QRect at(button->mapTo(button->window(), QPoint(0, button->height())), QSize(1, 1));
  const QPointer<PannelloTavolozze> self(this);
  showCanvasMenu<QString>(button, entries, at).then(this, [self, tavolozza](std::optional<QString> choice) {
    if (!self || !choice) return;
    PannelloTavolozze& panel = *self;
    if (*choice == QLatin1String("aggiungi")) {
      Tavolozza changed = tavolozza;
      changed.colori.push_back(opaqueColour(panel.props_.colore));
      TavolozzeMemoria::cambia(panel.props_.prefs, changed);
    } else if (*choice == QLatin1String("rinomina")) {
      panel.rename(tavolozza);
    } else if (*choice == QLatin1String("condividi")) {
      if (panel.props_.onCondividi) panel.props_.onCondividi(tavolozza);
    } else if (*choice == QLatin1String("togli")) {
      TavolozzeMemoria::togli(panel.props_.prefs, tavolozza.id);
    }
  });
}

void PannelloTavolozze::openColourMenu(const Tavolozza& tavolozza, std::size_t index, QWidget* swatch) {
  const std::vector<CanvasMenuEntry<QString>> entries{
      {QStringLiteral("cambia"), panelText(QStringLiteral("design.tavolozza_cambia_colore")), std::nullopt},
      {QStringLiteral("togli"), panelText(QStringLiteral("design.tavolozza_togli_colore")), std::nullopt}};
  QWidget* anchor = swatch ? swatch : this;
  const QRect at(anchor->mapTo(anchor->window(), QPoint(0, 0)), anchor->size());
  const QPointer<PannelloTavolozze> self(this);
  showCanvasMenu<QString>(anchor, entries, at)
      .then(this, [self, tavolozza, index](std::optional<QString> choice) {
        if (!self || !choice || index >= tavolozza.colori.size()) return;
        Tavolozza changed = tavolozza;
        if (*choice == QLatin1String("cambia")) {
          changed.colori[index] = opaqueColour(self->props_.colore);
        } else {
          changed.colori.erase(changed.colori.begin() + std::ptrdiff_t(index));
        }
        TavolozzeMemoria::cambia(self->props_.prefs, changed);
      });
}

void PannelloTavolozze::rename(const Tavolozza& tavolozza) {
  const QPointer<PannelloTavolozze> self(this);
  showCanvasDialog<QString>(this, [name = tavolozza.nome](CanvasDialogClose<QString> close) -> QWidget* {
    auto* card = new QWidget;
    auto* column = new QVBoxLayout(card);
    auto* field = new QLineEdit(name, card);
    field->setObjectName(QStringLiteral("tavolozza_nome"));
    auto* ok = new QPushButton(panelText(QStringLiteral("common.ok")), card);
    ok->setObjectName(QStringLiteral("tavolozza_nome_ok"));
    column->addWidget(field);
    column->addWidget(ok);
    QObject::connect(field, &QLineEdit::returnPressed, card, [close, field] { close(field->text()); });
    QObject::connect(ok, &QPushButton::clicked, card, [close, field] { close(field->text()); });
    field->setFocus();
    return card;
  }).then(this, [self, tavolozza](std::optional<QString> text) {
    if (!self || !text || text->trimmed().isEmpty()) return;
    Tavolozza changed = tavolozza;
    changed.nome = text->trimmed();
    TavolozzeMemoria::cambia(self->props_.prefs, changed);
  });
}

}  // namespace orv::ui
