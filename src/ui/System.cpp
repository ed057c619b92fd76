// The login name, from the environment or the password database.
#include "ui/System.h"

#include <pwd.h>
#include <unistd.h>

namespace ui {

QString systemLoginName() {
  for (const char* var : {"USER", "LOGNAME"}) {
    QString v = qEnvironmentVariable(var);
    if (!v.isEmpty()) return v;
  }
  if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) return QString::fromLocal8Bit(pw->pw_name);
  return QStringLiteral("player");
}

}  // namespace ui
