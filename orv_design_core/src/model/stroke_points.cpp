#include "orv_design_core/src/model/stroke_points.h"

#include <atomic>

namespace orv {

namespace {

std::atomic<std::uint64_t> cambiamenti{0};

}  // namespace

std::uint64_t cambiamentiDeiTratti() {
  return cambiamenti.load(std::memory_order_seq_cst);
}

void segnaCambiamentoDeiTratti() {
  cambiamenti.fetch_add(1, std::memory_order_seq_cst);
}

std::uint64_t nuovaRevisione() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace orv
