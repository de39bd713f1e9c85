#include "orv_canvas_ui/src/features/design/workspace/scuola/libro/scuola_immagini_vista.h"

#include <QEasingCurve>
#include <QElapsedTimer>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "orv_canvas_ui/src/features/design/workspace/scuola/comune/scuola_testo_intero.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/libro/scuola_pagina_vera.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/libro/scuola_tavola_pagina.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_pagine_contenuto.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_disegno.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"
#include "platform/src/asset_store.h"
#include "platform/src/scaled_image.h"

namespace orv::ui {

namespace {

constexpr std::uint32_t kScuroPunto = 0xFF0D1117;
constexpr double kRaggioTavole = 16;
// Below the box, the row of dots.
constexpr int kSpazioPuntiTavole = 8;
constexpr int kAltezzaPuntoTavole = 6;
// A press that moves less than this is a tap.
constexpr double kToccoTavole = 8;
// The full-screen view fades in and out over this many milliseconds.
constexpr int kDissolvenzaTavola = 300;

// The part of the image that covers a box of that size, centred (cropped, not letterboxed).
QRectF coperturaTavola(QSizeF immagine, QSizeF riquadro) {
  if (immagine.isEmpty() || riquadro.isEmpty()) return {};
  const double scala = std::max(riquadro.width() / immagine.width(), riquadro.height() / immagine.height());
  const QSizeF preso(riquadro.width() / scala, riquadro.height() / scala);
  return QRectF(QPointF((immagine.width() - preso.width()) / 2, (immagine.height() - preso.height()) / 2),
                preso);
}

// The picture's size scaled, keeping its proportion, just enough to cover a box of that size;
// never above its own size.
QSize tagliaCheCopre(QSize propria, QSizeF riquadro) {
  if (propria.isEmpty() || riquadro.isEmpty()) return propria;
  const double scala =
      std::min(1.0, std::max(riquadro.width() / propria.width(), riquadro.height() / propria.height()));
  return {std::max(1, static_cast<int>(std::ceil(propria.width() * scala))),
          std::max(1, static_cast<int>(std::ceil(propria.height() * scala)))};
}

// One page of the box: its illustration covering it, clipped to the box's round corners. The
// picture is decoded at the size it covers the page with (never above its own), again when
// the page grows past it.
class PaginaTavola : public QWidget {
 public:
  PaginaTavola(const QString& nome, QWidget* parent)
      : QWidget(parent), bytes_(AssetStore::instance().load(percorsoImmagineScuola(nome))) {
    setObjectName(QStringLiteral("libro:tavola_illustrata.") + nome);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (bytes_) propria_ = imageSizeOf(*bytes_);
    if (propria_.isEmpty()) bytes_.reset();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!bytes_ || !parentWidget() || width() <= 0 || height() <= 0) return;
    const QSize serve = tagliaCheCopre(propria_, QSizeF(size()) * devicePixelRatioF());
    if (immagine_.isNull() || immagine_.width() < serve.width() || immagine_.height() < serve.height()) {
      immagine_ = readImageScaled(*bytes_, serve);
      // Once it does not decode it never will: the page stays empty.
      if (immagine_.isNull()) {
        bytes_.reset();
        return;
      }
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath bordo;
    bordo.addRoundedRect(QRectF(parentWidget()->rect()).translated(-pos()), kRaggioTavole, kRaggioTavole);
    painter.setClipPath(bordo);
    painter.drawImage(QRectF(rect()), immagine_, coperturaTavola(QSizeF(immagine_.size()), QSizeF(size())));
  }

 private:
  std::optional<QByteArray> bytes_;
  QSize propria_;
  QImage immagine_;
};

}  // namespace

QImage immagineScuola(const QString& nome) {
  const std::optional<QByteArray> bytes = AssetStore::instance().load(percorsoImmagineScuola(nome));
  if (!bytes) return {};
  return QImage::fromData(*bytes);
}

// The 3 : 2 box with one page per name, moved by a swipe or by the dots.
class _ScorriTavole : public QWidget {
 public:
  _ScorriTavole(const std::vector<QString>& nomi, std::function<void(int)> fermo,
                std::function<void(int)> tocca, QWidget* parent)
      : QWidget(parent), fermo_(std::move(fermo)), tocca_(std::move(tocca)) {
    setObjectName(QStringLiteral("libro:tavole_illustrate.riquadro"));
    for (const QString& nome : nomi) pagine_.push_back(new PaginaTavola(nome, this));
    animazione_ = new QVariantAnimation(this);
    animazione_->setDuration(280);
    animazione_->setEasingCurve(QEasingCurve::OutCubic);
    connect(animazione_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& valore) { metti(valore.toDouble()); });
  }

  double posizione() const { return posizione_; }

  void vaiA(int pagina, bool anima) {
    const double meta = std::clamp(pagina, 0, ultima());
    animazione_->stop();
    if (!anima || width() <= 0) {
      metti(meta);
    } else {
      animazione_->setStartValue(posizione_);
      animazione_->setEndValue(meta);
      animazione_->start();
    }
    fermo_(static_cast<int>(meta));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath bordo;
    bordo.addRoundedRect(QRectF(rect()), kRaggioTavole, kRaggioTavole);
    painter.fillPath(bordo, Qt::white);
  }
  void resizeEvent(QResizeEvent*) override { disponi(); }
  void mousePressEvent(QMouseEvent* event) override {
    animazione_->stop();
    premuto_ = event->position();
    posizionePremuta_ = posizione_;
    trascinato_ = false;
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (!(event->buttons() & Qt::LeftButton) || width() <= 0) return;
    const double dx = event->position().x() - premuto_.x();
    if (std::abs(dx) >= kToccoTavole) trascinato_ = true;
    if (trascinato_) metti(std::clamp(posizionePremuta_ - dx / width(), 0.0, double(ultima())));
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    if (!trascinato_) {
      const int pagina = static_cast<int>(std::lround(posizione_));
      if (pagina >= 0 && pagina < int(pagine_.size())) tocca_(pagina);
      return;
    }
    // A swipe of a sixth of the width turns one page that way; a shorter one falls back.
    const double dx = event->position().x() - premuto_.x();
    int meta = static_cast<int>(std::lround(posizionePremuta_));
    if (dx <= -width() / 6.0) meta = static_cast<int>(std::floor(posizione_)) + 1;
    if (dx >= width() / 6.0) meta = static_cast<int>(std::ceil(posizione_)) - 1;
    vaiA(meta, true);
  }

 private:
  int ultima() const { return std::max(0, int(pagine_.size()) - 1); }
  void metti(double posizione) {
    posizione_ = posizione;
    disponi();
  }
  void disponi() {
    for (std::size_t i = 0; i < pagine_.size(); ++i)
      pagine_[i]->setGeometry(static_cast<int>(std::lround((double(i) - posizione_) * width())), 0, width(),
                              height());
  }

  std::vector<PaginaTavola*> pagine_;
  std::function<void(int)> fermo_;
  std::function<void(int)> tocca_;
  QVariantAnimation* animazione_ = nullptr;
  double posizione_ = 0;
  QPointF premuto_;
  double posizionePremuta_ = 0;
  bool trascinato_ = false;
};

namespace {

struct FonteImmagine {
  TavolaScuola tavola;
  std::size_t tappa;
};

std::optional<FonteImmagine> fonteImmagine(const QString& nome) {
  const std::vector<TappaScuola>& corso = corsoScuola();
  for (std::size_t t = 0; t < corso.size(); ++t) {
    for (const PaginaScuola& pagina : corso[t].pagine) {
      const std::vector<QString> nomi = immaginiPaginaScuola(pagina.chiave);
      if (std::find(nomi.begin(), nomi.end(), nome) == nomi.end()) continue;
      const ContenutoPagina* contenuto = contenutoPagina(pagina.chiave);
      if (contenuto == nullptr) return std::nullopt;
      return FonteImmagine{contenuto->tavola, t};
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<TavolaScuola> tavolaImmagineScuola(const QString& nome) {
  const std::optional<FonteImmagine> fonte = fonteImmagine(nome);
  if (!fonte) return std::nullopt;
  return fonte->tavola;
}

QImage disegnaImmagineScuola(const QString& nome) {
  static constexpr std::uint32_t kColoriTappe[6] = {0xFF2563EB, 0xFF0F766E, 0xFF9333EA,
                                                    0xFFB45309, 0xFFBE123C, 0xFF334155};
  const std::optional<FonteImmagine> fonte = fonteImmagine(nome);
  if (!fonte) return {};
  const TavolaScuola tavola = fonte->tavola;
  const std::uint32_t colore = kColoriTappe[fonte->tappa % 6];
  const QSize foglio(1200, 800);
  QImage immagine(foglio, QImage::Format_ARGB32_Premultiplied);
  immagine.fill(QColor(0xF8, 0xFA, 0xFC));
  const QChar lettera = nome.back();
  const double vicino = lettera.isLetter() ? 1 + 0.15 * (lettera.unicode() - 'a') : 1;
  QTransform verso;
  verso.translate(foglio.width() / 2.0, foglio.height() / 2.0);
  verso.scale(vicino, vicino);
  verso.translate(-foglio.width() / 2.0, -foglio.height() / 2.0);
  if (tavolaDipinta(tavola)) {
    const std::shared_ptr<const S> testi = S::current();
    std::vector<QString> etichette;
    for (const QString& chiave : etichetteTavola(tavola)) etichette.push_back(testi->t(chiave));
    const auto pittore = pittoreTavola(tavola, colore, std::move(etichette));
    QPainterCanvas canvas(immagine);
    canvas.concat(verso);
    pittore->paint(canvas, QSizeF(foglio));
  } else {
    // The screen at half the sheet, drawn twice as large, so its texts read as on a page.
    TavolaScuolaVista vista(tavola, colore);
    vista.setAttribute(Qt::WA_DontShowOnScreen);
    vista.resize(foglio / 2);
    vista.show();
    QPainter pittore(&immagine);
    pittore.setRenderHint(QPainter::Antialiasing);
    pittore.setTransform(QTransform::fromScale(2, 2) * verso);
    vista.render(&pittore, QPoint(), QRegion(), QWidget::DrawChildren);
  }
  return immagine.convertToFormat(QImage::Format_RGB32);
}

namespace {

// A dot of the row: 18 × 6 in the accent when its page is shown, else 6 × 6 in faint dark;
// 3 of margin either side; its length and colour move over 200 ms, and each step of the move
// asks the row to lay out again. A press takes the box to its page.
class PuntoTavola : public QWidget {
 public:
  PuntoTavola(int indice, std::uint32_t colore, std::function<void(int)> vai, std::function<void()> cresce,
              QWidget* parent)
      : QWidget(parent), indice_(indice), colore_(colore), vai_(std::move(vai)), cresce_(std::move(cresce)) {
    setObjectName(QStringLiteral("libro:tavole_illustrate.punto.") + QString::number(indice));
    setCursor(Qt::PointingHandCursor);
    animazione_ = new QVariantAnimation(this);
    animazione_->setDuration(200);
    connect(animazione_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& valore) { metti(valore.toDouble()); });
    metti(0);
  }

  // Without the move at the start, when nothing was shown yet.
  void segna(bool acceso, bool anima = true) {
    const double meta = acceso ? 1.0 : 0.0;
    if (animazione_->state() != QAbstractAnimation::Running && acceso_ == meta) return;
    animazione_->stop();
    if (!anima) {
      metti(meta);
      return;
    }
    animazione_->setStartValue(acceso_);
    animazione_->setEndValue(meta);
    animazione_->start();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor spento = QColor::fromRgba(kScuroPunto);
    spento.setAlphaF(0.25F);
    const QColor acceso = QColor::fromRgba(colore_);
    const auto misto = [this](double a, double b) { return a + (b - a) * acceso_; };
    painter.setBrush(QColor::fromRgbF(static_cast<float>(misto(spento.redF(), acceso.redF())),
                                      static_cast<float>(misto(spento.greenF(), acceso.greenF())),
                                      static_cast<float>(misto(spento.blueF(), acceso.blueF())),
                                      static_cast<float>(misto(spento.alphaF(), acceso.alphaF()))));
    painter.drawRoundedRect(QRectF(3, 0, width() - 6, height()), 3, 3);
  }
  void mousePressEvent(QMouseEvent* event) override {
    event->accept();
    vai_(indice_);
  }

 private:
  void metti(double acceso) {
    acceso_ = acceso;
    setFixedSize(static_cast<int>(std::lround(6 + 12 * acceso_)) + 6, kAltezzaPuntoTavole);
    update();
    if (cresce_) cresce_();
  }

  int indice_;
  std::uint32_t colore_;
  std::function<void(int)> vai_;
  std::function<void()> cresce_;
  QVariantAnimation* animazione_ = nullptr;
  double acceso_ = 0;
};

}  // namespace

TavoleIllustrate::TavoleIllustrate(std::vector<QString> immagini, std::uint32_t colore, QWidget* parent)
    : QWidget(parent), immagini_(std::move(immagini)), colore_(colore) {
  setObjectName(QStringLiteral("libro:tavole_illustrate"));
  altezzaDallaLarghezza(*this);
  if (immagini_.empty()) {
    setFixedSize(0, 0);
    return;
  }
  scorri_ = new _ScorriTavole(
      immagini_, [this](int pagina) { corrente_.setValue(pagina); },
      [this](int pagina) { _apri(immagini_[std::size_t(pagina)]); }, this);
  if (immagini_.size() >= 2) {
    for (std::size_t i = 0; i < immagini_.size(); ++i)
      punti_.push_back(new PuntoTavola(
          int(i), colore_, [this](int pagina) { vaiA(pagina); }, [this] { disponi(); }, this));
    static_cast<PuntoTavola*>(punti_.front())->segna(true, false);
  }
  ascolto_ = ListenerSubscription(corrente_, [this] {
    for (std::size_t i = 0; i < punti_.size(); ++i)
      static_cast<PuntoTavola*>(punti_[i])->segna(int(i) == corrente_.value());
    disponi();
  });
}

TavoleIllustrate::~TavoleIllustrate() {
  ascolto_.reset();
}

double TavoleIllustrate::posizione() const {
  return scorri_ ? scorri_->posizione() : 0;
}

QWidget* TavoleIllustrate::riquadro() const {
  return scorri_;
}

void TavoleIllustrate::vaiA(int pagina, bool anima) {
  if (scorri_) scorri_->vaiA(pagina, anima);
}

int TavoleIllustrate::heightForWidth(int width) const {
  if (immagini_.empty()) return 0;
  const int alto = static_cast<int>(std::lround(width * 2.0 / 3.0));
  return punti_.empty() ? alto : alto + kSpazioPuntiTavole + kAltezzaPuntoTavole;
}

QSize TavoleIllustrate::sizeHint() const {
  return immagini_.empty() ? QSize(0, 0) : QSize(480, heightForWidth(480));
}

void TavoleIllustrate::resizeEvent(QResizeEvent*) {
  disponi();
}

void TavoleIllustrate::disponi() {
  if (!scorri_) return;
  const int alto = static_cast<int>(std::lround(width() * 2.0 / 3.0));
  scorri_->setGeometry(0, 0, width(), alto);
  int larghezza = 0;
  for (const QWidget* punto : punti_) larghezza += punto->width();
  int x = (width() - larghezza) / 2;
  for (QWidget* punto : punti_) {
    punto->move(x, alto + kSpazioPuntiTavole);
    x += punto->width();
  }
}

void TavoleIllustrate::_apri(const QString& nome) {
  QWidget* finestra = window();
  auto* grande = new _TavolaGrande(nome, finestra);
  grande->show();
  grande->raise();
  grande->setFocus();
}

_TavolaGrande::_TavolaGrande(const QString& nome, QWidget* finestra)
    : QWidget(finestra), immagine_(immagineScuola(nome)) {
  setObjectName(QStringLiteral("libro:tavola_grande.") + nome);
  setAttribute(Qt::WA_DeleteOnClose);
  chiudi_ = new QToolButton(this);
  chiudi_->setObjectName(QStringLiteral("libro:chiudi_tavola"));
  chiudi_->setToolTip(S::current()->t(QStringLiteral("common.close")));
  chiudi_->setText(QStringLiteral("\u2715"));
  chiudi_->setAutoRaise(true);
  chiudi_->setFixedSize(40, 40);
  // A dark disc behind the white cross keeps it seen over a light picture zoomed in.
  chiudi_->setStyleSheet(
      QStringLiteral("QToolButton { color: white; font-size: 20px; border: none; border-radius: 20px;"
                     " background: rgba(0, 0, 0, 140); }"));
  connect(chiudi_, &QToolButton::clicked, this, &_TavolaGrande::_chiudi);
  if (finestra) {
    setGeometry(finestra->rect());
    finestra->installEventFilter(this);
  }
  dissolvi(0, 1, [this] {
    // Seen whole: painted straight again, the page below no longer painted under it.
    setGraphicsEffect(nullptr);
    setAttribute(Qt::WA_OpaquePaintEvent);
  });
}

void _TavolaGrande::dissolvi(double da, double a, std::function<void()> poi) {
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  auto* velo = new QGraphicsOpacityEffect(this);
  velo->setOpacity(da);
  setGraphicsEffect(velo);
  auto* animazione = new QVariantAnimation(this);
  animazione->setDuration(kDissolvenzaTavola);
  animazione->setStartValue(da);
  animazione->setEndValue(a);
  connect(animazione, &QVariantAnimation::valueChanged, velo,
          [velo](const QVariant& valore) { velo->setOpacity(valore.toDouble()); });
  connect(animazione, &QVariantAnimation::finished, this, std::move(poi));
  animazione->start(QAbstractAnimation::DeleteWhenStopped);
}

void _TavolaGrande::_chiudi() {
  if (chiudendo_) return;
  chiudendo_ = true;
  setAttribute(Qt::WA_TransparentForMouseEvents);
  const auto* velo = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
  dissolvi(velo ? velo->opacity() : 1.0, 0, [this] { close(); });
}

bool _TavolaGrande::eventFilter(QObject* oggetto, QEvent* evento) {
  if (oggetto == parentWidget() && evento->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
  return QWidget::eventFilter(oggetto, evento);
}

void _TavolaGrande::ingrandisci(double fattore, QPointF centro) {
  const double prima = zoom_;
  zoom_ = std::clamp(zoom_ * fattore, 1.0, 5.0);
  // The point under the pointer stays where it is.
  const QPointF mezzo = QPointF(width(), height()) / 2;
  spostamento_ = (centro - mezzo) - (centro - mezzo - spostamento_) * (zoom_ / prima);
  if (zoom_ == 1) spostamento_ = {};
  update();
}

void _TavolaGrande::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  if (immagine_.isNull() || width() <= 0 || height() <= 0) return;
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const double scala =
      std::min(double(width()) / immagine_.width(), double(height()) / immagine_.height()) * zoom_;
  const QSizeF taglia(immagine_.width() * scala, immagine_.height() * scala);
  const QPointF centro = QPointF(width(), height()) / 2 + spostamento_;
  painter.drawImage(QRectF(centro - QPointF(taglia.width(), taglia.height()) / 2, taglia), immagine_);
}

void _TavolaGrande::resizeEvent(QResizeEvent*) {
  chiudi_->move(width() - chiudi_->width() - 8, 8);
}

void _TavolaGrande::mousePressEvent(QMouseEvent* event) {
  premuto_ = event->position();
  spostamentoPremuto_ = spostamento_;
  trascinato_ = false;
}

void _TavolaGrande::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  const QPointF d = event->position() - premuto_;
  if (std::hypot(d.x(), d.y()) >= kToccoTavole) trascinato_ = true;
  if (trascinato_ && zoom_ > 1) {
    spostamento_ = spostamentoPremuto_ + d;
    update();
  }
}

void _TavolaGrande::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && !trascinato_) _chiudi();
}

void _TavolaGrande::wheelEvent(QWheelEvent* event) {
  ingrandisci(std::pow(1.0015, event->angleDelta().y()), event->position());
  event->accept();
}

}  // namespace orv::ui
