#include "orv_canvas_ui/src/widgets/un_popup_alla_volta.h"

#include <map>

#include "orv_canvas_ui/src/widgets/manico_popup_spostabile.h"

namespace orv::ui {
namespace {

using Registry = std::map<const void*, std::function<void()>>;

Registry& screens() {
  static Registry registry;
  return registry;
}

Registry& veiled() {
  static Registry registry;
  return registry;
}

void runOverCopy(const Registry& registry) {
  const Registry copy = registry;
  for (const auto& [owner, close] : copy) {
    if (close) close();
  }
}

}  // namespace

void UnPopupAllaVolta::iscrivi(const void* owner, std::function<void()> close) {
  screens()[owner] = std::move(close);
}

void UnPopupAllaVolta::cancella(const void* owner) {
  screens().erase(owner);
}

void UnPopupAllaVolta::iscriviVelato(const void* popup, std::function<void()> close) {
  veiled()[popup] = std::move(close);
}

void UnPopupAllaVolta::cancellaVelato(const void* popup) {
  veiled().erase(popup);
}

void UnPopupAllaVolta::chiudiTutti() {
  ManicoPopupSpostabile::chiudiTutti();
  runOverCopy(veiled());
  runOverCopy(screens());
}

}  // namespace orv::ui
