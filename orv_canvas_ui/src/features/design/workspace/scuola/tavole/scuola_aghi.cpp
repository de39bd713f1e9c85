#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_aghi.h"

#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "orv_canvas_ui/src/features/design/workspace/scuola/comune/scuola_testo_intero.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_kit.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_design_core/src/surface/canvas.h"

namespace orv::ui {

namespace {

// The plate paper, taken as written (its alpha 0xF8).

CanvasPaint contorno(std::uint32_t colore, double larghezza) {
  return CanvasPaint::stroke(colore, larghezza, Qt::FlatCap);
}

// The drawing of the plate, twice as wide as tall, that a press or a drag picks a column of.
class DisegnoAghi : public QWidget {
 public:
  DisegnoAghi(std::shared_ptr<ValueNotifier<int>> gruppo, std::uint32_t colore, QWidget* parent)
      : QWidget(parent), gruppo_(std::move(gruppo)), colore_(colore) {
    setObjectName(QStringLiteral("libro:tavola.gruppiAghi.tocco"));
    altezzaDallaLarghezza(*this);
    auto etichette = std::make_shared<std::vector<QString>>();
    for (const AgoScuola ago : tuttiGliAghi()) etichette->push_back(etichettaAgo(ago));
    etichette_ = std::move(etichette);
  }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return width / 2; }
  QSize sizeHint() const override { return {640, 320}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (width() <= 0 || height() <= 0) return;
    const AghiPainter pittore(gruppo_, colore_, etichette_);
    const QImage immagine = dipintoPer(*this, [&](Canvas& canvas) { pittore.paint(canvas, QSizeF(size())); });
    QPainter(this).drawImage(QPointF(0, 0), immagine);
  }
  void mousePressEvent(QMouseEvent* event) override { scegli(event); }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (event->buttons() != Qt::NoButton) scegli(event);
  }

 private:
  void scegli(QMouseEvent* event) {
    event->accept();
    gruppo_->setValue(gruppoDaTocco(event->position().x(), width()));
  }

  std::shared_ptr<ValueNotifier<int>> gruppo_;
  std::uint32_t colore_;
  std::shared_ptr<const std::vector<QString>> etichette_;
};

}  // namespace

const std::array<AgoScuola, kAghiScuola>& tuttiGliAghi() {
  static const std::array<AgoScuola, kAghiScuola> tutti{AgoScuola::rl7, AgoScuola::rs9, AgoScuola::rm9,
                                                        AgoScuola::mg7};
  return tutti;
}

namespace {

struct VoceAgo {
  const char* etichetta;
  const char* nome;
};

// In the order of the enumeration.
constexpr std::array<VoceAgo, kAghiScuola> kVociAghi{{{"RL 7", "scuola_libro.aghi_rl"},
                                                      {"RS 9", "scuola_libro.aghi_rs"},
                                                      {"RM 9", "scuola_libro.aghi_rm"},
                                                      {"MG 7", "scuola_libro.aghi_mg"}}};

const VoceAgo& voce(AgoScuola ago) {
  return kVociAghi[std::clamp(static_cast<std::size_t>(ago), std::size_t{0}, kVociAghi.size() - 1)];
}

}  // namespace

QString etichettaAgo(AgoScuola ago) {
  return QLatin1String(voce(ago).etichetta);
}

QString nomeAgoKey(AgoScuola ago) {
  return QLatin1String(voce(ago).nome);
}

QString serveAgoKey(AgoScuola ago) {
  return nomeAgoKey(ago) + QStringLiteral("_serve");
}

std::vector<QPointF> _inCerchio(int n, double r) {
  std::vector<QPointF> punti{{0, 0}};
  for (int k = 0; k < n; ++k) {
    const double theta = k * 2 * std::numbers::pi / n;
    punti.emplace_back(r * std::cos(theta), r * std::sin(theta));
  }
  return punti;
}

std::vector<QPointF> _aDueFile(int n, bool curvo) {
  std::vector<QPointF> punti;
  const auto fila = [&](int m, double y) {
    for (int k = 0; k < m; ++k) {
      const double x = (k - (m - 1) / 2.0) * 0.42;
      punti.emplace_back(x, curvo ? y - 0.22 * x * x : y);
    }
  };
  fila((n + 1) / 2, -0.2);
  fila(n / 2, 0.2);
  return punti;
}

std::vector<QPointF> aghiDi(AgoScuola ago) {
  switch (ago) {
    case AgoScuola::rl7:
      return _inCerchio(6, 0.42);
    case AgoScuola::rs9:
      return _inCerchio(8, 0.78);
    case AgoScuola::rm9:
      return _aDueFile(9, true);
    case AgoScuola::mg7:
      return _aDueFile(7, false);
  }
  return {};
}

int gruppoDaTocco(double x, double larghezza) {
  if (!(larghezza > 0) || std::isnan(x)) return 0;
  const double colonna = std::floor(x / larghezza * kAghiScuola);
  return static_cast<int>(std::clamp(colonna, 0.0, double(kAghiScuola - 1)));
}

QString numeroScuola(double x) {
  QString testo;
  const double r = std::round(x);
  if (!std::isfinite(x)) {
    testo = QString::number(x);
  } else if (x == r || std::abs(x - r) < 0.05) {
    // "0", never "-0".
    testo = QString::number(r == 0 ? 0.0 : r, 'f', 0);
  } else {
    testo = QString::number(x, 'f', 1);
  }
  if (S::current()->lang() == QStringLiteral("it")) testo.replace(QLatin1Char('.'), QLatin1Char(','));
  return testo;
}

void _cornice(QPainter& painter, const QRectF& riquadro) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const QPainterPath bordo = rettangoloTondo(riquadro.adjusted(0.5, 0.5, -0.5, -0.5), 12);
  painter.fillPath(bordo, QColor::fromRgba(kCarta));
  painter.setPen(QPen(QColor::fromRgba(kRiga), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(bordo);
  painter.restore();
}

QLabel* _rigaTavola(const QString& chiave, QWidget* parent) {
  auto* riga = new QLabel(parent);
  riga->setObjectName(chiave);
  riga->setTextFormat(Qt::RichText);
  riga->setWordWrap(true);
  riga->setContentsMargins(14, 0, 14, 12);
  riga->setStyleSheet(QStringLiteral("font-size: 13px; color: #0D1117; background: transparent;"));
  return riga;
}

void _scriviRiga(QLabel& riga, const QString& nome, const QString& uso, std::uint32_t colore) {
  riga.setText(
      QStringLiteral("<p style=\"line-height:130%\"><span style=\"color:%1; font-weight:800\">%2</span>"
                     " \u00B7 %3</p>")
          .arg(QColor::fromRgba(colore).name(), nome.toHtmlEscaped(), uso.toHtmlEscaped()));
}

_TavolaConRiga::_TavolaConRiga(const QString& chiave, std::uint32_t colore, QWidget* parent)
    : QWidget(parent), colore_(colore) {
  setObjectName(chiave);
  altezzaDallaLarghezza(*this);
  auto* colonna = new QVBoxLayout(this);
  colonna->setContentsMargins(1, 1, 1, 1);
  colonna->setSpacing(0);
}

void _TavolaConRiga::monta(QWidget* disegno) {
  disegno_ = disegno;
  layout()->addWidget(disegno_);
  testo_ = _rigaTavola(objectName() + QStringLiteral(".testo"), this);
  layout()->addWidget(testo_);
}

void _TavolaConRiga::scriviRiga(const QString& nome, const QString& uso) {
  _scriviRiga(*testo_, nome, uso, colore_);
}

int _TavolaConRiga::heightForWidth(int width) const {
  return layout()->totalHeightForWidth(width);
}

void _TavolaConRiga::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  _cornice(painter, QRectF(rect()));
}

AghiPainter::AghiPainter(std::shared_ptr<ValueNotifier<int>> gruppo, std::uint32_t colore,
                         std::shared_ptr<const std::vector<QString>> etichette)
    : gruppo_(std::move(gruppo)), colore_(colore), etichette_(std::move(etichette)) {}

bool AghiPainter::shouldRepaint(const AghiPainter& vecchio) const {
  return !(vecchio.colore_ == colore_ && vecchio.gruppo_ == gruppo_ && vecchio.etichette_ == etichette_);
}

void AghiPainter::paint(Canvas& canvas, QSizeF size) const {
  const double w = size.width();
  const double h = size.height();
  if (!(w > 0) || !(h > 0)) return;
  const double s = std::min(w, h);
  const double b = w / kAghiScuola;
  const double c = std::min(0.3 * b, 0.24 * h);
  const int scelto = gruppo_ ? std::clamp(gruppo_->value(), 0, kAghiScuola - 1) : 0;
  for (int i = 0; i < kAghiScuola; ++i) {
    const AgoScuola ago = tuttiGliAghi()[std::size_t(i)];
    const QPointF centro((i + 0.5) * b, 0.4 * h);
    const bool selezionato = i == scelto;
    if (selezionato) {
      const QPainterPath fondo =
          rettangoloTondo(QRectF(i * b + 0.06 * b, 0.05 * h, 0.88 * b, 0.7 * h), 0.05 * s);
      canvas.drawPath(fondo, CanvasPaint::fill(argbWithAlpha(colore_, 0.1)));
      canvas.drawPath(fondo, contorno(argbWithAlpha(colore_, 0.5), 1.2));
    }
    const std::uint32_t tratto = selezionato ? colore_ : kRiga;
    if (ago == AgoScuola::rl7 || ago == AgoScuola::rs9) {
      canvas.drawCircle(centro, c, CanvasPaint::fill(valore(0.08)));
      canvas.drawCircle(centro, c, contorno(tratto, 1.4));
    } else {
      const QPainterPath barra =
          rettangoloTondo(QRectF(centro.x() - 1.1 * c, centro.y() - 0.575 * c, 2.2 * c, 1.15 * c), 0.3 * c);
      canvas.drawPath(barra, CanvasPaint::fill(valore(0.08)));
      canvas.drawPath(barra, contorno(tratto, 1.4));
    }
    const CanvasPaint punta = CanvasPaint::fill(selezionato ? colore_ : argbWithAlpha(kScuro, 0.7));
    for (const QPointF& punto : aghiDi(ago)) canvas.drawCircle(centro + punto * 0.82 * c, 0.12 * c, punta);
    const QString etichetta =
        etichette_ && std::size_t(i) < etichette_->size() ? (*etichette_)[std::size_t(i)] : QString();
    scriviTavola(canvas, etichetta, QPointF(centro.x(), 0.66 * h), selezionato ? colore_ : kGrigio,
                 0.085 * s);
  }
  _tratto(canvas, tuttiGliAghi()[std::size_t(scelto)], size);
}

void _tratto(Canvas& canvas, AgoScuola ago, QSizeF size) {
  const double w = size.width();
  const double h = size.height();
  // A drawing of no size would place its dots 0 apart and never end.
  if (!(w > 0) || !(h > 0)) return;
  const double s = std::min(w, h);
  const QPointF da(0.12 * w, 0.89 * h);
  const QPointF a(0.88 * w, 0.89 * h);
  switch (ago) {
    case AgoScuola::rl7:
      canvas.drawLine(da, a, CanvasPaint::stroke(kScuro, 0.022 * s, Qt::RoundCap));
      return;
    case AgoScuola::rs9: {
      const CanvasPaint punto = CanvasPaint::fill(argbWithAlpha(kScuro, 0.5));
      for (int k = 0;; ++k) {
        const double x = da.x() + k * 0.04 * s;
        if (x > a.x()) break;
        canvas.drawCircle(QPointF(x, da.y()), 0.02 * s, punto);
      }
      return;
    }
    case AgoScuola::rm9: {
      CanvasPaint morbido = CanvasPaint::stroke(argbWithAlpha(kScuro, 0.75), 0.09 * s, Qt::RoundCap);
      morbido.maskBlurSigma = 0.016 * s;
      canvas.drawLine(da, a, morbido);
      return;
    }
    case AgoScuola::mg7:
      canvas.drawLine(da, a, CanvasPaint::stroke(kScuro, 0.09 * s, Qt::FlatCap));
      return;
  }
}

TavolaAghi::TavolaAghi(std::uint32_t colore, QWidget* parent)
    : _TavolaConRiga(QStringLiteral("libro:tavola.gruppiAghi"), colore, parent),
      gruppo_(std::make_shared<ValueNotifier<int>>(0)) {
  monta(new DisegnoAghi(gruppo_, colore, this));
  ascolto_ = ListenerSubscription(*gruppo_, [this] {
    disegno()->update();
    scrivi();
  });
  scrivi();
}

TavolaAghi::~TavolaAghi() {
  ascolto_.reset();
}

void TavolaAghi::scrivi() {
  const std::shared_ptr<const S> testi = S::current();
  const AgoScuola ago = tuttiGliAghi()[std::size_t(std::clamp(gruppo_->value(), 0, kAghiScuola - 1))];
  scriviRiga(testi->t(nomeAgoKey(ago)), testi->t(serveAgoKey(ago)));
}

}  // namespace orv::ui
