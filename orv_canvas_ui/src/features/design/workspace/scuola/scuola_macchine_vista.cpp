#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_macchine_vista.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_corpo_vista.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_tavole_kit.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_testo_intero.h"
#include "orv_design_core/src/surface/canvas.h"

namespace orv::ui {

namespace {

constexpr std::uint32_t kCartaTrova = 0xFFF1F5F9;
constexpr std::uint32_t kBordoTrova = 0xFFD6E4F0;
constexpr double kAngoloTrova = 12;

// The card: a rounded light grey box whose drawing is clipped to it; a tap is a press and
// a release that did not drag.
class _CartaTrova : public QWidget {
 public:
  _CartaTrova(TrovaPezzoArea& area, QWidget* parent) : QWidget(parent), area_(area) {
    setObjectName(QStringLiteral("libro:trova.tocco"));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (width() <= 0 || height() <= 0) return;
    const QRectF riquadro = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath forma = rettangoloTondo(riquadro, kAngoloTrova);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(forma, QColor::fromRgba(kCartaTrova));
    const QImage disegno = dipintoPer(*this, [&](Canvas& canvas) {
      canvas.clipPath(forma);
      area_.painter().paint(canvas, QSizeF(width() / 0.7, height()));
    });
    painter.drawImage(QPointF(0, 0), disegno);
    painter.setPen(QPen(QColor::fromRgba(kBordoTrova), 1));
    painter.drawPath(forma);
  }
  void mousePressEvent(QMouseEvent* event) override {
    event->accept();
    giu_ = event->position();
    mouse_ = event->pointingDevice() == nullptr ||
             event->pointingDevice()->type() == QInputDevice::DeviceType::Mouse;
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    event->accept();
    if (!giu_) return;
    const QPointF da = *giu_;
    giu_.reset();
    if (_trascinaDaDito(da, event->position(), mouse_)) return;
    area_._tocca(event->position());
  }

 private:
  TrovaPezzoArea& area_;
  std::optional<QPointF> giu_;
  bool mouse_ = true;
};

}  // namespace

TrovaPezzoArea::TrovaPezzoArea(Ingressi ingressi, QWidget* parent)
    : QWidget(parent),
      in_(std::move(ingressi)),
      trovato_(std::make_shared<PezzoOsservato>(in_.trovato)),
      sbagliato_(std::make_shared<PezzoOsservato>(in_.sbagliato)),
      fermo_(std::make_shared<ValueNotifier<double>>(0.0)) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  tocco_ = new _CartaTrova(*this, this);
  nuovoPainter();
}

TrovaPezzoArea::~TrovaPezzoArea() {
  ascolto_.reset();
  painter_.reset();
  trovato_->dispose();
  sbagliato_->dispose();
  fermo_->dispose();
}

void TrovaPezzoArea::nuovoPainter() {
  ascolto_.reset();
  MacchinaPainter::Opzioni opzioni;
  opzioni.sbagliato = sbagliato_;
  painter_ = std::make_unique<MacchinaPainter>(in_.colore, FaseMacchina(fermo_), in_.macchina, trovato_,
                                               std::move(opzioni));
  ascolto_ = ListenerSubscription(*painter_->ridisegno(), [this] { tocco_->update(); });
  tocco_->update();
}

void TrovaPezzoArea::aggiorna(Ingressi ingressi) {
  const bool altroDisegno = ingressi.macchina != in_.macchina || ingressi.colore != in_.colore;
  in_ = std::move(ingressi);
  if (altroDisegno) nuovoPainter();
  trovato_->setValue(in_.trovato);
  sbagliato_->setValue(in_.sbagliato);
}

std::optional<int> TrovaPezzoArea::_pezzoDelTocco(MacchinaScuola macchina, QPointF posizione, QSizeF carta) {
  const double larghezza = carta.width() / 0.7;
  const double altezza = carta.height();
  if (!(larghezza > 0) || !(altezza > 0)) return std::nullopt;
  return pezzoSulDisegno(macchina, {posizione.x() / larghezza, posizione.y() / altezza});
}

void TrovaPezzoArea::_tocca(QPointF posizione) {
  if (!in_.onScelta) return;
  const std::optional<int> pezzo = _pezzoDelTocco(in_.macchina, posizione, QSizeF(tocco_->size()));
  if (pezzo) in_.onScelta(*pezzo);
}

void TrovaPezzoArea::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const double w = width();
  const double h = height();
  const double larghezza = std::min(w, h * kRapporto);
  const double altezza = larghezza / kRapporto;
  tocco_->setGeometry(static_cast<int>(std::lround((w - larghezza) / 2)),
                      static_cast<int>(std::lround((h - altezza) / 2)),
                      static_cast<int>(std::lround(larghezza)), static_cast<int>(std::lround(altezza)));
}

}  // namespace orv::ui
