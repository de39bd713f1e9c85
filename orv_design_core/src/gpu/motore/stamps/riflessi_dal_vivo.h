#pragma once

// The mirror copies of the live stroke: one affine and one stamper per copy, each stamper
// continuing smoothly from batch to batch like the main stroke's.

#include <optional>
#include <vector>

#include "orv_design_core/src/gpu/motore/records/gpu_affine.h"
#include "orv_design_core/src/gpu/motore/stamps/config_pennello.h"
#include "orv_design_core/src/gpu/motore/stamps/timbri_del_tratto.h"

namespace orv {

class RiflessiDalVivo {
 public:
  void imposta(std::vector<GpuAffine> affini);
  void riparti();
  const std::vector<GpuAffine>& affini() const { return affini_; }
  // One stamp list per copy that gives stamps, in the order of the affines.
  std::vector<std::vector<Timbro>> timbra(const ConfigPennello& config,
                                          const std::vector<GpuPointerSample>& campioni);
  // What each copy's stamper still holds at the stroke's end (TimbriDelTratto::chiudi).
  std::vector<std::vector<Timbro>> chiudi();

 private:
  std::vector<GpuAffine> affini_;
  std::vector<std::optional<TimbriDelTratto>> timbratori_;
};

// The sample mapped by the affine; a rotation turns the azimuth, a reflection keeps it.
GpuPointerSample riflettiCampione(const GpuAffine& m, const GpuPointerSample& s);

}  // namespace orv
