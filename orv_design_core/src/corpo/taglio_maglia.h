#pragma once

// Cuts of a body mesh along a limb axis: the part between two heights, and the zone between
// two rings of the measuring tape. Pure and synchronous.

#include <utility>

#include "orv_design_core/src/corpo/analisi_arto.h"
#include "orv_design_core/src/corpo/geometria_metro.h"
#include "orv_design_core/src/corpo/maglia_glb.h"

namespace orv {

// The triangles whose three corners lie between the two heights (either order, 1e-9 of
// slack), with their vertices renumbered by first use; normals and uvs are carried when
// the old lists reach, else zeros; the texture is shared; no bones.
MagliaGlbPtr tagliaMagliaAllaParte(const MagliaGlb& maglia, const AsseArto& asse, double h1, double h2);
// The lowest and highest vertex height along the tape's axis, widened by 1e-4 of the
// range plus 1e-9.
std::pair<double, double> estremiDellaMaglia(const MagliaGlb& maglia, const GeometriaMetro& metro);
// The cut between two rings of the tape (clamped to its sections; a zone starting at the
// first ring or ending at the last reaches the mesh's end on that side). None under 2
// rings, for equal rings or when no triangle stays; the mesh itself for the whole limb.
MagliaGlbPtr tagliaAllaZona(const MagliaGlbPtr& maglia, const GeometriaMetro& metro, std::int64_t anelloA,
                            std::int64_t anelloB);

}  // namespace orv
