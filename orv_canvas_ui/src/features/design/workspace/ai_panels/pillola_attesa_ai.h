#pragma once

// The waiting pill: a small dark card near the sheet's top-right corner that says roughly how
// long the artist still waits for the running AI jobs. The waits come from the bridge's
// running lists; the pill talks about the job that ends last, and counts down once a second.

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/bridge/valore_seguito.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/provider_container.h"

class QLabel;
class QProgressBar;

namespace orv::ui {

struct DesignScreenBridge;

struct AttesaAi {
  // Percent, 0 when the job reports none.
  int progresso = 0;
  // Microseconds since the epoch.
  std::optional<std::int64_t> avviataAlle;
  std::optional<int> stimaSecondi;

  // The reported progress, else the time spent over the expected time (never above 0.95);
  // none when neither is known.
  std::optional<double> avanti(std::int64_t nowMicros) const;
  // Whole seconds left of the expected time, none once it has run out or without one.
  std::optional<int> mancano(std::int64_t nowMicros) const;
  friend bool operator==(const AttesaAi&, const AttesaAi&) = default;
};

// The generate and personal jobs at work without a result, then the stencil jobs at work.
std::vector<AttesaAi> attesePerLaPillola(const DesignScreenBridge& bridge);
// The first wait whose time left cannot be told, else the one with the most seconds left
// (the earlier on a tie); none without waits.
std::optional<AttesaAi> ultimoAFinire(const std::vector<AttesaAi>& attese, std::int64_t nowMicros);
// The pill's top left: its right edge 16 px left of the anchor (the area's top right less
// 64 px without one), its top 16 px below, and never nearer than 16 px to an edge.
QPointF posizioneNellAngolo(QSizeF area, QSizeF pill, std::optional<QPointF> anchor);

class PillolaAttesaAi final : public QWidget {
  Q_OBJECT
 public:
  explicit PillolaAttesaAi(QWidget* parent = nullptr);
  // Shows what the wait says at the time; hidden without one.
  void mostra(const std::optional<AttesaAi>& attesa, std::int64_t nowMicros);

 private:
  QLabel* titolo_;
  QProgressBar* barra_;
};

// Over the whole workspace, passing every pointer through: the pill of the bridge's waits at
// the sheet's corner, rebuilt once a second and whenever the editor publishes.
class PillolaAttesaAiOverlay final : public QWidget {
  Q_OBJECT
 public:
  PillolaAttesaAiOverlay(ProviderContainer& container, TimerService& timers, QWidget* parent = nullptr);

  PillolaAttesaAi* pillola() const { return pill_; }
  // Reads the waits again.
  void aggiorna();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void disponi();

  ProviderContainer& container_;
  TimerService& timers_;
  std::vector<AttesaAi> attese_;
  PillolaAttesaAi* pill_;
  TimerHandle tick_;
  std::vector<ProviderSubscription> watches_;
  ValoreSeguito<std::optional<QPointF>> anchor_;
};

}  // namespace orv::ui
