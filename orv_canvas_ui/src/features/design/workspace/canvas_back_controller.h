#pragma once

// The one coordinator of back and escape for the workspace: a popup the canvas opened,
// then overlays that registered themselves (newest first), then the workspace's own
// handler, and only then the exit hook.

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/src/provider_container.h"

namespace orv::ui {

class CanvasBackController {
 public:
  using Step = std::function<void()>;
  // The workspace's own back handler, held as one object so bind and unbind compare it.
  using Handler = std::shared_ptr<const std::function<bool()>>;

  CanvasBackController() = default;
  CanvasBackController(Step preBack, Step onExit)
      : _preBack(std::move(preBack)), _onExit(std::move(onExit)) {}
  CanvasBackController(const CanvasBackController&) = delete;
  CanvasBackController& operator=(const CanvasBackController&) = delete;

  // Appends an overlay with its close step; the answer removes exactly that entry.
  Step registerOverlay(Step onBack);
  // Removes the newest overlay and runs its close step; false when there is none.
  bool _closeTopOverlay();

  // The workspace binds its handler and its widget (where the canvas popups live).
  void bind(Handler handler, QWidget* element);
  // Only the bound handler unbinds; everything retained or registered goes with it.
  void unbind(const Handler& handler);
  bool hasBoundHandler() const { return _backHandler != nullptr; }

  // handleBack; when nothing took it, the exit hook runs and the answer is false.
  bool handleBackOrExit();
  bool handleBack();
  // False while the key belongs elsewhere (typing, a dialog not of the canvas on top).
  bool handleEscape();
  bool escapeShouldYield() const;
  // No modal window is open over the workspace's window other than the canvas's own.
  bool ownsTopRoute() const;

  // A popup the canvas opened keeps back for itself until released; tokens from before
  // the last unbind are ignored.
  int retainCanvasRoute();
  void releaseCanvasRoute(int token);
  int retainedCanvasRoutes() const { return _retainedCanvasRoutes; }

 private:
  // Closes what the canvas opened over the workspace, topmost first: a modal window, else
  // the newest canvas menu, sheet or dialog, choosing nothing; false when none is open.
  bool _popCanvasRoute();
  QWidget* canvasModal() const;

  struct VoceOverlay {
    std::uint64_t id;
    Step onBack;
  };
  Step _preBack;
  Step _onExit;
  Handler _backHandler;
  QPointer<QWidget> _element;
  std::vector<VoceOverlay> overlays_;
  int _retainedCanvasRoutes = 0;
  int _epoch = 0;
  std::uint64_t nextId_ = 1;
  // Removers may outlive the controller.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Depends on the host configuration.
extern const Provider<std::shared_ptr<CanvasBackController>> canvasBackControllerProvider;

}  // namespace orv::ui
