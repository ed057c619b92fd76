// Saves one settings file over and over through the real store, each generation with its
// number on every line, until it is killed. Prints "ready N" once two saves are whole, N
// being the milliseconds the second one took (a sanitized build saves far slower).
//   settings_save_storm FILE
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "settings/SettingsStore.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) return 2;
  const QString file = QString::fromLocal8Bit(argv[1]);
  settings::MachineFacts facts;
  facts.arguments = [file] { return QStringList{QStringLiteral("storm"), QStringLiteral("inifilename=") + file}; };
  settings::SettingsStore store(facts);
  store.PrepareSettings();
  int generation = 0;
  // About 100 KB a save, several times a real file, so that kills land inside writes.
  store.saveFormState = [&] {
    for (int i = 0; i < 2500; ++i)
      store.AppendLine(QStringLiteral("C:Form1:Line%1").arg(i) + settings::kFieldSeparator + QString::number(generation));
    store.AppendLine(QStringLiteral("C:End") + settings::kFieldSeparator + QString::number(generation));
  };
  QElapsedTimer clock;
  for (generation = 1;; ++generation) {
    if (generation == 2) clock.start();
    store.WriteUserInt(QStringLiteral("Generation"), generation);
    store.SavedSinceLoad = false;
    store.SaveSettings();
    if (generation == 2) {
      std::printf("ready %lld\n", static_cast<long long>(clock.elapsed()));
      std::fflush(stdout);
    }
  }
}
