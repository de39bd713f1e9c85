#include "orv_canvas_ui/src/features/design/workspace/settings/unified_text_tool_panel.h"

#include <qcoro/qcorofuture.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "orv_canvas_ui/src/features/design/text/editor_testo_in_canvas.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_action_btn.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_chip.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_section_parts.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_slider_row.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"
#include "orv_canvas_ui/src/widgets/riga_a_capo.h"

namespace orv::ui {
namespace {

constexpr int kSliderSteps = 200;

QString t(const char* key) {
  return S::current()->t(QString::fromLatin1(key));
}

QString unDecimale(double value) {
  return QString::number(std::round(value * 10) / 10, 'f', 1);
}

QLabel* etichetta(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  return label;
}

QWidget* riga(std::initializer_list<QWidget*> widgets, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  for (QWidget* w : widgets) layout->addWidget(w, 1);
  return row;
}

QWidget* cursore(const char* name, const QString& label, double value, double min, double max,
                 std::function<void(double)> onChanged, const QString& shown, QWidget* parent) {
  auto* row =
      new SettingsSliderRow({}, label, value, min, max, std::move(onChanged), shown, kSliderSteps, parent);
  row->setObjectName(QString::fromLatin1(name));
  return row;
}

// The colour dialog: twelve swatches, the current one ringed; none when closed otherwise.
class DialogoColori final : public QWidget {
 public:
  DialogoColori(quint32 attuale, CanvasDialogClose<quint32> close) {
    setObjectName(QStringLiteral("testo-colori"));
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 16, 18, 16);
    column->addWidget(etichetta(t("design.text_color_title"), this));
    auto* grid = new QHBoxLayout;
    for (const quint32 colore : UnifiedTextToolPanel::coloriDelTesto()) {
      auto* swatch = new QPushButton(this);
      swatch->setObjectName(QStringLiteral("testo-colore-") +
                            UnifiedTextToolPanel::codiceColore(colore).mid(1));
      swatch->setFixedSize(32, 32);
      const bool ringed = colore == attuale;
      swatch->setProperty("anello", ringed);
      swatch->setStyleSheet(
          QStringLiteral("background:%1; border-radius:16px; border:%2;")
              .arg(UnifiedTextToolPanel::codiceColore(colore),
                   ringed ? QStringLiteral("2px solid #3B82F6") : QStringLiteral("1px solid #22000000")));
      connect(swatch, &QPushButton::clicked, this, [close, colore] { close(colore); });
      grid->addWidget(swatch);
    }
    column->addLayout(grid);
  }
};

void mostraColore(QPushButton* button, quint32 colore) {
  button->setText(UnifiedTextToolPanel::codiceColore(colore));
  button->setStyleSheet(
      QStringLiteral("text-align:left; font-family:monospace; padding:4px 4px 4px 36px;"
                     "border:none; background: qlineargradient(x1:0,y1:0,x2:1,y2:0, stop:0 %1,"
                     " stop:0.12 %1, stop:0.1201 transparent);")
          .arg(UnifiedTextToolPanel::codiceColore(colore)));
}

void segnaFamiglia(QListWidgetItem* item, const QString& attuale) {
  const QString family = item->data(Qt::UserRole).toString();
  item->setText((family == attuale ? QStringLiteral("✓ ") : QString()) + family);
  QFont font = item->font();
  font.setBold(family == attuale);
  item->setFont(font);
}

QCoro::Task<> scegliColore(QPointer<QWidget> context, quint32 attuale, std::function<void(quint32)> scelto) {
  QFuture<std::optional<quint32>> answer = showCanvasDialog<quint32>(
      context.data(),
      [attuale](CanvasDialogClose<quint32> close) -> QWidget* { return new DialogoColori(attuale, close); });
  const std::optional<quint32> colore = co_await answer;
  if (colore && scelto) scelto(*colore);
}

}  // namespace

const std::vector<quint32>& UnifiedTextToolPanel::coloriDelTesto() {
  static const std::vector<quint32> colori = {0xFF000000, 0xFFFFFFFF, 0xFFF44336, 0xFF2196F3,
                                              0xFF4CAF50, 0xFFFF9800, 0xFF9C27B0, 0xFF795548,
                                              0xFF9E9E9E, 0xFF00BCD4, 0xFFE91E63, 0xFF009688};
  return colori;
}

QString UnifiedTextToolPanel::testoContorno(double larghezzaPx, std::optional<double> pxPerMm) {
  if (pxPerMm && *pxPerMm > 0) return testoInterlinea(larghezzaPx / *pxPerMm) + QStringLiteral(" mm");
  return QString::number(std::lround(larghezzaPx)) + QStringLiteral(" px");
}

QString UnifiedTextToolPanel::testoInterlinea(double interlinea) {
  return unDecimale(interlinea).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString UnifiedTextToolPanel::testoSpaziatura(double spaziatura) {
  return unDecimale(spaziatura);
}

QString UnifiedTextToolPanel::codiceColore(quint32 colore) {
  return QStringLiteral("#%1%2%3")
      .arg((colore >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((colore >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
      .arg(colore & 0xFF, 2, 16, QLatin1Char('0'));
}

UnifiedTextToolPanel::UnifiedTextToolPanel(ProviderContainer& container, std::optional<AliveToken> editore,
                                           QWidget* parent)
    : QWidget(parent), container_(container), editore_(std::move(editore)) {
  setObjectName(QStringLiteral("unified-text-tool-panel"));
  colonna_ = new QVBoxLayout(this);
  colonna_->setContentsMargins(12, 8, 12, 12);
  colonna_->setSpacing(6);
  bloccoContenuto_ = new QWidget(this);
  auto* block = new QVBoxLayout(bloccoContenuto_);
  block->setContentsMargins(0, 0, 0, 0);
  block->addWidget(new SettingsSectionLabel(t("design.text_content_label"), bloccoContenuto_));
  campo_ = new QPlainTextEdit(bloccoContenuto_);
  campo_->setObjectName(QStringLiteral("testo-contenuto"));
  campo_->setPlaceholderText(t("design.text_add_hint"));
  campo_->setFixedHeight(64);
  block->addWidget(campo_);
  connect(campo_, &QPlainTextEdit::textChanged, this, [this] {
    if (scrivendo_) return;
    if (const auto b = bridge(); b->setTextContent) b->setTextContent(campo_->toPlainText());
  });
  auto* done = new SettingsActionBtn(
      {}, t("design.text_done_button"),
      [this] {
        if (const auto b = bridge(); b->concludiTestoSelezionato) b->concludiTestoSelezionato();
      },
      false, bloccoContenuto_);
  done->setObjectName(QStringLiteral("testo-fatto"));
  auto* remove = new SettingsActionBtn(
      {}, t("design.text_delete_button"),
      [this] {
        if (const auto b = bridge(); b->eliminaTestoSelezionato) b->eliminaTestoSelezionato();
      },
      true, bloccoContenuto_);
  remove->setObjectName(QStringLiteral("testo-elimina"));
  block->addWidget(riga({done, remove}, bloccoContenuto_));
  epoca_ = container_.watch(unifiedSelectionEpochProvider, [this](const int&) { ricostruisci(); });
  // What is typed on the canvas publishes nothing else: the field follows it alone.
  digitato_ = container_.watch(testoDigitatoProvider, [this](const int&) {
    if (editore_ && !editore_->isAlive()) return;
    _syncContentField(bridge()->editingText);
  });
  ricostruisci();
}

std::shared_ptr<DesignScreenBridge> UnifiedTextToolPanel::bridge() const {
  return container_.read(designScreenBridgeProvider);
}

void UnifiedTextToolPanel::_syncContentField(const TextElementPtr& testo) {
  const std::optional<QString> id = testo ? std::optional<QString>(testo->id) : std::nullopt;
  const QString content = testo ? testo->text : QString();
  const bool before = std::exchange(scrivendo_, true);
  if (id != idSpecchiato_) {
    idSpecchiato_ = id;
    campo_->setPlainText(content);
  } else if (campo_->toPlainText() != content) {
    QTextCursor cursor = campo_->textCursor();
    const int anchor = std::clamp(cursor.anchor(), 0, int(content.size()));
    const int position = std::clamp(cursor.position(), 0, int(content.size()));
    campo_->setPlainText(content);
    cursor = campo_->textCursor();
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    campo_->setTextCursor(cursor);
  }
  scrivendo_ = before;
}

void UnifiedTextToolPanel::ricostruisci() {
  if (editore_ && !editore_->isAlive()) {
    // The session's providers are reset as the editor goes, maybe while the window around
    // this panel is being destroyed: nothing is built then, and the popup closes afterwards.
    if (std::exchange(finito_, true)) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
          for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
            if (w->objectName() != QLatin1String(kPopupName)) continue;
            w->hide();
            w->deleteLater();
            return;
          }
        },
        Qt::QueuedConnection);
    return;
  }
  const std::shared_ptr<DesignScreenBridge> b = bridge();
  const TextElementPtr testo = b->editingText;
  _syncContentField(testo);
  const QString forma = formaDelleRighe(*b, testo);
  if (forma_ == forma && corpo_) {
    aggiornaSulPosto(*b, testo);
    return;
  }
  forma_ = forma;
  if (testa_) testa_->deleteLater();
  if (corpo_) corpo_->deleteLater();
  testa_ = new QWidget(this);
  auto* head = new QVBoxLayout(testa_);
  head->setContentsMargins(0, 0, 0, 0);
  aggiungiIntestazione(head, *b);
  head->addWidget(etichetta(t(b->textAddArmed ? "design.text_place_hint"
                              : testo         ? "design.text_live_edit_hint"
                                              : "design.text_idle_hint"),
                            testa_));
  corpo_ = new QWidget(this);
  auto* rows = new QVBoxLayout(corpo_);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(6);
  aggiungiModi(rows, *b, testo);
  aggiungiAllineamento(rows, *b, testo);
  aggiungiMisure(rows, *b, testo);
  aggiungiColore(rows, *b, testo);
  aggiungiFamiglie(rows, *b, testo);
  while (QLayoutItem* item = colonna_->takeAt(0)) delete item;
  colonna_->addWidget(testa_);
  colonna_->addWidget(bloccoContenuto_);
  colonna_->addWidget(corpo_);
  bloccoContenuto_->setVisible(testo != nullptr);
}

void UnifiedTextToolPanel::aggiungiIntestazione(QVBoxLayout* rows, const DesignScreenBridge& b) {
  auto* add = new SettingsChip(
      t("design.text_add_button"), b.textAddArmed,
      [this] {
        const auto now = bridge();
        if (now->textAddArmed) {
          if (now->disarmTextAddMode) now->disarmTextAddMode();
        } else if (now->armTextAddMode) {
          now->armTextAddMode();
        }
      },
      true, testa_);
  add->setObjectName(QStringLiteral("testo-aggiungi"));
  rows->addWidget(riga({new SettingsSectionLabel(t("workspace.unified_cat_text"), testa_), add}, testa_));
}

void UnifiedTextToolPanel::aggiungiModi(QVBoxLayout* rows, const DesignScreenBridge& b,
                                        const TextElementPtr& testo) {
  rows->addWidget(new SettingsSectionLabel(t("design.text_mode"), corpo_));
  const TextElementMode attuale = testo ? testo->mode : b.textMode;
  const struct {
    TextElementMode mode;
    const char* name;
    const char* key;
  } modi[] = {{TextElementMode::normal, "normal", "design.text_mode_normal"},
              {TextElementMode::vertical, "vertical", "design.text_mode_vertical"},
              {TextElementMode::circular, "circular", "design.text_mode_circular"},
              {TextElementMode::mirrored, "mirrored", "design.text_mode_mirrored"},
              {TextElementMode::line, "line", "design.text_mode_line"}};
  // The chips go on in a second run when the card is too narrow for all five.
  auto* chips = new QWidget(corpo_);
  auto* layout = new RigaACapo(4, 4, chips);
  for (const auto& m : modi) {
    if (m.mode == TextElementMode::line && !testo) continue;
    const TextElementMode mode = m.mode;
    auto* chip = new SettingsChip(
        t(m.key), mode == attuale,
        [this, mode] {
          const auto now = bridge();
          if (now->setTextMode) now->setTextMode(mode);
          const TextElementPtr edited = now->editingText;
          const bool draw = mode == TextElementMode::line && edited && edited->linePoints.size() < 2;
          if (now->disegnoLineaTesto) now->disegnoLineaTesto->setValue(draw);
        },
        true, chips);
    chip->setObjectName(QStringLiteral("testo-modo-") + QString::fromLatin1(m.name));
    layout->addWidget(chip);
  }
  rows->addWidget(chips);
  if (attuale == TextElementMode::line && testo) {
    rows->addWidget(etichetta(t("design.text_line_hint"), corpo_));
    auto* redraw = new SettingsActionBtn(
        {}, t("design.text_line_redraw"),
        [this] {
          if (const auto now = bridge(); now->disegnoLineaTesto) now->disegnoLineaTesto->setValue(true);
        },
        false, corpo_);
    redraw->setObjectName(QStringLiteral("testo-ridisegna-linea"));
    rows->addWidget(redraw);
  }
}

void UnifiedTextToolPanel::aggiungiAllineamento(QVBoxLayout* rows, const DesignScreenBridge&,
                                                const TextElementPtr& testo) {
  rows->addWidget(new SettingsSectionLabel(t("design.text_align"), corpo_));
  const TextAlign attuale = testo ? testo->textAlign : TextAlign::start;
  const auto bottone = [&](TextAlign align, const char* name, const QString& label) -> QWidget* {
    const bool lit = attuale == align || (align == TextAlign::start && attuale == TextAlign::left) ||
                     (align == TextAlign::end && attuale == TextAlign::right);
    auto* chip = new SettingsChip(
        label, lit,
        [this, align] {
          if (const auto now = bridge(); now->setTextAlign) now->setTextAlign(align);
        },
        true, corpo_);
    chip->setObjectName(QStringLiteral("testo-allinea-") + QString::fromLatin1(name));
    return chip;
  };
  rows->addWidget(riga({bottone(TextAlign::start, "start", QStringLiteral("⯇")),
                        bottone(TextAlign::center, "center", QStringLiteral("≡")),
                        bottone(TextAlign::end, "end", QStringLiteral("⯈"))},
                       corpo_));
}

void UnifiedTextToolPanel::aggiungiMisure(QVBoxLayout* rows, const DesignScreenBridge& b,
                                          const TextElementPtr& testo) {
  const TextElementMode mode = testo ? testo->mode : b.textMode;
  const auto call = [this](std::function<void(double)> DesignScreenBridge::*field) {
    return [this, field](double v) {
      const auto now = bridge();
      if ((*now).*field) ((*now).*field)(v);
    };
  };
  if (mode == TextElementMode::circular) {
    const double radius = testo ? testo->circularRadius : b.textCircularRadius;
    rows->addWidget(cursore("testo-raggio", t("design.text_mode_circular"), radius, 20, 400,
                            call(&DesignScreenBridge::setTextCircularRadius),
                            QString::number(std::lround(radius)), corpo_));
  }
  const double size = testo ? testo->fontSize : b.textFontSize;
  rows->addWidget(cursore("testo-dimensione", t("design.text_size"), size, 6, 200,
                          call(&DesignScreenBridge::setTextFontSize),
                          QString::number(std::lround(size)) + QStringLiteral(" pt"), corpo_));
  const double spacing = testo ? testo->letterSpacing : b.textLetterSpacing;
  rows->addWidget(cursore("testo-spaziatura", t("design.text_spacing"), spacing, -10, 40,
                          call(&DesignScreenBridge::setTextLetterSpacing), testoSpaziatura(spacing), corpo_));
  if (!testo) return;
  rows->addWidget(cursore("testo-interlinea", t("design.text_line_height"), testo->lineHeight, 0.8, 3,
                          call(&DesignScreenBridge::setTextLineHeight), testoInterlinea(testo->lineHeight),
                          corpo_));
  const std::optional<double> k =
      b.pxPerMmDelFoglio && *b.pxPerMmDelFoglio > 0 ? b.pxPerMmDelFoglio : std::nullopt;
  const double width = testo->outlineWidth;
  std::function<void(double)> outline = [this, k](double v) {
    const auto now = bridge();
    if (now->setTextOutlineWidth) now->setTextOutlineWidth(k ? v * *k : v);
  };
  rows->addWidget(cursore("testo-contorno", t("design.text_outline"), k ? width / *k : width, 0, k ? 3 : 24,
                          std::move(outline), testoContorno(width, k), corpo_));
}

void UnifiedTextToolPanel::aggiungiColore(QVBoxLayout* rows, const DesignScreenBridge& b,
                                          const TextElementPtr& testo) {
  rows->addWidget(new SettingsSectionLabel(t("design.text_color_label"), corpo_));
  auto* button = new QPushButton(corpo_);
  button->setObjectName(QStringLiteral("testo-colore"));
  mostraColore(button, testo ? testo->color : b.penColor());
  connect(button, &QPushButton::clicked, this, [this] {
    const auto now = bridge();
    const quint32 attuale = now->editingText ? now->editingText->color : now->penColor();
    scegliColore(QPointer<QWidget>(this), attuale, [this](quint32 scelto) {
      if (const auto now = bridge(); now->setTextColor) now->setTextColor(scelto);
    });
  });
  rows->addWidget(button);
}

void UnifiedTextToolPanel::aggiungiFamiglie(QVBoxLayout* rows, const DesignScreenBridge& b,
                                            const TextElementPtr& testo) {
  rows->addWidget(new SettingsThinDivider(corpo_));
  rows->addWidget(new SettingsSectionLabel(t("design.text_font"), corpo_));
  const QString attuale = testo && !testo->fontFamily.isEmpty() ? testo->fontFamily : b.textFontFamily;
  if (!b.textFontFamilies.empty()) {
    auto* list = new QListWidget(corpo_);
    list->setObjectName(QStringLiteral("testo-famiglie"));
    list->setFixedHeight(110);
    for (const QString& family : b.textFontFamilies) {
      auto* item = new QListWidgetItem(list);
      item->setData(Qt::UserRole, family);
      QFont font(family);
      font.setPixelSize(13);
      item->setFont(font);
      segnaFamiglia(item, attuale);
      if (family == attuale) list->setCurrentItem(item);
    }
    connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
      const QString family = item->data(Qt::UserRole).toString();
      if (const auto now = bridge(); now->setTextFontFamily) now->setTextFontFamily(family);
    });
    rows->addWidget(list);
  }
  auto* import = new SettingsActionBtn(
      {}, t("design.text_import_font"),
      [this] {
        if (const auto now = bridge(); now->importTextFont) now->importTextFont();
      },
      false, corpo_);
  import->setObjectName(QStringLiteral("testo-importa-font"));
  rows->addWidget(import);
}

QString UnifiedTextToolPanel::formaDelleRighe(const DesignScreenBridge& b, const TextElementPtr& testo) {
  const TextElementMode mode = testo ? testo->mode : b.textMode;
  const bool scala = b.pxPerMmDelFoglio && *b.pxPerMmDelFoglio > 0;
  return QStringList{testo ? testo->id : QString(), QString::number(int(mode)),
                     QString::number(int(b.textAddArmed)), QString::number(int(scala)),
                     QStringList(b.textFontFamilies.begin(), b.textFontFamilies.end()).join(u'\n')}
      .join(u'|');
}

void UnifiedTextToolPanel::aggiornaSulPosto(const DesignScreenBridge& b, const TextElementPtr& testo) {
  const auto cursore = [this](const char* name, double value, const QString& shown) {
    if (auto* row = corpo_->findChild<SettingsSliderRow*>(QString::fromLatin1(name))) {
      row->setValue(value);
      row->setValueText(shown);
    }
  };
  const auto chip = [this](const QString& name, bool lit) {
    if (auto* c = corpo_->findChild<SettingsChip*>(name)) c->setSelected(lit);
  };
  const TextAlign align = testo ? testo->textAlign : TextAlign::start;
  chip(QStringLiteral("testo-allinea-start"), align == TextAlign::start || align == TextAlign::left);
  chip(QStringLiteral("testo-allinea-center"), align == TextAlign::center);
  chip(QStringLiteral("testo-allinea-end"), align == TextAlign::end || align == TextAlign::right);
  const double radius = testo ? testo->circularRadius : b.textCircularRadius;
  cursore("testo-raggio", radius, QString::number(std::lround(radius)));
  const double size = testo ? testo->fontSize : b.textFontSize;
  cursore("testo-dimensione", size, QString::number(std::lround(size)) + QStringLiteral(" pt"));
  const double spacing = testo ? testo->letterSpacing : b.textLetterSpacing;
  cursore("testo-spaziatura", spacing, testoSpaziatura(spacing));
  if (testo) {
    cursore("testo-interlinea", testo->lineHeight, testoInterlinea(testo->lineHeight));
    const std::optional<double> k =
        b.pxPerMmDelFoglio && *b.pxPerMmDelFoglio > 0 ? b.pxPerMmDelFoglio : std::nullopt;
    cursore("testo-contorno", k ? testo->outlineWidth / *k : testo->outlineWidth,
            testoContorno(testo->outlineWidth, k));
  }
  if (auto* button = corpo_->findChild<QPushButton*>(QStringLiteral("testo-colore")))
    mostraColore(button, testo ? testo->color : b.penColor());
  if (auto* list = corpo_->findChild<QListWidget*>(QStringLiteral("testo-famiglie"))) {
    const QString attuale = testo && !testo->fontFamily.isEmpty() ? testo->fontFamily : b.textFontFamily;
    for (int i = 0; i < list->count(); ++i) segnaFamiglia(list->item(i), attuale);
  }
}

}  // namespace orv::ui
