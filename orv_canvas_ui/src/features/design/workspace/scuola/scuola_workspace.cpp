#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_workspace.h"

#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_archivio_testo.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_coach.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_libro.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_zone_toolbar.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {

namespace {

constexpr std::int64_t kEntrataMicros = 300'000;
constexpr int kAltoBarra = 44;
constexpr int kToolbarSotto = 54;

// Draws its widget at the workspace's fly-in opacity and scale, about the widget's centre.
class _EffettoEntrata : public QGraphicsEffect {
 public:
  explicit _EffettoEntrata(const ScuolaWorkspace& workspace) : workspace_(workspace) {}

 protected:
  void draw(QPainter* painter) override {
    const double v = workspace_.opacitaEntrata();
    if (v >= 1) {
      drawSource(painter);
      return;
    }
    QPoint offset;
    const QPixmap immagine = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    const QPointF centro = sourceBoundingRect(Qt::LogicalCoordinates).center();
    const double scala = workspace_.scalaEntrata();
    painter->save();
    painter->setOpacity(v);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->translate(centro);
    painter->scale(scala, scala);
    painter->translate(-centro);
    painter->drawPixmap(offset, immagine);
    painter->restore();
  }

 private:
  const ScuolaWorkspace& workspace_;
};

// Answers nothing whatever it is given: the progress stays on this device.
QCoro::Task<std::optional<QString>> nessunaSincronia(QString) {
  co_return std::nullopt;
}

}  // namespace

double easeOut(double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  const auto bezier = [](double s, double p1, double p2) {
    const double u = 1 - s;
    return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
  };
  double basso = 0;
  double alto = 1;
  for (int i = 0; i < 40; ++i) {
    const double s = (basso + alto) / 2;
    if (bezier(s, 0.0, 0.58) < t) {
      basso = s;
    } else {
      alto = s;
    }
  }
  return bezier((basso + alto) / 2, 0.0, 1.0);
}

_TopBar::_TopBar(std::uint32_t colore, std::function<void()> indietro, bool mostraIndietro, int altoSicuro,
                 QWidget* parent)
    : QWidget(parent), colore_(colore) {
  setObjectName(QStringLiteral("scuola-top-bar"));
  setFixedHeight(kAltoBarra + altoSicuro);
  auto* fila = new QHBoxLayout(this);
  fila->setContentsMargins(8, altoSicuro, 16, 1);
  fila->setSpacing(8);
  const std::shared_ptr<const S> testi = S::current();
  if (mostraIndietro) {
    auto* torna = new QToolButton(this);
    torna->setObjectName(QStringLiteral("scuola-indietro"));
    torna->setText(QStringLiteral("\u2190"));
    torna->setToolTip(testi->t(QStringLiteral("workspace.unified_back_canvas")));
    torna->setAutoRaise(true);
    torna->setFixedSize(36, 36);
    QFont font = torna->font();
    font.setPixelSize(20);
    torna->setFont(font);
    connect(torna, &QToolButton::clicked, this, [indietro = std::move(indietro)] {
      if (indietro) indietro();
    });
    fila->addWidget(torna);
  }
  auto* punto = new QWidget(this);
  punto->setFixedSize(8, 8);
  punto->setStyleSheet(
      QStringLiteral("background: %1; border-radius: 4px;").arg(QColor::fromRgba(colore).name()));
  auto* titolo = new QLabel(testi->t(QStringLiteral("workspace.zone_scuola")), this);
  titolo->setObjectName(QStringLiteral("scuola-titolo"));
  QFont grassetto = titolo->font();
  grassetto.setBold(true);
  grassetto.setPixelSize(16);
  titolo->setFont(grassetto);
  fila->addWidget(punto);
  fila->addWidget(titolo);
  fila->addStretch(1);
}

void _TopBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  painter.fillRect(QRect(0, height() - 1, width(), 1), QColor(0xE5, 0xE9, 0xEF));
}

ScuolaWorkspace::ScuolaWorkspace(Servizi servizi, std::function<void()> onClose,
                                 std::function<void(WorkspaceMegaSection)> onFlyToSection, QWidget* parent)
    : QWidget(parent), servizi_(std::move(servizi)), flyIn_(servizi_.timers, kEntrataMicros) {
  setObjectName(QStringLiteral("scuola-workspace"));
  pagina_ = new QWidget(this);
  pagina_->setObjectName(QStringLiteral("scuola-pagina"));
  pagina_->setAutoFillBackground(true);
  QPalette sfondo = pagina_->palette();
  sfondo.setColor(QPalette::Window, QColor(0xF3, 0xF5, 0xF8));
  pagina_->setPalette(sfondo);
  auto* colonna = new QVBoxLayout(pagina_);
  colonna->setContentsMargins(0, 0, 0, 0);
  colonna->setSpacing(0);
  topBar_ = new _TopBar(kAccentoScuola, std::move(onClose), true, servizi_.altoSicuro, pagina_);
  colonna->addWidget(topBar_);
  const auto api = servizi_.api;
  libro_ = new ScuolaLibro(
      kAccentoScuola, corsoScuola(), ArchivioQuadernoFile(servizi_.ambiente),
      ArchivioTestoFile(QStringLiteral("scuola_progressi.json"), servizi_.ambiente),
      std::make_shared<const CoachScuolaAnalizza>([api] { return api ? api() : nullptr; }), nessunaSincronia,
      {.timers = servizi_.timers,
       .preferenze = servizi_.ambiente ? servizi_.ambiente->preferenze : nullptr,
       .contenuto = {}},
      pagina_);
  colonna->addWidget(libro_, 1);
  toolbar_ = new ScuolaToolbar(kAccentoScuola, std::move(onFlyToSection), servizi_.timers, servizi_.haptics,
                               pagina_);
  toolbar_->raise();
  auto* effetto = new _EffettoEntrata(*this);
  effetto_ = effetto;
  pagina_->setGraphicsEffect(effetto);
  ascolto_ = ListenerSubscription(flyIn_, [this] {
    if (flyIn_.value() >= 1 && effetto_) {
      pagina_->setGraphicsEffect(nullptr);
      effetto_ = nullptr;
    }
    pagina_->update();
  });
  flyIn_.forward();
}

ScuolaWorkspace::~ScuolaWorkspace() {
  ascolto_.reset();
  flyIn_.dispose();
}

double ScuolaWorkspace::opacitaEntrata() const {
  return easeOut(flyIn_.value());
}

void ScuolaWorkspace::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  dispone();
}

void ScuolaWorkspace::dispone() {
  pagina_->setGeometry(rect());
  toolbar_->move(0, servizi_.altoSicuro + kToolbarSotto);
  toolbar_->raise();
}

}  // namespace orv::ui
