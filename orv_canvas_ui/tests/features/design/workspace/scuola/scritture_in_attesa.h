#pragma once

// Waits, turning the event loop, until every background write has finished.

#include <QCoreApplication>
#include <QFuture>
#include <vector>

namespace orv::ui {

inline void waitAll(const std::vector<QFuture<void>>& writes) {
  for (QFuture<void> write : writes) {
    while (!write.isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  QCoreApplication::processEvents();
}

}  // namespace orv::ui
