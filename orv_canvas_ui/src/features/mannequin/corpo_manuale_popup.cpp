#include "orv_canvas_ui/src/features/mannequin/corpo_manuale_popup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/src/async.h"

namespace orv::ui {
namespace {

constexpr QRgb kBluDellaLinea = 0xFF2F6FEB;
constexpr int kLatoManigliaLinea = 36;
constexpr int kAltezzaFotoManuale = 300;

const char* nomeInChiave(LatoBraccio lato) {
  switch (lato) {
    case LatoBraccio::davanti:
      return "davanti";
    case LatoBraccio::dietro:
      return "dietro";
    case LatoBraccio::interno:
      return "interno";
    case LatoBraccio::esterno:
      return "esterno";
  }
  return "davanti";
}

// The side's name key and how-to key.
std::pair<const char*, const char*> chiaviDelLato(LatoBraccio lato) {
  switch (lato) {
    case LatoBraccio::davanti:
      return {"design.corpo3d_lato_davanti", "design.corpo3d_come_davanti"};
    case LatoBraccio::dietro:
      return {"design.corpo3d_lato_dietro", "design.corpo3d_come_dietro"};
    case LatoBraccio::interno:
      return {"design.corpo3d_lato_interno", "design.corpo3d_come_interno"};
    case LatoBraccio::esterno:
      return {"design.corpo3d_lato_esterno", "design.corpo3d_come_esterno"};
  }
  return {"design.corpo3d_lato_davanti", "design.corpo3d_come_davanti"};
}

QString come(LatoBraccio lato) {
  return S::current()->t(QString::fromLatin1(chiaviDelLato(lato).second));
}

// A forearm and a hand seen from the side being photographed.
class DisegnoBraccio : public QWidget {
 public:
  DisegnoBraccio(LatoBraccio lato, QWidget* parent) : QWidget(parent), lato_(lato) {
    setObjectName(QStringLiteral("corpo-manuale-disegno-") + QString::fromLatin1(nomeInChiave(lato)));
    setFixedSize(132, 56);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const double w = width(), h = height();
    const QRectF braccio(4, 0.3 * h, 0.62 * w, 0.4 * h);
    const QRectF mano(0.66 * w, 0.24 * h, 0.22 * w, 0.52 * h);
    const bool palmo = lato_ == LatoBraccio::davanti || lato_ == LatoBraccio::interno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (palmo) {
      QColor chiaro = QColor::fromRgba(kBluDellaLinea);
      chiaro.setAlphaF(0.35);
      p.setPen(Qt::NoPen);
      p.setBrush(chiaro);
      p.drawRoundedRect(braccio, 0.2 * h, 0.2 * h);
      p.drawEllipse(mano);
    }
    QColor grigio(0x37, 0x41, 0x51);
    grigio.setAlphaF(0.7);
    p.setPen(QPen(grigio, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(braccio, 0.2 * h, 0.2 * h);
    p.drawEllipse(mano);
    if (palmo) {
      const QPointF da(mano.left() + 0.35 * mano.width(), mano.top() + 2);
      p.drawLine(da, QPointF(mano.left() + 0.15 * mano.width(), da.y() - 0.16 * h));
    } else {
      const QPointF da(mano.left() + 0.35 * mano.width(), mano.bottom() - 2);
      p.drawLine(da, QPointF(mano.left() + 0.15 * mano.width(), da.y() + 0.16 * h));
      for (int i = 1; i <= 3; ++i) {
        const double x = braccio.left() + i / 4.0 * braccio.width();
        p.drawLine(QPointF(x, braccio.top() + 3), QPointF(x, braccio.bottom() - 3));
      }
    }
    for (const double f : {0.3, 0.5, 0.7}) {
      const double y = mano.top() + f * mano.height();
      p.drawLine(QPointF(mano.right() - 2, y), QPointF(w - 2, y));
    }
  }

 private:
  LatoBraccio lato_;
};

class FotoConLinea;

// A 36 × 36 touch area centred on one end of the line: a white dot in a blue ring.
class ManigliaLinea : public QWidget {
 public:
  ManigliaLinea(const char* nome, std::function<void(QPointF)> sposta, QWidget* parent)
      : QWidget(parent), sposta_(std::move(sposta)) {
    setObjectName(QString::fromLatin1(nome));
    setFixedSize(kLatoManigliaLinea, kLatoManigliaLinea);
    setCursor(Qt::SizeAllCursor);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(kBluDellaLinea), 3));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(kLatoManigliaLinea / 2.0, kLatoManigliaLinea / 2.0), 8, 8);
  }
  void mousePressEvent(QMouseEvent* event) override { ultimo_ = event->globalPosition(); }
  void mouseMoveEvent(QMouseEvent* event) override {
    const QPointF ora = event->globalPosition();
    const QPointF delta = ora - std::exchange(ultimo_, ora);
    sposta_(delta);
  }

 private:
  std::function<void(QPointF)> sposta_;
  QPointF ultimo_;
};

// The photo fitted in the box with the reference line over it and its two handles.
class FotoConLinea : public QWidget {
 public:
  FotoConLinea(PassoManuale& passo, std::function<void()> cambiata, QWidget* parent)
      : QWidget(parent), passo_(passo), cambiata_(std::move(cambiata)) {
    setObjectName(QStringLiteral("corpo-manuale-linea"));
    setFixedHeight(kAltezzaFotoManuale);
    a_ = new ManigliaLinea(
        "corpo-manuale-a", [this](QPointF d) { muovi(passo_.a, d); }, this);
    b_ = new ManigliaLinea(
        "corpo-manuale-b", [this](QPointF d) { muovi(passo_.b, d); }, this);
  }

  // The photo's rectangle: fitted in the box keeping its shape, centred.
  QRectF riquadro() const {
    const QSizeF foto(passo_.foto.size());
    if (foto.isEmpty()) return QRectF();
    const double s = std::min(width() / foto.width(), height() / foto.height());
    const QSizeF r = foto * s;
    return QRectF(QPointF((width() - r.width()) / 2, (height() - r.height()) / 2), r);
  }
  QPointF sulloSchermo(QPointF n) const {
    const QRectF r = riquadro();
    return QPointF(r.left() + n.x() * r.width(), r.top() + n.y() * r.height());
  }
  QPointF normalizzato(QPointF schermo) const {
    const QRectF r = riquadro();
    if (r.isEmpty()) return QPointF();
    return QPointF(std::clamp((schermo.x() - r.left()) / r.width(), 0.0, 1.0),
                   std::clamp((schermo.y() - r.top()) / r.height(), 0.0, 1.0));
  }

 protected:
  void resizeEvent(QResizeEvent*) override { disponi(); }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(riquadro(), passo_.foto);
    p.setPen(QPen(QColor::fromRgba(kBluDellaLinea), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(sulloSchermo(passo_.a), sulloSchermo(passo_.b));
  }

 private:
  void muovi(QPointF& estremo, QPointF delta) {
    if (riquadro().isEmpty()) return;
    const QPointF nuovo = normalizzato(sulloSchermo(estremo) + delta);
    if (nuovo == estremo) return;
    estremo = nuovo;
    disponi();
    update();
    cambiata_();
  }
  void disponi() {
    for (auto [m, n] : {std::pair{a_, passo_.a}, std::pair{b_, passo_.b}}) {
      const QPointF c = sulloSchermo(n);
      m->move(int(std::lround(c.x() - kLatoManigliaLinea / 2.0)),
              int(std::lround(c.y() - kLatoManigliaLinea / 2.0)));
    }
  }

  PassoManuale& passo_;
  std::function<void()> cambiata_;
  ManigliaLinea* a_;
  ManigliaLinea* b_;
};

}  // namespace

double leggiCmManuale(const QString& testo) {
  bool ok = false;
  const double v = QString(testo.trimmed()).replace(u',', u'.').toDouble(&ok);
  return ok && std::isfinite(v) && v > 0 ? v : 0;
}

std::optional<QSizeF> misuraDellaFoto(QSize immagine, double d, double c) {
  if (!(c > 0) || !(d >= 4) || immagine.width() <= 0 || immagine.height() <= 0) return std::nullopt;
  return QSizeF(immagine.width() * c * 10 / d, immagine.height() * c * 10 / d);
}

QString nomeDelLato(LatoBraccio lato) {
  return S::current()->t(QString::fromLatin1(chiaviDelLato(lato).first));
}

double PassoManuale::distanzaPx() const {
  if (foto.isNull()) return 0;
  const double dx = (a.x() - b.x()) * foto.width();
  const double dy = (a.y() - b.y()) * foto.height();
  return std::sqrt(dx * dx + dy * dy);
}

std::optional<QSizeF> PassoManuale::misuraMm() const {
  if (foto.isNull()) return std::nullopt;
  return misuraDellaFoto(foto.size(), distanzaPx(), leggiCmManuale(testo));
}

CorpoManualePopup::CorpoManualePopup(ProviderContainer& container, Fatto fatto, std::function<void()> annulla,
                                     QWidget* parent)
    : QWidget(parent), container_(container), fatto_(std::move(fatto)), annulla_(std::move(annulla)) {
  setObjectName(QStringLiteral("corpo-manuale-popup"));
  setAutoFillBackground(true);
  setMaximumWidth(520);
  new QVBoxLayout(this);
  layout()->setContentsMargins(0, 0, 0, 0);
  ricostruisci();
}

void CorpoManualePopup::ricostruisci() {
  // A button of the old content may be what led here: it goes once its tap is over.
  if (QWidget* vecchio = std::exchange(contenuto_, nullptr)) {
    vecchio->hide();
    vecchio->setParent(nullptr);
    vecchio->deleteLater();
  }
  const S& t = *S::current();
  const int ultimo = int(passi_.size()) - 1;
  const auto lato = LatoBraccio(indice_);
  PassoManuale& passo = passi_[std::size_t(indice_)];
  contenuto_ = new QWidget(this);
  contenuto_->setObjectName(QStringLiteral("corpo-manuale-passo-%1-%2").arg(indice_).arg(foto_));
  auto* colonna = new QVBoxLayout(contenuto_);
  colonna->setContentsMargins(20, 18, 20, 16);
  colonna->setSpacing(10);
  auto* titolo = new QLabel(
      t.t(QStringLiteral("design.corpo3d_manuale_passo"),
          {{QStringLiteral("n"), QString::number(indice_ + 1)}, {QStringLiteral("lato"), nomeDelLato(lato)}}),
      contenuto_);
  titolo->setStyleSheet(QStringLiteral("font-weight: 600; font-size: 16px;"));
  colonna->addWidget(titolo);
  auto* riga = new QHBoxLayout;
  riga->addWidget(new DisegnoBraccio(lato, contenuto_));
  auto* spiega = new QLabel(come(lato), contenuto_);
  spiega->setWordWrap(true);
  riga->addWidget(spiega, 1);
  colonna->addLayout(riga);
  auto* sorgenti = new QHBoxLayout;
  const struct {
    const char* nome;
    const char* chiave;
    SorgenteFoto sorgente;
  } bottoni[] = {{"corpo-manuale-galleria", "design.corpo3d_galleria", SorgenteFoto::galleria},
                 {"corpo-manuale-fotocamera", "design.corpo3d_fotocamera", SorgenteFoto::fotocamera}};
  for (const auto& b : bottoni) {
    auto* bottone = new QPushButton(t.t(QString::fromLatin1(b.chiave)), contenuto_);
    bottone->setObjectName(QString::fromLatin1(b.nome));
    const SorgenteFoto sorgente = b.sorgente;
    connect(bottone, &QPushButton::clicked, this,
            [this, sorgente] { startUnawaited(u"CorpoManualePopup: ", prendi(sorgente)); });
    sorgenti->addWidget(bottone);
  }
  colonna->addLayout(sorgenti);
  if (!passo.foto.isNull()) {
    colonna->addWidget(new FotoConLinea(
        passo, [this] { aggiornaAvanti(); }, contenuto_));
    auto* linea = new QLabel(t.t(QStringLiteral("design.corpo3d_manuale_linea")), contenuto_);
    linea->setWordWrap(true);
    colonna->addWidget(linea);
    auto* misura = new QHBoxLayout;
    misura->addWidget(new QLabel(t.t(QStringLiteral("design.corpo3d_manuale_cm")), contenuto_));
    auto* cm = new QLineEdit(passo.testo, contenuto_);
    cm->setObjectName(QStringLiteral("corpo-manuale-cm"));
    cm->setFixedWidth(200);
    cm->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(cm, &QLineEdit::textChanged, this, [this, &passo](const QString& testo) {
      passo.testo = testo;
      aggiornaAvanti();
    });
    misura->addWidget(cm);
    misura->addWidget(new QLabel(QStringLiteral("cm"), contenuto_));
    misura->addStretch(1);
    colonna->addLayout(misura);
  }
  auto* fondo = new QHBoxLayout;
  auto* sinistra = new QPushButton(t.t(indice_ == 0 ? QStringLiteral("design.corpo3d_annulla")
                                                    : QStringLiteral("design.corpo3d_indietro")),
                                   contenuto_);
  sinistra->setObjectName(indice_ == 0 ? QStringLiteral("corpo-manuale-annulla")
                                       : QStringLiteral("corpo-manuale-indietro"));
  sinistra->setFlat(true);
  connect(sinistra, &QPushButton::clicked, this, [this] {
    if (indice_ == 0) {
      if (annulla_) annulla_();
      return;
    }
    --indice_;
    ricostruisci();
  });
  avanti_ = new QPushButton(t.t(indice_ == ultimo ? QStringLiteral("design.corpo3d_metti_nel_progetto")
                                                  : QStringLiteral("design.corpo3d_avanti")),
                            contenuto_);
  avanti_->setObjectName(indice_ == ultimo ? QStringLiteral("corpo-manuale-metti")
                                           : QStringLiteral("corpo-manuale-avanti"));
  avanti_->setDefault(true);
  connect(avanti_, &QPushButton::clicked, this, [this] { avanti(); });
  fondo->addWidget(sinistra);
  fondo->addStretch(1);
  fondo->addWidget(avanti_);
  colonna->addLayout(fondo);
  layout()->addWidget(contenuto_);
  // Shown now, so the new step's size counts at once; a popup in a window stays centred.
  contenuto_->show();
  aggiornaAvanti();
  adjustSize();
  if (QWidget* sotto = parentWidget(); sotto && !isWindow()) {
    const QSize misura = size().boundedTo(sotto->size());
    setGeometry(QRect(QPoint((sotto->width() - misura.width()) / 2, (sotto->height() - misura.height()) / 2),
                      misura));
  }
}

void CorpoManualePopup::aggiornaAvanti() {
  if (avanti_) avanti_->setEnabled(passi_[std::size_t(indice_)].misuraMm().has_value());
}

void CorpoManualePopup::avanti() {
  if (!passi_[std::size_t(indice_)].misuraMm()) return;
  if (indice_ + 1 < int(passi_.size())) {
    ++indice_;
    ricostruisci();
    return;
  }
  std::vector<FotoManuale> foto;
  for (std::size_t i = 0; i < passi_.size(); ++i) {
    const std::optional<QSizeF> mm = passi_[i].misuraMm();
    if (passi_[i].byte.isEmpty() || !mm) return;
    foto.push_back(FotoManuale{passi_[i].byte, LatoBraccio(i), mm->width(), mm->height()});
  }
  if (fatto_) fatto_(std::move(foto));
}

QCoro::Task<> CorpoManualePopup::prendi(SorgenteFoto sorgente) {
  const AliveToken vivo = vivo_.token();
  ProviderContainer& container = container_;
  // Named first: a temporary made inside a co_await expression is destroyed twice by g++ 12.
  QCoro::Task<std::optional<PickedFile>> sceltaInCorso =
      scegliFoto(container, sorgente, OpzioniFoto{.imageQuality = std::nullopt, .maxWidth = 2400});
  const std::optional<PickedFile> scelta = co_await std::move(sceltaInCorso);
  if (!scelta || !vivo.isAlive()) co_return;
  QByteArray byte = byteDellaFoto(*scelta);
  auto decodifica = [byte] { return QImage::fromData(byte); };
  QImage foto = co_await runOnWorker(std::move(decodifica));
  if (!vivo.isAlive() || foto.isNull()) co_return;
  PassoManuale& passo = passi_[std::size_t(indice_)];
  passo.byte = std::move(byte);
  passo.foto = std::move(foto);
  ++foto_;
  ricostruisci();
}

}  // namespace orv::ui
