#include "orv_canvas_ui/src/features/design/foto_pro/foto_pro_panel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/foto_pro/foto_piu_controlli.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/theme/orv_colors.h"
#include "orv_canvas_ui/src/widgets/cursore_senza_rotella.h"
#include "orv_design_core/src/photo/foto_pronti.h"

namespace orv::ui {

namespace {

// The four main sliders: key, label, help, minimum, and the value they set.
struct MainSlider {
  const char* key;
  const char* label;
  const char* help;
  double min;
  double PhotoEditParams::*value;
};

constexpr MainSlider kMainSliders[] = {
    {"edita_luce", "design.edita_luce", "design.edita_luce_aiuto", -1, &PhotoEditParams::exposure},
    {"edita_contrasto", "design.edita_contrasto", "design.edita_contrasto_aiuto", -1,
     &PhotoEditParams::contrast},
    {"edita_colore", "design.edita_colore", "design.edita_colore_aiuto", -1, &PhotoEditParams::saturation},
    {"edita_nitidezza", "design.edita_nitidezza", "design.edita_nitidezza_aiuto", 0,
     &PhotoEditParams::sharpness},
};

struct ReadyLook {
  FotoPronto look;
  const char* name;
  const char* label;
  QRgb from;
  QRgb to;
};

constexpr ReadyLook kLooks[] = {
    {FotoPronto::pelle, "pelle", "design.edita_pronto_pelle", 0xFFC9A184, 0xFF7B5440},
    {FotoPronto::stencil, "stencil", "design.edita_pronto_stencil", 0xFFFFFFFF, 0xFF000000},
    {FotoPronto::schizzo, "schizzo", "design.edita_pronto_schizzo", 0xFFE2E2E2, 0xFF666666},
};

QString tileStyle(const ReadyLook& look, bool chosen, const QWidget* context) {
  const QColor border = chosen ? OrvColors::orvTextPrimary(context) : OrvColors::orvBorder(context);
  return QStringLiteral(
             "QPushButton{min-height:48px;border-radius:8px;border:%1px solid %2;"
             "background:qlineargradient(x1:0,y1:0,x2:1,y2:1,stop:0 %3,stop:1 %4);}")
      .arg(chosen ? QStringLiteral("2.5") : QStringLiteral("1"), border.name(QColor::HexArgb),
           QColor::fromRgba(look.from).name(), QColor::fromRgba(look.to).name());
}

// A small ring that turns while the session is busy.
class Rotella : public QWidget {
 public:
  explicit Rotella(QWidget* parent) : QWidget(parent) {
    setFixedSize(16, 16);
    startTimer(80);
  }

 protected:
  void timerEvent(QTimerEvent*) override {
    angle_ = (angle_ + 30) % 360;
    if (isVisible()) update();
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(OrvColors::orvTextPrimary(this), 2));
    p.drawArc(QRectF(2, 2, 12, 12), angle_ * 16, 270 * 16);
  }

 private:
  int angle_ = 0;
};

}  // namespace

QWidget* rotellaFoto(QWidget* parent) {
  return new Rotella(parent);
}

CorpoFoto corpoFoto(QWidget* parent) {
  auto* scroll = new QScrollArea(parent);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* body = new QWidget(scroll);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  return {scroll, body, column};
}

void vestiPannelloFoto(QFrame& panel, const QWidget* context, int width) {
  panel.setFrameShape(QFrame::StyledPanel);
  panel.setAutoFillBackground(true);
  QPalette shade = panel.palette();
  QColor surface = OrvColors::orvSurface(context);
  surface.setAlphaF(0.97);
  shade.setColor(QPalette::Window, surface);
  panel.setPalette(shade);
  panel.setFixedWidth(width);
}

QPointF offsetPannelloFoto(QPointF offset, QSizeF screen) {
  const double w = screen.width();
  const double h = screen.height();
  return QPointF(clampSicuro(offset.x(), -w / 2 + 60, w / 2 - 60), clampSicuro(offset.y(), -h + 220, 60));
}

// EditaSchede

EditaSchede::EditaSchede(bool ritocco, std::function<void()> alSistema, std::function<void()> alRitocca,
                         QWidget* parent)
    : QWidget(parent), ritocco_(ritocco), alSistema_(std::move(alSistema)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  sistema_ = new QPushButton(testoFoto("design.edita_scheda_sistema"), this);
  sistema_->setObjectName(QStringLiteral("edita_scheda_sistema"));
  ritocca_ = new QPushButton(testoFoto("design.edita_scheda_ritocca"), this);
  ritocca_->setObjectName(QStringLiteral("edita_scheda_ritocca"));
  for (QPushButton* tab : {sistema_, ritocca_}) {
    tab->setFlat(true);
    row->addWidget(tab, 1);
  }
  QFont bold = sistema_->font();
  bold.setBold(true);
  (ritocco_ ? ritocca_ : sistema_)->setFont(bold);
  QObject::connect(sistema_, &QPushButton::clicked, this, [this] {
    if (ritocco_ && alSistema_) alSistema_();
  });
  QObject::connect(ritocca_, &QPushButton::clicked, this, [this] {
    if (!ritocco_ && alRitocca_) alRitocca_();
  });
  setAlRitocca(std::move(alRitocca));
}

void EditaSchede::setAlSistema(std::function<void()> alSistema) {
  alSistema_ = std::move(alSistema);
  sistema_->setEnabled(!ritocco_ || bool(alSistema_));
}

void EditaSchede::setAlRitocca(std::function<void()> alRitocca) {
  alRitocca_ = std::move(alRitocca);
  sistema_->setEnabled(!ritocco_ || bool(alSistema_));
  ritocca_->setEnabled(ritocco_ || bool(alRitocca_));
}

// FotoPannelloSpostabile

FotoPannelloSpostabile::FotoPannelloSpostabile(std::shared_ptr<Offset> posizione, QWidget* figlio,
                                               QWidget* parent)
    : QWidget(parent), posizione_(std::move(posizione)), figlio_(figlio) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  maniglia_ = new QWidget(this);
  maniglia_->setObjectName(QStringLiteral("foto_pannello_maniglia"));
  maniglia_->setFixedSize(120, 22);
  maniglia_->setCursor(Qt::OpenHandCursor);
  maniglia_->installEventFilter(this);
  column->addWidget(maniglia_, 0, Qt::AlignHCenter);
  figlio_->setParent(this);
  column->addWidget(figlio_);
  ascolto_ = posizione_->addListener([this] { colloca(); });
  if (parent) parent->installEventFilter(this);
  colloca();
  show();
  raise();
}

FotoPannelloSpostabile::~FotoPannelloSpostabile() {
  posizione_->removeListener(ascolto_);
}

void FotoPannelloSpostabile::colloca() {
  QWidget* area = parentWidget();
  if (!area) return;
  adjustSize();
  const QSize own = sizeHint().expandedTo(minimumSizeHint());
  const int w = std::min(own.width(), std::max(0, area->width() - 16));
  const int h = std::min(own.height(), std::max(0, area->height() - 8 - 74));
  const QPointF offset = posizione_->value();
  const double x = (area->width() - w) / 2.0 + offset.x();
  const double y = area->height() - 74 - h + offset.y();
  setGeometry(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(std::max(8.0, y))), w, h);
  raise();
}

bool FotoPannelloSpostabile::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget()) {
    if (event->type() == QEvent::Resize) colloca();
    return false;
  }
  if (watched == maniglia_) {
    switch (event->type()) {
      case QEvent::Paint: {
        QPainter p(maniglia_);
        p.setRenderHint(QPainter::Antialiasing);
        QColor bar = OrvColors::orvTextMuted(this);
        bar.setAlphaF(0.7);
        p.setPen(Qt::NoPen);
        p.setBrush(bar);
        p.drawRoundedRect(QRectF((120 - 44) / 2.0, (22 - 5) / 2.0, 44, 5), 2.5, 2.5);
        return true;
      }
      case QEvent::MouseButtonPress:
        presa_ = static_cast<QMouseEvent*>(event)->globalPosition();
        offsetAllaPresa_ = posizione_->value();
        return true;
      case QEvent::MouseMove:
        if (presa_) {
          const QPointF moved = static_cast<QMouseEvent*>(event)->globalPosition() - *presa_;
          const QWidget* screen = window();
          posizione_->setValue(offsetPannelloFoto(offsetAllaPresa_ + moved, QSizeF(screen->size())));
        }
        return true;
      case QEvent::MouseButtonRelease:
        presa_.reset();
        return true;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// FotoProPanel

FotoProPanel::FotoProPanel(FotoProPanelProps props, QWidget* parent)
    : QFrame(parent), props_(std::move(props)) {
  setObjectName(QStringLiteral("edita_pannello"));
  vestiPannelloFoto(*this, parent, 300);
  costruisci();
  ascolto_ = props_.sessione->addListener([this] { aggiorna(); });
  aggiorna();
}

FotoProPanel::~FotoProPanel() {
  if (props_.vivo.isAlive()) props_.sessione->removeListener(ascolto_);
}

void FotoProPanel::costruisci() {
  FotoProSession& session = *props_.sessione;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 10, 12, 10);

  auto* header = new QHBoxLayout();
  auto* titles = new QVBoxLayout();
  auto* title = new QLabel(testoFoto("design.sel_edit"), this);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  titles->addWidget(title);
  sottotitolo_ = new QLabel(this);
  sottotitolo_->setObjectName(QStringLiteral("edita_sottotitolo"));
  titles->addWidget(sottotitolo_);
  header->addLayout(titles, 1);
  rotella_ = new Rotella(this);
  header->addWidget(rotella_);
  chiudi_ = new QPushButton(QStringLiteral("\u2715"), this);
  chiudi_->setObjectName(QStringLiteral("foto_chiudi"));
  chiudi_->setToolTip(testoFoto("design.foto_chiudi"));
  chiudi_->setFlat(true);
  header->addWidget(chiudi_);
  column->addLayout(header);
  QObject::connect(chiudi_, &QPushButton::clicked, this, [this] {
    if (props_.alChiudi) props_.alChiudi();
  });

  if (session.suImmagine) {
    schede_ = new EditaSchede(false, nullptr, props_.alRitocco, this);
    column->addWidget(schede_);
  }

  const auto [scroll, body, inner] = corpoFoto(this);

  auto_ = new QPushButton(testoFoto("design.edita_auto"), body);
  auto_->setObjectName(QStringLiteral("edita_auto"));
  auto_->setMinimumHeight(42);
  inner->addWidget(auto_);
  QObject::connect(auto_, &QPushButton::clicked, this, [this] {
    FotoProSession& s = *props_.sessione;
    if (!s.istogramma) return;
    if (eAuto(s.adjustments, s.istogramma)) {
      PhotoAdjustments next = s.adjustments;
      next.levels = ToneLevels{};
      setAdjustments(s, next);
    } else {
      setAdjustments(s, conAuto(s.adjustments, *s.istogramma));
    }
  });

  for (int i = 0; i < static_cast<int>(std::size(kMainSliders)); ++i) {
    const MainSlider& m = kMainSliders[i];
    auto* slider =
        new FotoSlider({.grande = true, .etichetta = QString::fromLatin1(m.label), .min = m.min}, body);
    slider->setObjectName(QString::fromLatin1(m.key));
    slider->slider()->setObjectName(QString::fromLatin1(m.key) + QStringLiteral("_cursore"));
    inner->addWidget(slider);
    cursori_.push_back(slider);
  }

  auto* ready = new QLabel(testoFoto("design.edita_pronti"), body);
  ready->setFont(bold);
  inner->addWidget(ready);
  auto* tiles = new QHBoxLayout();
  tiles->setSpacing(6);
  for (const ReadyLook& look : kLooks) {
    auto* tile = new QWidget(body);
    auto* tileColumn = new QVBoxLayout(tile);
    tileColumn->setContentsMargins(0, 0, 0, 0);
    auto* swatch = new QPushButton(tile);
    swatch->setObjectName(QStringLiteral("edita_pronto_") + QString::fromLatin1(look.name));
    auto* name = new QLabel(testoFoto(look.label), tile);
    name->setAlignment(Qt::AlignHCenter);
    // The three tiles share the panel's width equally, whatever the length of the names.
    name->setSizePolicy(QSizePolicy::Ignored, name->sizePolicy().verticalPolicy());
    tileColumn->addWidget(swatch);
    tileColumn->addWidget(name);
    tiles->addWidget(tile, 1);
    pronti_.push_back(swatch);
    const FotoPronto which = look.look;
    QObject::connect(swatch, &QPushButton::clicked, this, [this, which] {
      setAdjustments(*props_.sessione, pronto(which, props_.sessione->istogramma));
    });
  }
  inner->addLayout(tiles);
  rigaPreset_ = new QWidget(body);
  new QHBoxLayout(rigaPreset_);
  rigaPreset_->layout()->setContentsMargins(0, 0, 0, 0);
  inner->addWidget(rigaPreset_);

  piu_ = new QPushButton(body);
  piu_->setObjectName(QStringLiteral("edita_piu"));
  piu_->setFlat(true);
  inner->addWidget(piu_);
  QObject::connect(piu_, &QPushButton::clicked, this,
                   [this] { setPiuControlli(*props_.sessione, !props_.sessione->piuControlli); });
  piuControlli_ = new FotoPiuControlli(
      {.sessione = &session, .alLazo = props_.alLazo, .alRiempiBuco = props_.alRiempiBuco}, body);
  inner->addWidget(piuControlli_);
  inner->addStretch(1);
  scroll->setWidget(body);
  column->addWidget(scroll, 1);

  if (session.suImmagine) {
    auto* hint = new QLabel(testoFoto("design.edita_tieni_premuto"), this);
    hint->setObjectName(QStringLiteral("edita_tieni_premuto"));
    hint->setWordWrap(true);
    column->addWidget(hint);
  }
  auto* buttons = new QHBoxLayout();
  torna_ = new QPushButton(testoFoto("design.edita_torna"), this);
  torna_->setObjectName(QStringLiteral("edita_torna"));
  fatto_ = new QPushButton(testoFoto("design.edita_fatto"), this);
  fatto_->setObjectName(QStringLiteral("edita_fatto"));
  fatto_->setDefault(true);
  buttons->addWidget(torna_, 1);
  buttons->addWidget(fatto_, 1);
  column->addLayout(buttons);
  QObject::connect(torna_, &QPushButton::clicked, this, [this] { tornaComEra(*props_.sessione); });
  QObject::connect(fatto_, &QPushButton::clicked, this, [this] {
    if (props_.alFatto) props_.alFatto();
  });
}

void FotoProPanel::setAlLazo(std::function<void()> alLazo) {
  props_.alLazo = std::move(alLazo);
  if (piuControlli_) piuControlli_->setAlLazo(props_.alLazo);
}

void FotoProPanel::cambiaParametro(int which, double value) {
  FotoProSession& s = *props_.sessione;
  PhotoAdjustments next = s.adjustments;
  next.params.*(kMainSliders[which].value) = value;
  setAdjustments(s, next);
}

void FotoProPanel::aggiorna() {
  const FotoProSession& s = *props_.sessione;
  const bool busy = s.busy;
  if (s.etichetta) {
    const QString text = props_.gpuPronta ? *s.etichetta : testoFoto("design.foto_gpu_assente");
    sottotitolo_->setText(sottotitolo_->fontMetrics().elidedText(text, Qt::ElideRight, 220));
  }
  sottotitolo_->setVisible(s.etichetta.has_value());
  rotella_->setVisible(busy);
  chiudi_->setEnabled(!busy);
  if (schede_) schede_->setAlRitocca(busy ? nullptr : props_.alRitocco);

  const bool isAuto = eAuto(s.adjustments, s.istogramma);
  auto_->setText((isAuto ? QStringLiteral("\u2713 ") : QStringLiteral("\u2728 ")) +
                 testoFoto("design.edita_auto"));
  auto_->setEnabled(s.istogramma.has_value() && !busy);
  QColor autoBack = OrvColors::orvTextPrimary(this);
  autoBack.setAlphaF(0.75);
  // On the dark background the label takes the card's colour, or it could not be read.
  auto_->setStyleSheet(isAuto ? QStringLiteral("QPushButton{background:%1;color:%2;}")
                                    .arg(autoBack.name(QColor::HexArgb), OrvColors::orvCard(this).name())
                              : QString());

  for (int i = 0; i < static_cast<int>(cursori_.size()); ++i) {
    const MainSlider& m = kMainSliders[i];
    const double value = s.adjustments.params.*(m.value);
    std::function<void(double)> change;
    if (!busy) change = [this, i](double v) { cambiaParametro(i, v); };
    cursori_[static_cast<std::size_t>(i)]->aggiorna({.grande = true,
                                                     .aiuto = QString::fromLatin1(m.help),
                                                     .etichetta = QString::fromLatin1(m.label),
                                                     .valore = value,
                                                     .min = m.min,
                                                     .alCambio = std::move(change),
                                                     .decimali = 0,
                                                     .valoreMostrato = value * 100});
  }

  const std::optional<FotoPronto> chosen = qualePronto(s.adjustments, s.istogramma);
  for (std::size_t i = 0; i < pronti_.size(); ++i) {
    pronti_[i]->setStyleSheet(tileStyle(kLooks[i], chosen == kLooks[i].look, this));
    pronti_[i]->setEnabled(!busy);
  }
  aggiornaPreset();

  piu_->setText(testoFoto("design.edita_piu_controlli") +
                (s.piuControlli ? QStringLiteral("  \u25B4") : QStringLiteral("  \u25B8")));
  piuControlli_->setVisible(s.piuControlli);
  if (s.piuControlli) piuControlli_->aggiorna();
  torna_->setEnabled(!busy && puoTornare(s));
  fatto_->setEnabled(canApply(s));
}

void FotoProPanel::aggiornaPreset() {
  FotoProSession& s = *props_.sessione;
  auto* row = static_cast<QHBoxLayout*>(rigaPreset_->layout());
  if (presetMostrati_ != static_cast<int>(s.preset.size())) {
    while (QLayoutItem* item = row->takeAt(0)) {
      delete item->widget();
      delete item;
    }
    for (int i = 0; i < static_cast<int>(s.preset.size()); ++i) {
      auto* chip = new QPushButton(
          testoFoto("design.edita_mio_n", {{QStringLiteral("n"), QString::number(i + 1)}}), rigaPreset_);
      chip->setObjectName(QStringLiteral("edita_mio_%1").arg(i));
      chip->setCheckable(true);
      auto* remove = new QPushButton(QStringLiteral("\u2715"), rigaPreset_);
      remove->setObjectName(QStringLiteral("edita_mio_togli_%1").arg(i));
      remove->setToolTip(testoFoto("design.edita_mio_togli"));
      remove->setFlat(true);
      row->addWidget(chip);
      row->addWidget(remove);
      QObject::connect(chip, &QPushButton::clicked, this, [this, i] {
        FotoProSession& session = *props_.sessione;
        if (i < static_cast<int>(session.preset.size()))
          setAdjustments(session, session.preset[static_cast<std::size_t>(i)]);
      });
      QObject::connect(remove, &QPushButton::clicked, this,
                       [this, i] { eliminaPreset(*props_.sessione, props_.prefs, i); });
    }
    auto* save =
        new QPushButton(QStringLiteral("\U0001F516 ") + testoFoto("design.edita_mio_salva"), rigaPreset_);
    save->setObjectName(QStringLiteral("edita_mio_salva"));
    row->addWidget(save);
    row->addStretch(1);
    QObject::connect(save, &QPushButton::clicked, this,
                     [this] { salvaPreset(*props_.sessione, props_.prefs); });
    presetMostrati_ = static_cast<int>(s.preset.size());
  }
  for (int i = 0; i < static_cast<int>(s.preset.size()); ++i) {
    if (auto* chip = rigaPreset_->findChild<QPushButton*>(QStringLiteral("edita_mio_%1").arg(i))) {
      const QSignalBlocker quiet(chip);
      chip->setChecked(s.adjustments == s.preset[static_cast<std::size_t>(i)]);
      chip->setEnabled(!s.busy);
    }
  }
  if (auto* save = rigaPreset_->findChild<QPushButton*>(QStringLiteral("edita_mio_salva")))
    save->setEnabled(!s.adjustments.isIdentity() && !s.busy);
}

}  // namespace orv::ui
