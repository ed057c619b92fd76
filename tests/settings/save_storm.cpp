// Saves one settings file over and over through the real store, each generation with its
// number on every line, until it is killed. Prints "ready" once the first save is whole.
//   settings_save_storm FILE
#include <QCoreApplication>
#include <cstdio>

#include "settings/Init.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) return 2;
  const QString file = QString::fromLocal8Bit(argv[1]);
  Init::MachineFacts facts;
  facts.arguments = [file] { return QStringList{QStringLiteral("storm"), QStringLiteral("inifilename=") + file}; };
  Init::SettingsStore store(facts);
  store.PrepareSettings();
  int generation = 0;
  // About 100 KB a save, several times a real file, so that kills land inside writes.
  store.saveFormState = [&] {
    for (int i = 0; i < 2500; ++i)
      store.AppendLine(QStringLiteral("C:Form1:Line%1").arg(i) + Init::kFieldSeparator + QString::number(generation));
    store.AppendLine(QStringLiteral("C:End") + Init::kFieldSeparator + QString::number(generation));
  };
  for (generation = 1;; ++generation) {
    store.WriteUserInt(QStringLiteral("Generation"), generation);
    store.SavedSinceLoad = false;
    store.SaveSettings();
    if (generation == 1) {
      std::puts("ready");
      std::fflush(stdout);
    }
  }
}
