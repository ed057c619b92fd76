// libFuzzer target: the settings store fed any file. Load, then save; loading that save
// and saving again must give the very same bytes (a file the game wrote reads back as it
// was written). The typed reads run over every user value on the way.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

#include "settings/Init.h"

namespace {

const QString& scratchFile() {
  static const QString name = [] {
    const QString dir = QDir::tempPath() + QStringLiteral("/rolvex-fuzz-settings-%1").arg(::getpid());
    QDir().mkpath(dir);
    return dir + QStringLiteral("/rolvex.ini");
  }();
  return name;
}

Init::MachineFacts facts() {
  Init::MachineFacts f;
  f.arguments = [] { return QStringList{QStringLiteral("rolvex"), QStringLiteral("inifilename=") + scratchFile()}; };
  f.loginName = [] { return QStringLiteral("player"); };
  return f;
}

void writeFile(const QByteArray& bytes) {
  QFile f(scratchFile());
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) std::abort();
}

QByteArray readFile() {
  QFile f(scratchFile());
  if (!f.open(QIODevice::ReadOnly)) return QByteArray();
  return f.readAll();
}

// Loads the scratch file, reads every user value, saves. False when the store wrote
// nothing (no "[FORM]" line, or a "Default" file).
bool loadAndSave() {
  Init::SettingsStore store(facts());
  store.LoadSettings();
  for (const QString& line : store.lines()) {
    if (!line.startsWith(QStringLiteral("U:"))) continue;
    const QString name = line.mid(2).section(Init::kFieldSeparator, 0, 0);
    store.ReadUserString(name);
    store.ReadUserInt(name);
    store.ReadUserBool(name);
    Init::TextToFont(store.ReadUserString(name));
  }
  QFile::remove(scratchFile());
  try {
    store.SaveSettings();
  } catch (const std::runtime_error&) {
    return false;
  }
  return QFile::exists(scratchFile());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  writeFile(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  if (!loadAndSave()) return 0;
  const QByteArray first = readFile();
  if (!loadAndSave()) std::abort();  // the game's own file must save again
  if (readFile() != first) std::abort();
  return 0;
}
