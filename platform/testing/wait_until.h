#pragma once

// Turns the event loop until a condition holds, for at most 30 s: a loaded machine is many
// times slower than a quiet one. Answers whether it holds.

#include <QCoreApplication>
#include <QElapsedTimer>

namespace orv::testing {

template <typename Done>
bool waitUntil(Done done) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 30'000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

}  // namespace orv::testing
