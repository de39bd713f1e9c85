#include "orv_canvas_ui/src/features/design/widgets/brush_cards/pennello_scheda.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/widgets/brush_cards/design_brush_settings_panel.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/pennello_base.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/pennello_tavoletta.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/cambio_animato.h"
#include "orv_design_core/src/brushes/impostazioni_base_pennello.h"

namespace orv::ui {
namespace {

QString testoScheda(const QString& key) {
  return S::current()->t(key);
}

QPushButton* bottone(const QString& key, const QString& text, bool filled, std::function<void()> onTap) {
  auto* button = new QPushButton(text);
  button->setObjectName(key);
  button->setCursor(Qt::PointingHandCursor);
  button->setMinimumHeight(34);
  button->setStyleSheet(
      filled
          ? QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 10px; "
                           "padding: 0 16px; font-weight: 700; }")
                .arg(settings_kit::accent().name())
          : QStringLiteral("QPushButton { background: transparent; color: %1; border: none; "
                           "padding: 0 8px; font-weight: 600; }")
                .arg(settings_kit::accent().name()));
  QObject::connect(button, &QPushButton::clicked, button, [onTap = std::move(onTap)] {
    if (onTap) onTap();
  });
  return button;
}

// A tab of the strip: near-white with bold text when selected, transparent with medium,
// muted text otherwise, changing over `kCambioMs`.
class SchedaDellaStriscia final : public QPushButton {
 public:
  SchedaDellaStriscia(const QString& key, const QString& text, bool selected, std::function<void()> onTap)
      : QPushButton(text), cambio_(new CambioAnimato(this, _Schede::kCambioMs, selected)) {
    setObjectName(key);
    setCursor(Qt::PointingHandCursor);
    setCheckable(true);
    setChecked(selected);
    setMinimumHeight(30);
    QObject::connect(this, &QPushButton::clicked, this, [this, onTap = std::move(onTap)] {
      // The look follows the card's flag, not the button's own toggling.
      setChecked(cambio_->acceso());
      if (onTap) onTap();
    });
  }
  void seleziona(bool selected) {
    setChecked(selected);
    cambio_->vai(selected);
  }
  double aspetto() const { return cambio_->valore(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = cambio_->valore();
    p.setPen(Qt::NoPen);
    p.setBrush(mescolaColori(QColor(0xFC, 0xFC, 0xFD, 0), QColor(0xFC, 0xFC, 0xFD), t));
    p.drawRoundedRect(QRectF(rect()), 8, 8);
    QFont f = font();
    f.setWeight(t >= 0.5 ? QFont::Bold : QFont::Medium);
    p.setFont(f);
    p.setPen(mescolaColori(settings_kit::text(0.55), settings_kit::text(0.9), t));
    p.drawText(rect(), Qt::AlignCenter, text());
  }

 private:
  CambioAnimato* cambio_;
};

}  // namespace

_Schede::_Schede(bool avanzate, std::function<void(bool)> onCambia, QWidget* parent)
    : QWidget(parent), onCambia_(std::move(onCambia)) {
  setObjectName(QStringLiteral("pennello-schede"));
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(QStringLiteral("#pennello-schede { background: #EEF0F3; border-radius: 10px; }"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(3, 3, 3, 3);
  row->setSpacing(3);
  auto* base =
      new SchedaDellaStriscia(QStringLiteral("pennello-base"),
                              testoScheda(QStringLiteral("design.pennello_base")), !avanzate, [this] {
                                if (onCambia_) onCambia_(false);
                              });
  auto* advanced =
      new SchedaDellaStriscia(QStringLiteral("pennello-avanzate"),
                              testoScheda(QStringLiteral("design.pennello_avanzate")), avanzate, [this] {
                                if (onCambia_) onCambia_(true);
                              });
  base_ = base;
  avanzate_ = advanced;
  row->addWidget(base_, 1);
  row->addWidget(avanzate_, 1);
}

void _Schede::setAvanzate(bool avanzate) {
  static_cast<SchedaDellaStriscia*>(base_)->seleziona(!avanzate);
  static_cast<SchedaDellaStriscia*>(avanzate_)->seleziona(avanzate);
}

double _Schede::aspetto(bool avanzate) const {
  return static_cast<const SchedaDellaStriscia*>(avanzate ? avanzate_ : base_)->aspetto();
}

PennelloScheda::PennelloScheda(Input input, QWidget* parent)
    : QWidget(parent), input_(std::move(input)), conPennello_(input_.brush.has_value()) {
  setObjectName(QStringLiteral("pennello-scheda"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  QPushButton* back =
      bottone(QStringLiteral("pennello-indietro"),
              QStringLiteral("‹ ") + testoScheda(QStringLiteral("design.astuccio_titolo")), false, [this] {
                if (input_.onBack) input_.onBack();
              });
  column->addWidget(back, 0, Qt::AlignLeft);
  tavoletta_ = new PennelloTavoletta(
      {input_.brush, input_.penColor, input_.penWidth, input_.penOpacity, _correzione()}, 88, this);
  column->addWidget(tavoletta_);
  if (conPennello_) {
    column->addSpacing(10);
    schede_ = new _Schede(
        false, [this](bool advanced) { setAvanzate(advanced); }, this);
    column->addWidget(schede_);
  }
  column->addSpacing(6);
  scorre_ = new QScrollArea(this);
  scorre_->setObjectName(QStringLiteral("pennello-corpo"));
  scorre_->setFrameShape(QFrame::NoFrame);
  scorre_->setWidgetResizable(true);
  scorre_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  column->addWidget(scorre_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(0, 8, 0, 0);
  buttons->addWidget(bottone(QStringLiteral("pennello-ripristina"),
                             testoScheda(QStringLiteral("design.pennello_ripristina")), false, [this] {
                               if (input_.onReset) input_.onReset();
                             }));
  duplica_ = bottone(QStringLiteral("pennello-duplica"),
                     testoScheda(QStringLiteral("design.astuccio_duplica")), false, [this] {
                       if (input_.onDuplicate) input_.onDuplicate();
                     });
  buttons->addWidget(duplica_);
  duplica_->setVisible(static_cast<bool>(input_.onDuplicate));
  buttons->addStretch(1);
  buttons->addWidget(bottone(QStringLiteral("pennello-fatto"),
                             testoScheda(QStringLiteral("design.text_done_button")), true, [this] {
                               if (input_.onDone) input_.onDone();
                             }));
  column->addLayout(buttons);
  _corpo();
}

double PennelloScheda::_correzione() const {
  if (input_.brush) return input_.brush->streamline;
  return ImpostazioniBasePennello::instance().correzione(input_.brushId).value_or(0.35);
}

void PennelloScheda::_correggi(double value) {
  if (!input_.brush) {
    ImpostazioniBasePennello::instance().impostaCorrezione(input_.brushId, value);
    return;
  }
  StampBrush next = *input_.brush;
  next.streamline = value;
  if (input_.onBrushChanged) input_.onBrushChanged(next);
}

void PennelloScheda::setAvanzate(bool avanzate) {
  if (avanzate == avanzate_) return;
  avanzate_ = avanzate;
  if (schede_) schede_->setAvanzate(avanzate);
  _corpo();
}

void PennelloScheda::_corpo() {
  PennelloBase::Input base{
      input_.brushId,    input_.penWidth,  input_.pxPerMm, input_.onPenWidth,
      input_.penOpacity, input_.onOpacity, _correzione(),  [this](double v) { _correggi(v); },
      input_.showSize};
  const bool advanced = avanzate_ && input_.brush;
  DesignBrushSettingsPanel::Props panel;
  if (input_.brush) {
    panel.brush = *input_.brush;
    panel.previewColor = input_.penColor;
    panel.onChanged = input_.onBrushChanged;
    panel.advancedOnly = true;
    panel.taraturaFissa = input_.taraturaFissa;
    panel.spaziaturaAgisce = input_.spaziaturaAgisce;
  }
  // The shown body follows new values in place; a tab change builds the other one.
  if (advanced && pannello_) {
    pannello_->setProps(std::move(panel));
    return;
  }
  if (!advanced && base_) {
    base_->aggiorna(std::move(base));
    return;
  }
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 4, 0);
  column->setSpacing(0);
  base_ = nullptr;
  pannello_ = nullptr;
  if (advanced) {
    column->addWidget(new PennelloPressione(input_.brushId, body));
    pannello_ = new DesignBrushSettingsPanel(std::move(panel), body);
    column->addWidget(pannello_);
  } else {
    base_ = new PennelloBase(std::move(base), body);
    column->addWidget(base_);
  }
  column->addStretch(1);
  if (QWidget* old = scorre_->takeWidget()) {
    // A tab whose tap asked for this may still be running.
    old->hide();
    old->deleteLater();
  }
  scorre_->setWidget(body);
}

void PennelloScheda::aggiorna(Input input) {
  const bool hadBrush = conPennello_;
  input_ = std::move(input);
  tavoletta_->aggiorna({input_.brush, input_.penColor, input_.penWidth, input_.penOpacity, _correzione()});
  duplica_->setVisible(static_cast<bool>(input_.onDuplicate));
  if (hadBrush != input_.brush.has_value()) {
    // A brush that came or went changes the card's shape: only the base tab without one.
    conPennello_ = input_.brush.has_value();
    if (schede_) schede_->setVisible(conPennello_);
    if (!conPennello_) avanzate_ = false;
    base_ = nullptr;
    pannello_ = nullptr;
  }
  _corpo();
}

}  // namespace orv::ui
