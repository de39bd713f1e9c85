#pragma once

// The handle of an open movable popup: a process-wide registry keeps, in the order they
// opened, the handle of each open popup under its name, and `aperti` publishes the names.

#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

#include "platform/src/base/change_notifier.h"

namespace orv {
class FrameScheduler;
}

namespace orv::ui {

class ManicoPopupSpostabile final : public std::enable_shared_from_this<ManicoPopupSpostabile> {
 public:
  // Registers the popup's overlay entry under its name, closing an older handle of it.
  static std::shared_ptr<ManicoPopupSpostabile> apri(QString name, QWidget* entry);
  static std::shared_ptr<ManicoPopupSpostabile> apertoPer(const QString& name);
  // Closes every open handle, oldest first.
  static void chiudiTutti();
  // The open handles, oldest first.
  static std::vector<std::shared_ptr<ManicoPopupSpostabile>> inOrdine();
  // The names of the open popups; it never changes while a frame is built.
  static ValueNotifier<QSet<QString>>& aperti();
  // The frames whose build `aperti` waits for; none when nothing builds frames.
  static void usaFotogrammi(FrameScheduler* frames);

  ManicoPopupSpostabile(QString name, QWidget* entry) : name_(std::move(name)), entry_(entry) {}

  const QString& id() const { return name_; }
  QWidget* entry() const { return entry_; }
  // True while the registry holds this very handle under its name.
  bool aperto() const;
  // Closes the popup when this handle is open; the popup's close handler is not called.
  void chiudi();
  // Forgets an open handle whose popup went away by itself; the entry is left alone.
  void _dimentica();

 private:
  static void _avvisa();

  QString name_;
  QPointer<QWidget> entry_;
};

}  // namespace orv::ui
