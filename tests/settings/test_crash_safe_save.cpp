// A save killed at any moment (SIGKILL, so nothing of the program runs afterwards) leaves
// the settings file as the old or the new one, whole.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <random>

#include "settings/SettingsStore.h"
#include "settings/Win1252.h"

namespace {

// The generation a whole file holds, or -1 with the reason when it is not whole.
int wholeGeneration(const QByteArray& bytes, std::string& why) {
  const QStringList lines = win1252::decode(bytes).split(QStringLiteral("\r\n"));
  const QString sep(settings::kFieldSeparator);
  // "[Rolvex]", "[USER]", the generation, "[FORM]", 2500 lines, the end line, and the
  // empty text after the last line end.
  if (lines.size() != 2506 || lines.last() != QString()) {
    why = "has " + std::to_string(lines.size()) + " parts";
    return -1;
  }
  if (lines[0] != QStringLiteral("[Rolvex]") || lines[1] != QStringLiteral("[USER]") ||
      !lines[2].startsWith(QStringLiteral("U:Generation") + sep) || lines[3] != QStringLiteral("[FORM]")) {
    why = "head is damaged";
    return -1;
  }
  const QString generation = lines[2].section(sep, 1);
  for (int i = 0; i < 2500; ++i) {
    if (lines[4 + i] != QStringLiteral("C:Form1:Line%1").arg(i) + sep + generation) {
      why = "line " + std::to_string(i) + " mixes generations";
      return -1;
    }
  }
  if (lines[2504] != QStringLiteral("C:End") + sep + generation) {
    why = "end line missing";
    return -1;
  }
  return generation.toInt();
}

TEST(CrashSafeSave, KilledAtRandomMomentsTheFileIsOldOrNewAndWhole) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath(QStringLiteral("rolvex.ini"));
  std::mt19937 random(20261216);
  int amongSaves = 0;
  for (int kill = 0; kill < 200; ++kill) {
    QProcess storm;
    storm.start(QStringLiteral(SAVE_STORM_BINARY), {file});
    ASSERT_TRUE(storm.waitForStarted(10000));
    ASSERT_TRUE(storm.waitForReadyRead(20000)) << "the saver never finished its first saves";
    // Kills spread over the next few saves, however long a save takes on this build.
    const int saveMs = std::max(1, storm.readLine().trimmed().split(' ').value(1).toInt());
    QThread::msleep(std::uniform_int_distribution<int>(0, std::max(25, 3 * saveMs))(random));
    storm.kill();  // SIGKILL
    ASSERT_TRUE(storm.waitForFinished(10000));

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "kill " << kill << ": the file is gone";
    std::string why;
    const int generation = wholeGeneration(f.readAll(), why);
    ASSERT_GE(generation, 2) << "kill " << kill << ": the file " << why;
    if (generation >= 3) ++amongSaves;
  }
  // Kills that all landed before the third save would prove nothing about writes.
  EXPECT_GT(amongSaves, 60) << "too few kills landed while saves were running";
}

}  // namespace
