#include "orv_canvas_ui/src/features/design/gpu/vista_motore_unico.h"

#include <QMatrix4x4>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <chrono>

#include "orv_canvas_ui/src/features/design/gpu/accensione_motore_unico.h"
#include "orv_canvas_ui/src/features/design/gpu/esito_fotogrammi.h"
#include "orv_design_core/src/gpu/motore/composito_gpu.h"
#include "orv_design_core/src/gpu/motore/contesto_gpu.h"

namespace orv::ui {

namespace {
std::int64_t adessoMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

VistaMotoreUnico::VistaMotoreUnico(std::shared_ptr<MotoreGpu> motore, bool rigaDeiFotogrammi, QWidget* parent)
    : QOpenGLWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  RenderTelaMotoreUnico::Ganci ganci;
  ganci.ridisegna = [this] { update(); };
  ganci.chiediFotogramma = [this] { update(); };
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
}

void VistaMotoreUnico::resizeGL(int w, int h) {
  if (!riquadro_) tela_->setDimensione(QSizeF(w, h));
}

void VistaMotoreUnico::impostaRiquadro(QSizeF dimensione, const std::array<double, 16>& m) {
  if (riquadro_ == dimensione && tela_->trasformazione() == m) return;
  riquadro_ = dimensione;
  tela_->setDimensione(dimensione);
  tela_->setTrasformazione(m);
  // The after-frame check sees a moved view and repaints once it has settled; the picture
  // follows the view at once meanwhile.
  update();
}

void VistaMotoreUnico::impostaStrati(QImage sotto, QImage sopra) {
  sotto_ = std::move(sotto);
  sopra_ = std::move(sopra);
  update();
}

void VistaMotoreUnico::caricaStrato(const QImage& immagine, GpuImage& caricata, qint64& chiave) {
  if (immagine.isNull()) {
    caricata.reset();
    chiave = 0;
    return;
  }
  if (caricata && chiave == immagine.cacheKey()) return;
  caricata = immagineDaQImage(immagine);
  chiave = immagine.cacheKey();
}

GpuImage VistaMotoreUnico::componiIlQuadro(int w, int h,
                                           const std::optional<RenderTelaMotoreUnico::Passata>& passata) {
  caricaStrato(sotto_, sottoCaricato_, chiaveSotto_);
  caricaStrato(sopra_, sopraCaricato_, chiaveSopra_);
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
  f->glClear(GL_COLOR_BUFFER_BIT);
  tela_->setDensita(devicePixelRatioF());
  const auto passata = tela_->paint();
  if (!passata && sotto_.isNull() && sopra_.isNull()) return;
  const int w = std::max(1, int(std::round(width() * devicePixelRatioF())));
  const int h = std::max(1, int(std::round(height() * devicePixelRatioF())));
  // The engine's picture over the CPU's one under it, made in the engine's context; the
  // CPU's picture over it is laid on at the blit, so the engine's kept frame is shown as it
  // is, with no copy of the whole frame.
  quadro_ = componiIlQuadro(w, h, passata);
  if (ContestoGpu* c = ContestoGpu::instance()) c->gl().glFinish();
  makeCurrent();
  if (!blitter_.isCreated()) return;
  blitter_.bind();
  if (quadro_) {
    f->glDisable(GL_BLEND);
    blitter_.blit(quadro_->id(), QMatrix4x4(), QOpenGLTextureBlitter::OriginTopLeft);
  }
  if (sopraCaricato_) {
    f->glEnable(GL_BLEND);
    f->glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const QRectF dove(0, 0, sopraCaricato_->width(), sopraCaricato_->height());
    blitter_.blit(sopraCaricato_->id(), QOpenGLTextureBlitter::targetTransform(dove, QRect(0, 0, w, h)),
                  QOpenGLTextureBlitter::OriginTopLeft);
    f->glDisable(GL_BLEND);
  }
  blitter_.release();
  ++dipinti_;
}

}  // namespace orv::ui
