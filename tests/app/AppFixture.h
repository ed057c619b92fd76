// A fixture with the whole program's windows over fake ports, a settings file in a
// temporary folder and the language files of the build.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QWidget>
#include <vector>

#include "app/AppMain.h"
#include "app/DialogPanels.h"
#include "app/MainWindow.h"
#include "settings/FormState.h"
#include "settings/Win1252.h"
#include "sound/SoundService.h"
#include "sound/SoundTable.h"
#include "support/Fakes.h"
#include "ui/FocusMark.h"
#include "ui/Form.h"

// Shows a window and makes it the active one, so that the keyboard focus lives in it.
inline void showActive(ui::Form& form) {
  form.show();
  QApplication::processEvents();
  // The offscreen platform activates a window only when its queued activation is
  // handled, which may come late: make it active as the window system would.
  if (!form.widget()->isActiveWindow()) QApplication::setActiveWindow(form.widget());
}
// A key pressed (and let go) as on the keyboard: to the control with the focus, or to the
// window when none of its controls has it, through the window's key preview.
inline void pressKey(ui::Form& form, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                     bool repeat = false) {
  QWidget* target = QApplication::focusWidget();
  if (!target || target->window() != form.widget()) target = form.widget();
  QKeyEvent down(QEvent::KeyPress, qtKey, modifiers, QString(), repeat);
  QApplication::sendEvent(target, &down);
  QKeyEvent up(QEvent::KeyRelease, qtKey, modifiers, QString(), repeat);
  QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : form.widget(), &up);
}

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake = fakes::installFakePorts();
    ASSERT_TRUE(dir.isValid());
    iniFile = dir.filePath(QStringLiteral("rolvex.ini"));
    // The language files are copied beside the game's executable in the build folder.
    fake.system->exe = QStringLiteral(ROLVEX_TEST_DATA_DIR "/rolvex");
    setSettingsFile(iniFile);
    app::createForms();
  }
  void TearDown() override {
    // The keyboard's use is the program's, not a window's: the next test starts unused.
    ui::FocusMark::setKeyboardInUse(false);
    ui::Application::instance().destroyForms();
    settings::current().release();
  }

  void setSettingsFile(const QString& path) {
    fake.system->args = {fake.system->exe, QStringLiteral("inifilename=") + path};
  }

  // Closes the program and starts it again on the same settings file, as a player would.
  void restart() {
    main().FormClose();
    ui::Application::instance().destroyForms();
    settings::current().release();
    app::createForms();
    main().FormShow();
    app::finishStartUp();
  }

  // The program killed (SIGKILL, a crash, a power cut): no close and nothing saved on the
  // way out; then started again on the same settings file.
  void restartAfterKill() {
    ui::Application::instance().destroyForms();
    settings::current().release();
    app::createForms();
    main().FormShow();
    app::finishStartUp();
  }

  mainwindow::TForm1& main() {
    return static_cast<mainwindow::TForm1&>(*ui::Application::instance().mainForm());
  }
  dialog::TTogDlg& dlg() {
    return static_cast<dialog::TTogDlg&>(*ui::Application::instance().find(QStringLiteral("TogDlg")));
  }
  ui::Form& form(const char* name) { return *ui::Application::instance().find(QString::fromLatin1(name)); }

  QByteArray iniBytes() const {
    QFile f(iniFile);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QStringList iniLines() const {
    QStringList lines = win1252::decode(iniBytes()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
    return lines;
  }
  void writeIni(const QStringList& lines) {
    QFile f(iniFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const QString& l : lines) f.write(win1252::encode(l) + "\r\n");
  }

  fakes::FakePorts fake{};
  QTemporaryDir dir;
  QString iniFile;
};

// The program started and shown, with its sounds on (the fake player records them): where
// the tests of the pages and tool windows begin.
class ShownAppTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    main().FormShow();
    app::finishStartUp();
    sound::soundService() = {true, true};
  }
  void TearDown() override {
    sound::soundService() = {};
    AppTest::TearDown();
  }
  template <class T>
  T& control(const char* name) {
    return main().get<T>(QString::fromLatin1(name));
  }

  // The sounds played so far, each named by the first of `numbers` whose segment it is
  // (several numbers share a segment); sounds of none of them are left out.
  std::vector<int> soundsPlayed(const std::vector<int>& numbers) const {
    std::vector<int> out;
    for (const auto& p : fake.sound->played)
      for (int n : numbers)
        if (const auto seg = sound::soundSegment(n); seg && seg->startMs == p.fromMs && seg->endMs == p.toMs) {
          out.push_back(n);
          break;
        }
    return out;
  }
  // How often sound n (its segment) has played so far.
  int plays(int n) const { return int(soundsPlayed({n}).size()); }
  // Whether the last sound played is sound n's segment.
  bool lastPlayedIs(int n) const {
    const auto seg = sound::soundSegment(n);
    return seg && !fake.sound->played.empty() && fake.sound->played.back().fromMs == seg->startMs &&
           fake.sound->played.back().toMs == seg->endMs;
  }
  void forgetSounds() { fake.sound->played.clear(); }
  static std::vector<int> soundRange(int first, int last) {
    std::vector<int> numbers;
    for (int n = first; n <= last; ++n) numbers.push_back(n);
    return numbers;
  }
};
