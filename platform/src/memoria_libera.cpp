#include "platform/src/memoria_libera.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace orv {

void restituisciMemoriaLibera() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace orv
