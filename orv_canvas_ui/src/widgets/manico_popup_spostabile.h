#pragma once

// The handle of an open movable popup: a process-wide registry maps each popup id to its
// handle, and `aperti` holds the ids that are open.

#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>
#include <memory>

#include "platform/src/change_notifier.h"

namespace orv::ui {

class ManicoPopupSpostabile final : public std::enable_shared_from_this<ManicoPopupSpostabile> {
 public:
  // Registers the popup's overlay entry under its id, replacing an older handle of the id.
  static std::shared_ptr<ManicoPopupSpostabile> apri(QString id, QWidget* entry);
  static std::shared_ptr<ManicoPopupSpostabile> apertoPer(const QString& id);
  static void chiudiTutti();
  static ValueNotifier<QSet<QString>>& aperti();

  ManicoPopupSpostabile(QString id, QWidget* entry) : id_(std::move(id)), entry_(entry) {}

  const QString& id() const { return id_; }
  QWidget* entry() const { return entry_; }
  // Closes the popup when this handle is the one registered for its id.
  void chiudi();

 private:
  QString id_;
  QPointer<QWidget> entry_;
};

}  // namespace orv::ui
