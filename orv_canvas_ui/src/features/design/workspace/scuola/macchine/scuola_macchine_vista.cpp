#include "orv_canvas_ui/src/features/design/workspace/scuola/macchine/scuola_macchine_vista.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/workspace/scuola/comune/scuola_testo_intero.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/corpo/scuola_corpo_3d.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/corpo/scuola_corpo_vista.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/macchine/scuola_macchina_3d.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_aghi.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_kit.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_design_core/src/surface/canvas.h"
#include "platform/src/animation_controller.h"

namespace orv::ui {

namespace {

constexpr std::uint32_t kCartaTrova = 0xFFF1F5F9;
constexpr double kAngoloTrova = 12;

// The card: a rounded light grey box whose drawing is clipped to it; a tap is a press and
// a release that did not drag.
class _CartaTrova : public QWidget {
 public:
  _CartaTrova(TrovaPezzoArea& area, QWidget* parent) : QWidget(parent), area_(area) {
    setObjectName(QStringLiteral("libro:trova.tocco"));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (width() <= 0 || height() <= 0) return;
    const QRectF riquadro = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath forma = rettangoloTondo(riquadro, kAngoloTrova);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(forma, QColor::fromRgba(kCartaTrova));
    const QImage disegno = dipintoPer(*this, [&](Canvas& canvas) {
      canvas.clipPath(forma);
      area_.painter().paint(canvas, QSizeF(width() / 0.7, height()));
    });
    painter.drawImage(QPointF(0, 0), disegno);
    painter.setPen(QPen(QColor::fromRgba(kRiga), 1));
    painter.drawPath(forma);
  }
  void mousePressEvent(QMouseEvent* event) override {
    event->accept();
    giu_ = event->position();
    mouse_ = event->pointingDevice() == nullptr ||
             event->pointingDevice()->type() == QInputDevice::DeviceType::Mouse;
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    event->accept();
    if (!giu_) return;
    const QPointF da = *giu_;
    giu_.reset();
    if (_trascinaDaDito(da, event->position(), mouse_)) return;
    area_._tocca(event->position());
  }

 private:
  TrovaPezzoArea& area_;
  std::optional<QPointF> giu_;
  bool mouse_ = true;
};

}  // namespace

TrovaPezzoArea::TrovaPezzoArea(Ingressi ingressi, QWidget* parent)
    : QWidget(parent),
      in_(std::move(ingressi)),
      trovato_(std::make_shared<PezzoOsservato>(in_.trovato)),
      sbagliato_(std::make_shared<PezzoOsservato>(in_.sbagliato)),
      fermo_(std::make_shared<ValueNotifier<double>>(0.0)) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  tocco_ = new _CartaTrova(*this, this);
  nuovoPainter();
}

TrovaPezzoArea::~TrovaPezzoArea() {
  ascolto_.reset();
  painter_.reset();
  trovato_->dispose();
  sbagliato_->dispose();
  fermo_->dispose();
}

void TrovaPezzoArea::nuovoPainter() {
  ascolto_.reset();
  MacchinaPainter::Opzioni opzioni;
  opzioni.sbagliato = sbagliato_;
  painter_ = std::make_unique<MacchinaPainter>(in_.colore, FaseMacchina(fermo_), in_.macchina, trovato_,
                                               std::move(opzioni));
  ascolto_ = ListenerSubscription(*painter_->ridisegno(), [this] { tocco_->update(); });
  tocco_->update();
}

void TrovaPezzoArea::aggiorna(Ingressi ingressi) {
  const bool altroDisegno = ingressi.macchina != in_.macchina || ingressi.colore != in_.colore;
  in_ = std::move(ingressi);
  if (altroDisegno) nuovoPainter();
  trovato_->setValue(in_.trovato);
  sbagliato_->setValue(in_.sbagliato);
}

std::optional<int> TrovaPezzoArea::_pezzoDelTocco(MacchinaScuola macchina, QPointF posizione, QSizeF carta) {
  const double larghezza = carta.width() / 0.7;
  const double altezza = carta.height();
  if (!(larghezza > 0) || !(altezza > 0)) return std::nullopt;
  return pezzoSulDisegno(macchina, {posizione.x() / larghezza, posizione.y() / altezza});
}

void TrovaPezzoArea::_tocca(QPointF posizione) {
  if (!in_.onScelta) return;
  const std::optional<int> pezzo = _pezzoDelTocco(in_.macchina, posizione, QSizeF(tocco_->size()));
  if (pezzo) in_.onScelta(*pezzo);
}

void TrovaPezzoArea::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const double w = width();
  const double h = height();
  const double larghezza = std::min(w, h * kRapporto);
  const double altezza = larghezza / kRapporto;
  tocco_->setGeometry(static_cast<int>(std::lround((w - larghezza) / 2)),
                      static_cast<int>(std::lround((h - altezza) / 2)),
                      static_cast<int>(std::lround(larghezza)), static_cast<int>(std::lround(altezza)));
}

}  // namespace orv::ui

namespace orv::ui {

namespace {

constexpr std::uint32_t kCartaMacchina = 0xFFF8FAFC;
constexpr std::int64_t kColpoMicros = 2'400'000;

// The machine's drawing: paints its painter at its whole size and hands each press to the
// plate (the selection follows the press, not the release).
class _SchemaMacchina : public QWidget {
 public:
  _SchemaMacchina(std::shared_ptr<const MacchinaPainter> painter, std::function<void(QPointF, QSizeF)> tocca,
                  QWidget* parent)
      : QWidget(parent), painter_(std::move(painter)), tocca_(std::move(tocca)) {
    setObjectName(QStringLiteral("libro:tavola.macchina.tocco"));
    ascolto_ = ListenerSubscription(*painter_->ridisegno(), [this] { update(); });
  }
  const MacchinaPainter& painter() const { return *painter_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (width() <= 0 || height() <= 0) return;
    const QImage immagine =
        dipintoPer(*this, [&](Canvas& canvas) { painter_->paint(canvas, QSizeF(size())); });
    QPainter(this).drawImage(QPointF(0, 0), immagine);
  }
  void mousePressEvent(QMouseEvent* event) override {
    event->accept();
    tocca_(event->position(), QSizeF(size()));
  }

 private:
  std::shared_ptr<const MacchinaPainter> painter_;
  std::function<void(QPointF, QSizeF)> tocca_;
  ListenerSubscription ascolto_;
};

// The view's box: its height follows the plate's ratio; every child but the switch fills it.
class _VistaMacchina : public QWidget {
 public:
  _VistaMacchina(std::function<double(int)> rapporto, QWidget* parent)
      : QWidget(parent), rapporto_(std::move(rapporto)) {
    altezzaDallaLarghezza(*this);
  }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override {
    return static_cast<int>(std::lround(width / rapporto_(width)));
  }
  QSize sizeHint() const override { return {640, heightForWidth(640)}; }
  void disponi() {
    for (QObject* figlio : children()) {
      auto* widget = qobject_cast<QWidget*>(figlio);
      if (!widget) continue;
      if (dynamic_cast<_SceltaVista*>(widget)) {
        widget->setGeometry(QRect(QPoint(8, 8), widget->sizeHint()));
        widget->raise();
      } else {
        widget->setGeometry(rect());
      }
    }
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    disponi();
  }

 private:
  std::function<double(int)> rapporto_;
};

QString nomeMacchina(MacchinaScuola macchina) {
  switch (macchina) {
    case MacchinaScuola::bobine:
      return QStringLiteral("bobine");
    case MacchinaScuola::rotativa:
      return QStringLiteral("rotativa");
    case MacchinaScuola::penna:
      return QStringLiteral("penna");
  }
  return {};
}

}  // namespace

namespace {

// One entry of the switch: at least 44 × 32, filled with the accent while it is the choice.
class _EntrataVista : public QWidget {
 public:
  _EntrataVista(bool valore, QString testo, std::uint32_t colore, std::function<void(bool)> scegli,
                QWidget* parent)
      : QWidget(parent),
        valore_(valore),
        testo_(std::move(testo)),
        colore_(colore),
        scegli_(std::move(scegli)) {
    setObjectName(valore ? QStringLiteral("libro:tavola.macchina.vista.3d")
                         : QStringLiteral("libro:tavola.macchina.vista.schema"));
    QFont carattere = font();
    carattere.setPixelSize(12);
    carattere.setWeight(QFont::Bold);
    setFont(carattere);
  }
  void scelta(bool si) {
    if (si == scelta_) return;
    scelta_ = si;
    update();
  }
  bool scelta() const { return scelta_; }
  QSize sizeHint() const override {
    return {static_cast<int>(std::ceil(std::max(44.0, QFontMetricsF(font()).horizontalAdvance(testo_) + 24))),
            32};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (scelta_) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor::fromRgba(colore_));
      painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    }
    painter.setPen(QColor::fromRgba(scelta_ ? kCartaMacchina : kScuro));
    painter.drawText(rect(), Qt::AlignCenter, testo_);
  }
  void mousePressEvent(QMouseEvent* event) override {
    event->accept();
    scegli_(valore_);
  }

 private:
  bool valore_;
  QString testo_;
  std::uint32_t colore_;
  std::function<void(bool)> scegli_;
  bool scelta_ = false;
};

}  // namespace

_SceltaVista::_SceltaVista(bool in3D, std::uint32_t colore, std::function<void(bool)> onCambia,
                           QWidget* parent)
    : QWidget(parent), in3D_(in3D), colore_(colore), onCambia_(std::move(onCambia)) {
  setObjectName(QStringLiteral("libro:tavola.macchina.vista"));
  auto* riga = new QHBoxLayout(this);
  riga->setContentsMargins(2, 2, 2, 2);
  riga->setSpacing(0);
  const std::shared_ptr<const S> testi = S::current();
  const auto scegli = [this](bool valore) {
    if (onCambia_) onCambia_(valore);
  };
  for (const bool valore : {true, false}) {
    auto* entrata = new _EntrataVista(valore,
                                      testi->t(valore ? QStringLiteral("scuola_libro.macchina_vista_3d")
                                                      : QStringLiteral("scuola_libro.macchina_vista_schema")),
                                      colore_, scegli, this);
    entrata->scelta(valore == in3D_);
    riga->addWidget(entrata);
  }
  resize(sizeHint());
}

void _SceltaVista::mostra(bool in3D) {
  in3D_ = in3D;
  for (QObject* figlio : children()) {
    if (auto* entrata = dynamic_cast<_EntrataVista*>(figlio))
      entrata->scelta((entrata->objectName().endsWith(QStringLiteral(".3d"))) == in3D);
  }
}

QSize _SceltaVista::sizeHint() const {
  return layout()->sizeHint();
}

void _SceltaVista::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF pillola = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setPen(QPen(QColor::fromRgba(kRiga), 1));
  painter.setBrush(QColor::fromRgba(argbWithAlpha(kCartaMacchina, 0.85)));
  painter.drawRoundedRect(pillola, pillola.height() / 2, pillola.height() / 2);
}

TavolaMacchina::TavolaMacchina(MacchinaScuola macchina, std::uint32_t colore, TimerService* timers,
                               QWidget* parent)
    : QWidget(parent),
      macchina_(macchina),
      colore_(colore),
      fase_(std::make_shared<AnimationController>(timers ? *timers : timersDellApp(), kColpoMicros)),
      scelto_(std::make_shared<PezzoOsservato>()),
      batte_(std::make_shared<ValueNotifier<bool>>(false)),
      vista3D_(std::make_shared<ValueNotifier<bool>>(true)),
      pronto3D_(std::make_shared<ValueNotifier<bool>>(false)) {
  setObjectName(QStringLiteral("libro:tavola.macchina.") + nomeMacchina(macchina));
  altezzaDallaLarghezza(*this);
  const std::shared_ptr<const S> testi = S::current();
  for (const int pezzo : pezziDi(macchina)) nomi_.push_back(testi->t(nomePezzoKey(macchina, pezzo)));

  auto* colonna = new QVBoxLayout(this);
  colonna->setContentsMargins(1, 1, 1, 1);
  colonna->setSpacing(0);
  vista_ = new _VistaMacchina(
      [this](int larghezza) {
        const bool quadrato = _ha3D() && vista3D_->value() && pronto3D_->value() && larghezza < 600;
        return quadrato ? 1.0 : 16.0 / 9.0;
      },
      this);
  colonna->addWidget(vista_);
  if (_ha3D()) {
    _conVista3D();
  } else {
    schema_ = _schema(vista_);
  }

  auto* riga = new QHBoxLayout();
  riga->setContentsMargins(8, 4, 14, 0);
  pulsante_ = new QToolButton(this);
  pulsante_->setObjectName(QStringLiteral("libro:tavola.macchina.batti"));
  pulsante_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  pulsante_->setAutoRaise(true);
  pulsante_->setStyleSheet(
      QStringLiteral("color: %1; font-weight: 700;").arg(QColor::fromRgba(colore_).name()));
  connect(pulsante_, &QToolButton::clicked, this, [this] { _batti(); });
  riga->addWidget(pulsante_);
  cursore_ = new QSlider(Qt::Horizontal, this);
  cursore_->setObjectName(QStringLiteral("libro:tavola.macchina.fase"));
  cursore_->setRange(0, 1000);
  cursore_->setStyleSheet(QStringLiteral("QSlider::sub-page:horizontal { background: %1; }")
                              .arg(QColor::fromRgba(colore_).name()));
  connect(cursore_, &QSlider::valueChanged, this, [this](int valore) {
    if (scrivendoCursore_) return;
    fase_->stop();
    batte_->setValue(false);
    fase_->setValue(valore / 1000.0);
  });
  riga->addWidget(cursore_, 1);
  colonna->addLayout(riga);
  testo_ = _rigaTavola(QStringLiteral("libro:tavola.macchina.testo"), this);
  colonna->addWidget(testo_);

  ascolti_.emplace_back(*fase_, [this] { scriviControlli(); });
  ascolti_.emplace_back(*batte_, [this] { scriviControlli(); });
  ascolti_.emplace_back(*scelto_, [this] { scriviTesto(); });
  for (const auto& vista : {vista3D_, pronto3D_}) {
    ascolti_.emplace_back(*vista, [this] {
      disponiVista();
      scriviTesto();
    });
  }
  scriviControlli();
  scriviTesto();
}

TavolaMacchina::~TavolaMacchina() {
  ascolti_.clear();
  fase_->dispose();
  scelto_->dispose();
  batte_->dispose();
  vista3D_->dispose();
  pronto3D_->dispose();
}

QWidget* TavolaMacchina::_schema(QWidget* parent) {
  const std::shared_ptr<const S> testi = S::current();
  MacchinaPainter::Opzioni opzioni;
  opzioni.nomi = nomi_;
  const MacchinaScuola macchina = macchina_;
  opzioni.momento = [macchina](double fase) -> std::optional<QString> {
    return S::current()->t(momentoKey(macchina, fase));
  };
  if (macchina_ == MacchinaScuola::penna)
    opzioni.quota = testi->t(QStringLiteral("scuola_libro.penna_quota"));
  if (macchina_ == MacchinaScuola::rotativa)
    opzioni.quota = testi->t(QStringLiteral("scuola_libro.rotativa_quota"));
  auto painter = std::make_shared<const MacchinaPainter>(colore_, FaseMacchina(fase_), macchina_, scelto_,
                                                         std::move(opzioni));
  return new _SchemaMacchina(
      std::move(painter), [this](QPointF posizione, QSizeF taglia) { _tocca(posizione, taglia); }, parent);
}

QWidget* TavolaMacchina::_conVista3D() {
  MacchinaBobine3D::Ingressi in;
  in.colore = colore_;
  in.nomi = nomi_;
  in.pezzo = scelto_;
  in.fase = fase_;
  in.riserva = _schema(nullptr);
  in.pronto = pronto3D_;
  vista3DWidget_ = new MacchinaBobine3D(std::move(in), vista_);
  schema_ = _schema(vista_);
  scelta_ = new _SceltaVista(
      vista3D_->value(), colore_, [this](bool in3D) { vista3D_->setValue(in3D); }, vista_);
  disponiVista();
  return vista3DWidget_;
}

void TavolaMacchina::disponiVista() {
  if (scelta_) {
    scelta_->setVisible(pronto3D_->value());
    scelta_->mostra(vista3D_->value());
  }
  if (vista3DWidget_) {
    // The 3D machine stays, only hidden, so going back does not load it again.
    vista3DWidget_->setVisible(vista3D_->value());
    schema_->setVisible(!vista3D_->value());
  }
  static_cast<_VistaMacchina*>(vista_)->disponi();
  vista_->updateGeometry();
  updateGeometry();
}

void TavolaMacchina::_tocca(QPointF posizione, QSizeF taglia) {
  if (!(taglia.width() > 0) || !(taglia.height() > 0)) return;
  const std::optional<int> pezzo =
      pezzoDaTocco(macchina_, {posizione.x() / taglia.width(), posizione.y() / taglia.height()});
  if (pezzo) scelto_->setValue(*pezzo);
}

void TavolaMacchina::_batti() {
  if (batte_->value()) {
    fase_->stop();
  } else {
    fase_->repeat(false);
  }
  batte_->setValue(!batte_->value());
}

void TavolaMacchina::scriviControlli() {
  const bool batte = batte_->value();
  pulsante_->setText((batte ? QStringLiteral("\u275A\u275A  ") : QStringLiteral("\u25B6  ")) +
                     S::current()->t(batte ? QStringLiteral("scuola_libro.macchina_ferma")
                                           : QStringLiteral("scuola_libro.macchina_batti")));
  const int valore = static_cast<int>(std::lround(fase_->value() * 1000));
  if (cursore_->value() != valore) {
    scrivendoCursore_ = true;
    cursore_->setValue(valore);
    scrivendoCursore_ = false;
  }
}

void TavolaMacchina::scriviTesto() {
  const std::shared_ptr<const S> testi = S::current();
  const std::optional<int> pezzo = scelto_->value();
  if (pezzo) {
    _scriviRiga(*testo_, testi->t(nomePezzoKey(macchina_, *pezzo)),
                testi->t(servePezzoKey(macchina_, *pezzo)), colore_);
    return;
  }
  const bool in3D = vista3D_->value() && pronto3D_->value();
  testo_->setText(QStringLiteral("<p style=\"line-height:130%\">%1</p>")
                      .arg(testi
                               ->t(in3D ? QStringLiteral("scuola_libro.macchina_tocca_3d")
                                        : QStringLiteral("scuola_libro.macchina_tocca"))
                               .toHtmlEscaped()));
}

int TavolaMacchina::heightForWidth(int width) const {
  return layout()->totalHeightForWidth(width);
}

void TavolaMacchina::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF riquadro = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setPen(QPen(QColor::fromRgba(kRiga), 1));
  painter.setBrush(QColor::fromRgba(kCartaMacchina));
  painter.drawRoundedRect(riquadro, 12, 12);
}

}  // namespace orv::ui
