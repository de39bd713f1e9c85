#pragma once

// The record of the one bottom sheet the workspace may show over the canvas: the state of
// every sheet id ever opened and the one open now. A project switch disposes it, which
// dismisses the open sheet once the frame is done.

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "platform/src/frame_scheduler.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

enum class StatoFoglioPannello { aperto, congedato };

QString statoFoglioPannelloName(StatoFoglioPannello stato);

class RegiaFogliPannello {
 public:
  // How an open sheet is taken off the screen: whether it still shows, and its removal.
  struct Rotta {
    std::function<bool()> attiva;
    std::function<void()> rimuovi;
  };

  explicit RegiaFogliPannello(FrameScheduler* frames) : frames_(frames) {}

  void apri(const QString& id, Rotta rotta);
  // Forgets the open sheet at once and removes it after the current frame: a removal
  // during the frame's build would change the screen while it is built.
  void congedaDopoIlFrame();

  std::optional<StatoFoglioPannello> stato(const QString& id) const;
  const std::optional<QString>& aperto() const { return aperto_; }

 private:
  FrameScheduler* frames_;
  std::map<QString, StatoFoglioPannello> stati_;
  std::optional<QString> aperto_;
  std::optional<Rotta> rotta_;
};

// Depends on the host configuration; its disposal runs congedaDopoIlFrame.
extern const Provider<std::shared_ptr<RegiaFogliPannello>> regiaFogliPannelloProvider;

}  // namespace orv::ui
