#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_corpo_vista.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace orv::ui {

namespace {

std::shared_ptr<const std::vector<QString>> etichetteCm() {
  const std::shared_ptr<const S> testi = S::current();
  auto etichette = std::make_shared<std::vector<QString>>();
  for (const int cm : {3, 6, 10})
    etichette->push_back(testi->t(QStringLiteral("scuola_libro.dimensione_cm"),
                                  {{QStringLiteral("cm"), QString::number(cm)}}));
  return etichette;
}

// The plate's 16:9 drawing.
class _DisegnoDimensione : public QWidget {
 public:
  _DisegnoDimensione(const DimensionePainter& painter, QWidget* parent) : QWidget(parent), painter_(painter) {
    setObjectName(QStringLiteral("libro:tavola.dimensione.disegno"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
  }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int w) const override { return w * 9 / 16; }
  QSize sizeHint() const override { return {480, 270}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    const double h = std::min<double>(height(), width() * 9.0 / 16.0);
    if (h <= 0) return;
    const QSizeF size(h * 16 / 9, h);
    const qreal dpr = devicePixelRatioF();
    QImage immagine(QSize(int(std::ceil(size.width() * dpr)), int(std::ceil(h * dpr))),
                    QImage::Format_ARGB32_Premultiplied);
    immagine.fill(Qt::transparent);
    {
      QPainterCanvas canvas(immagine);
      canvas.scale(dpr, dpr);
      painter_.paint(canvas, size);
    }
    immagine.setDevicePixelRatio(dpr);
    QPainter p(this);
    p.drawImage(QPointF((width() - size.width()) / 2, 0), immagine);
  }

 private:
  const DimensionePainter& painter_;
};

}  // namespace

TavolaDimensione::TavolaDimensione(std::uint32_t colore, QWidget* parent)
    : QWidget(parent),
      colore_(colore),
      anni_(std::make_shared<ValueNotifier<double>>(0.0)),
      painter_(anni_, colore, etichetteCm()) {
  setObjectName(QStringLiteral("libro:tavola.dimensione"));
  auto* colonna = new QVBoxLayout(this);
  colonna->setContentsMargins(1, 1, 1, 1);
  colonna->setSpacing(0);
  disegno_ = new _DisegnoDimensione(painter_, this);
  colonna->addWidget(disegno_);
  auto* fila = new QHBoxLayout;
  fila->setContentsMargins(14, 0, 8, 6);
  testo_ = new QLabel(this);
  testo_->setObjectName(QStringLiteral("libro:tavola.dimensione.testo"));
  testo_->setFixedWidth(120);
  QFont forte = testo_->font();
  forte.setPixelSize(13);
  forte.setWeight(QFont::ExtraBold);
  testo_->setFont(forte);
  testo_->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(colore).name()));
  cursore_ = new QSlider(Qt::Horizontal, this);
  cursore_->setObjectName(QStringLiteral("libro:tavola.dimensione.anni"));
  // 0 to 20 years in 4 divisions: 0, 5, 10, 15, 20.
  cursore_->setRange(0, 4);
  cursore_->setPageStep(1);
  cursore_->setTickPosition(QSlider::TicksBelow);
  cursore_->setStyleSheet(QStringLiteral("QSlider::sub-page:horizontal { background: %1; }")
                              .arg(QColor::fromRgba(colore).name()));
  connect(cursore_, &QSlider::valueChanged, this, [this](int passo) { anni_->setValue(passo * 5.0); });
  fila->addWidget(testo_);
  fila->addWidget(cursore_, 1);
  colonna->addLayout(fila);
  const auto segui = [this] {
    testo_->setText(testoAnni(anni_->value()));
    disegno_->update();
  };
  ascolto_ = ListenerSubscription(*anni_, segui);
  segui();
}

TavolaDimensione::~TavolaDimensione() {
  ascolto_.reset();
  anni_->dispose();
}

QString TavolaDimensione::testoAnni(double anni) {
  const std::shared_ptr<const S> testi = S::current();
  if (anni == 0) return testi->t(QStringLiteral("scuola_libro.dimensione_oggi"));
  return testi->t(QStringLiteral("scuola_libro.dimensione_anni"),
                  {{QStringLiteral("anni"), QString::number(std::lround(anni))}});
}

void TavolaDimensione::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor::fromRgba(0xFFD6E4F0), 1));
  painter.setBrush(QColor::fromRgba(0xF8FAFCFF));
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

}  // namespace orv::ui
