#pragma once

// Gives the system back the pages of the heap that hold only freed memory, which the C
// library keeps after a free where it can (glibc); elsewhere there is nothing to give.

namespace orv {

void restituisciMemoriaLibera();

}  // namespace orv
