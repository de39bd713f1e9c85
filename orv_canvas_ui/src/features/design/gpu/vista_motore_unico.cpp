#include "orv_canvas_ui/src/features/design/gpu/vista_motore_unico.h"

#include <QMatrix4x4>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <algorithm>
#include <chrono>
#include <cstring>

#include "orv_canvas_ui/src/features/design/gpu/accensione_motore_unico.h"
#include "orv_canvas_ui/src/features/design/gpu/esito_fotogrammi.h"
#include "orv_design_core/src/gpu/motore/composito_gpu.h"
#include "orv_design_core/src/gpu/motore/contesto_gpu.h"

namespace orv::ui {

namespace {
// The box where two pictures of one size and format differ; none when they are the same,
// the whole when they cannot be compared.
std::optional<QRect> doveDifferiscono(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.format() != b.format() || a.depth() != 32) return b.rect();
  const qsizetype bytes = static_cast<qsizetype>(a.width()) * 4;
  int top = -1;
  int bottom = -1;
  int left = a.width();
  int right = -1;
  for (int y = 0; y < a.height(); ++y) {
    const auto* ra = reinterpret_cast<const quint32*>(a.constScanLine(y));
    const auto* rb = reinterpret_cast<const quint32*>(b.constScanLine(y));
    if (std::memcmp(ra, rb, bytes) == 0) continue;
    if (top < 0) top = y;
    bottom = y;
    int x = 0;
    while (x < left && ra[x] == rb[x]) ++x;
    left = std::min(left, x);
    int z = a.width() - 1;
    while (z > right && ra[z] == rb[z]) --z;
    right = std::max(right, z);
  }
  if (top < 0) return std::nullopt;
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

bool stessaPassata(const RenderTelaMotoreUnico::Passata& a, const RenderTelaMotoreUnico::Passata& b) {
  return a.scala == b.scala && a.vista == b.vista && a.inMovimento == b.inMovimento;
}

std::int64_t adessoMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

VistaMotoreUnico::VistaMotoreUnico(std::shared_ptr<MotoreGpu> motore, bool rigaDeiFotogrammi, QWidget* parent)
    : QOpenGLWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setUpdateBehavior(QOpenGLWidget::PartialUpdate);
  RenderTelaMotoreUnico::Ganci ganci;
  ganci.ridisegna = [this] { ricomponi(); };
  ganci.chiediFotogramma = [this] { ricomponi(); };
  ganci.dopoIlFotogramma = [this](std::function<void()> f) { dopo_.push_back(std::move(f)); };
  tela_ = std::make_unique<RenderTelaMotoreUnico>(std::move(motore), devicePixelRatioF(), std::move(ganci));
  connect(this, &QOpenGLWidget::frameSwapped, this, [this] { dopoIlFotogramma(); });
  if (rigaDeiFotogrammi) {
    riga_ = new QLabel(this);
    riga_->setAttribute(Qt::WA_TransparentForMouseEvents);
    riga_->setStyleSheet(
        QStringLiteral("color: white; background: rgba(0,0,0,204); padding: 4px; font-size: 11px;"));
    riga_->move(8, 8);
    ascoltoRiga_ = esitoUltimoTratto().addListener([this] { mostraRiga(); });
    mostraRiga();
  }
}

VistaMotoreUnico::~VistaMotoreUnico() {
  if (ascoltoRiga_) esitoUltimoTratto().removeListener(ascoltoRiga_);
  tela_->detach();
  makeCurrent();
  blitter_.destroy();
  doneCurrent();
  quadro_.reset();
  sottoCaricato_.reset();
  sopraCaricato_.reset();
  anelloCaricato_.reset();
}

void VistaMotoreUnico::ricomponi() {
  daRicomporre_ = true;
  update();
}

void VistaMotoreUnico::mostraRiga() {
  const auto& esito = esitoUltimoTratto().value();
  riga_->setVisible(esito.has_value());
  if (esito) {
    riga_->setText(esito->riga());
    riga_->adjustSize();
  }
}

void VistaMotoreUnico::dopoIlFotogramma() {
  if (auto& misura = _misuraRegistrata()) misura->fotogramma(adessoMicros());
  std::vector<std::function<void()>> dovuti;
  dovuti.swap(dopo_);
  for (auto& f : dovuti) f();
}

void VistaMotoreUnico::showEvent(QShowEvent* event) {
  QOpenGLWidget::showEvent(event);
  tela_->setDensita(devicePixelRatioF());
  tela_->attach();
}

void VistaMotoreUnico::hideEvent(QHideEvent* event) {
  tela_->detach();
  QOpenGLWidget::hideEvent(event);
}

void VistaMotoreUnico::initializeGL() {
  blitter_.create();
  tutto_ = true;
}

void VistaMotoreUnico::resizeGL(int w, int h) {
  daRicomporre_ = true;
  tutto_ = true;
  if (!riquadro_) tela_->setDimensione(QSizeF(w, h));
}

void VistaMotoreUnico::impostaRiquadro(QSizeF dimensione, const std::array<double, 16>& m) {
  if (riquadro_ == dimensione && tela_->trasformazione() == m) return;
  riquadro_ = dimensione;
  tela_->setDimensione(dimensione);
  tela_->setTrasformazione(m);
  tutto_ = true;
  // The after-frame check sees a moved view and repaints once it has settled; the picture
  // follows the view at once meanwhile.
  ricomponi();
}

void VistaMotoreUnico::impostaStrati(QImage sotto, QImage sopra) {
  // A picture under the engine that changed is composed with it again, over all the widget.
  if (sotto.cacheKey() != sotto_.cacheKey()) tutto_ = true;
  sotto_ = std::move(sotto);
  if (sopra.cacheKey() != sopra_.cacheKey()) {
    if (sopra.isNull() || sopra_.isNull()) {
      tutto_ = true;
      sopra_ = std::move(sopra);
    } else if (const std::optional<QRect> cambiato = doveDifferiscono(sopra_, sopra)) {
      danno_ |= *cambiato;
      sopra_ = std::move(sopra);
    }
    // The same pixels: the uploaded picture stays.
  }
  update();
}

QRect VistaMotoreUnico::boxDellAnello() const {
  return anello_.isNull() ? QRect() : QRect(doveAnello_, anello_.size());
}

void VistaMotoreUnico::impostaAnello(QImage anello, QPoint dove) {
  if (anello.cacheKey() == anello_.cacheKey() && dove == doveAnello_) return;
  danno_ |= boxDellAnello();
  anello_ = std::move(anello);
  doveAnello_ = dove;
  danno_ |= boxDellAnello();
  update();
}

QRegion VistaMotoreUnico::dannoDelComposto(const GpuImage& nuovo, int w, int h) const {
  const QRect tutto(0, 0, w, h);
  // The engine's kept frame, drawn again in place, says where it drew.
  const std::shared_ptr<MotoreGpu>& motore = tela_->motore();
  if (!nuovo || nuovo != quadro_ || !motore) return tutto;
  const std::optional<QRect>& inPosto = motore->uniti.ridisegnoInPosto();
  return inPosto ? QRegion(*inPosto & tutto) : QRegion(tutto);
}

bool VistaMotoreUnico::caricaStrato(const QImage& immagine, GpuImage& caricata, qint64& chiave) {
  if (immagine.isNull()) {
    const bool cera = caricata != nullptr;
    caricata.reset();
    chiave = 0;
    return cera;
  }
  if (caricata && chiave == immagine.cacheKey()) return false;
  caricata = immagineDaQImage(immagine);
  chiave = immagine.cacheKey();
  return true;
}

void VistaMotoreUnico::posa(const GpuImage& immagine, QPoint dove, int w, int h) {
  if (!immagine) return;
  QOpenGLFunctions* f = context()->functions();
  f->glEnable(GL_BLEND);
  f->glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  const QRectF box(dove, QSizeF(immagine->width(), immagine->height()));
  blitter_.blit(immagine->id(), QOpenGLTextureBlitter::targetTransform(box, QRect(0, 0, w, h)),
                QOpenGLTextureBlitter::OriginTopLeft);
  f->glDisable(GL_BLEND);
}

GpuImage VistaMotoreUnico::componiIlQuadro(int w, int h,
                                           const std::optional<RenderTelaMotoreUnico::Passata>& passata) {
  if (!passata) return sottoCaricato_;
  // The engine paints in its own pixel units through the box's place on the screen.
  const std::shared_ptr<MotoreGpu>& motore = tela_->motore();
  const std::array<double, 16>& m = tela_->trasformazione();
  const QSizeF box = tela_->dimensione();
  const QTransform t =
      QTransform::fromScale(box.width() / motore->larghezza, box.height() / motore->altezza) *
      QTransform(m[0], m[1], m[4], m[5], m[12], m[13]) *
      QTransform::fromScale(tela_->densita(), tela_->densita());
  const GpuImage sotto = sottoCaricato_ && sottoCaricato_->width() == w && sottoCaricato_->height() == h
                             ? sottoCaricato_
                             : nullptr;
  if (sottoCaricato_ && !sotto) {
    // A picture under of another size than the frame: laid as it is, as the frame is clear.
    return immagineDa(w, h, [&](TelaGpu& c) {
      c.drawImage(sottoCaricato_, QPointF());
      c.concat(t);
      motore->disegna(c, passata->scala, passata->vista, passata->inMovimento);
    });
  }
  if (!passata->vista) {
    return immagineDa(w, h, [&](TelaGpu& c) {
      c.concat(t);
      motore->disegna(c, passata->scala, passata->vista, passata->inMovimento);
    });
  }
  return motore->quadroDellaVista(QSize(w, h), t, passata->scala, *passata->vista, passata->inMovimento,
                                  sotto);
}

void VistaMotoreUnico::paintGL() {
  QOpenGLFunctions* f = context()->functions();
  f->glClearColor(0, 0, 0, 0);
  tela_->setDensita(devicePixelRatioF());
  const auto passata = tela_->paint();
  const int w = std::max(1, int(std::round(width() * devicePixelRatioF())));
  const int h = std::max(1, int(std::round(height() * devicePixelRatioF())));
  if (!passata && sotto_.isNull() && sopra_.isNull() && anello_.isNull()) {
    f->glDisable(GL_SCISSOR_TEST);
    f->glClear(GL_COLOR_BUFFER_BIT);
    quadro_.reset();
    passataComposta_.reset();
    ridisegnato_ = QRect(0, 0, w, h);
    tutto_ = true;
    return;
  }
  if (caricaStrato(sotto_, sottoCaricato_, chiaveSotto_)) daRicomporre_ = true;
  caricaStrato(sopra_, sopraCaricato_, chiaveSopra_);
  caricaStrato(anello_, anelloCaricato_, chiaveAnello_);
  // The engine's picture over the CPU's one under it, made in the engine's context; the
  // CPU's picture over it is laid on at the blit, so the engine's kept frame is shown as it
  // is, with no copy of the whole frame. The picture of the last paint stands while nothing
  // it was made of changed.
  const bool stessa = passata.has_value() == passataComposta_.has_value() &&
                      (!passata || stessaPassata(*passata, *passataComposta_));
  if (daRicomporre_ || !stessa || (passata && !quadro_) ||
      (quadro_ && (quadro_->width() != w || quadro_->height() != h))) {
    if (!stessa) tutto_ = true;
    GpuImage nuovo = componiIlQuadro(w, h, passata);
    danno_ |= dannoDelComposto(nuovo, w, h);
    quadro_ = std::move(nuovo);
    passataComposta_ = passata;
    daRicomporre_ = false;
    ++composti_;
  }
  if (ContestoGpu* c = ContestoGpu::instance()) c->gl().glFinish();
  makeCurrent();
  if (!blitter_.isCreated()) return;
  const QRect tutto(0, 0, w, h);
  const QRegion danno = tutto_ ? QRegion(tutto) : danno_ & tutto;
  danno_ = QRegion();
  tutto_ = false;
  ridisegnato_ = danno;
  // The widget holds the last paint's pixels: each box of the change is laid again alone.
  const std::vector<QRect> scatole = danno.rectCount() <= 8 ? std::vector<QRect>(danno.begin(), danno.end())
                                                            : std::vector<QRect>{danno.boundingRect()};
  blitter_.bind();
  f->glEnable(GL_SCISSOR_TEST);
  for (const QRect& r : scatole) {
    // OpenGL counts rows from the bottom.
    f->glScissor(r.x(), h - r.y() - r.height(), r.width(), r.height());
    f->glClear(GL_COLOR_BUFFER_BIT);
    if (quadro_) {
      f->glDisable(GL_BLEND);
      blitter_.blit(quadro_->id(), QMatrix4x4(), QOpenGLTextureBlitter::OriginTopLeft);
    }
    posa(sopraCaricato_, QPoint(), w, h);
    if (boxDellAnello().intersects(r)) posa(anelloCaricato_, doveAnello_, w, h);
  }
  f->glDisable(GL_SCISSOR_TEST);
  blitter_.release();
  ++dipinti_;
}

}  // namespace orv::ui
