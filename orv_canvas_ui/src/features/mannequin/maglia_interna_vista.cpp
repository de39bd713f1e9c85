#include "orv_canvas_ui/src/features/mannequin/maglia_interna_vista.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QTouchEvent>
#include <QWheelEvent>
#include <cmath>

#include "orv_canvas_ui/src/features/mannequin/pittore_maglia.h"
#include "orv_design_core/src/gpu/motore/motore_gpu.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace orv::ui {

MagliaInternaVista::MagliaInternaVista(MagliaInterna& modello, std::uint32_t accento, std::uint32_t sfondo,
                                       bool orbita, std::shared_ptr<MotoreGpu> motore, QWidget* parent)
    : QWidget(parent),
      modello_(modello),
      accento_(accento),
      sfondo_(sfondo),
      orbita_(orbita),
      motore_(std::move(motore)) {
  setObjectName(QStringLiteral("maglia-interna-vista"));
  setAttribute(Qt::WA_AcceptTouchEvents);
  setAttribute(Qt::WA_OpaquePaintEvent);
  QPointer<MagliaInternaVista> io(this);
  ascolto_ = modello_.addListener([io] {
    if (io) io->update();
  });
  if (motore_)
    motore_->addListener([io] {
      if (io) io->update();
    });
}

MagliaInternaVista::~MagliaInternaVista() {
  modello_.removeListener(ascolto_);
  cache_.dispose();
  pelleConTratti_.dispose();
}

QImage MagliaInternaVista::dipingi() const {
  const QImage& mostrata = modello_.pelleMostrata();
  if (!pelle_ || pelle_->cacheKey() != mostrata.cacheKey())
    pelle_ = mostrata.isNull() ? nullptr : std::make_shared<const QImage>(mostrata);
  const PelleConTratti::Immagine pelle = pelleConTratti_.immagine(pelle_, motore_);
  PittoreMaglia pittore(
      {&modello_, &cache_, sfondo_, accento_, pelle ? *pelle : QImage(), modello_.camera(),
       modello_.haDisegno(), modello_.posa(),
       modello_.misuraInPosa() ? std::optional<QSizeF>(*modello_.misuraInPosa()) : std::nullopt});
  QImage quadro(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  {
    QPainterCanvas canvas(quadro);
    pittore.paint(canvas, QSizeF(size()));
  }
  return quadro;
}

QImage MagliaInternaVista::fotogramma() const {
  return dipingi();
}

void MagliaInternaVista::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, dipingi());
  // The model learns the size after the frame; its notice paints the body on the next one.
  passaLaMisura();
}

void MagliaInternaVista::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Also when no frame comes (a view covered or not yet exposed), so the model never
  // keeps a size the view no longer has.
  passaLaMisura();
}

void MagliaInternaVista::passaLaMisura() {
  QPointer<MagliaInternaVista> io(this);
  QTimer::singleShot(0, this, [io] {
    if (io) io->modello_.misuraRiquadro(QSizeF(io->size()));
  });
}

void MagliaInternaVista::inizia(int puntatori, QPointF fuoco, double ampiezza, double angolo) {
  Gesto g;
  g.puntatori = puntatori;
  g.ultimoFuoco = g.fuocoIniziale = fuoco;
  g.zoomIniziale = modello_.camera().zoom;
  g.wIniziale = modello_.posa().w;
  g.rotIniziale = modello_.posa().rot;
  g.cxIniziale = modello_.posa().cx;
  g.cyIniziale = modello_.posa().cy;
  g.presoDisegno = modello_.haDisegno() && toccoSullImmagine(modello_, fuoco);
  g.ampiezza = ampiezza;
  g.angolo = angolo;
  gesto_ = g;
}

void MagliaInternaVista::aggiorna(int puntatori, QPointF fuoco, double scala, double rotazione) {
  if (!gesto_) return;
  Gesto& g = *gesto_;
  const QSizeF vista(size());
  const double corto = std::min(vista.width(), vista.height());
  if (g.presoDisegno && modello_.haDisegno()) {
    if (puntatori == 1) {
      if (corto > 0) {
        const QPointF d = fuoco - g.fuocoIniziale;
        modello_.muoviPosa(
            modello_.posa().copia(std::clamp(g.cxIniziale + d.x() / vista.width(), -0.5, 1.5),
                                  std::clamp(g.cyIniziale + d.y() / vista.height(), -0.5, 1.5)));
      }
    } else {
      modello_.muoviPosa(modello_.posa().copia({}, {}, g.wIniziale * scala, g.rotIniziale + rotazione));
    }
    return;
  }
  if (!orbita_ && !modello_.haDisegno()) return;
  if (puntatori != g.puntatori) {
    g.puntatori = puntatori;
    g.ultimoFuoco = fuoco;
    g.zoomIniziale = scala != 0 ? modello_.camera().zoom / scala : modello_.camera().zoom;
    return;
  }
  const QPointF d = fuoco - g.ultimoFuoco;
  g.ultimoFuoco = fuoco;
  if (puntatori >= 2) modello_.ingrandisci(g.zoomIniziale * scala);
  if (std::hypot(d.x(), d.y()) <= 0.5) return;
  const double k = corto > 0 ? 3.14 / corto : 0.01;
  modello_.gira(-d.x() * k, -d.y() * k);
}

void MagliaInternaVista::mousePressEvent(QMouseEvent* event) {
  if (toccoAttivo_ || event->button() != Qt::LeftButton) return;
  inizia(1, event->position(), 0, 0);
}

void MagliaInternaVista::mouseMoveEvent(QMouseEvent* event) {
  if (toccoAttivo_ || !(event->buttons() & Qt::LeftButton)) return;
  aggiorna(1, event->position(), 1.0, 0.0);
}

void MagliaInternaVista::mouseReleaseEvent(QMouseEvent*) {
  if (!toccoAttivo_) gesto_.reset();
}

void MagliaInternaVista::wheelEvent(QWheelEvent* event) {
  const double tacche = event->angleDelta().y() / 120.0;
  if (tacche == 0 || (!orbita_ && !modello_.haDisegno())) return;
  modello_.ingrandisci(modello_.camera().zoom * std::pow(1.1, tacche));
  event->accept();
}

bool MagliaInternaVista::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
      auto* tocco = static_cast<QTouchEvent*>(event);
      std::vector<QPointF> punti;
      for (const QEventPoint& p : tocco->points())
        if (p.state() != QEventPoint::Released) punti.push_back(p.position());
      if (event->type() == QEvent::TouchEnd || event->type() == QEvent::TouchCancel || punti.empty()) {
        gesto_.reset();
        toccoAttivo_ = false;
        event->accept();
        return true;
      }
      toccoAttivo_ = true;
      QPointF fuoco;
      for (const QPointF& p : punti) fuoco += p;
      fuoco /= double(punti.size());
      double ampiezza = 0, angolo = 0;
      if (punti.size() >= 2) {
        const QPointF d = punti[1] - punti[0];
        ampiezza = std::hypot(d.x(), d.y());
        angolo = std::atan2(d.y(), d.x());
      }
      const int n = int(punti.size());
      if (!gesto_) {
        inizia(n, fuoco, ampiezza, angolo);
      } else {
        if (n != gesto_->puntatori) {
          // A new reference span and angle: the gesture's scale and turn start again at 1 and 0.
          gesto_->ampiezza = ampiezza;
          gesto_->angolo = angolo;
          if (gesto_->presoDisegno) {
            gesto_->wIniziale = modello_.posa().w;
            gesto_->rotIniziale = modello_.posa().rot;
            gesto_->fuocoIniziale = fuoco;
            gesto_->cxIniziale = modello_.posa().cx;
            gesto_->cyIniziale = modello_.posa().cy;
            gesto_->puntatori = n;
            event->accept();
            return true;
          }
        }
        const double scala = n >= 2 && gesto_->ampiezza > 0 ? ampiezza / gesto_->ampiezza : 1.0;
        aggiorna(n, fuoco, scala, n >= 2 ? angolo - gesto_->angolo : 0.0);
      }
      event->accept();
      return true;
    }
    default:
      return QWidget::event(event);
  }
}

}  // namespace orv::ui
