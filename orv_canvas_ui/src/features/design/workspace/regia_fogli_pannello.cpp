#include "orv_canvas_ui/src/features/design/workspace/regia_fogli_pannello.h"

#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "platform/src/frame_scheduler_provider.h"

namespace orv::ui {

QString statoFoglioPannelloName(StatoFoglioPannello stato) {
  return stato == StatoFoglioPannello::aperto ? QStringLiteral("StatoFoglioPannello.aperto")
                                              : QStringLiteral("StatoFoglioPannello.congedato");
}

void RegiaFogliPannello::apri(const QString& id, Rotta rotta) {
  aperto_ = id;
  rotta_ = std::move(rotta);
  stati_[id] = StatoFoglioPannello::aperto;
}

void RegiaFogliPannello::congedaDopoIlFrame() {
  std::optional<Rotta> rotta = std::move(rotta_);
  rotta_.reset();
  if (aperto_) stati_[*aperto_] = StatoFoglioPannello::congedato;
  aperto_.reset();
  if (!rotta || !rotta->rimuovi) return;
  const auto remove = [rotta = std::move(*rotta)] {
    if (!rotta.attiva || rotta.attiva()) rotta.rimuovi();
  };
  if (!frames_) {
    remove();
    return;
  }
  frames_->addPostFrameCallback(remove);
  frames_->scheduleFrame();
}

std::optional<StatoFoglioPannello> RegiaFogliPannello::stato(const QString& id) const {
  const auto it = stati_.find(id);
  return it == stati_.end() ? std::nullopt : std::optional(it->second);
}

const Provider<std::shared_ptr<RegiaFogliPannello>> regiaFogliPannelloProvider([](ProviderRef& ref) {
  ref.watch(canvasHostConfigProvider);
  auto regia = std::make_shared<RegiaFogliPannello>(ref.read(frameSchedulerProvider));
  ref.onDispose([regia] { regia->congedaDopoIlFrame(); });
  return regia;
});

}  // namespace orv::ui
