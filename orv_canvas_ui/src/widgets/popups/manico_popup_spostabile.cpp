#include "orv_canvas_ui/src/widgets/popups/manico_popup_spostabile.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/src/frame_scheduler.h"

namespace orv::ui {
namespace {

using Aperti = std::vector<std::pair<QString, std::shared_ptr<ManicoPopupSpostabile>>>;

Aperti& _aperti() {
  static Aperti open;
  return open;
}

Aperti::iterator findOpen(const QString& name) {
  return std::find_if(_aperti().begin(), _aperti().end(),
                      [&](const auto& entry) { return entry.first == name; });
}

FrameScheduler*& frames() {
  static FrameScheduler* scheduler = nullptr;
  return scheduler;
}

void publishNow() {
  QSet<QString> names;
  for (const auto& [name, handle] : _aperti()) names.insert(name);
  ManicoPopupSpostabile::aperti().setValue(names);
}

}  // namespace

ValueNotifier<QSet<QString>>& ManicoPopupSpostabile::aperti() {
  static ValueNotifier<QSet<QString>> names;
  return names;
}

void ManicoPopupSpostabile::usaFotogrammi(FrameScheduler* scheduler) {
  frames() = scheduler;
}

void ManicoPopupSpostabile::_avvisa() {
  if (frames() && frames()->isBuilding()) {
    frames()->scheduleMicrotask(publishNow);
    return;
  }
  publishNow();
}

std::shared_ptr<ManicoPopupSpostabile> ManicoPopupSpostabile::apri(QString name, QWidget* entry) {
  if (auto previous = apertoPer(name)) previous->chiudi();
  auto handle = std::make_shared<ManicoPopupSpostabile>(name, entry);
  _aperti().emplace_back(std::move(name), handle);
  _avvisa();
  return handle;
}

std::vector<std::shared_ptr<ManicoPopupSpostabile>> ManicoPopupSpostabile::inOrdine() {
  std::vector<std::shared_ptr<ManicoPopupSpostabile>> open;
  for (const auto& [name, handle] : _aperti()) open.push_back(handle);
  return open;
}

std::shared_ptr<ManicoPopupSpostabile> ManicoPopupSpostabile::apertoPer(const QString& name) {
  const auto found = findOpen(name);
  return found == _aperti().end() ? nullptr : found->second;
}

bool ManicoPopupSpostabile::aperto() const {
  const auto found = findOpen(name_);
  return found != _aperti().end() && found->second.get() == this;
}

void ManicoPopupSpostabile::chiudi() {
  if (!aperto()) return;
  const auto keepAlive = shared_from_this();
  _aperti().erase(findOpen(name_));
  _avvisa();
  if (entry_) {
    entry_->hide();
    entry_->deleteLater();
  }
}

void ManicoPopupSpostabile::_dimentica() {
  if (!aperto()) return;
  const auto keepAlive = shared_from_this();
  _aperti().erase(findOpen(name_));
  _avvisa();
}

void ManicoPopupSpostabile::chiudiTutti() {
  const Aperti copy = _aperti();
  for (const auto& [name, handle] : copy) handle->chiudi();
}

}  // namespace orv::ui
