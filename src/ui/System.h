// Facts of the machine that need no window system.
#pragma once

#include <QByteArray>
#include <QString>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace ui {

// The login name of the person running the game ("player" when none can be found).
QString systemLoginName();

// Where the desktop's session bus is to be looked for, as the D-Bus libraries look for it.
struct SessionBusLookup {
  QByteArray address;  // DBUS_SESSION_BUS_ADDRESS
  QString runtimeDir;  // XDG_RUNTIME_DIR, which may hold the user's bus as "bus"
  QString path;        // PATH, searched for dbus-launch
  QString binDir = QStringLiteral("/usr/bin");  // where the libraries look for dbus-launch first
};

// True when no session bus can be reached: none is named, the runtime folder holds none,
// and there is no dbus-launch to find or start one.
bool sessionBusUnreachable(const SessionBusLookup& lookup);

// Without an address the D-Bus libraries fork and run dbus-launch to find or start a bus,
// trying every folder of PATH for it. Where there is none to run, the child just exits,
// but the fork has marked every page of the starting game copy-on-write: 6 to 8 ms of the
// first frame here. Where no bus can be reached this names an address that fails at once,
// so whatever asks for the bus (Qt's accessibility bridge, at start) gives up without the
// fork, as it would after it. Call it before the application object is made.
void skipUnreachableSessionBus();

// Hands the allocator's free pages back to the system. A burst of short-lived work (a page's
// pictures parsed and painted, a level set up) leaves megabytes of freed memory that glibc
// keeps for later; the game's resident size should show what it holds, not what it once did.
inline void releaseFreeMemory() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

}  // namespace ui
