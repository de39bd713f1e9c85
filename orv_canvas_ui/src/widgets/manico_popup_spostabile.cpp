#include "orv_canvas_ui/src/widgets/manico_popup_spostabile.h"

#include <QHash>

namespace orv::ui {
namespace {

QHash<QString, std::shared_ptr<ManicoPopupSpostabile>>& registry() {
  static QHash<QString, std::shared_ptr<ManicoPopupSpostabile>> open;
  return open;
}

void publish() {
  const QList<QString> ids = registry().keys();
  ManicoPopupSpostabile::aperti().setValue(QSet<QString>(ids.begin(), ids.end()));
}

}  // namespace

ValueNotifier<QSet<QString>>& ManicoPopupSpostabile::aperti() {
  static ValueNotifier<QSet<QString>> ids;
  return ids;
}

std::shared_ptr<ManicoPopupSpostabile> ManicoPopupSpostabile::apri(QString id, QWidget* entry) {
  if (auto previous = apertoPer(id)) previous->chiudi();
  auto handle = std::make_shared<ManicoPopupSpostabile>(id, entry);
  registry().insert(id, handle);
  publish();
  return handle;
}

std::shared_ptr<ManicoPopupSpostabile> ManicoPopupSpostabile::apertoPer(const QString& id) {
  return registry().value(id);
}

void ManicoPopupSpostabile::chiudi() {
  const auto found = registry().find(id_);
  if (found == registry().end() || found->get() != this) return;
  const auto keepAlive = shared_from_this();
  registry().erase(found);
  publish();
  if (entry_) entry_->deleteLater();
}

void ManicoPopupSpostabile::chiudiTutti() {
  const auto handles = registry().values();
  for (const auto& handle : handles) handle->chiudi();
}

}  // namespace orv::ui
