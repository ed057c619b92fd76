// The login name, from the environment or the password database; whether a session bus
// can be reached.
#include "ui/System.h"

#include <pwd.h>
#include <unistd.h>

#include <QFile>
#include <QStringList>

namespace ui {

QString systemLoginName() {
  for (const char* var : {"USER", "LOGNAME"}) {
    QString v = qEnvironmentVariable(var);
    if (!v.isEmpty()) return v;
  }
  if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) return QString::fromLocal8Bit(pw->pw_name);
  return QStringLiteral("player");
}

namespace {
bool canRun(const QString& dir, const char* name) {
  // An empty entry of PATH stands for the current folder.
  const QByteArray file = QFile::encodeName((dir.isEmpty() ? QStringLiteral(".") : dir) + u'/') + name;
  return access(file.constData(), X_OK) == 0;
}
}  // namespace

bool sessionBusUnreachable(const SessionBusLookup& lookup) {
  if (!lookup.address.isEmpty()) return false;
  if (!lookup.runtimeDir.isEmpty() && QFile::exists(lookup.runtimeDir + QStringLiteral("/bus"))) return false;
  // The libraries try their own folder first, then every folder of PATH.
  for (const QString& dir : QStringList{lookup.binDir} + lookup.path.split(u':'))
    if (canRun(dir, "dbus-launch")) return false;
  return true;
}

void skipUnreachableSessionBus() {
  // Without PATH a program is looked for where the C library looks by default.
  const SessionBusLookup lookup{qgetenv("DBUS_SESSION_BUS_ADDRESS"), qEnvironmentVariable("XDG_RUNTIME_DIR"),
                                qEnvironmentVariable("PATH", QStringLiteral("/bin:/usr/bin"))};
  // "disabled:" is no transport either library knows: the connection fails as it is made.
  if (sessionBusUnreachable(lookup)) qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

}  // namespace ui
