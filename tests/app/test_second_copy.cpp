// Two copies of the game on one settings file: the second runs read-only and says so, so
// it can no longer throw away what the first one saved, whatever name of the file it was
// started on; a lock left by a copy that died does not stand in the way.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QLockFile>
#include <QProcess>

#include "AppFixture.h"
#include "settings/SettingsLock.h"

namespace {

using namespace ui;

class SecondCopyTest : public AppTest {
 protected:
  // What the first copy saved: the game's own file, with its game number 3.
  QByteArray firstCopysFile() {
    main().FormShow();
    main().currentGame = 3;
    main().FormClose();
    restartFormsOnly();
    return iniBytes();
  }
  void restartFormsOnly() {
    ui::Application::instance().destroyForms();
    settings::current().release();
    app::createForms();
    fake.dialogs->messages.clear();
  }
  QString lockFile() const { return iniFile + QStringLiteral(".lock"); }
};

TEST_F(SecondCopyTest, FirstCopyHoldsTheLockUntilItCloses) {
  main().FormShow();
  EXPECT_TRUE(fake.dialogs->messages.isEmpty());
  QLockFile other(lockFile());
  EXPECT_FALSE(other.tryLock(0)) << "a second copy must find the file taken";
  main().FormClose();
  EXPECT_TRUE(other.tryLock(0)) << "closing gives the file free";
}

TEST_F(SecondCopyTest, SecondCopySaysSoAndOverwritesNothing) {
  const QByteArray saved = firstCopysFile();
  ASSERT_FALSE(saved.isEmpty());
  QLockFile firstCopy(lockFile());  // the first copy, still running
  ASSERT_TRUE(firstCopy.tryLock(0));

  for (bool english : {false, true}) {
    SCOPED_TRACE(english ? "English" : "Danish");
    main().FormShow();
    ASSERT_EQ(fake.dialogs->messages.size(), 1);
    const QString message = fake.dialogs->messages.first();
    EXPECT_TRUE(message.contains(iniFile)) << qPrintable(message);
    EXPECT_FALSE(message.contains(QStringLiteral("inilocked"))) << "the language file's wording";
    EXPECT_EQ(main().currentGame, 3) << "it still starts from what the first copy saved";
    main().get<CheckBox>("UKRB").setChecked(english);
    main().get<CheckBox>("DKRB").setChecked(!english);
    main().DKRBClick();
    main().currentGame = 5;
    main().SaveGameState();  // a level's checkpoint
    main().FormClose();
    EXPECT_EQ(iniBytes(), saved);
    restartFormsOnly();
  }
}

// Any name that reaches the first copy's file finds it taken: a link to the file, a link
// to its folder, a hard link (where the file system has them). Before, a second copy
// started on a link took a lock of its own, said nothing and on closing wrote its old
// state over the first copy's new best.
TEST_F(SecondCopyTest, AnyNameOfTheFileFindsItTaken) {
  const QByteArray saved = firstCopysFile();
  settings::SettingsLock firstCopy;  // still running
  ASSERT_TRUE(firstCopy.claim(iniFile));
  ASSERT_TRUE(QDir().mkpath(dir.filePath("elsewhere")));
  struct Name {
    const char* name;
    QString path;
    std::function<bool()> make;
  };
  const std::vector<Name> names = {
      {"a symbolic link", dir.filePath("alias.ini"), [&] { return QFile::link(iniFile, dir.filePath("alias.ini")); }},
      {"a link to the folder", dir.filePath("elsewhere/folder/rolvex.ini"),
       [&] { return QFile::link(dir.path(), dir.filePath("elsewhere/folder")); }},
      {"a hard link", dir.filePath("elsewhere/hard.ini"),
       [&] {
         return ::link(QFile::encodeName(iniFile).constData(),
                       QFile::encodeName(dir.filePath("elsewhere/hard.ini")).constData()) == 0;
       }},
  };
  for (const Name& n : names) {
    SCOPED_TRACE(n.name);
    if (!n.make()) {
      EXPECT_STREQ(n.name, "a hard link") << "only a file system without hard links may skip";
      continue;
    }
    setSettingsFile(n.path);
    main().FormShow();
    ASSERT_EQ(fake.dialogs->messages.size(), 1);
    EXPECT_TRUE(fake.dialogs->messages.first().contains(n.path)) << qPrintable(fake.dialogs->messages.first());
    EXPECT_EQ(main().currentGame, 3);
    form("GodsF").setTag(12);
    main().currentGame = 5;
    main().FormClose();
    EXPECT_EQ(iniBytes(), saved);
    restartFormsOnly();
  }
}

// The first copy's saves put a new file in place of the old one; the lock moves with it,
// so a hard link made to the new file finds it taken too, until the copy closes.
TEST_F(SecondCopyTest, TheLockFollowsTheFileThroughEverySave) {
  main().FormShow();
  main().SaveGameState();
  const QString hard = dir.filePath("hard.ini");
  if (::link(QFile::encodeName(iniFile).constData(), QFile::encodeName(hard).constData()) != 0)
    GTEST_SKIP() << "no hard links here";
  settings::SettingsLock second;
  EXPECT_FALSE(second.claim(hard));
  EXPECT_FALSE(QFile::exists(hard + ".lock")) << "a copy that finds the file taken leaves no lock file";
  main().FormClose();
  EXPECT_TRUE(second.claim(hard));
}

TEST_F(SecondCopyTest, LockOfACopyThatDiedIsTakenOver) {
  const QByteArray saved = firstCopysFile();
  // A lock file as a copy writes it, by a process that has ended since.
  QProcess gone;
  gone.start(QStringLiteral("true"), {});
  ASSERT_TRUE(gone.waitForStarted());
  const qint64 pid = gone.processId();
  ASSERT_TRUE(gone.waitForFinished());
  QFile lock(lockFile());
  ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
  lock.write(QByteArray::number(pid) + '\n' + QCoreApplication::applicationName().toUtf8() + '\n' +
             QSysInfo::machineHostName().toUtf8() + '\n');
  lock.close();

  main().FormShow();
  EXPECT_TRUE(fake.dialogs->messages.isEmpty());
  main().currentGame = 5;
  main().FormClose();
  EXPECT_NE(iniBytes(), saved);
  restartFormsOnly();
  main().FormShow();
  EXPECT_EQ(main().currentGame, 5);
}

TEST_F(SecondCopyTest, CopyKilledWhileHoldingTheLockLeavesNoneStanding) {
  const QByteArray saved = firstCopysFile();
  // Another process takes the lock on the file and is then killed outright: nothing of
  // it runs to remove its lock file.
  const QByteArray path = QFile::encodeName(lockFile());
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t other = fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    const int fd = open(path.constData(), O_RDWR | O_CREAT, 0644);
    const char ok = fd >= 0 && flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
    if (write(ready[1], &ok, 1) != 1) _exit(1);
    for (;;) pause();
  }
  char ok = 0;
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  close(ready[0]);
  close(ready[1]);
  ASSERT_EQ(ok, 'y');

  main().FormShow();
  EXPECT_EQ(fake.dialogs->messages.size(), 1) << "the living holder keeps this copy read-only";
  main().currentGame = 5;
  main().FormClose();
  EXPECT_EQ(iniBytes(), saved);
  restartFormsOnly();

  kill(other, SIGKILL);
  waitpid(other, nullptr, 0);
  ASSERT_TRUE(QFile::exists(lockFile())) << "the killed holder's file is still there";
  main().FormShow();
  EXPECT_TRUE(fake.dialogs->messages.isEmpty());
  main().currentGame = 5;
  main().FormClose();
  EXPECT_NE(iniBytes(), saved) << "the lock went with its holder";
  EXPECT_FALSE(QFile::exists(lockFile())) << "a normal close removes the lock file";
}

}  // namespace
