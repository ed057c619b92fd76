// The dialog window: each panel shown alone in a window shrunk around it, the answers of
// its buttons and close box, and the highscore table built from the window Tags.
#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QKeyEvent>
#include <QTimer>

#include "AppFixture.h"
#include "texts/Language.h"
#include "ui/DialogPlate.h"
#include "ui/FocusMark.h"
#include "ui/MessageWindow.h"

namespace {

using namespace ui;

const QString kCrLf = QStringLiteral("\r\n");

class TogDlgTest : public AppTest {};

TEST_F(TogDlgTest, EachKindShowsItsPanelAloneAtTheTopLeft) {
  struct Case {
    int kind;
    const char* panel;
    const char* caption;
    int width, height;
  };
  const Case cases[] = {
      {0, "P1", "PAUSE...", 178, 369}, {1, "P2", "??", 321, 141},     {2, "P3", " ", 455, 220},
      {3, "P4", "Label3", 360, 212},   {4, "P5", " ", 350, 190},
      {5, "P6", " ", 0, 0},  // sized to its question
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    auto& panel = dlg().get<Panel>(QString::fromLatin1(c.panel));
    panel.setBounds(40, 30, 10, 10);  // left over from anywhere
    EXPECT_FALSE(dlg().ShowDialogPanel(c.kind));
    const auto& shown = fake.dialogs->shown.back();
    EXPECT_EQ(shown.form, QStringLiteral("TogDlg"));
    EXPECT_EQ(shown.caption, QString::fromLatin1(c.caption));
    if (c.width) {
      EXPECT_EQ(shown.clientWidth, c.width);
      EXPECT_EQ(shown.clientHeight, c.height);
    }
    EXPECT_EQ(panel.bounds(), QRect(0, 0, shown.clientWidth, shown.clientHeight));
    for (const char* other : {"P1", "P2", "P3", "P4", "P5", "P6"})
      EXPECT_EQ(dlg().get<Panel>(QString::fromLatin1(other)).visible(), std::string(other) == c.panel) << other;
  }
  EXPECT_EQ(fake.dialogs->shown.size(), 6u);
  EXPECT_FALSE(dlg().ShowDialogPanel(6));
  EXPECT_EQ(fake.dialogs->shown.size(), 6u) << "no panel for kind 6";
}

TEST_F(TogDlgTest, PicturesAreDrawnWhenTheirPanelIsFirstShownAtTheirSizes) {
  EXPECT_TRUE(dlg().get<Image>("Image1").canvas().isEmpty()) << "start-up draws no dialog picture";
  for (int kind = 0; kind <= 5; ++kind) dlg().ArrangePanel(kind);
  const std::pair<const char*, QSize> pictures[] = {
      {"Image1", {178, 369}}, {"Image2", {321, 141}}, {"Image3", {455, 220}},
      {"Image4", {360, 212}}, {"Image5", {350, 190}}, {"Image6", {32, 32}},
  };
  for (const auto& [name, size] : pictures) {
    const auto& image = dlg().get<Image>(QString::fromLatin1(name));
    EXPECT_EQ(image.canvas().image().size(), size) << name;
    EXPECT_EQ(image.bounds().size(), size) << name;
  }
}

TEST_F(TogDlgTest, ButtonsAnswerYesOrNo) {
  struct Case {
    int kind;
    const char* button;
    bool yes;
  };
  const Case cases[] = {
      {0, "GoBtn", true},       {1, "YesBtn", true},    {1, "NoBtn", false}, {2, "OkBtn", true},
      {3, "HScloseBtn", true},  {4, "cancelBtn", false}, {5, "JaBtn", true},  {5, "NejBtn", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    fake.dialogs->click(QString::fromLatin1(c.button));
    EXPECT_EQ(dlg().ShowDialogPanel(c.kind), c.yes);
  }
}

// The close box answers no, whatever the panel.
void answerWithCloseBox(fakes::ScriptedDialogs& dialogs) {
  dialogs.answers.push_back([](Form& f) {
    f.show();
    f.close();
    return f.modalResult();
  });
}

TEST_F(TogDlgTest, CloseBoxAnswersNo) {
  for (int kind = 0; kind < 6; ++kind) {
    SCOPED_TRACE(kind);
    answerWithCloseBox(*fake.dialogs);
    EXPECT_FALSE(dlg().ShowDialogPanel(kind));
  }
}

TEST_F(TogDlgTest, ToyRailwayMenuSetsTheChoiceOnlyWhenAnsweredYes) {
  dlg().DemoChoice = 7;
  fake.dialogs->click(QStringLiteral("cancelBtn"));
  EXPECT_FALSE(dlg().ShowDialogPanel(dialog::kToyMenu));
  EXPECT_EQ(dlg().DemoChoice, 7);
  answerWithCloseBox(*fake.dialogs);
  EXPECT_FALSE(dlg().ShowDialogPanel(dialog::kToyMenu));
  EXPECT_EQ(dlg().DemoChoice, 7);

  fake.dialogs->click(QStringLiteral("cleanupBtn"));
  EXPECT_TRUE(dlg().ShowDialogPanel(dialog::kToyMenu));
  EXPECT_EQ(dlg().DemoChoice, 0);
  for (int demo = 1; demo <= 4; ++demo) {
    fake.dialogs->click(QStringLiteral("DemoBtn%1").arg(demo));
    EXPECT_TRUE(dlg().ShowDialogPanel(dialog::kToyMenu));
    EXPECT_EQ(dlg().DemoChoice, demo);
  }
}

QString pad(int n) { return QString(n, u' '); }
const QString kDash = QStringLiteral("\u2013");

TEST_F(TogDlgTest, HighscoreTableShowsBestResultsInStepWithTheGameNames) {
  struct Case {
    int blok, bag, gods, bane;
    QStringList small, large;  // rows 2 to 6 of Label5 and Label6
  };
  const Case cases[] = {
      // all cleared: no result reads as a dash, never as a perfect 0
      {99989998, 99989998, 0, 0, {pad(17), pad(17), kDash, kDash, kDash}, {kDash, kDash, pad(10), pad(10), " "}},
      // Bagage 6x6 best 34, 8x8 best 12; a Blok value of 9998 is a cleared result
      {9998, 120034, 55, 1234, {pad(17), pad(17), kDash, "34", "12"}, {"55", "1234", pad(10), pad(10), " "}},
      {9997, 99980001, 1, 2, {pad(17), pad(17), "9997", "1", kDash}, {"1", "2", pad(10), pad(10), " "}},
  };
  dlg().get<Label>("Label3").setCaption(QStringLiteral("X|Y1\r\nY2|Z1\r\nZ2"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bag);
    form("BlokF").setTag(c.blok);
    form("BagF").setTag(c.bag);
    form("GodsF").setTag(c.gods);
    form("BaneF").setTag(c.bane);
    dlg().ShowDialogPanel(dialog::kHighscore);
    EXPECT_EQ(fake.dialogs->shown.back().caption, QStringLiteral("X"));
    EXPECT_EQ(dlg().get<Label>("Label5").caption(), QStringLiteral("Y1\r\nY2") + kCrLf + c.small.join(kCrLf));
    EXPECT_EQ(dlg().get<Label>("Label6").caption(), QStringLiteral("Z1\r\nZ2") + kCrLf + c.large.join(kCrLf));
  }
}

TEST_F(TogDlgTest, HighscoreWithoutLanguageTextHasEmptyHeadings) {
  dlg().ShowDialogPanel(dialog::kHighscore);
  EXPECT_EQ(fake.dialogs->shown.back().caption, QStringLiteral("Label3"));
  EXPECT_TRUE(dlg().get<Label>("Label5").caption().startsWith(kCrLf + pad(17)));
  EXPECT_TRUE(dlg().get<Label>("Label6").caption().startsWith(kCrLf + kDash));
}

// The player edits the Bagage result in the settings file by hand and opens the table.
TEST_F(TogDlgTest, HighscoreMenuShowsHandEditedResults) {
  main().FormShow();
  main().FormClose();
  QStringList lines = iniLines();
  for (QString& line : lines) {
    if (!line.startsWith(QStringLiteral("F:BagF\u00B6"))) continue;
    QStringList fields = line.split(QChar(0xB6));
    ASSERT_EQ(fields.size(), 9);
    fields[7] = QStringLiteral("120034");
    line = fields.join(QChar(0xB6));
  }
  writeIni(lines);
  ui::Application::instance().destroyForms();
  app::createForms();
  main().FormShow();
  main().get<MenuItem>("VisHS1").onClick();
  ASSERT_EQ(fake.dialogs->shown.size(), 1u);
  EXPECT_EQ(fake.dialogs->shown[0].caption, QStringLiteral("Rekorder")) << "the Danish file's caption";
  EXPECT_EQ(fake.dialogs->shown[0].clientWidth, 360);
  EXPECT_TRUE(dlg().get<Label>("Label5").caption().endsWith(QStringLiteral("\r\n34\r\n12")));
}

// The question panel is sized to its question: in both languages, for both questions, the
// question lies on the paper inside the frame beside its sign, with the answers under it,
// and the text measured at ratio 1 and 2 fits the room it is given.
TEST_F(TogDlgTest, QuestionPanelHoldsEachQuestionInBothLanguages) {
  main().FormShow();
  for (const char* radio : {"DKRB", "UKRB"}) {
    SCOPED_TRACE(radio);
    main().get<CheckBox>(radio).setChecked(true);
    main().DKRBClick();
    const QString questions[] = {dlg().get<Label>("Label7").caption(), form("Res").get<Label>("resetask").caption()};
    for (const QString& text : questions) {
      SCOPED_TRACE(text.toStdString());
      ASSERT_TRUE(text.contains(u'\n')) << "the language file's question";
      auto& label = dlg().get<Label>("Label7");
      label.setCaption(text);
      dlg().ArrangePanel(dialog::kQuestion);
      const QRect panel = dlg().get<Panel>("P6").bounds();
      const QRect paper = panel.adjusted(ui::kDialogPlateInset, ui::kDialogPlateInset, -ui::kDialogPlateInset,
                                         -ui::kDialogPlateInset);
      const QRect question = label.bounds();
      const QRect sign = dlg().get<Image>("Image6").bounds();
      const QRect yes = dlg().get<SpeedButton>("JaBtn").bounds();
      const QRect no = dlg().get<SpeedButton>("NejBtn").bounds();
      for (const QRect& r : {question, sign, yes, no}) EXPECT_TRUE(paper.contains(r)) << r.x() << "," << r.y();
      EXPECT_LT(sign.right(), question.left());
      EXPECT_LT(std::max(question.bottom(), sign.bottom()), yes.top()) << "the answers under the question";
      EXPECT_EQ(yes.top(), no.top());
      EXPECT_LT(yes.right(), no.left());
      for (qreal dpr : {1.0, 2.0}) {
        QImage device(8, 8, QImage::Format_ARGB32_Premultiplied);
        device.setDevicePixelRatio(dpr);
        const QRectF need = QFontMetricsF(label.font().toQFont(), &device)
                                .boundingRect(QRectF(0, 0, 4000, 4000), Qt::AlignLeft | Qt::AlignTop, text);
        EXPECT_LE(need.width(), question.width() + 0.5) << "ratio " << dpr;
        EXPECT_LE(need.height(), question.height() + 0.5) << "ratio " << dpr;
      }
      const auto& plate = dlg().get<Panel>("P6").plate();
      ASSERT_TRUE(plate.has_value());
      EXPECT_EQ(plate->buttons, (std::vector<QRect>{yes, no})) << "the enamel plates lie under the answers";
    }
  }
}

// The game's messages (a second copy, an unreadable settings file, a file that could not be
// read or saved) are sized to their text: it lies on the paper with the OK plate under it,
// also at ratio 2.
TEST_F(TogDlgTest, MessageWindowHoldsEachMessageInBothLanguages) {
  main().FormShow();
  const QString path = QStringLiteral("/home/a-player-with-a-long-name/.config/rolvex/settings-of-the-family.ini");
  for (const char* radio : {"DKRB", "UKRB"}) {
    SCOPED_TRACE(radio);
    main().get<CheckBox>(radio).setChecked(true);
    main().DKRBClick();
    for (const char* name : {"inilocked", "inireaderror", "inierror", "filemissing", "filenoaccess", "filediskfull"}) {
      SCOPED_TRACE(name);
      const QString text = language::FillTemplate(form("Res").get<Label>(QString::fromLatin1(name)).caption(),
                                                   QStringLiteral("#1"), path, true);
      ASSERT_TRUE(text.contains(path));
      const ui::MessageLayout layout = ui::messageLayout(text);
      const QRect paper = QRect(QPoint(0, 0), layout.client)
                              .adjusted(ui::kDialogPlateInset, ui::kDialogPlateInset, -ui::kDialogPlateInset,
                                        -ui::kDialogPlateInset);
      EXPECT_TRUE(paper.contains(layout.text));
      EXPECT_TRUE(paper.contains(layout.button));
      EXPECT_LT(layout.text.bottom(), layout.button.top());
      Font font = main().font();
      font.bold = true;
      for (qreal dpr : {1.0, 2.0}) {
        QImage device(8, 8, QImage::Format_ARGB32_Premultiplied);
        device.setDevicePixelRatio(dpr);
        const QRectF need = QFontMetricsF(font.toQFont(), &device)
                                .boundingRect(QRectF(0, 0, 4000, 4000), Qt::AlignLeft | Qt::AlignTop, text);
        EXPECT_LE(need.width(), layout.text.width()) << "ratio " << dpr;
        EXPECT_LE(need.height(), layout.text.height()) << "ratio " << dpr;
      }
    }
  }
}

// The message answers to the keys of the panels: Return, Enter, Space or Escape, pressed
// anew; a held key repeating into it and other keys leave it open.
TEST_F(TogDlgTest, MessageWindowClosesOnTheKeysOfThePanels) {
  for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Space), int(Qt::Key_Escape)}) {
    SCOPED_TRACE(key);
    bool stayedOpen = false;
    QTimer::singleShot(0, [&] {
      QWidget* box = QApplication::activeModalWidget();
      ASSERT_NE(box, nullptr);
      for (int other : {int(Qt::Key_A), int(Qt::Key_N), int(Qt::Key_F1)}) {
        QKeyEvent press(QEvent::KeyPress, other, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
      }
      QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
      QApplication::sendEvent(box, &repeat);
      stayedOpen = box->isVisible();
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
      QApplication::sendEvent(box, &press);
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
      if (QWidget* box = QApplication::activeModalWidget()) box->close();
      ADD_FAILURE() << "the key did not close the message";
    });
    guard.start(5000);
    ui::showGameMessage(QStringLiteral("Filen findes ikke."), nullptr);
    guard.stop();
    EXPECT_TRUE(stayedOpen);
  }
}

// Every panel is usable without a mouse: the keys a player reaches for answer as the
// buttons they stand for, pressed on the shown window as the keyboard would press them.
TEST_F(TogDlgTest, KeysAnswerEachPanelAsItsButtonsDo) {
  struct Case {
    int kind;
    std::vector<int> keys;
    bool yes;
    int demo;  // DemoChoice afterwards (-1: left alone)
  };
  using K = Qt::Key;
  const Case cases[] = {
      // The pause closes with the keys that opened it and the usual ones.
      {dialog::kPause, {K::Key_Space}, true, -1},
      {dialog::kPause, {K::Key_P}, true, -1},
      {dialog::kPause, {K::Key_F1}, true, -1},
      {dialog::kPause, {K::Key_Return}, true, -1},
      {dialog::kPause, {K::Key_Enter}, true, -1},
      {dialog::kPause, {K::Key_Escape}, true, -1},
      // The abort question: Y or J, N, Escape is no, Return takes the focused button.
      {dialog::kAbort, {K::Key_Y}, true, -1},
      {dialog::kAbort, {K::Key_J}, true, -1},
      {dialog::kAbort, {K::Key_N}, false, -1},
      {dialog::kAbort, {K::Key_Escape}, false, -1},
      {dialog::kAbort, {K::Key_Return}, false, -1},
      {dialog::kAbort, {K::Key_Space}, false, -1},
      {dialog::kAbort, {K::Key_Tab, K::Key_Return}, true, -1},
      {dialog::kAbort, {K::Key_Left, K::Key_Space}, true, -1},
      {dialog::kAbort, {K::Key_Tab, K::Key_Tab, K::Key_Return}, false, -1},
      {dialog::kAbort, {K::Key_Backtab, K::Key_Escape}, false, -1},
      {dialog::kMessage, {K::Key_Return}, true, -1},
      {dialog::kMessage, {K::Key_Escape}, true, -1},
      {dialog::kHighscore, {K::Key_Space}, true, -1},
      {dialog::kHighscore, {K::Key_Escape}, true, -1},
      // The toy railway menu opens on cancel; Tab from there comes round to "clear".
      {dialog::kToyMenu, {K::Key_3}, true, 3},
      {dialog::kToyMenu, {K::Key_Escape}, false, -1},
      {dialog::kToyMenu, {K::Key_Return}, false, -1},
      {dialog::kToyMenu, {K::Key_Tab, K::Key_Return}, true, 0},
      {dialog::kToyMenu, {K::Key_Up, K::Key_Space}, true, 4},
      {dialog::kToyMenu, {K::Key_Tab, K::Key_Down, K::Key_Down, K::Key_Return}, true, 2},
      {dialog::kQuestion, {K::Key_J}, true, -1},
      {dialog::kQuestion, {K::Key_Y}, true, -1},
      {dialog::kQuestion, {K::Key_N}, false, -1},
      {dialog::kQuestion, {K::Key_Escape}, false, -1},
      {dialog::kQuestion, {K::Key_Return}, false, -1},
      {dialog::kQuestion, {K::Key_Right, K::Key_Return}, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", first key " << std::hex << c.keys.front());
    dlg().DemoChoice = -1;
    bool closed = false;
    fake.dialogs->answers.push_back([&](Form& f) {
      showActive(f);
      for (int key : c.keys) pressKey(f, key);
      closed = !f.visible();
      f.hide();
      return f.modalResult();
    });
    EXPECT_EQ(dlg().ShowDialogPanel(c.kind), c.yes);
    EXPECT_TRUE(closed) << "the last key answers";
    EXPECT_EQ(dlg().DemoChoice, c.demo);
  }
}

// Each panel opens with the focus on its safe button, ringed for a keyboard player; keys
// that mean nothing there, a held key repeating into it and the game's own modified keys
// leave it open.
TEST_F(TogDlgTest, PanelsOpenOnTheSafeButtonAndOtherKeysLeaveThemOpen) {
  const std::pair<int, const char*> cases[] = {
      {dialog::kPause, "GoBtn"},          {dialog::kAbort, "NoBtn"},       {dialog::kMessage, "OkBtn"},
      {dialog::kHighscore, "HScloseBtn"}, {dialog::kToyMenu, "cancelBtn"}, {dialog::kQuestion, "NejBtn"},
  };
  ui::FocusMark::setKeyboardInUse(true);
  for (const auto& [kind, first] : cases) {
    SCOPED_TRACE(first);
    fake.dialogs->answers.push_back([&, first = first](Form& f) {
      showActive(f);
      auto& button = f.get<Control>(QString::fromLatin1(first));
      EXPECT_TRUE(button.focused());
      EXPECT_EQ(ui::FocusMark::marked(), button.widget());
      for (int key : {int(Qt::Key_A), int(Qt::Key_X), int(Qt::Key_F2), int(Qt::Key_5)}) pressKey(f, key);
      pressKey(f, Qt::Key_Escape, Qt::NoModifier, true);
      pressKey(f, Qt::Key_Return, Qt::NoModifier, true);
      pressKey(f, Qt::Key_Y, Qt::ControlModifier);
      EXPECT_TRUE(f.visible()) << "still open";
      f.close();
      return f.modalResult();
    });
    EXPECT_FALSE(dlg().ShowDialogPanel(kind));
  }
}

}  // namespace
