#pragma once

// The learning section's whole screen: a top bar with the way back, the course book under
// it and the small learning strip floating at the left edge. It holds no learning state of
// its own: it builds the book with the archives, the coach and a progress sync that
// answers nothing, so the progress stays on the device. It fades in while growing from
// 97 % over 300 ms each time it is built.

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_mega_section.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/barra_sezione.h"
#include "platform/src/animation_controller.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/haptics.h"

class QGraphicsEffect;

namespace orv::ui {

class CanvasApi;
class ScuolaLibro;
class ScuolaToolbar;
struct AmbienteArchivioScuola;

inline constexpr std::uint32_t kAccentoScuola = 0xFF2563EB;

class ScuolaWorkspace : public QWidget {
  Q_OBJECT
 public:
  struct Servizi {
    TimerService& timers;
    Haptics& haptics;
    // Read at each coach request.
    std::function<std::shared_ptr<CanvasApi>()> api{};
    std::shared_ptr<const AmbienteArchivioScuola> ambiente{};
    // The top safe-area inset.
    int altoSicuro = 0;
  };

  ScuolaWorkspace(Servizi servizi, std::function<void()> onClose,
                  std::function<void(WorkspaceMegaSection)> onFlyToSection, QWidget* parent = nullptr);
  ~ScuolaWorkspace() override;

  const AnimationController& _flyIn() const { return flyIn_; }
  // The eased fly-in value v: the content's opacity; its scale is 0.97 + 0.03 × v.
  double opacitaEntrata() const;
  double scalaEntrata() const { return 0.97 + 0.03 * opacitaEntrata(); }

  ScuolaLibro* libro() const { return libro_; }
  ScuolaToolbar* toolbar() const { return toolbar_; }
  _TopBar* topBar() const { return topBar_; }
  QWidget* pagina() const { return pagina_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void dispone();

  Servizi servizi_;
  AnimationController flyIn_;
  ListenerSubscription ascolto_;
  QWidget* pagina_ = nullptr;
  _TopBar* topBar_ = nullptr;
  ScuolaLibro* libro_ = nullptr;
  ScuolaToolbar* toolbar_ = nullptr;
  QGraphicsEffect* effetto_ = nullptr;
};

}  // namespace orv::ui
