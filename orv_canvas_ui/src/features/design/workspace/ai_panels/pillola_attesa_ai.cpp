#include "orv_canvas_ui/src/features/design/workspace/ai_panels/pillola_attesa_ai.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

constexpr std::int64_t kSecondoUs = 1'000'000;
constexpr double kMargine = 16;

std::int64_t trascorsiUs(const AttesaAi& a, std::int64_t nowMicros) {
  return std::max<std::int64_t>(0, nowMicros - a.avviataAlle.value_or(nowMicros));
}

}  // namespace

std::optional<double> AttesaAi::avanti(std::int64_t nowMicros) const {
  if (progresso > 0) return std::clamp(progresso / 100.0, 0.0, 1.0);
  if (!stimaSecondi || *stimaSecondi < 1 || !avviataAlle) return std::nullopt;
  const double elapsedMs = static_cast<double>(trascorsiUs(*this, nowMicros) / 1000);
  return std::clamp(elapsedMs / (*stimaSecondi * 1000.0), 0.0, 0.95);
}

std::optional<int> AttesaAi::mancano(std::int64_t nowMicros) const {
  if (!stimaSecondi || !avviataAlle) return std::nullopt;
  const auto left = *stimaSecondi - static_cast<int>(trascorsiUs(*this, nowMicros) / kSecondoUs);
  return left > 0 ? std::optional<int>(left) : std::nullopt;
}

std::vector<AttesaAi> attesePerLaPillola(const DesignScreenBridge& bridge) {
  std::vector<AttesaAi> waits;
  for (const auto* jobs : {&bridge.projectRunningJobs, &bridge.personalRunningJobs}) {
    for (const AiJobBridgeItem& job : *jobs) {
      if (job.tile != AiBarStatoTessera::inCorso || job.imageUrl) continue;
      waits.push_back(AttesaAi{job.progress, job.startedAt, job.expectedSeconds});
    }
  }
  for (const StencilJobBridgeItem& job : bridge.stencilRunningJobs) {
    if (job.tile == AiBarStatoTessera::inCorso)
      waits.push_back(AttesaAi{job.progress, job.startedAt, std::nullopt});
  }
  return waits;
}

std::optional<AttesaAi> ultimoAFinire(const std::vector<AttesaAi>& attese, std::int64_t nowMicros) {
  const AttesaAi* longest = nullptr;
  int longestLeft = 0;
  for (const AttesaAi& a : attese) {
    if (!a.stimaSecondi || !a.avviataAlle || trascorsiUs(a, nowMicros) / kSecondoUs >= *a.stimaSecondi)
      return a;
    const int left = a.mancano(nowMicros).value_or(0);
    if (!longest || left > longestLeft) {
      longest = &a;
      longestLeft = left;
    }
  }
  return longest ? std::optional<AttesaAi>(*longest) : std::nullopt;
}

QPointF posizioneNellAngolo(QSizeF area, QSizeF pill, std::optional<QPointF> anchor) {
  const QPointF corner = anchor.value_or(QPointF(area.width() - 64, 0));
  const double x = std::clamp(corner.x() - kMargine - pill.width(), kMargine,
                              std::max(kMargine, area.width() - pill.width() - kMargine));
  const double y = std::clamp(corner.y() + kMargine, kMargine,
                              std::max(kMargine, area.height() - pill.height() - kMargine));
  return {x, y};
}

PillolaAttesaAi::PillolaAttesaAi(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("pillola-attesa-ai"));
  setAttribute(Qt::WA_StyledBackground, true);
  setAttribute(Qt::WA_TransparentForMouseEvents, true);
  setStyleSheet(
      QStringLiteral("#pillola-attesa-ai { background: rgba(17, 24, 39, 235); border-radius: 14px; }"
                     "QLabel { color: white; background: transparent; }"));
  setMinimumWidth(260);
  setMaximumWidth(360);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(14, 10, 14, 10);
  column->setSpacing(6);
  titolo_ = new QLabel(this);
  titolo_->setObjectName(QStringLiteral("pillola-attesa-titolo"));
  QFont bold = titolo_->font();
  bold.setPixelSize(13);
  bold.setBold(true);
  titolo_->setFont(bold);
  column->addWidget(titolo_);
  barra_ = new QProgressBar(this);
  barra_->setObjectName(QStringLiteral("pillola-attesa-barra"));
  barra_->setTextVisible(false);
  barra_->setFixedHeight(4);
  barra_->setStyleSheet(
      QStringLiteral("QProgressBar { background: rgba(255, 255, 255, 50); border: none; }"
                     "QProgressBar::chunk { background: #8B5CF6; }"));
  column->addWidget(barra_);
  auto* line = new QLabel(S::current()->t(QStringLiteral("pillola_attesa.continua")), this);
  line->setWordWrap(true);
  line->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 170);"));
  column->addWidget(line);
}

void PillolaAttesaAi::mostra(const std::optional<AttesaAi>& attesa, std::int64_t nowMicros) {
  setVisible(attesa.has_value());
  if (!attesa) return;
  const std::optional<int> left = attesa->mancano(nowMicros);
  titolo_->setText(left ? S::current()->t(QStringLiteral("pillola_attesa.generando_circa"),
                                          {{QStringLiteral("sec"), QString::number(*left)}})
                        : S::current()->t(QStringLiteral("pillola_attesa.generando")));
  if (const std::optional<double> done = attesa->avanti(nowMicros)) {
    barra_->setRange(0, 1000);
    barra_->setValue(static_cast<int>(std::lround(*done * 1000)));
  } else {
    // Running without a value.
    barra_->setRange(0, 0);
  }
  adjustSize();
}

PillolaAttesaAiOverlay::PillolaAttesaAiOverlay(ProviderContainer& container, TimerService& timers,
                                               QWidget* parent)
    : QWidget(parent), container_(container), timers_(timers), pill_(new PillolaAttesaAi(this)) {
  setAttribute(Qt::WA_TransparentForMouseEvents, true);
  if (!container_.isDisposed())
    watches_.push_back(container_.watch(unifiedSelectionEpochProvider, [this](const auto&) { aggiorna(); }));
  aggiorna();
}

void PillolaAttesaAiOverlay::aggiorna() {
  const std::shared_ptr<DesignScreenBridge> bridge =
      container_.isDisposed() ? nullptr : container_.read(designScreenBridgeProvider);
  attese_ = bridge ? attesePerLaPillola(*bridge) : std::vector<AttesaAi>{};
  if (bridge) anchor_.segui(bridge->aiWaitPillPosition, [this] { disponi(); });
  if (attese_.empty()) {
    tick_.cancel();
  } else if (!tick_.isActive()) {
    tick_ = timers_.periodic(kSecondoUs, [this] { disponi(); });
  }
  disponi();
}

void PillolaAttesaAiOverlay::disponi() {
  pill_->mostra(ultimoAFinire(attese_, timers_.nowMicros()), timers_.nowMicros());
  if (pill_->isHidden()) return;
  const QSizeF size = pill_->sizeHint().expandedTo(pill_->minimumSize());
  pill_->resize(size.toSize());
  // The corner comes in the window's coordinates.
  std::optional<QPointF> corner = anchor_.notifier() ? anchor_.notifier()->value() : std::nullopt;
  if (corner) corner = QPointF(mapFrom(window(), corner->toPoint()));
  const QPointF at = posizioneNellAngolo(QSizeF(this->size()), size, corner);
  pill_->move(at.toPoint());
}

void PillolaAttesaAiOverlay::resizeEvent(QResizeEvent*) {
  disponi();
}

}  // namespace orv::ui
