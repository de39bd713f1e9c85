#include "orv_canvas_ui/src/features/design/workspace/scuola/corpo/scuola_corpo_vista.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QSlider>
#include <QStackedWidget>
#include <QTouchEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>

#include "orv_canvas_ui/src/features/design/workspace/scuola/comune/scuola_testo_intero.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_design_core/src/corpo/maglia_glb.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace orv::ui {

namespace {

std::shared_ptr<const std::vector<QString>> etichetteCm() {
  const std::shared_ptr<const S> testi = S::current();
  auto etichette = std::make_shared<std::vector<QString>>();
  for (const int cm : {3, 6, 10})
    etichette->push_back(testi->t(QStringLiteral("scuola_libro.dimensione_cm"),
                                  {{QStringLiteral("cm"), QString::number(cm)}}));
  return etichette;
}

// The plate's 16:9 drawing.
class _DisegnoDimensione : public QWidget {
 public:
  _DisegnoDimensione(const DimensionePainter& painter, QWidget* parent) : QWidget(parent), painter_(painter) {
    setObjectName(QStringLiteral("libro:tavola.dimensione.disegno"));
    altezzaDallaLarghezza(*this);
  }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int w) const override { return w * 9 / 16; }
  QSize sizeHint() const override { return {480, 270}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    const double h = std::min<double>(height(), width() * 9.0 / 16.0);
    if (h <= 0) return;
    const QSizeF size(h * 16 / 9, h);
    const qreal dpr = devicePixelRatioF();
    QImage immagine(QSize(int(std::ceil(size.width() * dpr)), int(std::ceil(h * dpr))),
                    QImage::Format_ARGB32_Premultiplied);
    immagine.fill(Qt::transparent);
    {
      QPainterCanvas canvas(immagine);
      canvas.scale(dpr, dpr);
      painter_.paint(canvas, size);
    }
    immagine.setDevicePixelRatio(dpr);
    QPainter p(this);
    p.drawImage(QPointF((width() - size.width()) / 2, 0), immagine);
  }

 private:
  const DimensionePainter& painter_;
};

}  // namespace

TavolaDimensione::TavolaDimensione(std::uint32_t colore, QWidget* parent)
    : QWidget(parent),
      colore_(colore),
      anni_(std::make_shared<ValueNotifier<double>>(0.0)),
      painter_(anni_, colore, etichetteCm()) {
  setObjectName(QStringLiteral("libro:tavola.dimensione"));
  auto* colonna = new QVBoxLayout(this);
  colonna->setContentsMargins(1, 1, 1, 1);
  colonna->setSpacing(0);
  disegno_ = new _DisegnoDimensione(painter_, this);
  colonna->addWidget(disegno_);
  auto* fila = new QHBoxLayout;
  fila->setContentsMargins(14, 0, 8, 6);
  testo_ = new QLabel(this);
  testo_->setObjectName(QStringLiteral("libro:tavola.dimensione.testo"));
  testo_->setFixedWidth(120);
  QFont forte = testo_->font();
  forte.setPixelSize(13);
  forte.setWeight(QFont::ExtraBold);
  testo_->setFont(forte);
  testo_->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(colore).name()));
  cursore_ = new QSlider(Qt::Horizontal, this);
  cursore_->setObjectName(QStringLiteral("libro:tavola.dimensione.anni"));
  // 0 to 20 years in 4 divisions: 0, 5, 10, 15, 20.
  cursore_->setRange(0, 4);
  cursore_->setPageStep(1);
  cursore_->setTickPosition(QSlider::TicksBelow);
  cursore_->setStyleSheet(QStringLiteral("QSlider::sub-page:horizontal { background: %1; }")
                              .arg(QColor::fromRgba(colore).name()));
  connect(cursore_, &QSlider::valueChanged, this, [this](int passo) { anni_->setValue(passo * 5.0); });
  fila->addWidget(testo_);
  fila->addWidget(cursore_, 1);
  colonna->addLayout(fila);
  const auto segui = [this] {
    testo_->setText(testoAnni(anni_->value()));
    disegno_->update();
  };
  ascolto_ = ListenerSubscription(*anni_, segui);
  segui();
}

TavolaDimensione::~TavolaDimensione() {
  ascolto_.reset();
  anni_->dispose();
}

QString TavolaDimensione::testoAnni(double anni) {
  const std::shared_ptr<const S> testi = S::current();
  if (anni == 0) return testi->t(QStringLiteral("scuola_libro.dimensione_oggi"));
  return testi->t(QStringLiteral("scuola_libro.dimensione_anni"),
                  {{QStringLiteral("anni"), QString::number(std::lround(anni))}});
}

void TavolaDimensione::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor::fromRgba(0xFFD6E4F0), 1));
  painter.setBrush(QColor::fromRgba(0xF8FAFCFF));
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

QString nomeModo(ModoCorpo modo) {
  switch (modo) {
    case ModoCorpo::mappa:
      return QStringLiteral("mappa");
    case ModoCorpo::flusso:
      return QStringLiteral("flusso");
    case ModoCorpo::lato:
      return QStringLiteral("lato");
    case ModoCorpo::pieghe:
      return QStringLiteral("pieghe");
    case ModoCorpo::invecchia:
      return QStringLiteral("invecchia");
    case ModoCorpo::manica:
      return QStringLiteral("manica");
    case ModoCorpo::prova:
      return QStringLiteral("prova");
  }
  return {};
}

namespace {

constexpr std::uint32_t kPelle = 0xFFE3B79D;

bool tra(ZonaCorpo zona, std::initializer_list<ZonaCorpo> zone) {
  return std::find(zone.begin(), zone.end(), zona) != zone.end();
}

}  // namespace

TintaDellaLezione tintaManica(std::uint32_t colore) {
  return [colore](ZonaCorpo z) -> std::optional<TintaZona> {
    using Z = ZonaCorpo;
    if (tra(z, {Z::spalla, Z::braccioEsterno, Z::avambraccioInterno, Z::avambraccioEsterno}))
      return TintaZona{colore, 0.65};
    return TintaZona{colore, 0};
  };
}

TintaDellaLezione tintaPieghe(std::uint32_t colore) {
  return [colore](ZonaCorpo z) -> std::optional<TintaZona> {
    using Z = ZonaCorpo;
    if (tra(z, {Z::pieGomito, Z::incavoGinocchio, Z::polso, Z::collo})) return TintaZona{kBlu, 0.45};
    if (tra(z, {Z::puntaGomito, Z::ginocchio, Z::spalla})) return TintaZona{colore, 0.3};
    return TintaZona{colore, 0};
  };
}

TintaZona tintaLato(ZonaCorpo z, std::uint32_t colore) {
  using Z = ZonaCorpo;
  if (tra(z, {Z::braccioEsterno, Z::avambraccioEsterno, Z::spalla, Z::polpaccio, Z::coscia, Z::scapole}))
    return {colore, 0.4};
  if (tra(z, {Z::braccioInterno, Z::tricipite, Z::pieGomito, Z::incavoGinocchio})) return {valore(0.45), 0.7};
  return {colore, 0};
}

TintaZona tintaInvecchia(Invecchia kind, std::uint32_t colore) {
  switch (kind) {
    case Invecchia::stabile:
      return {colore, 0};
    case Invecchia::cambia:
      return {colore, 0.5};
    case Invecchia::consuma:
      return {kRosso, 0.8};
    case Invecchia::piega:
      return {kBlu, 0.85};
  }
  return {colore, 0};
}

std::uint32_t comeSullaPelle(std::uint32_t colore, double forza) {
  const double w = std::clamp(forza, 0.0, 1.0);
  std::uint32_t argb = 0xFF000000u;
  for (const int spostamento : {16, 8, 0}) {
    const double c = ((colore >> spostamento) & 0xFF) / 255.0;
    const double pelle = (kPelle >> spostamento) & 0xFF;
    argb |= std::uint32_t(std::clamp<long>(std::lround(pelle * (c * w + (1 - w))), 0, 255)) << spostamento;
  }
  return argb;
}

std::optional<PelleDellArto> _pelleDellAvambraccio(const MagliaGlb& maglia) {
  const std::optional<ArtoDelCorpo> arto = artoDelCorpo(maglia);
  if (!arto) return std::nullopt;
  const PosaCorpo posa = posaDelloStencil(maglia);
  return PelleDellArto::di(maglia, *arto, posa[arto->osso]);
}

void disegnaChiGuarda(Canvas& canvas, QSizeF misura, const MagliaGlb& maglia, const CameraMaglia& camera,
                      std::uint32_t colore, const std::vector<SguardoSulBraccio>& sguardi) {
  const double s = std::min(misura.width(), misura.height());
  const CanvasPaint penna = CanvasPaint::stroke(colore, std::max(2.0, 0.006 * s), Qt::RoundCap);
  const ScatolaMaglia& box = maglia.scatola();
  for (const SguardoSulBraccio& g : sguardi) {
    const auto& [ox, oy, oz] = g.occhio;
    const double verso =
        -(ox - box.centroX) * std::sin(camera.yaw) + (oz - box.centroZ) * std::cos(camera.yaw);
    if (verso < -0.2 * box.lato) continue;
    const std::optional<QPointF> e = proiettaPunto(camera, misura, maglia, ox, oy, oz);
    const std::optional<QPointF> t =
        proiettaPunto(camera, misura, maglia, g.punta[0], g.punta[1], g.punta[2]);
    if (!e || !t) continue;
    const QPointF d = *t - *e;
    const double l = std::hypot(d.x(), d.y());
    if (l < 0.03 * s) continue;
    const QPointF u = d / l;
    const QPointF n(-u.y(), u.x());
    canvas.drawLine(*e + u * (0.03 * s), *t, penna);
    canvas.drawLine(*t, *t - u * (0.02 * s) + n * (0.012 * s), penna);
    canvas.drawLine(*t, *t - u * (0.02 * s) - n * (0.012 * s), penna);
    canvas.drawOval(QRectF(e->x() - 0.02 * s, e->y() - 0.011 * s, 0.04 * s, 0.022 * s), penna);
    canvas.drawCircle(*e, 0.006 * s, CanvasPaint::fill(colore));
  }
}

const std::vector<SguardoSulBraccio>& SguardiInCache::per(const MagliaGlb& maglia) {
  if (posizioni_.lock() != maglia.positions) {
    sguardi_ = chiGuardaIlBraccio(maglia);
    posizioni_ = maglia.positions;
    ++calcolati_;
  }
  return sguardi_;
}

namespace {

// Paints the flat figure over the whole widget at the screen's pixel ratio.
void _dipingiLaFigura(QWidget& w, const CorpoPainter& painter) {
  if (w.width() <= 0 || w.height() <= 0) return;
  const qreal dpr = w.devicePixelRatioF();
  QImage immagine(QSize(int(std::ceil(w.width() * dpr)), int(std::ceil(w.height() * dpr))),
                  QImage::Format_ARGB32_Premultiplied);
  immagine.fill(Qt::transparent);
  {
    QPainterCanvas canvas(immagine);
    canvas.scale(dpr, dpr);
    painter.paint(canvas, QSizeF(w.size()));
  }
  immagine.setDevicePixelRatio(dpr);
  QPainter(&w).drawImage(0, 0, immagine);
}

// The flat front-and-back figure of a body plate: taps select the zone under them.
class _FiguraDellaTavola : public QWidget {
 public:
  _FiguraDellaTavola(std::uint32_t colore, ModoCorpo modo, std::shared_ptr<OsservaZona> scelta,
                     QWidget* parent)
      : QWidget(parent),
        scelta_(scelta),
        painter_(colore, S::current()->t(QStringLiteral("scuola_libro.corpo_davanti")),
                 S::current()->t(QStringLiteral("scuola_libro.corpo_dietro")), modo, std::move(scelta)) {
    setObjectName(QStringLiteral("libro:tavola.corpo.tocco"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    QPointer<QWidget> io(this);
    ascolto_ = ListenerSubscription(*painter_.ridisegno(), [io] {
      if (io) io->update();
    });
  }

 protected:
  void paintEvent(QPaintEvent*) override { _dipingiLaFigura(*this, painter_); }
  void mousePressEvent(QMouseEvent* event) override {
    if (width() <= 0 || height() <= 0) return;
    const QPointF p = event->position();
    if (const auto zona = zonaDaTocco({p.x() / width(), p.y() / height()})) scelta_->setValue(zona);
  }

 private:
  std::shared_ptr<OsservaZona> scelta_;
  CorpoPainter painter_;
  ListenerSubscription ascolto_;
};

// Holds one child at a fixed width-to-height ratio of the width it gets (4:3, 16:9).
class _InProporzione : public QWidget {
 public:
  _InProporzione(QWidget* figlio, int larghezza, int altezza, QWidget* parent)
      : QWidget(parent), figlio_(figlio), larghezza_(larghezza), altezza_(altezza) {
    altezzaDallaLarghezza(*this);
    // No layout: a parent's layout asks a widget's own layout for its height, which would
    // not know the proportion.
    figlio->setParent(this);
  }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int w) const override { return w * altezza_ / larghezza_; }
  QSize sizeHint() const override { return {480, 480 * altezza_ / larghezza_}; }

 protected:
  void resizeEvent(QResizeEvent*) override { figlio_->setGeometry(rect()); }

 private:
  QWidget* figlio_;
  int larghezza_;
  int altezza_;
};

// The legend rows of the ageing plate, wrapped to the width (12 between, 6 between rows).
class _Legenda : public QWidget {
 public:
  explicit _Legenda(QWidget* parent) : QWidget(parent) { altezzaDallaLarghezza(*this); }
  void aggiungi(QWidget* w) {
    w->setParent(this);
    voci_.push_back(w);
  }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int w) const override { return disponi(w, false); }
  QSize sizeHint() const override { return {480, disponi(480, false)}; }

 protected:
  void resizeEvent(QResizeEvent*) override { disponi(width(), true); }

 private:
  int disponi(int larghezza, bool sposta) const {
    int x = 0, y = 0, riga = 0;
    for (QWidget* w : voci_) {
      const QSize m = w->sizeHint();
      if (x > 0 && x + m.width() > larghezza) {
        x = 0;
        y += riga + 6;
        riga = 0;
      }
      if (sposta) w->setGeometry(x, y, m.width(), m.height());
      x += m.width() + 12;
      riga = std::max(riga, m.height());
    }
    return y + riga;
  }
  std::vector<QWidget*> voci_;
};

// One legend row: the kind's tint on skin in a 14 × 14 swatch, then its label.
class _Campione : public QWidget {
 public:
  _Campione(Invecchia kind, std::uint32_t colore, const QString& etichetta, QWidget* parent)
      : QWidget(parent) {
    const TintaZona tinta = tintaInvecchia(kind, colore);
    colore_ = comeSullaPelle(tinta.first, tinta.second);
    const QString nome = chiaveInvecchia(kind).mid(QStringLiteral("scuola_libro.corpo_inv_").size());
    setObjectName(QStringLiteral("libro:tavola.corpo.famiglia.") + nome);
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(20, 0, 0, 0);
    fila->setSpacing(0);
    auto* testo = new QLabel(etichetta, this);
    testo->setStyleSheet(QStringLiteral("font-size: 12px; color: #0D1117;"));
    fila->addWidget(testo);
  }
  std::uint32_t colore() const { return colore_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(0xFFD6E4F0), 1));
    p.setBrush(QColor::fromRgba(colore_));
    p.drawRoundedRect(QRectF(0.5, (height() - 14) / 2.0 + 0.5, 13, 13), 3, 3);
  }

 private:
  std::uint32_t colore_ = 0;
};

}  // namespace

FiguraDaDito::FiguraDaDito(QWidget* figlio, QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  figlio->setParent(this);
  l->addWidget(figlio);
}

void FiguraDaDito::setAltezza(int altezza) {
  if (altezza == altezza_) return;
  altezza_ = altezza;
  ++layoutChiesti_;
  updateGeometry();
}

namespace {

// Holds every message at the same place, only the shown one visible, as tall as the
// tallest of them at the width it is given.
class _PilaDeiMessaggi : public QWidget {
 public:
  _PilaDeiMessaggi(QWidget* mostrato, const std::vector<QWidget*>& riserva) {
    figli_.push_back(mostrato);
    figli_.insert(figli_.end(), riserva.begin(), riserva.end());
    for (QWidget* w : figli_) {
      w->setParent(this);
      w->setVisible(w == mostrato);
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int larghezza) const override {
    int h = 0;
    for (const QWidget* w : figli_) {
      int hw = std::max({w->sizeHint().height(), w->minimumSizeHint().height(), w->minimumHeight()});
      if (w->hasHeightForWidth()) hw = std::max(hw, w->heightForWidth(larghezza));
      h = std::max(h, hw);
    }
    return h;
  }
  QSize sizeHint() const override { return {0, heightForWidth(std::max(width(), 1))}; }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void resizeEvent(QResizeEvent*) override {
    for (QWidget* w : figli_) w->setGeometry(0, 0, width(), heightForWidth(width()));
  }

 private:
  std::vector<QWidget*> figli_;
};

}  // namespace

SottoFigura::SottoFigura(QWidget* mostrato, const std::vector<QWidget*>& riserva, QWidget* parent)
    : QWidget(parent), mostrato_(mostrato) {
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  auto* scorri = new QScrollArea(this);
  scorri->setFrameShape(QFrame::NoFrame);
  scorri->setWidgetResizable(true);
  scorri->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scorri->setMinimumHeight(kMinima);
  pila_ = new _PilaDeiMessaggi(mostrato, riserva);
  scorri->setWidget(pila_);
  l->addWidget(scorri);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize SottoFigura::sizeHint() const {
  const int w = width() > 0 ? width() : 300;
  return {0, std::max(kMinima, pila_->heightForWidth(w))};
}

void SottoFigura::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The tallest message depends on the width: a new width asks for a new height.
  if (width() != larghezza_) {
    larghezza_ = width();
    updateGeometry();
  }
}

bool _trascinaDaDito(QPointF da, QPointF a, bool mouse) {
  const QPointF d = a - da;
  return std::hypot(d.x(), d.y()) > (mouse ? 1.0 : 18.0);
}

namespace {

QLabel* _testoPosa(const QString& testo, bool enfatizzato, std::uint32_t colore, const QString& chiave = {}) {
  auto* l = new QLabel(testo);
  l->setWordWrap(true);
  l->setTextFormat(Qt::PlainText);
  if (!chiave.isEmpty()) l->setObjectName(chiave);
  l->setStyleSheet(enfatizzato
                       ? QStringLiteral("font-size: 13px; font-weight: 700; color: %1;")
                             .arg(QColor::fromRgba(colore).name())
                       : QStringLiteral("font-size: 13px; font-weight: 400; color: rgba(13, 17, 23, 0.7);"));
  return l;
}

QString _suggerimentoVerso(VersoPosa verso) {
  switch (verso) {
    case VersoPosa::lungo:
      return QStringLiteral("scuola_libro.posa_verso_lungo");
    case VersoPosa::versoIlCorpo:
      return QStringLiteral("scuola_libro.posa_verso_centro");
    case VersoPosa::testaInSu:
      return QStringLiteral("scuola_libro.posa_verso_su");
  }
  return {};
}

QString _testoZonaSbagliata(ZonaCorpo zona) {
  const std::shared_ptr<const S> t = S::current();
  return t->t(QStringLiteral("scuola_libro.posa_zona_sbagliata"),
              {{QStringLiteral("zona"), t->t(chiaveZona(zona))}});
}

// The quiz's figure canvas: the flat figure in its quiz mode, its pointers sent to the area.
class _TelaDellaPosa : public QWidget {
 public:
  _TelaDellaPosa(PosaCorpoArea& area, CorpoPainter painter, bool risolta, QWidget* parent)
      : QWidget(parent), area_(area), painter_(std::move(painter)), risolta_(risolta) {
    setObjectName(QStringLiteral("libro:posa.tocco"));
    if (!risolta) setAttribute(Qt::WA_AcceptTouchEvents);
    QPointer<QWidget> io(this);
    ascolto_ = ListenerSubscription(*painter_.ridisegno(), [io] {
      if (io) io->update();
    });
  }

 protected:
  void paintEvent(QPaintEvent*) override { _dipingiLaFigura(*this, painter_); }
  void mousePressEvent(QMouseEvent* e) override {
    if (!risolta_ && e->button() == Qt::LeftButton && !tocco_) area_._giu(e->position(), true);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!risolta_ && !tocco_) area_._muovi(e->position());
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (!risolta_ && e->button() == Qt::LeftButton && !tocco_) area_._su(e->position());
  }
  bool event(QEvent* e) override {
    switch (e->type()) {
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::TouchCancel: {
        auto* t = static_cast<QTouchEvent*>(e);
        e->accept();
        if (risolta_ || t->points().isEmpty()) return true;
        const QPointF p = t->points().front().position();
        if (e->type() == QEvent::TouchBegin) {
          tocco_ = true;
          area_._giu(p, false);
        } else if (e->type() == QEvent::TouchUpdate) {
          area_._muovi(p);
        } else {
          if (e->type() == QEvent::TouchEnd) area_._su(p);
          tocco_ = false;
        }
        return true;
      }
      default:
        return QWidget::event(e);
    }
  }

 private:
  PosaCorpoArea& area_;
  CorpoPainter painter_;
  bool risolta_;
  bool tocco_ = false;
  ListenerSubscription ascolto_;
};

// A 4:3 box centred in its space: the quiz's light ground and border round the canvas.
class _ScatolaDellaPosa : public QWidget {
 public:
  _ScatolaDellaPosa(QWidget* tela, QWidget* parent) : QWidget(parent), tela_(tela) { tela->setParent(this); }

 protected:
  void resizeEvent(QResizeEvent*) override { tela_->setGeometry(scatola().toAlignedRect()); }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(0xFFD6E4F0), 1));
    p.setBrush(QColor::fromRgba(0xFFF3F4F6));
    p.drawRoundedRect(scatola().adjusted(-0.5, -0.5, 0.5, 0.5), 10, 10);
  }

 private:
  QRectF scatola() const {
    const double w = std::min<double>(width(), height() * 4.0 / 3.0);
    const double h = w * 3 / 4;
    return QRectF((width() - w) / 2, (height() - h) / 2, w, h);
  }
  QWidget* tela_;
};

}  // namespace

PosaCorpoStato::~PosaCorpoStato() {
  pezzo->dispose();
  zonaAccesa->dispose();
  sbagliata->dispose();
  esito->dispose();
}

PosaCorpoArea::PosaCorpoArea(Ingressi ingressi, QWidget* parent)
    : QWidget(parent),
      in_(std::move(ingressi)),
      stato_(in_.stato ? in_.stato : std::make_shared<PosaCorpoStato>()) {
  if (!in_.chiave.isEmpty()) setObjectName(in_.chiave);
  const std::shared_ptr<const S> t = S::current();
  auto* colonna = new QVBoxLayout(this);
  colonna->setContentsMargins(0, 0, 0, 0);
  colonna->setSpacing(8);
  figura_ =
      new _TelaDellaPosa(*this,
                         CorpoPainter(in_.colore, t->t(QStringLiteral("scuola_libro.corpo_davanti")),
                                      t->t(QStringLiteral("scuola_libro.corpo_dietro")), ModoCorpo::prova,
                                      stato_->zonaAccesa, stato_->sbagliata, stato_->pezzo),
                         in_.risolta, nullptr);
  colonna->addWidget(new FiguraDaDito(new _ScatolaDellaPosa(figura_, nullptr), this), 1);
  std::vector<QWidget*> riserva = in_.testiRiserva;
  in_.testiRiserva.clear();
  const QString aiuto = in_.bersaglio.verso ? QStringLiteral("scuola_libro.posa_aiuto")
                                            : QStringLiteral("scuola_libro.posa_aiuto_tocco");
  riserva.push_back(_testoPosa(t->t(aiuto), false, in_.colore));
  if (in_.bersaglio.verso) {
    riserva.push_back(_testoPosa(t->t(QStringLiteral("scuola_libro.posa_manca_verso")), false, in_.colore));
    riserva.push_back(_testoPosa(t->t(_suggerimentoVerso(*in_.bersaglio.verso)), true, in_.colore));
  }
  for (const ZonaCorpo zona : tutteLeZone())
    riserva.push_back(_testoPosa(_testoZonaSbagliata(zona), true, in_.colore));
  QWidget* mostrato = nullptr;
  if (in_.risolta && in_.spiegazione) {
    mostrato = in_.spiegazione;
  } else {
    risultato_ = _testoPosa({}, false, in_.colore);
    mostrato = risultato_;
  }
  in_.spiegazione = nullptr;
  colonna->addWidget(new SottoFigura(mostrato, riserva, this));
  ascolto_ = ListenerSubscription(*stato_->esito, [this] { aggiornaRisultato(); });
  aggiornaRisultato();
}

PosaCorpoArea::~PosaCorpoArea() {
  ascolto_.reset();
}

QString PosaCorpoArea::testoDelRisultato(bool& enfatizzato, QString& chiave) const {
  const std::shared_ptr<const S> t = S::current();
  const Esito& e = stato_->esito->value();
  enfatizzato = true;
  chiave = QStringLiteral("libro:posa.sbagliata");
  if (e && e->first == EsitoPosa::zonaSbagliata && e->second) return _testoZonaSbagliata(*e->second);
  if (e && e->first == EsitoPosa::versoSbagliato && in_.bersaglio.verso)
    return t->t(_suggerimentoVerso(*in_.bersaglio.verso));
  enfatizzato = false;
  chiave = QStringLiteral("libro:posa.aiuto");
  if (e && e->first == EsitoPosa::mancaVerso) return t->t(QStringLiteral("scuola_libro.posa_manca_verso"));
  return t->t(in_.bersaglio.verso ? QStringLiteral("scuola_libro.posa_aiuto")
                                  : QStringLiteral("scuola_libro.posa_aiuto_tocco"));
}

void PosaCorpoArea::aggiornaRisultato() {
  if (!risultato_) return;
  bool enfatizzato = false;
  QString chiave;
  risultato_->setText(testoDelRisultato(enfatizzato, chiave));
  risultato_->setObjectName(chiave);
  risultato_->setStyleSheet(
      enfatizzato ? QStringLiteral("font-size: 13px; font-weight: 700; color: %1;")
                        .arg(QColor::fromRgba(in_.colore).name())
                  : QStringLiteral("font-size: 13px; font-weight: 400; color: rgba(13, 17, 23, 0.7);"));
}

std::optional<std::pair<VistaCorpo, QPointF>> PosaCorpoArea::_figura(QPointF posizione, QSizeF misura,
                                                                     std::optional<VistaCorpo> vista) {
  if (!(misura.width() > 0) || !(misura.height() > 0)) return std::nullopt;
  const QPointF p(posizione.x() / misura.width(), posizione.y() / misura.height());
  if (vista) return std::pair{*vista, figuraDi(*vista, p)};
  return inFigura(p);
}

void PosaCorpoArea::_valuta(VistaCorpo vista, QPointF punto, std::optional<QPointF> direzione) {
  const EsitoPosa esito = valutaPosa(in_.bersaglio, vista, punto, direzione);
  const std::optional<ZonaCorpo> zona = zonaInFigura(vista, punto);
  stato_->esito->setValue(std::pair{esito, zona});
  switch (esito) {
    case EsitoPosa::giusto:
      stato_->sbagliata->setValue(std::nullopt);
      if (zona) stato_->zonaAccesa->setValue(std::pair{vista, *zona});
      if (in_.onEsito) in_.onEsito(true);
      break;
    case EsitoPosa::zonaSbagliata:
      if (zona) stato_->sbagliata->setValue(std::pair{vista, *zona});
      if (in_.onEsito) in_.onEsito(false);
      break;
    case EsitoPosa::versoSbagliato:
      stato_->sbagliata->setValue(std::nullopt);
      if (in_.onEsito) in_.onEsito(false);
      break;
    case EsitoPosa::fuori:
    case EsitoPosa::mancaVerso:
      stato_->sbagliata->setValue(std::nullopt);
      break;
  }
}

void PosaCorpoArea::_giu(QPointF posizione, bool mouse) {
  if (in_.risolta) return;
  giu_ = posizione;
  mouse_ = mouse;
  trascinando_ = false;
  inizioTrascinamento_.reset();
}

void PosaCorpoArea::_muovi(QPointF posizione) {
  if (!giu_) return;
  const QSizeF misura(figura_->size());
  if (!trascinando_) {
    if (!_trascinaDaDito(*giu_, posizione, mouse_)) return;
    trascinando_ = true;
    // The drag starts where the pointer went down.
    inizioTrascinamento_ = _figura(*giu_, misura);
    if (inizioTrascinamento_)
      stato_->pezzo->setValue(
          PezzoMesso{inizioTrascinamento_->first, inizioTrascinamento_->second, std::nullopt});
  }
  if (!inizioTrascinamento_) return;
  const auto q = _figura(posizione, misura, inizioTrascinamento_->first);
  if (q)
    stato_->pezzo->setValue(PezzoMesso{inizioTrascinamento_->first, inizioTrascinamento_->second,
                                       q->second - inizioTrascinamento_->second});
}

void PosaCorpoArea::_su(QPointF posizione) {
  if (!giu_) return;
  giu_.reset();
  if (trascinando_) {
    trascinando_ = false;
    // A drag begun off the canvas judges nothing (not the piece of an earlier placement).
    const bool iniziato = inizioTrascinamento_.has_value();
    inizioTrascinamento_.reset();
    const std::optional<PezzoMesso> m = stato_->pezzo->value();
    if (iniziato && m) _valuta(m->vista, m->punto, m->direzione);
    return;
  }
  const auto q = _figura(posizione, QSizeF(figura_->size()));
  if (!q) return;
  stato_->pezzo->setValue(PezzoMesso{q->first, q->second, std::nullopt});
  _valuta(q->first, q->second, std::nullopt);
}

void StencilAvvoltoPainter::paint(Canvas& canvas, QSizeF misura) const {
  const double w = misura.width(), h = misura.height();
  if (!(w > 0) || !(h > 0)) return;
  const double k = avvolgi_ ? avvolgi_->value() : 0.0;
  const double cx = w / 2, b = 0.16 * h;
  const QRectF braccio(QPointF(cx - b, 0.06 * h), QPointF(cx + b, 0.94 * h));
  QPainterPath forma;
  forma.addRoundedRect(braccio, 0.4 * b, 0.4 * b);
  CanvasPaint riempi = CanvasPaint::fill(0xFF000000);
  riempi.gradient = CanvasGradient{CanvasGradient::Kind::linear,
                                   braccio.topLeft(),
                                   braccio.topRight(),
                                   0,
                                   {{0, valore(0.22)}, {0.45, valore(0.04)}, {1, valore(0.16)}}};
  canvas.drawPath(forma, riempi);
  canvas.drawPath(forma, CanvasPaint::stroke(valore(0.45), 0.004 * h));
  const auto piega = [k](double theta) {
    return k >= 0.0001 ? QPointF(std::sin(k * theta) / k, (1 - std::cos(k * theta)) / k) : QPointF(theta, 0);
  };
  const auto punto = [&](double theta, double y) {
    const QPointF B = piega(theta);
    return QPointF(cx + B.x() * b, y - B.y() * b * 0.28);
  };
  const CanvasPaint davanti = CanvasPaint::stroke(valore(0.9), 0.007 * h, Qt::RoundCap);
  const CanvasPaint dietro = CanvasPaint::stroke(argbWithAlpha(valore(0.9), 0.18), 0.005 * h, Qt::RoundCap);
  const double pi = std::numbers::pi;
  const auto theta = [pi](int j) { return j / 160.0 * 2 * pi - pi; };
  const auto dente = [](int j) {
    const double f = j / 160.0 * 12 - std::floor(j / 160.0 * 12);
    return f < 0.5 ? 2 * f : 2 - 2 * f;
  };
  const std::array<std::function<double(int)>, 3> altezze = {
      [h](int) { return 0.4 * h; }, [h](int) { return 0.6 * h; },
      [h, &dente](int j) { return 0.6 * h - dente(j) * 0.2 * h; }};
  for (const auto& y : altezze) {
    for (int j = 0; j < 160; ++j) {
      const bool retro = std::abs((theta(j) + theta(j + 1)) / 2) * k > pi / 2;
      canvas.drawLine(punto(theta(j), y(j)), punto(theta(j + 1), y(j + 1)), retro ? dietro : davanti);
    }
  }
  for (const double t : {-pi, pi}) {
    const CanvasPaint cucitura = CanvasPaint::stroke(pi * k > pi / 2 ? argbWithAlpha(colore_, 0.35) : colore_,
                                                     0.008 * h, Qt::RoundCap);
    canvas.drawLine(punto(t, 0.4 * h), punto(t, 0.6 * h), cucitura);
  }
}

namespace {

// The flat drawing of the wrapped stencil plate.
class _DisegnoAvvolto : public QWidget {
 public:
  _DisegnoAvvolto(std::shared_ptr<ValueNotifier<double>> avvolgi, std::uint32_t colore, QWidget* parent)
      : QWidget(parent), painter_(std::move(avvolgi), colore) {
    setObjectName(QStringLiteral("libro:tavola.stencil.disegno"));
    QPointer<QWidget> io(this);
    ascolto_ = ListenerSubscription(*painter_.avvolgi(), [io] {
      if (io) io->update();
    });
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QImage immagine(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    immagine.fill(Qt::transparent);
    {
      QPainterCanvas canvas(immagine);
      painter_.paint(canvas, QSizeF(size()));
    }
    QPainter(this).drawImage(0, 0, immagine);
  }

 private:
  StencilAvvoltoPainter painter_;
  ListenerSubscription ascolto_;
};

}  // namespace

TavolaStencilAvvolto::TavolaStencilAvvolto(std::uint32_t colore, TimerService* timers, QWidget* parent)
    : QWidget(parent),
      avvolgi_(std::make_shared<ValueNotifier<double>>(0.6)),
      avanzamento_(std::make_shared<ValueNotifier<std::optional<double>>>(0.6)) {
  setObjectName(QStringLiteral("libro:tavola.stencil"));
  altezzaDallaLarghezza(*this);
  auto* colonna = new QVBoxLayout(this);
  colonna->setContentsMargins(1, 1, 1, 6);
  colonna->setSpacing(0);
  disegno_ = new _DisegnoAvvolto(avvolgi_, colore, this);
  CorpoScuola3D::Ingressi in;
  in.colore = colore;
  in.alternativa = disegno_;
  in.posa = posaDelloStencil;
  in.tratti = [](const MagliaGlb& m) -> std::optional<CorpoScuola3D::Tratti> {
    std::optional<PelleDellArto> pelle = _pelleDellAvambraccio(m);
    if (!pelle) return std::nullopt;
    return [pelle = std::move(*pelle)](double avvolgi) { return braccialeSulBraccio(pelle, avvolgi); };
  };
  in.avanzamento = avanzamento_;
  in.primoPiano = [](const MagliaGlb& m) -> std::optional<PrimoPiano> {
    const std::optional<PelleDellArto> pelle = _pelleDellAvambraccio(m);
    if (!pelle) return std::nullopt;
    return PrimoPiano{pelle->sullOsso(0.45).lista(), 0.32};
  };
  in.camera = {-0.35, -0.1, 1.0};
  corpo3d_ = new CorpoScuola3D(std::move(in), timers, this);
  colonna->addWidget(new _InProporzione(corpo3d_, 16, 9, this));
  auto* fila = new QHBoxLayout;
  fila->setContentsMargins(14, 6, 8, 0);
  auto* etichetta = new QLabel(S::current()->t(QStringLiteral("scuola_libro.stencil_avvolgi")), this);
  etichetta->setStyleSheet(
      QStringLiteral("color: %1; font-size: 13px;").arg(QColor::fromRgba(colore).name()));
  cursore_ = new QSlider(Qt::Horizontal, this);
  cursore_->setObjectName(QStringLiteral("libro:tavola.stencil.avvolgi"));
  cursore_->setRange(0, 1000);
  cursore_->setValue(600);
  cursore_->setStyleSheet(QStringLiteral("QSlider::sub-page:horizontal { background: %1; }")
                              .arg(QColor::fromRgba(colore).name()));
  connect(cursore_, &QSlider::valueChanged, this, [this](int v) { avvolgi_->setValue(v / 1000.0); });
  fila->addWidget(etichetta);
  fila->addWidget(cursore_, 1);
  colonna->addLayout(fila);
  ascolto_ = ListenerSubscription(*avvolgi_, [this] { avanzamento_->setValue(avvolgi_->value()); });
}

TavolaStencilAvvolto::~TavolaStencilAvvolto() {
  ascolto_.reset();
}

int TavolaStencilAvvolto::heightForWidth(int width) const {
  return layout() ? layout()->totalHeightForWidth(width) : width * 9 / 16;
}

void TavolaStencilAvvolto::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor::fromRgba(0xFFD6E4F0), 1));
  painter.setBrush(QColor::fromRgba(0xF8FAFCFF));
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

TavolaCorpo::TavolaCorpo(ModoCorpo modo, std::uint32_t colore, TimerService* timers, QWidget* parent)
    : QWidget(parent), modo_(modo), colore_(colore), scelta_(std::make_shared<OsservaZona>()) {
  setObjectName(QStringLiteral("libro:tavola.corpo.") + nomeModo(modo));
  altezzaDallaLarghezza(*this);
  auto* colonna = new QVBoxLayout(this);
  colonna->setContentsMargins(1, 1, 1, 10);
  colonna->setSpacing(8);
  figura_ = new _FiguraDellaTavola(colore, modo, scelta_, this);
  colonna->addWidget(new _InProporzione(_conCorpo3D(figura_, timers), 4, 3, this));
  const std::shared_ptr<const S> testi = S::current();
  if (modo == ModoCorpo::invecchia) {
    auto* legenda = new _Legenda(this);
    for (const Invecchia kind : {Invecchia::stabile, Invecchia::cambia, Invecchia::consuma, Invecchia::piega})
      legenda->aggiungi(new _Campione(kind, colore, testi->t(chiaveInvecchia(kind)), legenda));
    auto* margini = new QVBoxLayout;
    margini->setContentsMargins(12, 0, 12, 0);
    margini->addWidget(legenda);
    colonna->addLayout(margini);
  }
  testo_ = new QLabel(this);
  testo_->setObjectName(QStringLiteral("libro:tavola.corpo.testo"));
  testo_->setTextFormat(Qt::RichText);
  testo_->setWordWrap(true);
  testo_->setContentsMargins(12, 0, 12, 0);
  colonna->addWidget(testo_);
  const auto segui = [this] { testo_->setText(didascalia(modo_, colore_, scelta_->value())); };
  ascolto_ = ListenerSubscription(*scelta_, segui);
  segui();
}

TavolaCorpo::~TavolaCorpo() {
  ascolto_.reset();
}

QWidget* TavolaCorpo::_conCorpo3D(QWidget* figura, TimerService* timers) {
  if (modo_ == ModoCorpo::prova) return figura;
  using M = ModoCorpo;
  const std::uint32_t colore = colore_;
  CorpoScuola3D::Ingressi in;
  in.zonaScelta = scelta_;
  in.colore = colore;
  in.alternativa = figura;
  in.camera = {0.25, -0.08, 1.0};
  switch (modo_) {
    case M::invecchia:
      in.tinta = [colore](ZonaCorpo z) -> std::optional<TintaZona> {
        return tintaInvecchia(invecchiaDi(z), colore);
      };
      break;
    case M::flusso:
      in.linee = [](const MagliaGlb& m, const std::vector<std::int8_t>&) { return lineeDelFlusso(m); };
      break;
    case M::lato: {
      in.tinta = [colore](ZonaCorpo z) -> std::optional<TintaZona> { return tintaLato(z, colore); };
      auto cache = std::make_shared<SguardiInCache>();
      in.sopraDisegno = [colore, cache](Canvas& canvas, QSizeF misura, const MagliaGlb& m,
                                        const CameraMaglia& c) {
        disegnaChiGuarda(canvas, misura, m, c, colore, cache->per(m));
      };
      break;
    }
    case M::pieghe:
      in.camera = {0.7, -0.1, 1.0};
      in.tinta = tintaPieghe(colore);
      in.linee = lineeDellePieghe;
      in.posa = posaDellePieghe;
      break;
    case M::manica:
      in.camera = {-0.35, 0.25, 1.0};
      in.tinta = tintaManica(colore);
      in.linee = lineeDellaManica;
      in.posa = posaDelloStencil;
      in.mascheraBraccio = braccioDellaManica;
      in.primoPiano = [](const MagliaGlb& m) -> std::optional<PrimoPiano> {
        const std::optional<PelleDellArto> pelle = _pelleDellAvambraccio(m);
        if (!pelle) return std::nullopt;
        return PrimoPiano{pelle->sullOsso(-0.15).lista(), 0.62};
      };
      break;
    case M::mappa:
    case M::prova:
      break;
  }
  corpo3d_ = new CorpoScuola3D(std::move(in), timers, this);
  return corpo3d_;
}

QString TavolaCorpo::didascalia(ModoCorpo modo, std::uint32_t colore, const ZonaDellaVista& scelta) {
  const std::shared_ptr<const S> testi = S::current();
  const auto riga = [](const QString& html) {
    return QStringLiteral("<p style=\"font-size:13px; line-height:130%; color:#0D1117;\">") + html +
           QStringLiteral("</p>");
  };
  if (!scelta) return riga(testi->t(QStringLiteral("scuola_libro.corpo_tocca")).toHtmlEscaped());
  const ZonaCorpo zona = scelta->second;
  const QString nota = modo == ModoCorpo::invecchia
                           ? chiaveInvecchia(invecchiaDi(zona)) + QStringLiteral("_nota")
                           : chiaveZona(zona) + QStringLiteral("_nota");
  return riga(QStringLiteral("<span style=\"font-weight:800; color:%1;\">%2</span> · %3")
                  .arg(QColor::fromRgba(colore).name(), testi->t(chiaveZona(zona)).toHtmlEscaped(),
                       testi->t(nota).toHtmlEscaped()));
}

int TavolaCorpo::heightForWidth(int width) const {
  return layout() ? layout()->totalHeightForWidth(width) : width * 3 / 4;
}

void TavolaCorpo::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor::fromRgba(0xFFD6E4F0), 1));
  painter.setBrush(QColor::fromRgba(0xF8FAFCFF));
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

}  // namespace orv::ui
