// libFuzzer target: the settings store fed any file's bytes. Load, read every user value,
// save; loading that save and saving again must give the very same bytes (a file the game
// wrote reads back as it was written). In memory: the file handling around it (regular
// files only, the size limit, the atomic replace) has its own tests.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "settings/Init.h"

namespace {

Init::MachineFacts facts() {
  Init::MachineFacts f;
  // Names the file only; nothing here opens it.
  f.arguments = [] { return QStringList{QStringLiteral("rolvex"), QStringLiteral("inifilename=/nonexistent/rolvex.ini")}; };
  f.loginName = [] { return QStringLiteral("player"); };
  return f;
}

// The bytes a save writes after loading `bytes`; none when the list has no "[FORM]" to
// rebuild the form section after (the save refuses and leaves the file alone).
std::optional<QByteArray> loadAndSave(const QByteArray& bytes) {
  Init::SettingsStore store(facts());
  store.PrepareSettings();
  store.LoadFromBytes(bytes);
  for (const QString& line : store.lines()) {
    if (!line.startsWith(QStringLiteral("U:"))) continue;
    const QString name = line.mid(2).section(Init::kFieldSeparator, 0, 0);
    store.ReadUserString(name);
    store.ReadUserInt(name);
    store.ReadUserBool(name);
    Init::TextToFont(store.ReadUserString(name));
  }
  try {
    store.TrimToFormMarker();
  } catch (const std::runtime_error&) {
    return std::nullopt;
  }
  return store.FileBytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto first = loadAndSave(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  if (!first) return 0;
  const auto second = loadAndSave(*first);
  if (!second || *second != *first) std::abort();  // the game's own file saves again, unchanged
  return 0;
}
