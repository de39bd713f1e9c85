#include "orv_design_core/src/painter_rules/sfumino_per_il_painter.h"

#include <utility>

namespace orv {

namespace {

// Only the user-interface thread paints, so the slot needs no lock.
std::shared_ptr<const SfuminoPerIlPainter>& slot() {
  static std::shared_ptr<const SfuminoPerIlPainter> programma;
  return programma;
}

}  // namespace

std::shared_ptr<const SfuminoPerIlPainter> sfuminoPerIlPainter() {
  return slot();
}

void impostaSfuminoPerIlPainter(std::shared_ptr<const SfuminoPerIlPainter> programma) {
  slot() = std::move(programma);
}

}  // namespace orv
