#pragma once

// A future that has already finished, for the paths of an awaited operation that have
// nothing to wait for.

#include <QFuture>

namespace orv::ui {

inline QFuture<void> done() {
  return QtFuture::makeReadyFuture();
}

}  // namespace orv::ui
