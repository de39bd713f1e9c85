#include "orv_design_core/src/painter_rules/sfumino_per_il_painter.h"

#include <utility>

namespace orv {

namespace {

// Only the user-interface thread sets the slot, so it needs no lock; a bake on a worker reads
// the program it was handed instead.
std::shared_ptr<const SfuminoPerIlPainter>& slot() {
  static std::shared_ptr<const SfuminoPerIlPainter> programma;
  return programma;
}

struct SlotDelThread {
  bool fissato = false;
  std::shared_ptr<const SfuminoPerIlPainter> programma;
};

SlotDelThread& slotDelThread() {
  thread_local SlotDelThread fissato;
  return fissato;
}

}  // namespace

std::shared_ptr<const SfuminoPerIlPainter> sfuminoPerIlPainter() {
  const SlotDelThread& proprio = slotDelThread();
  return proprio.fissato ? proprio.programma : slot();
}

SfuminoFissato::SfuminoFissato(std::shared_ptr<const SfuminoPerIlPainter> programma)
    : programma_(std::move(programma)),
      prima_(slotDelThread().fissato),
      programmaPrima_(slotDelThread().programma) {
  slotDelThread() = {true, programma_};
}

SfuminoFissato::~SfuminoFissato() {
  slotDelThread() = {prima_, std::move(programmaPrima_)};
}

void impostaSfuminoPerIlPainter(std::shared_ptr<const SfuminoPerIlPainter> programma) {
  slot() = std::move(programma);
}

}  // namespace orv
