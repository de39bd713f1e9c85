#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_workspace.h"

#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "orv_canvas_ui/src/features/design/workspace/scuola/comune/scuola_archivio_testo.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/libro/scuola_libro.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/quaderno/scuola_coach.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_zone_toolbar.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {

namespace {

constexpr std::int64_t kEntrataMicros = 300'000;
constexpr int kToolbarSotto = 54;

// Answers nothing whatever it is given: the progress stays on this device.
QCoro::Task<std::optional<QString>> nessunaSincronia(QString) {
  co_return std::nullopt;
}

}  // namespace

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
  QGraphicsEffect* effetto = effettoEntrata([this] { return opacitaEntrata(); });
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
