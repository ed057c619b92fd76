// Facts of the machine that need no window system.
#pragma once

#include <QString>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace ui {

// The login name of the person running the game ("player" when none can be found).
QString systemLoginName();

// Hands the allocator's free pages back to the system. A burst of short-lived work (a page's
// pictures parsed and painted, a level set up) leaves megabytes of freed memory that glibc
// keeps for later; the game's resident size should show what it holds, not what it once did.
inline void releaseFreeMemory() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

}  // namespace ui
