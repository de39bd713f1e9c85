#include "orv_canvas_ui/src/features/design/gpu/vista_motore_unico.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cmath>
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

// The pixels of `box` of the engine's picture into the same pixels of `schermo` (of the
// picture's size), opaque: the screen shows the premultiplied colour over black.
void leggiNelloSchermo(const GpuImage& quadro, const QRect& box, QImage& schermo) {
  ContestoGpu* c = ContestoGpu::instance();
  const QRect r = box & schermo.rect();
  if (r.isEmpty()) return;
  if (!c || !quadro || quadro->width() != schermo.width() || quadro->height() != schermo.height()) {
    QPainter p(&schermo);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(r, Qt::black);
    return;
  }
  auto& gl = c->gl();
  gl.glBindFramebuffer(GL_FRAMEBUFFER, c->fbo());
  gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, quadro->id(), 0);
  gl.glPixelStorei(GL_PACK_ALIGNMENT, 4);
  gl.glPixelStorei(GL_PACK_ROW_LENGTH, int(schermo.bytesPerLine() / 4));
  // The engine's rows run from the top of its picture, as the screen's do.
  gl.glReadPixels(r.x(), r.y(), r.width(), r.height(), GL_BGRA, GL_UNSIGNED_BYTE,
                  schermo.scanLine(r.y()) + static_cast<qsizetype>(r.x()) * 4);
  gl.glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  for (int y = r.top(); y <= r.bottom(); ++y) {
    auto* riga = reinterpret_cast<quint32*>(schermo.scanLine(y));
    for (int x = r.left(); x <= r.right(); ++x) riga[x] |= 0xFF000000u;
  }
}

}  // namespace

VistaMotoreUnico::VistaMotoreUnico(std::shared_ptr<MotoreGpu> motore, bool rigaDeiFotogrammi, QWidget* parent)
    : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_OpaquePaintEvent);
  RenderTelaMotoreUnico::Ganci ganci;
  ganci.ridisegna = [this] { ricomponi(); };
  ganci.chiediFotogramma = [this] { ricomponi(); };
  ganci.dopoIlFotogramma = [this](std::function<void()> f) { dopo_.push_back(std::move(f)); };
  tela_ = std::make_unique<RenderTelaMotoreUnico>(std::move(motore), devicePixelRatioF(), std::move(ganci));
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
  quadro_.reset();
  sottoCaricato_.reset();
}

void VistaMotoreUnico::ricomponi() {
  daRicomporre_ = true;
  chiediQuadro();
}

void VistaMotoreUnico::chiediQuadro() {
  // Many changes in one turn of the event loop give one frame.
  if (quadroInCoda_) return;
  quadroInCoda_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (quadroInCoda_) faiIlQuadro();
      },
      Qt::QueuedConnection);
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
  dopoInCoda_ = false;
  if (auto& misura = _misuraRegistrata()) misura->fotogramma(adessoMicros());
  std::vector<std::function<void()>> dovuti;
  dovuti.swap(dopo_);
  for (auto& f : dovuti) f();
}

void VistaMotoreUnico::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  tela_->setDensita(devicePixelRatioF());
  tela_->attach();
  tutto_ = true;
  chiediQuadro();
}

void VistaMotoreUnico::hideEvent(QHideEvent* event) {
  tela_->detach();
  QWidget::hideEvent(event);
}

void VistaMotoreUnico::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  daRicomporre_ = true;
  tutto_ = true;
  if (!riquadro_) tela_->setDimensione(QSizeF(size()));
  chiediQuadro();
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
  if (sotto.cacheKey() != chiaveSotto_) {
    tutto_ = true;
    chiaveSotto_ = sotto.cacheKey();
    sotto_ = std::move(sotto);
    sottoDaCaricare_ = true;
  }
  impostaSopra(std::move(sopra));
}

void VistaMotoreUnico::impostaSopra(QImage sopra) {
  if (sopra.cacheKey() != sopra_.cacheKey()) {
    if (sopra.isNull() || sopra_.isNull()) {
      tutto_ = true;
    } else if (const std::optional<QRect> cambiato = doveDifferiscono(sopra_, sopra)) {
      danno_ |= *cambiato;
    }
    // The same pixels lay nothing again; the new picture is kept all the same, so the
    // caller's picture is the only one.
    sopra_ = std::move(sopra);
  }
  chiediQuadro();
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
  chiediQuadro();
}

QRegion VistaMotoreUnico::dannoDelComposto(const GpuImage& nuovo, int w, int h) const {
  const QRect tutto(0, 0, w, h);
  // The engine's kept frame, drawn again in place, says where it drew.
  const std::shared_ptr<MotoreGpu>& motore = tela_->motore();
  if (!nuovo || nuovo != quadro_ || !motore) return tutto;
  const std::optional<QRect>& inPosto = motore->uniti.ridisegnoInPosto();
  return inPosto ? QRegion(*inPosto & tutto) : QRegion(tutto);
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

void VistaMotoreUnico::faiIlQuadro() {
  quadroInCoda_ = false;
  if (!isVisible()) return;
  const double dpr = devicePixelRatioF();
  tela_->setDensita(dpr);
  const auto passata = tela_->paint();
  const int w = std::max(1, int(std::round(width() * dpr)));
  const int h = std::max(1, int(std::round(height() * dpr)));
  const QRect tutto(0, 0, w, h);
  if (schermo_.size() != tutto.size()) {
    schermo_ = QImage(tutto.size(), QImage::Format_ARGB32_Premultiplied);
    schermo_.fill(Qt::black);
    tutto_ = true;
  }
  if (!passata && chiaveSotto_ == 0 && sopra_.isNull() && anello_.isNull()) {
    schermo_.fill(Qt::black);
    quadro_.reset();
    passataComposta_.reset();
    ridisegnato_ = tutto;
    danno_ = QRegion();
    tutto_ = true;
    update();
    return;
  }
  if (sottoDaCaricare_) {
    // The last upload, and the frame that was only that upload, first let their texture go
    // back to the pool the new one is taken from; the frame is composed again below.
    if (quadro_ == sottoCaricato_) quadro_.reset();
    sottoCaricato_.reset();
    if (!sotto_.isNull()) sottoCaricato_ = immagineDaQImage(sotto_);
    // Held by the engine's context from now on.
    if (sottoCaricato_) sotto_ = QImage();
    sottoDaCaricare_ = false;
    daRicomporre_ = true;
  }
  // The engine's picture over the CPU's one under it, made in the engine's context. The
  // picture of the last frame stands while nothing it was made of changed.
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
  const QRegion danno = tutto_ ? QRegion(tutto) : danno_ & tutto;
  danno_ = QRegion();
  tutto_ = false;
  ridisegnato_ = danno;
  // The kept picture holds the last frame: each box of the change is laid again alone, the
  // engine's pixels read back, the CPU's pictures over them.
  const std::vector<QRect> scatole = danno.rectCount() <= 8 ? std::vector<QRect>(danno.begin(), danno.end())
                                                            : std::vector<QRect>{danno.boundingRect()};
  QRegion suSchermo;
  for (const QRect& r : scatole) {
    leggiNelloSchermo(quadro_, r, schermo_);
    QPainter p(&schermo_);
    p.setClipRect(r);
    if (!sopra_.isNull())
      p.drawImage(QRectF(QPointF(), QSizeF(sopra_.size())), sopra_, QRectF(sopra_.rect()));
    if (!anello_.isNull() && boxDellAnello().intersects(r))
      p.drawImage(QRectF(doveAnello_, QSizeF(anello_.size())), anello_, QRectF(anello_.rect()));
    suSchermo |= QRectF(QPointF(r.topLeft()) / dpr, QSizeF(r.size()) / dpr).toAlignedRect();
  }
  if (!suSchermo.isEmpty()) update(suSchermo);
  ++dipinti_;
  if (!dopoInCoda_) {
    // After the paint the change asked for.
    dopoInCoda_ = true;
    QMetaObject::invokeMethod(
        this, [this] { dopoIlFotogramma(); }, Qt::QueuedConnection);
  }
}

QImage VistaMotoreUnico::grabFramebuffer() {
  const double dpr = devicePixelRatioF();
  const QSize device(std::max(1, int(std::round(width() * dpr))),
                     std::max(1, int(std::round(height() * dpr))));
  if (quadroInCoda_ || schermo_.size() != device) faiIlQuadro();
  return schermo_.copy();
}

void VistaMotoreUnico::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  const double dpr = devicePixelRatioF();
  const QRect box = event->rect();
  const QRect pixels = QRectF(QPointF(box.topLeft()) * dpr, QSizeF(box.size()) * dpr).toAlignedRect();
  if (schermo_.isNull() || !schermo_.rect().contains(pixels)) {
    p.fillRect(box, Qt::black);
    chiediQuadro();
  }
  if (schermo_.isNull()) return;
  const QRect dentro = pixels & schermo_.rect();
  p.drawImage(QRectF(QPointF(dentro.topLeft()) / dpr, QSizeF(dentro.size()) / dpr), schermo_, QRectF(dentro));
}

}  // namespace orv::ui
