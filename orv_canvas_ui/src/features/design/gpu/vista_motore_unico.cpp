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
  tela_->setDimensione(QSizeF(w, h));
}

void VistaMotoreUnico::paintGL() {
  QOpenGLFunctions* f = context()->functions();
  f->glClearColor(0, 0, 0, 0);
  f->glClear(GL_COLOR_BUFFER_BIT);
  tela_->setDensita(devicePixelRatioF());
  const auto passata = tela_->paint();
  if (!passata) return;
  const std::shared_ptr<MotoreGpu>& motore = tela_->motore();
  const int w = std::max(1, int(std::round(width() * devicePixelRatioF())));
  const int h = std::max(1, int(std::round(height() * devicePixelRatioF())));
  // The engine paints in its own context, at the screen's resolution and in its own pixel
  // units; the picture is then laid one to one over this widget.
  quadro_ = immagineDa(w, h, [&](TelaGpu& t) {
    t.scale(double(w) / motore->larghezza, double(h) / motore->altezza);
    motore->disegna(t, passata->scala, passata->vista, passata->inMovimento);
  });
  if (ContestoGpu* c = ContestoGpu::instance()) c->gl().glFinish();
  makeCurrent();
  if (!quadro_ || !blitter_.isCreated()) return;
  f->glDisable(GL_BLEND);
  blitter_.bind();
  blitter_.blit(quadro_->id(), QMatrix4x4(), QOpenGLTextureBlitter::OriginTopLeft);
  blitter_.release();
  ++dipinti_;
}

}  // namespace orv::ui
