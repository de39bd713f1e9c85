#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_flusso.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>

#include "orv_canvas_ui/src/features/design/workspace/scuola/comune/scuola_grassetto.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_aghi.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_kit.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_tocco.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_design_core/src/surface/canvas.h"

namespace orv::ui {

namespace {

using O = OggettoPostazione;

const char* radicePostazione(OggettoPostazione oggetto) {
  switch (oggetto) {
    case O::piano:
      return "piano";
    case O::macchinetta:
      return "macchinetta";
    case O::cavo:
      return "cavo";
    case O::tappini:
      return "tappini";
    case O::guanti:
      return "guanti";
    case O::taglienti:
      return "taglienti";
    case O::spruzzino:
      return "spruzzino";
    case O::carta:
      return "carta";
    case O::bustina:
      return "bustina";
  }
  return "piano";
}

struct OggettoAlPosto {
  OggettoPostazione oggetto;
  QRectF riquadro;
};

// In hit-testing order.
const std::array<OggettoAlPosto, 8>& posti() {
  static const std::array<OggettoAlPosto, 8> tutti{{
      {O::bustina, QRectF(QPointF(0.4, 0.07), QPointF(0.62, 0.25))},
      {O::guanti, QRectF(QPointF(0.7, 0.08), QPointF(0.94, 0.36))},
      {O::macchinetta, QRectF(QPointF(0.06, 0.3), QPointF(0.36, 0.5))},
      {O::cavo, QRectF(QPointF(0.36, 0.28), QPointF(0.66, 0.5))},
      {O::spruzzino, QRectF(QPointF(0.06, 0.58), QPointF(0.19, 0.94))},
      {O::carta, QRectF(QPointF(0.22, 0.62), QPointF(0.38, 0.94))},
      {O::tappini, QRectF(QPointF(0.42, 0.62), QPointF(0.68, 0.8))},
      {O::taglienti, QRectF(QPointF(0.74, 0.54), QPointF(0.94, 0.94))},
  }};
  return tutti;
}

constexpr std::array<OggettoPostazione, 9> kOggetti{O::piano,     O::macchinetta, O::cavo,
                                                    O::tappini,   O::guanti,      O::taglienti,
                                                    O::spruzzino, O::carta,       O::bustina};

}  // namespace

QString nomePostazioneKey(OggettoPostazione oggetto) {
  return QStringLiteral("scuola_libro.postazione_") + QLatin1String(radicePostazione(oggetto));
}

QString regolaPostazioneKey(OggettoPostazione oggetto) {
  return nomePostazioneKey(oggetto) + QStringLiteral("_regola");
}

std::optional<QRectF> riquadroPostazione(OggettoPostazione oggetto) {
  for (const OggettoAlPosto& posto : posti())
    if (posto.oggetto == oggetto) return posto.riquadro;
  return std::nullopt;
}

OggettoPostazione oggettoDaTocco(QPointF punto) {
  for (const OggettoAlPosto& posto : posti()) {
    const QRectF& r = posto.riquadro;
    if (r.left() <= punto.x() && punto.x() < r.right() && r.top() <= punto.y() && punto.y() < r.bottom())
      return posto.oggetto;
  }
  return O::piano;
}

PostazionePainter::PostazionePainter(std::shared_ptr<const ValueNotifier<OggettoPostazione>> scelto,
                                     std::uint32_t colore, std::shared_ptr<const Nomi> nomi)
    : scelto_(std::move(scelto)), colore_(colore), nomi_(std::move(nomi)) {}

bool PostazionePainter::shouldRepaint(const PostazionePainter& vecchio) const {
  return !(vecchio.colore_ == colore_ && vecchio.scelto_ == scelto_ && vecchio.nomi_ == nomi_);
}

void PostazionePainter::paint(Canvas& canvas, QSizeF size) const {
  const double w = size.width();
  const double h = size.height();
  const double s = std::min(w, h);
  if (!(s > 0) || !scelto_) return;
  const OggettoPostazione scelto = scelto_->value();
  const QRectF piano(QPointF(0.02 * w, 0.03 * h), QPointF(0.98 * w, 0.97 * h));
  const QPainterPath forma = rettangoloTondo(piano, 0.05 * s);
  canvas.drawPath(forma, CanvasPaint::fill(valore(0.05)));
  canvas.save();
  canvas.clipPath(forma);
  const CanvasPaint righe = CanvasPaint::stroke(argbWithAlpha(kScuro, 0.06), 1, Qt::FlatCap);
  for (double x = -h; x < w + h; x += 0.09 * s) canvas.drawLine({x, 0}, {x + h, h}, righe);
  canvas.restore();
  canvas.drawPath(forma, scelto == O::piano ? CanvasPaint::stroke(colore_, 2, Qt::FlatCap)
                                            : CanvasPaint::stroke(kRiga, 1, Qt::FlatCap));
  for (const OggettoPostazione quale : kOggetti) {
    const std::optional<QRectF> frazioni = riquadroPostazione(quale);
    if (!frazioni) continue;
    const QRectF r(QPointF(frazioni->left() * w, frazioni->top() * h),
                   QPointF(frazioni->right() * w, frazioni->bottom() * h));
    const bool questo = quale == scelto;
    if (questo) {
      const double d = 0.015 * s;
      canvas.drawPath(rettangoloTondo(r.adjusted(-d, -d, d, d), 0.03 * s),
                      CanvasPaint::fill(argbWithAlpha(colore_, 0.12)));
    }
    oggetto(canvas, quale, r, questo, s);
    const auto nome = nomi_ ? nomi_->find(quale) : Nomi::const_iterator();
    if (nomi_ && nome != nomi_->end()) {
      // Centred under the object on one line, in its width and half the gap beside it
      // within the plate: a name wider than that shrinks instead of running into its
      // neighbour or off the plate.
      const double y = std::min(0.985 * h, r.bottom() + 0.035 * s);
      const double fianco = 0.015 * w;
      const double da = std::max(0.02 * w, r.left() - fianco);
      const double a = std::min(0.98 * w, r.right() + fianco);
      scriviNelRiquadro(canvas, nome->second, QRectF(da, y - 0.03 * s, a - da, 0.06 * s),
                        questo ? colore_ : kGrigio, 0.042 * s, {TextAlign::center, 800, 1, 1.2, 0});
    }
  }
}

void PostazionePainter::oggetto(Canvas& canvas, OggettoPostazione quale, QRectF r, bool scelto,
                                double s) const {
  const double g = r.left();
  const double t = r.top();
  const double d = r.right();
  const double b = r.bottom();
  const double mw = r.width();
  const double oh = r.height();
  const double nx = r.center().x();
  const double ny = r.center().y();
  const CanvasPaint contorno = scelto ? CanvasPaint::stroke(colore_, 2, Qt::FlatCap)
                                      : CanvasPaint::stroke(argbWithAlpha(kScuro, 0.55), 1.1, Qt::FlatCap);
  const CanvasPaint leggero =
      scelto ? contorno : CanvasPaint::stroke(argbWithAlpha(kScuro, 0.35), 1, Qt::FlatCap);
  const auto pieno = [&](const QPainterPath& path, double tono) {
    canvas.drawPath(path, CanvasPaint::fill(valore(tono)));
  };
  const auto tondo = [](QPointF a, QPointF z, double raggio) {
    return rettangoloTondo(QRectF(a, z), raggio);
  };
  switch (quale) {
    case O::macchinetta: {
      const double alto = 0.32 * oh;
      pieno(tondo({g + 0.08 * mw, ny - alto / 2}, {d - 0.3 * mw, ny + alto / 2}, alto / 2), 0.55);
      const double testa = 0.52 * oh;
      pieno(tondo({d - 0.34 * mw, ny - testa / 2}, {d - 0.04 * mw, ny + testa / 2}, testa / 3), 0.3);
      const double e = 0.012 * s;
      canvas.drawPath(
          tondo({g + 0.08 * mw - e, ny - testa / 2 - e}, {d - 0.04 * mw + e, ny + testa / 2 + e}, 0.03 * s),
          leggero);
      break;
    }
    case O::cavo: {
      QPainterPath cavo;
      cavo.moveTo(g, ny);
      cavo.cubicTo(g + 0.4 * mw, ny, nx, t + 0.1 * oh, d, t + 0.15 * oh);
      canvas.drawPath(cavo, CanvasPaint::stroke(argbWithAlpha(kScuro, 0.18), 0.05 * s, Qt::RoundCap));
      canvas.drawPath(cavo, CanvasPaint::stroke(scelto ? colore_ : valore(0.5), 0.012 * s, Qt::RoundCap));
      break;
    }
    case O::tappini: {
      const double raggio = 0.36 * std::min(mw / 4, oh);
      const std::array<std::uint32_t, 4> dentro{colore_, kScuro, argbWithAlpha(colore_, 0.45), valore(0.6)};
      for (int j = 0; j < 4; ++j) {
        const QPointF c((j + 0.5) * mw / 4 + g, ny);
        canvas.drawCircle(c, raggio, CanvasPaint::fill(valore(0.14)));
        canvas.drawCircle(c, 0.62 * raggio, CanvasPaint::fill(dentro[static_cast<std::size_t>(j)]));
        canvas.drawCircle(c, raggio, contorno);
      }
      break;
    }
    case O::guanti: {
      const QRectF scatola(QPointF(g, t + 0.4 * oh), QPointF(d, b));
      pieno(rettangoloTondo(scatola, 0.015 * s), 0.14);
      pieno(tondo({g + 0.3 * mw, scatola.top() + 0.15 * scatola.height()},
                  {d - 0.3 * mw, scatola.top() + 0.4 * scatola.height()}, 0),
            0.55);
      for (const double f : {0.3, 0.55}) {
        const QPainterPath guanto = tondo(
            {g + f * mw, t}, {g + (f + 0.2) * mw, scatola.top() + 0.2 * scatola.height()}, 0.3 * 0.2 * mw);
        pieno(guanto, 0);
        canvas.drawPath(guanto, contorno);
      }
      canvas.drawPath(rettangoloTondo(scatola, 0.015 * s), contorno);
      break;
    }
    case O::taglienti: {
      const QRectF contenitore(QPointF(g, t + 0.18 * oh), QPointF(d, b));
      pieno(rettangoloTondo(contenitore, 0.015 * s), 0.14);
      pieno(tondo({g + 0.1 * mw, t}, {d - 0.1 * mw, contenitore.top() + 0.06 * oh}, 0.01 * s), 0.3);
      const auto giu = [&](double quota) { return contenitore.top() + quota * contenitore.height(); };
      canvas.drawPath(_poligono({{nx, giu(0.25)}, {nx + 0.28 * mw, giu(0.7)}, {nx - 0.28 * mw, giu(0.7)}}),
                      CanvasPaint::stroke(scelto ? colore_ : valore(0.5), 0.01 * s, Qt::FlatCap));
      canvas.drawCircle({nx, giu(0.6)}, 0.008 * s, CanvasPaint::fill(valore(0.55)));
      canvas.drawPath(rettangoloTondo(contenitore, 0.015 * s), contorno);
      break;
    }
    case O::spruzzino: {
      const QPainterPath bottiglia = tondo({g + 0.15 * mw, t + 0.3 * oh}, {d - 0.15 * mw, b}, 0.02 * s);
      pieno(bottiglia, 0.14);
      pieno(tondo({nx - 0.15 * mw, t + 0.1 * oh}, {nx + 0.15 * mw, t + 0.3 * oh}, 0), 0.3);
      pieno(_poligono({{nx + 0.15 * mw, t + 0.14 * oh}, {d, t + 0.14 * oh}, {d - 0.1 * mw, t + 0.3 * oh}}),
            0.3);
      canvas.drawPath(bottiglia, contorno);
      const double e = 0.006 * s;
      canvas.drawPath(rettangoloTondo(r.adjusted(-e, -e, e, e), 0.02 * s), leggero);
      break;
    }
    case O::carta: {
      const QPainterPath rotolo = tondo({g, t + 0.15 * oh}, {d, b}, 0.012 * s);
      pieno(rotolo, 0);
      const QRectF cima(QPointF(g, t), QPointF(d, t + 0.3 * oh));
      canvas.drawOval(cima, CanvasPaint::fill(valore(0.14)));
      canvas.drawOval(ovaleIn({nx, t + 0.15 * oh}, 0.3 * mw, 0.1 * oh), CanvasPaint::fill(valore(0.3)));
      canvas.drawPath(rotolo, contorno);
      canvas.drawOval(cima, contorno);
      break;
    }
    case O::bustina: {
      std::vector<QPointF> punti{{g, b}};
      for (int j = 0; j <= 8; ++j) punti.emplace_back(g + j * mw / 8, t + (j % 2 == 1 ? 0.12 * oh : 0));
      punti.emplace_back(d, b);
      const QPainterPath busta = _poligono(punti);
      pieno(busta, 0);
      canvas.drawPath(busta, contorno);
      const double alto = 0.24 * oh;
      pieno(tondo({g + 0.2 * mw, ny - alto / 2}, {d - 0.3 * mw, ny + alto / 2}, alto / 2), 0.3);
      pieno(_poligono({{d - 0.3 * mw, ny - 0.12 * oh}, {d - 0.1 * mw, ny}, {d - 0.3 * mw, ny + 0.12 * oh}}),
            0.55);
      break;
    }
    case O::piano:
      break;
  }
}

TavolaPostazione::TavolaPostazione(std::uint32_t colore, QWidget* parent)
    : _TavolaConRiga(QStringLiteral("libro:tavola.postazione"), colore, parent),
      scelto_(std::make_shared<ValueNotifier<OggettoPostazione>>(O::piano)) {
  const std::shared_ptr<const S> testi = S::current();
  auto nomi = std::make_shared<PostazionePainter::Nomi>();
  for (const OggettoPostazione quale : kOggetti)
    if (quale != O::piano) (*nomi)[quale] = testi->t(nomePostazioneKey(quale));
  auto pittore = std::make_shared<const PostazionePainter>(scelto_, colore, std::move(nomi));
  monta(new DisegnoTavola(
      QStringLiteral("libro:tavola.postazione.tocco"),
      [pittore](Canvas& canvas, QSizeF taglia) { pittore->paint(canvas, taglia); },
      [this](QPointF posizione, QSizeF taglia) { _tocca(posizione, taglia); }, this,
      DisegnoTavola::Tocchi::soloPressione));
  ascolto_ = ListenerSubscription(*scelto_, [this] {
    disegno()->update();
    scrivi();
  });
  scrivi();
}

TavolaPostazione::~TavolaPostazione() {
  ascolto_.reset();
}

void TavolaPostazione::_tocca(QPointF posizione, QSizeF taglia) {
  if (!(taglia.width() > 0) || !(taglia.height() > 0)) return;
  scelto_->setValue(oggettoDaTocco({posizione.x() / taglia.width(), posizione.y() / taglia.height()}));
}

void TavolaPostazione::scrivi() {
  const std::shared_ptr<const S> testi = S::current();
  const OggettoPostazione quale = scelto_->value();
  scriviRiga(testi->t(nomePostazioneKey(quale)), testi->t(regolaPostazioneKey(quale)));
}

// ---- steps ----

namespace {

struct TabellaPassi {
  const char* radice;
  std::vector<const char*> icone;
};

std::optional<TabellaPassi> tabellaDi(TavolaScuola tavola) {
  switch (tavola) {
    case TavolaScuola::flussoProgetto:
      return TabellaPassi{"flusso_progetto", {"❝", "☺", "❐", "✎", "☰"}};
    case TavolaScuola::flussoSeduta:
      return TabellaPassi{"flusso_seduta", {"▣", "▤", "∿", "◐", "❀", "✚"}};
    case TavolaScuola::flussoSedute:
      return TabellaPassi{"flusso_sedute", {"✐", "⌛", "▥", "❀", "✧"}};
    case TavolaScuola::mestiereDesign:
      return TabellaPassi{"mestiere_design", {"❐", "✑", "♙", "▤", "▦"}};
    case TavolaScuola::mestiereStudio:
      return TabellaPassi{"mestiere_studio", {"▦", "⚇", "☑", "¤", "▣"}};
    default:
      return std::nullopt;
  }
}

constexpr int kCerchio = 32;
constexpr double kGrandezzaPasso = 10.5;

QFont fontPasso(bool scelto) {
  QFont font;
  font.setPixelSize(static_cast<int>(std::lround(kGrandezzaPasso)));
  font.setWeight(scelto ? QFont::ExtraBold : QFont::DemiBold);
  return font;
}

int altezzaRigaPasso() {
  return static_cast<int>(std::ceil(kGrandezzaPasso * 1.15));
}

}  // namespace

std::vector<PassoTavola> passiTavola(TavolaScuola tavola) {
  const std::optional<TabellaPassi> tabella = tabellaDi(tavola);
  if (!tabella) return {};
  std::vector<PassoTavola> passi;
  for (std::size_t i = 0; i < tabella->icone.size(); ++i) {
    const QString titolo = QStringLiteral("scuola_libro.") + QLatin1String(tabella->radice) +
                           QLatin1Char('_') + QString::number(i + 1);
    passi.push_back({QString::fromUtf8(tabella->icone[i]), titolo, titolo + QStringLiteral("_testo")});
  }
  return passi;
}

double trattoPercorso(double larghezza, int n, int scelto) {
  if (n <= 1 || !(larghezza > 0)) return 0;
  return std::max(0.0, (larghezza - larghezza / n) * (static_cast<double>(scelto) / (n - 1)));
}

_Passo::_Passo(const PassoTavola& passo, int numero, QString titolo, std::uint32_t colore,
               std::function<void()> onTap, QWidget* parent)
    : QWidget(parent),
      passo_(passo),
      numero_(numero),
      titolo_(std::move(titolo)),
      colore_(colore),
      onTap_(std::move(onTap)) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setCursor(Qt::PointingHandCursor);
}

void _Passo::segna(bool scelto, bool fatto) {
  if (scelto == scelto_ && fatto == fatto_) return;
  scelto_ = scelto;
  fatto_ = fatto;
  update();
}

QSize _Passo::sizeHint() const {
  return {80, 2 + kCerchio + 5 + 2 * altezzaRigaPasso() + 2};
}

QSize _Passo::minimumSizeHint() const {
  return {kCerchio + 4, sizeHint().height()};
}

QStringList _Passo::righe() const {
  const QString testo = QString::number(numero_) + QStringLiteral(" \u00B7 ") + titolo_;
  const QFont font = fontPasso(scelto_);
  const double larghezza = std::max(1, width() - 4);
  return dueRighe(testo, font, larghezza);
}

void _Passo::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const std::uint32_t bordo = scelto_ || fatto_ ? colore_ : kGrigio;
  const QPointF centro(width() / 2.0, 2 + kCerchio / 2.0);
  painter.setBrush(QColor::fromRgba(scelto_ ? argbWithAlpha(colore_, 0.18) : kChiaro));
  painter.setPen(QPen(QColor::fromRgba(bordo), scelto_ ? 2 : 1.2));
  painter.drawEllipse(centro, kCerchio / 2.0 - 1, kCerchio / 2.0 - 1);
  QFont icona;
  icona.setPixelSize(16);
  painter.setFont(icona);
  painter.setPen(QColor::fromRgba(bordo));
  painter.drawText(QRectF(centro.x() - kCerchio / 2.0, centro.y() - kCerchio / 2.0, kCerchio, kCerchio),
                   Qt::AlignCenter, passo_.icona);
  painter.setFont(fontPasso(scelto_));
  painter.setPen(QColor::fromRgba(scelto_ ? colore_ : kScuro));
  double y = 2 + kCerchio + 5;
  for (const QString& riga : righe()) {
    painter.drawText(QRectF(2, y, width() - 4, altezzaRigaPasso()), Qt::AlignHCenter | Qt::AlignTop, riga);
    y += altezzaRigaPasso();
  }
}

void _Passo::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (onTap_) onTap_();
}

namespace {

// The line under the circles: the rule from the first centre to the last, and the accent
// over the stretch already walked.
class PistaPassi : public QWidget {
 public:
  PistaPassi(std::uint32_t colore, std::function<int()> passi, std::function<int()> scelto, QWidget* parent)
      : QWidget(parent), colore_(colore), passi_(std::move(passi)), scelto_(std::move(scelto)) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    const int n = passi_();
    if (n <= 0) return;
    QPainter painter(this);
    const double w = width();
    const double da = w / (2.0 * n);
    painter.fillRect(QRectF(da, 17 - 1, w - w / n, 2), QColor::fromRgba(kRiga));
    painter.fillRect(QRectF(da, 17 - 1, trattoPercorso(w, n, scelto_()), 2), QColor::fromRgba(colore_));
  }

 private:
  std::uint32_t colore_;
  std::function<int()> passi_;
  std::function<int()> scelto_;
};

}  // namespace

TavolaPassi::TavolaPassi(TavolaScuola tavola, std::uint32_t colore, QWidget* parent)
    : QWidget(parent),
      tavola_(tavola),
      colore_(colore),
      tabella_(passiTavola(tavola)),
      passo_(std::make_shared<ValueNotifier<int>>(0)) {
  const QString nome = QStringLiteral("libro:tavola.") + nomeTavola(tavola);
  setObjectName(nome);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  const std::shared_ptr<const S> testi = S::current();
  auto* colonna = new QVBoxLayout(this);
  colonna->setContentsMargins(10, 14, 10, 12);
  colonna->setSpacing(10);
  pista_ = new PistaPassi(
      colore_, [this] { return static_cast<int>(tabella_.size()); }, [this] { return passo_->value(); },
      this);
  auto* fila = new QHBoxLayout(pista_);
  fila->setContentsMargins(0, 0, 0, 0);
  fila->setSpacing(0);
  for (std::size_t i = 0; i < tabella_.size(); ++i) {
    const int indice = static_cast<int>(i);
    auto* passo = new _Passo(
        tabella_[i], indice + 1, testi->t(tabella_[i].titolo), colore_,
        [this, indice] { passo_->setValue(indice); }, pista_);
    passo->setObjectName(nome + QStringLiteral(".passo.") + QString::number(indice));
    fila->addWidget(passo, 1, Qt::AlignTop);
    passi_.push_back(passo);
  }
  colonna->addWidget(pista_);
  testo_ = new QLabel(this);
  testo_->setObjectName(nome + QStringLiteral(".testo"));
  testo_->setTextFormat(Qt::RichText);
  testo_->setWordWrap(true);
  testo_->setContentsMargins(12, 10, 12, 10);
  testo_->setStyleSheet(QStringLiteral("QLabel { font-size: 13.5px; color: #0D1117; background: #F3F4F6;"
                                       " border: 1px solid %1; border-radius: 10px; }")
                            .arg(QColor::fromRgba(argbWithAlpha(colore_, 0.35)).name(QColor::HexArgb)));
  colonna->addWidget(testo_);
  ascolto_ = ListenerSubscription(*passo_, [this] { mostra(); });
  mostra();
}

TavolaPassi::~TavolaPassi() {
  ascolto_.reset();
}

void TavolaPassi::mostra() {
  const int scelto = passo_->value();
  for (std::size_t i = 0; i < passi_.size(); ++i)
    passi_[i]->segna(static_cast<int>(i) == scelto, static_cast<int>(i) < scelto);
  pista_->update();
  if (scelto >= 0 && scelto < static_cast<int>(tabella_.size()))
    testo_->setText(htmlConGrassetto(S::current()->t(tabella_[static_cast<std::size_t>(scelto)].testo), 135));
}

void TavolaPassi::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  _cornice(painter, QRectF(rect()));
}

}  // namespace orv::ui
