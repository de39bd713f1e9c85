#include "orv_canvas_ui/src/features/design/workspace/genera/unified_genera_side_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

#include "orv_canvas_ui/src/features/design/workspace/genera/esempio_stile_painter.h"
#include "orv_canvas_ui/src/features/design/workspace/genera/griglia_risultati_genera.h"
#include "orv_canvas_ui/src/features/design/workspace/genera/tessera_stile_genera.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/popups/popup_spostabile.h"

namespace orv::ui {
namespace {

constexpr QRgb kAccent = 0xFF6B7280;

QString t(const char* key) {
  return S::current()->t(QString::fromLatin1(key));
}

QLabel* titoletto(const char* key, QWidget* parent) {
  auto* label = new QLabel(t(key).toUpper(), parent);
  QFont font = label->font();
  font.setPointSizeF(font.pointSizeF() * 0.8);
  font.setWeight(QFont::DemiBold);
  label->setFont(font);
  label->setStyleSheet(QStringLiteral("color: #6B7280;"));
  return label;
}

}  // namespace

QPushButton* generaChip(const QString& text, const QString& key, bool selected, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(key);
  button->setCheckable(true);
  button->setChecked(selected);
  button->setCursor(Qt::PointingHandCursor);
  button->setStyleSheet(
      QStringLiteral("QPushButton { border: 1px solid #D1D5DB; border-radius: 12px; "
                     "padding: 4px 10px; background: #F9FAFB; }"
                     "QPushButton:checked { border-color: #2563EB; background: #DBEAFE; "
                     "color: #1D4ED8; }"));
  return button;
}

const QStringList& mainGeneraStyles() {
  static const QStringList styles{QStringLiteral("oldschool"), QStringLiteral("fineline"),
                                  QStringLiteral("microrealism"), QStringLiteral("blackwork")};
  return styles;
}

UnifiedGeneraSidePanel::UnifiedGeneraSidePanel(std::function<GeneraPanelInputs()> inputs, bool inPopup,
                                               QWidget* parent)
    : QWidget(parent), read_(std::move(inputs)), inPopup_(inPopup) {
  setObjectName(QStringLiteral("genera-pannello"));
  inputs_ = read_();
  build();
  // Starts open when the prompt already holds text.
  expanded_ = inputs_.prompt && !inputs_.prompt->text().trimmed().isEmpty();
  rebuildBody();
}

UnifiedGeneraSidePanel::~UnifiedGeneraSidePanel() = default;

void UnifiedGeneraSidePanel::build() {
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(inPopup_ ? 12 : 10, inPopup_ ? 10 : 10, inPopup_ ? 12 : 10, inPopup_ ? 2 : 10);
  column_->setSpacing(8);
  if (!inPopup_) {
    title_ = new QLabel(t("design.genera_title"), this);
    QFont bold = title_->font();
    bold.setWeight(QFont::Bold);
    title_->setFont(bold);
    title_->setStyleSheet(QStringLiteral("color: #6B7280;"));
    column_->addWidget(title_);
  }
  field_ = new QPlainTextEdit(this);
  field_->setObjectName(QStringLiteral("genera-prompt"));
  field_->setPlaceholderText(t("design.genera_hint"));
  field_->setTabChangesFocus(true);
  field_->installEventFilter(this);
  if (inputs_.prompt) field_->setPlainText(inputs_.prompt->text());
  connect(field_, &QPlainTextEdit::textChanged, this, [this] {
    if (writingPrompt_ || !inputs_.prompt) return;
    writingPrompt_ = true;
    inputs_.prompt->setText(field_->toPlainText());
    writingPrompt_ = false;
    onPromptChanged();
  });
  if (inputs_.prompt) {
    promptSub_ = ListenerSubscription(*inputs_.prompt, [this] {
      if (writingPrompt_) return;
      writingPrompt_ = true;
      if (field_->toPlainText() != inputs_.prompt->text()) field_->setPlainText(inputs_.prompt->text());
      writingPrompt_ = false;
      onPromptChanged();
    });
  }
  column_->addWidget(field_);
  if (inputs_.opzioni) opzioniSub_ = ListenerSubscription(*inputs_.opzioni, [this] { rebuildBody(); });
  if (inputs_.risultati) {
    risultatiSub_ = ListenerSubscription(*inputs_.risultati, [this] {
      if (grid_) grid_->setRisultati(inputs_.risultati->value());
    });
  }
}

void UnifiedGeneraSidePanel::onPromptChanged() {
  if (!expanded_ && inputs_.prompt && !inputs_.prompt->text().trimmed().isEmpty()) setExpanded(true);
}

bool UnifiedGeneraSidePanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == field_) {
    if (event->type() == QEvent::FocusIn && !expanded_) setExpanded(true);
    if (event->type() == QEvent::FocusOut && expanded_ && field_->toPlainText().trimmed().isEmpty())
      setExpanded(false);
  }
  return QWidget::eventFilter(watched, event);
}

void UnifiedGeneraSidePanel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (inPopup_ || !DentroPopupSpostabile::di(this)) return;
  inPopup_ = true;
  column_->setContentsMargins(12, 10, 12, 2);
  if (title_) {
    title_->hide();
    title_->deleteLater();
    title_ = nullptr;
  }
  rebuildBody();
  update();
}

void UnifiedGeneraSidePanel::setExpanded(bool expanded) {
  if (expanded_ == expanded) return;
  expanded_ = expanded;
  rebuildBody();
}

void UnifiedGeneraSidePanel::refresh() {
  inputs_ = read_();
  rebuildBody();
}

void UnifiedGeneraSidePanel::rebuildBody() {
  const bool open = expanded_ || inPopup_;
  field_->setFixedHeight(open ? field_->fontMetrics().lineSpacing() * 4 + 12
                              : field_->fontMetrics().lineSpacing() + 14);
  if (body_) {
    body_->hide();
    body_->deleteLater();
    body_ = nullptr;
    grid_ = nullptr;
  }
  if (!open) {
    adjustSize();
    return;
  }
  body_ = new QWidget(this);
  auto* body = new QVBoxLayout(body_);
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(8);
  body->addWidget(titoletto("genera_pannello.stile", body_));
  body->addWidget(buildStyles(body_));
  body->addWidget(buildSwitch(body_));
  if (advanced_) {
    body->addWidget(buildAdvanced(body_));
  } else {
    auto* note = new QLabel(t("genera_pannello.nota_avanzate"), body_);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: #9CA3AF; font-size: 11px;"));
    body->addWidget(note);
  }
  body->addWidget(titoletto("genera_pannello.risultati", body_));
  grid_ = new GrigliaRisultatiGenera(inputs_.api, inputs_.onResult, body_);
  if (inputs_.risultati) grid_->setRisultati(inputs_.risultati->value());
  body->addWidget(grid_);
  auto* generate =
      new QPushButton(inputs_.generateLabel.isEmpty() ? t("design.generate") : inputs_.generateLabel, body_);
  generate->setObjectName(QStringLiteral("genera-tasto"));
  generate->setCursor(Qt::PointingHandCursor);
  generate->setStyleSheet(
      QStringLiteral("QPushButton { background: #2563EB; color: white; border: none; "
                     "border-radius: 8px; padding: 9px; font-weight: 600; }"));
  connect(generate, &QPushButton::clicked, this, [this] {
    if (inputs_.onGenerate) inputs_.onGenerate();
  });
  body->addWidget(generate);
  column_->addWidget(body_);
  body_->show();
  adjustSize();
}

QWidget* UnifiedGeneraSidePanel::buildStyles(QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(6);
  for (const QString& id : mainGeneraStyles()) {
    layout->addWidget(new TesseraStileGenera(
        id, id == inputs_.selectedStyle,
        [this, id] {
          if (inputs_.onStyle) inputs_.onStyle(id);
        },
        row));
  }
  return row;
}

QWidget* UnifiedGeneraSidePanel::buildSwitch(QWidget* parent) {
  auto* box = new QWidget(parent);
  box->setObjectName(QStringLiteral("genera-base-avanzate"));
  box->setStyleSheet(
      QStringLiteral("QPushButton { border: none; border-radius: 7px; padding: 5px; }"
                     "QPushButton:checked { background: white; font-weight: 600; }"
                     "QWidget#genera-base-avanzate { background: #E5E7EB; border-radius: 9px; }"));
  box->setAttribute(Qt::WA_StyledBackground);
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(3, 3, 3, 3);
  layout->setSpacing(3);
  for (const bool half : {false, true}) {
    auto* button = new QPushButton(t(half ? "genera_pannello.avanzate" : "genera_pannello.base"), box);
    button->setObjectName(half ? QStringLiteral("genera-avanzate") : QStringLiteral("genera-base"));
    button->setCheckable(true);
    button->setChecked(advanced_ == half);
    button->setCursor(Qt::PointingHandCursor);
    connect(button, &QPushButton::clicked, this, [this, half] {
      if (advanced_ == half) {
        rebuildBody();
        return;
      }
      advanced_ = half;
      rebuildBody();
    });
    layout->addWidget(button);
  }
  return box;
}

QWidget* UnifiedGeneraSidePanel::buildAdvanced(QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  if (inputs_.qualitaEProporzioni) column->addWidget(inputs_.qualitaEProporzioni(box));
  const GeneraOpzioni opzioni = inputs_.opzioni ? inputs_.opzioni->value() : GeneraOpzioni{};
  column->addWidget(new QLabel(t("genera_pannello.fantasia"), box));
  auto* slider = new QSlider(Qt::Horizontal, box);
  slider->setObjectName(QStringLiteral("genera-fantasia"));
  slider->setRange(0, 4);
  slider->setPageStep(1);
  slider->setValue(static_cast<int>(std::lround(std::clamp(opzioni.fantasia, 0.0, 1.0) * 4)));
  connect(slider, &QSlider::valueChanged, this, [this](int step) {
    if (inputs_.opzioni) inputs_.opzioni->setValue(inputs_.opzioni->value().copyWith(step / 4.0));
  });
  column->addWidget(slider);
  auto* ends = new QHBoxLayout();
  auto* follows = new QLabel(t("genera_pannello.fantasia_segue"), box);
  auto* free = new QLabel(t("genera_pannello.fantasia_libera"), box);
  for (QLabel* end : {follows, free}) end->setStyleSheet(QStringLiteral("color: #6B7280; font-size: 11px;"));
  ends->addWidget(follows);
  ends->addStretch();
  ends->addWidget(free);
  column->addLayout(ends);
  auto* reference = new QCheckBox(t("genera_pannello.riferimento"), box);
  reference->setObjectName(QStringLiteral("genera-riferimento"));
  reference->setChecked(opzioni.riferimento);
  connect(reference, &QCheckBox::toggled, this, [this](bool on) {
    if (inputs_.opzioni) inputs_.opzioni->setValue(inputs_.opzioni->value().copyWith(std::nullopt, on));
  });
  column->addWidget(reference);
  if (inputs_.models.size() > 1) {
    column->addWidget(new QLabel(t("tools.model"), box));
    auto* models = new QComboBox(box);
    models->setObjectName(QStringLiteral("genera-modello"));
    models->addItems(inputs_.models);
    models->setCurrentIndex(std::max<qsizetype>(0, inputs_.models.indexOf(inputs_.selectedModel)));
    connect(models, &QComboBox::textActivated, this, [this](const QString& model) {
      if (!model.isEmpty() && inputs_.onModel) inputs_.onModel(model);
    });
    column->addWidget(models);
  }
  column->addWidget(new QLabel(t("genera_pannello.altri_stili"), box));
  auto* chips = new QWidget(box);
  auto* wrap = new QGridLayout(chips);
  wrap->setContentsMargins(0, 0, 0, 0);
  wrap->setSpacing(5);
  int placed = 0;
  const auto add = [&](QPushButton* button) {
    wrap->addWidget(button, placed / 2, placed % 2);
    ++placed;
  };
  for (const QString& id : inputs_.styles) {
    if (mainGeneraStyles().contains(id)) continue;
    QPushButton* button = generaChip(nomeStileGenera(id), QStringLiteral("genera-altro-stile-") + id,
                                     id == inputs_.selectedStyle, chips);
    connect(button, &QPushButton::clicked, this, [this, id] {
      if (inputs_.onStyle) inputs_.onStyle(id);
    });
    add(button);
  }
  QPushButton* sheet = generaChip(QStringLiteral("\u25D0 ") + t("design.styles"),
                                  QStringLiteral("genera-stili"), false, chips);
  sheet->setCheckable(false);
  connect(sheet, &QPushButton::clicked, this, [this] {
    if (inputs_.onOpenStyles) inputs_.onOpenStyles();
  });
  add(sheet);
  column->addWidget(chips);
  return box;
}

void UnifiedGeneraSidePanel::paintEvent(QPaintEvent*) {
  if (inPopup_) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath card;
  card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
  QColor ground = QColor::fromRgba(0xFFFCFCFD);
  ground.setAlphaF(0.97);
  painter.fillPath(card, ground);
  QColor border = QColor::fromRgba(kAccent);
  border.setAlphaF(0.38);
  painter.setPen(QPen(border, 1));
  painter.drawPath(card);
}

}  // namespace orv::ui
