#pragma once

// One step of a photo adjustment stack. Its settings and zone arrive with photo
// processing; image elements only hold and share the list of steps.

namespace orv {

struct FotoRegolazione {};

}  // namespace orv
