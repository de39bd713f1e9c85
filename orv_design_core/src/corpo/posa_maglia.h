#pragma once

// Linear blend skinning: a skinned body mesh bent into a pose, positions only; normals are
// recomputed and the rest pose's box and seam twins carried over.

#include "orv_design_core/src/corpo/maglia_glb.h"
#include "orv_design_core/src/corpo/posa_corpo.h"

namespace orv {

// The same record when the pose holds no bone, the mesh has no usable skin or none of its
// bones is in the pose.
MagliaGlbPtr posaMaglia(const MagliaGlbPtr& maglia, const PosaCorpo& posa);

}  // namespace orv
