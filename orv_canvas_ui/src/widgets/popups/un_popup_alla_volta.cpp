#include "orv_canvas_ui/src/widgets/popups/un_popup_alla_volta.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "orv_canvas_ui/src/widgets/popups/manico_popup_spostabile.h"
#include "orv_canvas_ui/src/widgets/popups/velo_popup.h"

namespace orv::ui {
namespace {

using Iscritti = std::vector<std::pair<const void*, UnPopupAllaVolta::Closer>>;

Iscritti& _iscritti() {
  static Iscritti registry;
  return registry;
}

Iscritti::iterator findOwner(const void* owner) {
  return std::find_if(_iscritti().begin(), _iscritti().end(),
                      [owner](const auto& entry) { return entry.first == owner; });
}

}  // namespace

UnPopupAllaVolta::Closer UnPopupAllaVolta::iscrivi(const void* owner, Closer close) {
  const auto found = findOwner(owner);
  if (found != _iscritti().end()) {
    found->second = close;
  } else {
    _iscritti().emplace_back(owner, close);
  }
  return close;
}

UnPopupAllaVolta::Closer UnPopupAllaVolta::cancella(const void* owner) {
  const auto found = findOwner(owner);
  if (found == _iscritti().end()) return {};
  Closer close = std::move(found->second);
  _iscritti().erase(found);
  return close;
}

void UnPopupAllaVolta::chiudiTutti() {
  ManicoPopupSpostabile::chiudiTutti();
  VeloPopup::chiudiTutti();
  const Iscritti copy = _iscritti();
  for (const auto& [owner, close] : copy) {
    if (close) close();
  }
}

}  // namespace orv::ui
