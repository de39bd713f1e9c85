#pragma once

// A range of independent steps cut into pieces and shared among the worker threads, for the
// big per-frame passes of the body views and the triangle rasteriser.

#include <QtConcurrent/QtConcurrent>
#include <algorithm>
#include <cstddef>
#include <numeric>
#include <vector>

namespace orv {

// How many pieces of `pezzo` steps cover `quanti`.
inline std::size_t pezziDi(std::size_t quanti, std::size_t pezzo) {
  return pezzo == 0 ? 0 : (quanti + pezzo - 1) / pezzo;
}

// Calls lavoro(k, inizio, fine) for each piece k of [0, quanti), pieces of `pezzo` steps,
// and returns when all are done. One piece runs on the calling thread. Pieces run in any
// order and at once: each may write only what its own steps own.
template <class Lavoro>
void aPezzi(std::size_t quanti, std::size_t pezzo, Lavoro&& lavoro) {
  const std::size_t pezzi = pezziDi(quanti, pezzo);
  const auto uno = [&](std::size_t k) { lavoro(k, k * pezzo, std::min(quanti, (k + 1) * pezzo)); };
  if (pezzi <= 1) {
    if (pezzi == 1) uno(0);
    return;
  }
  std::vector<std::size_t> indici(pezzi);
  std::iota(indici.begin(), indici.end(), std::size_t(0));
  QtConcurrent::blockingMap(indici, uno);
}

}  // namespace orv
