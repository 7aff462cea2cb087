/*
 * Hands the arena cap to mallopt, or does nothing where M_ARENA_MAX is not defined.
 */
#include "platform/memoria.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace tarvelo::platform {

void limitarArenasMemoria(int arenas) {
#if defined(M_ARENA_MAX)
  mallopt(M_ARENA_MAX, arenas);
#else
  (void)arenas;
#endif
}

}  // namespace tarvelo::platform
