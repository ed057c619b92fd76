// libFuzzer target: the settings store fed any file's bytes. Load, read every user value,
// save; loading that save and saving again must give the very same bytes (a file the game
// wrote reads back as it was written). In memory: the file handling around it (regular
// files only, the size limit, the atomic replace) has its own tests.
#include <QByteArray>
#include <QSet>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "settings/SettingsStore.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

const settings::MachineFacts& facts() {
  static const settings::MachineFacts f = [] {
    settings::MachineFacts m;
    // Names the file only; nothing here opens it.
    m.arguments = [] { return QStringList{QStringLiteral("rolvex"), QStringLiteral("inifilename=/nonexistent/rolvex.ini")}; };
    m.loginName = [] { return QStringLiteral("player"); };
    return m;
  }();
  return f;
}

// The bytes a save writes after loading `bytes`; none when the list has no "[FORM]" to
// rebuild the form section after (the save refuses and leaves the file alone). Bytes that
// are no settings file leave the fresh list; the game's own file is never refused.
std::optional<QByteArray> loadAndSave(const QByteArray& bytes, bool ownFile) {
  settings::SettingsStore store(facts());
  store.PrepareSettings();
  const bool read = store.LoadFromBytes(bytes);
  if (ownFile) check(read);
  // Reading changes nothing in the store, so each name is read once: the first line with
  // its key answers every time.
  QSet<QString> names;
  for (const QString& line : store.lines()) {
    if (!line.startsWith(QStringLiteral("U:"))) continue;
    const qsizetype sep = line.indexOf(settings::kFieldSeparator, 2);
    const QString name = line.mid(2, sep < 0 ? -1 : sep - 2);
    if (names.contains(name)) continue;
    names.insert(name);
    const QString text = store.ReadUserString(name);
    check(store.ReadUserInt(name) == settings::TextToIntDef(text, 0));
    check(store.ReadUserBool(name) == settings::TextToBool(text));
    settings::TextToFont(text);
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
  const auto first = loadAndSave(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), false);
  if (!first) return 0;
  const auto second = loadAndSave(*first, true);
  check(second && *second == *first);  // the game's own file saves again, unchanged
  return 0;
}
