#include "orv_canvas_ui/src/features/mannequin/articola_sulla_vista.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTouchEvent>
#include <cmath>

#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace orv::ui {

namespace {

// The articulation of each live view; an entry goes when its view is disposed.
struct Voce {
  AliveToken vivo;
  const MagliaInterna* vista;
  std::shared_ptr<ArticolaInterno> articola;
};

std::vector<Voce>& tabella() {
  static std::vector<Voce> voci;
  return voci;
}

Voce* voceDi(const MagliaInterna& vista) {
  auto& voci = tabella();
  std::erase_if(voci, [](const Voce& v) { return !v.vivo.isAlive(); });
  // A live token means the address is still that view.
  for (Voce& v : voci)
    if (v.vista == &vista) return &v;
  return nullptr;
}

}  // namespace

std::shared_ptr<ArticolaInterno> ArticolaSullaVista::di(MagliaInterna& vista) {
  const MagliaGlbPtr& maglia = vista.maglia();
  if (!maglia || !maglia->haOssa()) return nullptr;
  Voce* voce = voceDi(vista);
  if (voce && voce->articola->maglia() == maglia) return voce->articola;
  auto nuova = std::make_shared<ArticolaInterno>(maglia);
  if (voce)
    voce->articola = nuova;
  else
    tabella().push_back({vista.vivo(), &vista, nuova});
  return nuova;
}

void ArticolaSullaVista::azzera(MagliaInterna& vista) {
  if (Voce* voce = voceDi(vista)) voce->articola->azzera();
  vista.impostaPosaCorpo(std::nullopt);
}

std::vector<Maniglia> ArticolaSullaVista::maniglie(MagliaInterna& vista) {
  const auto articola = di(vista);
  if (!articola || !vista.maglia()) return {};
  const MagliaGlbPtr mostrata = vista.magliaMostrata();
  std::vector<Maniglia> m;
  for (const ArticolaInterno::Giuntura& g : articola->giunture())
    if (const auto p = proiettaPunto(vista.camera(), vista.riquadro(), *mostrata, g.x, g.y, g.z))
      m.push_back({g.nome, *p});
  return m;
}

std::optional<QString> ArticolaSullaVista::vicina(const std::vector<Maniglia>& maniglie, QPointF punto) {
  double migliore = kPresa;
  std::optional<QString> scelta;
  for (const Maniglia& m : maniglie) {
    const double d = std::hypot(m.punto.x() - punto.x(), m.punto.y() - punto.y());
    if (d <= migliore) {
      migliore = d;
      scelta = m.osso;
    }
  }
  return scelta;
}

void Maniglie::paint(Canvas& canvas) const {
  for (const Maniglia& m : maniglie_) {
    const bool scelta = scelta_ == m.osso;
    const double r = scelta ? kRaggioScelta : kRaggio;
    canvas.drawCircle(m.punto, r, CanvasPaint::fill(scelta ? 0xFAFFCC00u : 0xF0FF2D55u));
    canvas.drawCircle(m.punto, r, CanvasPaint::stroke(argbWithAlpha(0xFFFFFFFFu, 0.85), 1.5));
  }
}

bool Maniglie::shouldRepaint(const Maniglie& p) const {
  return scelta_ != p.scelta_ || maniglie_ != p.maniglie_;
}

ArticolaSullaVista::ArticolaSullaVista(MagliaInterna& vista, QWidget* parent)
    : QWidget(parent), vista_(vista) {
  setObjectName(QStringLiteral("articola-sulla-vista"));
  setAttribute(Qt::WA_AcceptTouchEvents);
  QPointer<ArticolaSullaVista> io(this);
  ascolto_ = vista_.addListener([io] {
    if (io) io->update();
  });
}

ArticolaSullaVista::~ArticolaSullaVista() {
  vista_.removeListener(ascolto_);
}

void ArticolaSullaVista::scegli(QPointF punto) {
  scelta_ = vicina(maniglie(vista_), punto);
  ultimo_ = punto;
  update();
}

void ArticolaSullaVista::trascina(QPointF punto) {
  const QPointF d = punto - ultimo_;
  ultimo_ = punto;
  if (!scelta_) return;
  const auto articola = di(vista_);
  if (!articola) return;
  articola->ruota(*scelta_, d.x(), d.y());
  vista_.impostaPosaCorpo(articola->posa());
}

void ArticolaSullaVista::lascia() {
  scelta_.reset();
  update();
}

void ArticolaSullaVista::paintEvent(QPaintEvent*) {
  QImage strato(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  strato.fill(Qt::transparent);
  {
    QPainterCanvas canvas(strato);
    Maniglie(maniglie(vista_), scelta_).paint(canvas);
  }
  QPainter(this).drawImage(0, 0, strato);
}

void ArticolaSullaVista::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) scegli(event->position());
  event->accept();
}

void ArticolaSullaVista::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) trascina(event->position());
  event->accept();
}

void ArticolaSullaVista::mouseReleaseEvent(QMouseEvent* event) {
  lascia();
  event->accept();
}

bool ArticolaSullaVista::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
      const auto* tocco = static_cast<QTouchEvent*>(event);
      const QPointF punto = tocco->points().isEmpty() ? QPointF() : tocco->points().front().position();
      if (event->type() == QEvent::TouchBegin)
        scegli(punto);
      else if (event->type() == QEvent::TouchUpdate)
        trascina(punto);
      else
        lascia();
      event->accept();
      return true;
    }
    default:
      return QWidget::event(event);
  }
}

}  // namespace orv::ui
