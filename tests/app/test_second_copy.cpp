// Two copies of the game on one settings file: the second runs read-only and says so, so
// it can no longer throw away what the first one saved; a lock left by a copy that died
// does not stand in the way.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QLockFile>
#include <QProcess>

#include "AppFixture.h"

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
