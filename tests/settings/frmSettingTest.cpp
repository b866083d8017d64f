// The settings window through its real widgets (offscreen), opened from a call display and
// closed back to a new one.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QStyleHints>

#include <cerrno>
#include <cstring>

#include "FakeProcessTable.h"
#include "FileFaults.h"
#include "SettingsWindowFixture.h"
#include "text/AnsiText.h"

namespace {
class FrmSettingTest : public SettingsWindowFixture {};

TEST_F(FrmSettingTest, OpensOverTheDisplayShowingAnEmptyConfiguration) {
  gLeftC = 30;
  gTopC = 20;
  frmSetting* w = openFromDisplay();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(LoadedForm<frmAlarm>(), nullptr) << "the display hands over and goes";
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(w->geometry(), QRect(30, 20, 1024, 768));

  // The display's own load wrote alramsound and calltext; the window's load the other three.
  EXPECT_EQ(QStringList({get("alramsound"), get("visiblesb1"), get("visiblesb2"), get("calltime"), get("calltext")}),
            QStringList({"100", "0", "1", "5초", "호출되었습니다."}));
  EXPECT_EQ(control<QSlider>("Slider1")->value(), 100);
  EXPECT_EQ(control<QComboBox>("Combo4")->currentText(), "0.고객님 입장하세요.");
  EXPECT_EQ(control<QComboBox>("Combo4")->count(), 5);
  EXPECT_EQ(control<QComboBox>("Combo4")->itemText(2), "2.준비되었습니다. 카운터로 오세요.");
  EXPECT_EQ(control<QComboBox>("Combo1")->currentText(), "5팀");
  EXPECT_EQ(control<QComboBox>("Combo3")->currentText(), "5팀");
  EXPECT_EQ(control<QComboBox>("Combo2")->currentIndex(), -1);
  EXPECT_EQ(control<QComboBox>("Combo2")->currentText(), "");
  EXPECT_EQ(control<QPlainTextEdit>("Text3")->toPlainText(), "호출되었습니다.");
  EXPECT_EQ(control<QPlainTextEdit>("Text2")->toPlainText(), "");
  EXPECT_EQ(control<QPlainTextEdit>("Text4")->toPlainText(), "");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(control<QRadioButton>(QStringLiteral("opt해상도(%1)").arg(i))->isChecked(), i == 0) << i;
  EXPECT_FALSE(control<QCheckBox>("chkUseDualMonitor")->isChecked());
  EXPECT_EQ(control<QLineEdit>("LeftC")->text(), "30");
  EXPECT_EQ(control<QLineEdit>("TopC")->text(), "20");
  EXPECT_EQ(control<QLineEdit>("LeftO")->text(), "0");
}

TEST_F(FrmSettingTest, TheDesign) {
  frmSetting* w = openFromDisplay();
  ASSERT_NE(w, nullptr);
  const struct {
    const char* name;
    const char* parent;
    QRect place;
  } places[] = {
      {"picFrame(0)", "frmSetting", {28, 130, 275, 90}},   {"picFrame(3)", "frmSetting", {28, 415, 275, 270}},
      {"picFrame(10)", "frmSetting", {305, 500, 381, 185}}, {"picFrame(9)", "frmSetting", {695, 130, 300, 365}},
      {"Combo3", "picFrame(1)", {8, 30, 201, 29}},          {"Combo4", "picFrame(7)", {8, 32, 286, 27}},
      {"TopO", "picFrame(3)", {185, 190, 71, 27}},          {"Text4", "picFrame(10)", {8, 40, 365, 131}},
      {"opt해상도(3)", "picFrame(9)", {45, 65, 181, 36}},   {"opt해상도(2)", "picFrame(9)", {45, 220, 181, 36}},
      {"Slider1", "picFrame(6)", {8, 45, 282, 33}},         {"lblTerminate", "frmSetting", {462, 0, 563, 64}},
  };
  for (const auto& p : places) {
    QWidget* c = control(QString::fromUtf8(p.name));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->geometry(), p.place) << p.name;
    EXPECT_EQ(c->parentWidget()->objectName(), QString::fromUtf8(p.parent)) << p.name;
  }
  EXPECT_EQ(w->findChild<QWidget*>("picFrame(8)"), nullptr);
  // The options stand as the window sizes grow; each checks the layout it is named by.
  EXPECT_EQ(control<QRadioButton>("opt해상도(4)")->text(), "683 x 768");
  EXPECT_EQ(control<QRadioButton>("opt해상도(0)")->text(), "1024 x 768");
  EXPECT_EQ(control<QLabel>("Label8(1)")->text(), "호출부 좌표 (좌상)");
  EXPECT_EQ(control<QLabel>("Label8(1)")->palette().color(QPalette::WindowText), QColor(0, 192, 0));
  EXPECT_EQ(control<QLabel>("Label10")->palette().color(QPalette::WindowText), QColor(0, 128, 128));
  EXPECT_EQ(control<QLabel>("Label1")->palette().color(QPalette::WindowText), QColor(255, 128, 0));
  EXPECT_EQ(control("picFrame(9)")->grab().toImage().pixelColor(150, 300), QColor(242, 242, 255));
  // The options and the check box carry their panel's colour, and the usual text colour.
  EXPECT_EQ(control("opt해상도(1)")->grab().toImage().pixelColor(175, 18), QColor(242, 242, 255));
  EXPECT_EQ(control("chkUseDualMonitor")->grab().toImage().pixelColor(240, 18), QColor(Qt::white));
  for (const char* name : {"opt해상도(1)", "chkUseDualMonitor"})
    EXPECT_EQ(control(QString::fromUtf8(name))->palette().color(QPalette::WindowText), QApplication::palette().color(QPalette::WindowText)) << name;
  const QSlider* slider = control<QSlider>("Slider1");
  EXPECT_EQ(QList<int>({slider->minimum(), slider->maximum(), slider->singleStep(), slider->pageStep()}), QList<int>({0, 100, 1, 5}));
  for (const QLabel* label : w->findChildren<QLabel*>()) EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
  EXPECT_EQ(w->childAt(990, 32), control("lblTerminate")) << "the close hotspot lies in front";
  // The image chooser exists beyond the right edge and is never shown.
  const QGroupBox* chooser = control<QGroupBox>("Frame3");
  EXPECT_EQ(chooser->title(), "Frame4");
  EXPECT_EQ(chooser->x(), 1036);
  EXPECT_FALSE(chooser->isVisibleTo(w));
  // The skin's picture, the look of the design.
  EXPECT_EQ(w->backgroundPicture().size(), QSize(1024, 768));
}

TEST_F(FrmSettingTest, PlacementByLayout) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const QPoint centred = screen.topLeft() + QPoint((screen.width() - 1024) / 2, (screen.height() - 768) / 2);
  const struct {
    const char* layout;
    int32_t developerTest;
    QPoint expected;
    int checked;
  } cases[] = {
      {"1", 0, {1024, 0}, 1}, {"3", 0, centred, 3}, {"4", -1, {screen.x(), centred.y()}, 4}, {"7", 0, centred, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    set("ScreenSize", c.layout);
    gLeftC = 1024;
    gDeveloperMode = gProgTest = c.developerTest;
    frmSetting* w = openFromDisplay();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->pos(), c.expected);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(control<QRadioButton>(QStringLiteral("opt해상도(%1)").arg(i))->isChecked(), i == c.checked);
    UnloadForm(w);
    UnloadForm(LoadedForm<frmAlarm>());
  }
}

TEST_F(FrmSettingTest, ASmallSkinPictureLeavesTheWindowColourAround) {
  gSkinPath = pathOf("skin");
  QDir().mkpath(gSkinPath);
  QImage small(100, 50, QImage::Format_RGB32);
  small.fill(QColor(200, 0, 0));
  ASSERT_TRUE(small.save(gSkinPath + "/0201.gif", "PNG"));  // read by its content
  frmSetting* w = openFromDisplay();
  ASSERT_NE(w, nullptr);
  const QImage shown = w->grab().toImage();
  EXPECT_EQ(shown.pixelColor(20, 20), QColor(200, 0, 0));
  EXPECT_EQ(shown.pixelColor(10, 300), QColor(192, 192, 192));
  UnloadForm(w);
  UnloadForm(LoadedForm<frmAlarm>());
  // Without the file the window shows its own design picture.
  QFile::remove(gSkinPath + "/0201.gif");
  const QImage design = openFromDisplay()->grab().toImage();
  EXPECT_EQ(design.pixelColor(20, 20), QColor(Qt::white));
  EXPECT_EQ(design.pixelColor(10, 300), QColor(238, 240, 244));
}

TEST_F(FrmSettingTest, TheCloseHotspotCoversTheRightOfTheTopBar) {
  const struct {
    QPoint at;
    bool closes;
  } cases[] = {{{990, 32}, true}, {{462, 0}, true}, {{470, 10}, true}, {{1023, 63}, true},
               {{461, 10}, false}, {{470, 64}, false}, {{100, 30}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.at.x()) + "," + std::to_string(c.at.y()));
    frmSetting* w = LoadedForm<frmSetting>() ? LoadedForm<frmSetting>() : openFromDisplay();
    ASSERT_NE(w, nullptr);
    QWidget* target = w->childAt(c.at);
    if (!target) target = w;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(w, c.at));
    EXPECT_EQ(LoadedForm<frmSetting>() == nullptr, c.closes);
    EXPECT_EQ(LoadedForm<frmAlarm>() != nullptr, c.closes) << "a closing shows a new display";
    if (c.closes) UnloadForm(LoadedForm<frmAlarm>());
  }
}

// The close lies where the display's settings button was: the second click of a double click on
// that button lands on it, just after the first click opened the window. A press (or Qt's double
// click) within the system's double-click interval of the window's showing is no close, however
// late its release; from the interval on the close works as ever. The window manager's close is
// no click and closes at any time.
TEST_F(FrmSettingTest, ThePressOfTheOpeningDoubleClickIsNoClose) {
  // Kept in force until the windows of the test are gone, their timers included.
  struct ClockOfTheTest {
    FakeClock fake;
    ClockOfTheTest() { SetClock(&fake); }
    ~ClockOfTheTest() { SetClock(nullptr); }
  } clock;
  // Not Qt's usual 400 ms: the window goes by the interval the system has.
  QGuiApplication::styleHints()->setMouseDoubleClickInterval(250);
  enum Input { Click, DoubleClick, WindowManagersClose };
  const struct {
    uint32_t shownAt, pressAfter, releaseAfter;
    Input input;
    bool closes;
  } cases[] = {
      {1000, 0, 10, Click, false},           {1000, 249, 260, Click, false},     {1000, 249, 5000, Click, false},
      {1000, 250, 260, Click, true},         {1000, 100, 110, DoubleClick, false}, {1000, 250, 260, DoubleClick, true},
      {0xFFFFFFF0u, 249, 260, Click, false}, {0xFFFFFFF0u, 250, 260, Click, true}, {1000, 0, 0, WindowManagersClose, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("shown at " + std::to_string(c.shownAt) + ", input " + std::to_string(c.input) + " after " +
                 std::to_string(c.pressAfter) + " ms");
    clock.fake.tickValue = c.shownAt;
    frmSetting* w = openFromDisplay();
    ASSERT_NE(w, nullptr);
    QLabel* close = control<QLabel>("lblTerminate");
    const QPoint x(990 - 462, 32);
    clock.fake.tickValue = c.shownAt + c.pressAfter;
    if (c.input == WindowManagersClose) {
      w->close();
    } else {
      if (c.input == Click) QTest::mousePress(close, Qt::LeftButton, {}, x);
      if (c.input == DoubleClick) QTest::mouseDClick(close, Qt::LeftButton, {}, x);
      clock.fake.tickValue = c.shownAt + c.releaseAfter;
      QTest::mouseRelease(close, Qt::LeftButton, {}, x);
    }
    EXPECT_EQ(LoadedForm<frmSetting>() == nullptr, c.closes);
    EXPECT_EQ(LoadedForm<frmAlarm>() != nullptr, c.closes);
    if (!c.closes) {
      // The next click is the close's.
      clock.fake.tickValue += 1000;
      clickClose();
      EXPECT_EQ(LoadedForm<frmSetting>(), nullptr);
    }
    ASSERT_NE(LoadedForm<frmAlarm>(), nullptr);
    UnloadForm(LoadedForm<frmAlarm>());
  }
}

TEST_F(FrmSettingTest, TheSliderSavesAMouseClickAtOnceAndTheKeyboardOnlyAtTheClose) {
  set("alramsound", "0");
  ASSERT_NE(openFromDisplay(), nullptr);
  QSlider* slider = control<QSlider>("Slider1");
  ASSERT_EQ(slider->value(), 0);
  QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() - 4, slider->height() / 2));
  const int clicked = slider->value();
  ASSERT_GT(clicked, 0);
  EXPECT_EQ(get("alramsound"), QString::number(clicked));
  QTest::keyClick(slider, Qt::Key_Right);
  QTest::keyClick(slider, Qt::Key_Right);
  ASSERT_EQ(slider->value(), clicked + 2);
  EXPECT_EQ(get("alramsound"), QString::number(clicked));
  clickClose();
  EXPECT_EQ(get("alramsound"), QString::number(clicked + 2));
}

TEST_F(FrmSettingTest, TheStateIsSetBeforeTheNewDisplayLoads) {
  ASSERT_NE(openFromDisplay(), nullptr);
  control<QRadioButton>("opt해상도(1)")->click();
  control<QCheckBox>("chkUseDualMonitor")->click();
  control<QLineEdit>("LeftC")->setText("1,280");
  control<QLineEdit>("TopC")->setText(" -300 ");
  control<QLineEdit>("LeftO")->setText("abc");
  control<QLineEdit>("TopO")->setText("12.5");
  clickClose();
  frmAlarm* display = LoadedForm<frmAlarm>();
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->pos(), QPoint(1280, -300));
  EXPECT_EQ(display->size(), QSize(1080, 960));
  EXPECT_EQ(display->layout().backgroundName, "0101a2d.gif") << "the dual-monitor variant";
  EXPECT_EQ(QList<int32_t>({gScreenSize, gUseDualMonitor, gLeftC, gTopC, gLeftO, gTopO}), QList<int32_t>({1, -1, 1280, -300, 0, 12}));
  EXPECT_EQ(QStringList({get("ScreenSize"), get("UseDualMonitor"), get("LeftC"), get("TopC"), get("LeftO"), get("TopO")}),
            QStringList({"1", "1", "1280", "-300", "0", "12"}));
  EXPECT_TRUE(display->LoopTimer.isEnabled()) << "the new display polls";
}

TEST_F(FrmSettingTest, ASecondCloseWhileTheNewDisplayLoadsDoesNothing) {
  ASSERT_NE(openFromDisplay(), nullptr);
  control<QPlainTextEdit>("Text2")->setPlainText("first");
  QLabel* close = control<QLabel>("lblTerminate");
  // The moment the new display is shown, the close is clicked once more, and the settings are
  // changed behind the window's back: a second save would write them over.
  int displaysShown = 0;
  struct ShowSpy : QObject {
    std::function<void(QObject*)> onShow;
    bool eventFilter(QObject* o, QEvent* e) override {
      if (e->type() == QEvent::Show && o->objectName() == "frmAlarm") onShow(o);
      return false;
    }
  } spy;
  spy.onShow = [&](QObject*) {
    if (++displaysShown > 1) return;
    set("bottomtext", "changed meanwhile");
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton, Qt::LeftButton, {});
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton, {}, {});
    QCoreApplication::sendEvent(close, &press);
    QCoreApplication::sendEvent(close, &release);
  };
  qApp->installEventFilter(&spy);
  clickClose();
  QTest::qWait(50);
  qApp->removeEventFilter(&spy);
  EXPECT_EQ(displaysShown, 1);
  EXPECT_EQ(get("bottomtext"), "changed meanwhile");
  EXPECT_EQ(LoadedForm<frmSetting>(), nullptr);
  EXPECT_NE(LoadedForm<frmAlarm>(), nullptr);
}

TEST_F(FrmSettingTest, TextsRoundTripThroughTheFile) {
  ASSERT_NE(openFromDisplay(), nullptr);
  auto* call = control<QPlainTextEdit>("Text3");
  call->clear();
  type(call, QStringLiteral("첫 줄"));
  QTest::keyClick(call, Qt::Key_Return);
  type(call, QStringLiteral("둘째 줄"));
  auto* bottom = control<QPlainTextEdit>("Text2");
  type(bottom, QStringLiteral("오늘도"));
  QTest::keyClick(bottom, Qt::Key_Return);
  type(bottom, QStringLiteral("감사합니다"));
  control<QPlainTextEdit>("Text4")->setPlainText(QStringLiteral("a\r\nb\rc\nd"));
  clickClose();
  const QByteArray file = readFile("Mirodel.cfg");
  EXPECT_TRUE(file.contains("\r\ncalltext=" + QByteArray::fromHex("c3b920c1d921242363726c66212423b5d1c2b020c1d9") + "\r\n"));
  EXPECT_TRUE(file.contains("\r\nbottomtext=" + QByteArray::fromHex("bfc0b4c3b5b520b0a8bbe7c7d5b4cfb4d9") + "\r\n"));
  EXPECT_TRUE(file.contains("\r\nalarmtext=a!$#crlf!$#b!$#crlf!$#c!$#crlf!$#d\r\n"));
  // The next opening shows the breaks again (the bottom message keeps its blank).
  QTest::mouseClick(LoadedForm<frmAlarm>()->findChild<QLabel*>("lblConfig"), Qt::LeftButton);
  ASSERT_NE(LoadedForm<frmSetting>(), nullptr);
  EXPECT_EQ(control<QPlainTextEdit>("Text3")->toPlainText(), QStringLiteral("첫 줄\n둘째 줄"));
  EXPECT_EQ(control<QPlainTextEdit>("Text3")->document()->blockCount(), 2);
  EXPECT_EQ(control<QPlainTextEdit>("Text2")->toPlainText(), QStringLiteral("오늘도 감사합니다"));
  EXPECT_EQ(control<QPlainTextEdit>("Text4")->toPlainText(), QStringLiteral("a\nb\nc\nd"));
}

TEST_F(FrmSettingTest, TextBoxesHoldNoMoreThanAKeyReadReturns) {
  ASSERT_NE(openFromDisplay(), nullptr);
  auto* call = control<QPlainTextEdit>("Text3");
  call->clear();
  type(call, QString(245, 'a'));
  QTest::keyClick(call, Qt::Key_Return);  // ten bytes more: refused
  type(call, QStringLiteral("가나다라마"));
  EXPECT_EQ(call->toPlainText(), QString(245, 'a') + QStringLiteral("가나다라"));
  // A long Hangul paste keeps whole syllables up to the limit.
  auto* bottom = control<QPlainTextEdit>("Text2");
  paste(bottom, QString(300, QChar(0xB611)));  // 똠, beyond the older Korean standard
  EXPECT_EQ(bottom->toPlainText(), QString(127, QChar(0xB611)));
  auto* alarm = control<QPlainTextEdit>("Text4");
  paste(alarm, QStringLiteral("줄\r\n") + QString(300, 'x'));
  EXPECT_EQ(alarm->toPlainText(), QStringLiteral("줄\n") + QString(242, 'x'));
  // Pasted over a selection, the selection's room counts.
  alarm->selectAll();
  paste(alarm, QString(300, 'y'));
  EXPECT_EQ(alarm->toPlainText(), QString(254, 'y'));
  // Every step back is a text that fits: one undo takes back the whole paste.
  alarm->undo();
  EXPECT_EQ(alarm->toPlainText(), QStringLiteral("줄\n") + QString(242, 'x'));
  clickClose();
  // Nothing is cut at the next opening.
  QTest::mouseClick(LoadedForm<frmAlarm>()->findChild<QLabel*>("lblConfig"), Qt::LeftButton);
  ASSERT_NE(LoadedForm<frmSetting>(), nullptr);
  EXPECT_EQ(control<QPlainTextEdit>("Text3")->toPlainText(), QString(245, 'a') + QStringLiteral("가나다라"));
  EXPECT_EQ(control<QPlainTextEdit>("Text2")->toPlainText(), QString(127, QChar(0xB611)));
  EXPECT_EQ(control<QPlainTextEdit>("Text4")->toPlainText(), QStringLiteral("줄\n") + QString(242, 'x'));
}

// Quotes around a text and blanks at its ends are the shop's: the next opening shows them again.
TEST_F(FrmSettingTest, QuotesAndOuterBlanksComeBackAsTyped) {
  ASSERT_NE(openFromDisplay(), nullptr);
  control<QPlainTextEdit>("Text2")->setPlainText(QStringLiteral("\"오늘 휴무\""));
  control<QPlainTextEdit>("Text3")->setPlainText(QStringLiteral(" 호출 "));
  clickClose();
  // 오늘 휴무 BFC0 B4C3 20 C8DE B9AB, 호출 C8A3 C3E2
  const QByteArray file = readFile("Mirodel.cfg");
  EXPECT_TRUE(file.contains("\r\nbottomtext=\"\"" + QByteArray::fromHex("bfc0b4c320c8deb9ab") + "\"\"\r\n"));
  EXPECT_TRUE(file.contains("\r\ncalltext=\" " + QByteArray::fromHex("c8a3c3e2") + " \"\r\n"));
  QTest::mouseClick(LoadedForm<frmAlarm>()->findChild<QLabel*>("lblConfig"), Qt::LeftButton);
  ASSERT_NE(LoadedForm<frmSetting>(), nullptr);
  EXPECT_EQ(control<QPlainTextEdit>("Text2")->toPlainText(), QStringLiteral("\"오늘 휴무\""));
  EXPECT_EQ(control<QPlainTextEdit>("Text3")->toPlainText(), QStringLiteral(" 호출 "));
}

// What the code page of the file cannot hold is kept out as it comes, whether a key writes it, an
// input method commits it or it is pasted: the box shows what the file holds.
TEST_F(FrmSettingTest, CharactersTheFileCannotHoldAreKeptOutAtInput) {
  ASSERT_NE(openFromDisplay(), nullptr);
  auto* bottom = control<QPlainTextEdit>("Text2");
  QKeyEvent emojiKey(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("\U0001F600"));
  QCoreApplication::sendEvent(bottom, &emojiKey);
  type(bottom, QStringLiteral("€é₩♥"));  // each committed by the input method: € and ♥ go in
  paste(bottom, QStringLiteral("가¢나"));  // all but ¢
  EXPECT_EQ(bottom->toPlainText(), QStringLiteral("€♥가나"));
  auto* call = control<QPlainTextEdit>("Text3");
  call->clear();
  paste(call, QStringLiteral("①\n\U0001F600"));
  EXPECT_EQ(call->toPlainText(), QStringLiteral("①\n"));
  clickClose();
  // € A2E6, ♥ A2BE, 가 B0A1, 나 B3AA, ① A8E7, as Python's cp949 codec and ICU's uconv write them.
  const QByteArray file = readFile("Mirodel.cfg");
  EXPECT_TRUE(file.contains("\r\nbottomtext=" + QByteArray::fromHex("a2e6a2beb0a1b3aa") + "\r\n")) << file.toHex().toStdString();
  EXPECT_TRUE(file.contains("\r\ncalltext=" + QByteArray::fromHex("a8e7") + "!$#crlf!$#\r\n")) << file.toHex().toStdString();
  QTest::mouseClick(LoadedForm<frmAlarm>()->findChild<QLabel*>("lblConfig"), Qt::LeftButton);
  ASSERT_NE(LoadedForm<frmSetting>(), nullptr);
  EXPECT_EQ(control<QPlainTextEdit>("Text2")->toPlainText(), QStringLiteral("€♥가나"));
  EXPECT_EQ(control<QPlainTextEdit>("Text3")->toPlainText(), QStringLiteral("①\n"));
}

// A close whose save fails says so once (not once per key): one line in the main log naming the
// file and the reason, and one box, shown before the display comes back. The tests run as root,
// whom modes do not stop: AsPlainUser makes them count for the close.
TEST_F(FrmSettingTest, ASaveThatFailsIsToldOnceBeforeTheDisplayComesBack) {
  const struct {
    const char* folder;
    bool folderAtItsName;  // else a file with fileMode
    mode_t folderMode, fileMode;
    int error;
    bool logWritable;
  } cases[] = {
      {"a folder named Mirodel.cfg", true, 0777, 0, EISDIR, true},
      {"read-only Mirodel.cfg", false, 0777, 0444, EACCES, true},
      {"read-only program folder", false, 0555, 0666, EACCES, false},  // nor can its log be written
  };
  ASSERT_TRUE(SetMode(folder(), 0755));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    const QString programFolder = pathOf(c.folder), file = programFolder + "/Mirodel.cfg";
    ASSERT_TRUE(QDir().mkpath(programFolder));
    SetProgramFolder(programFolder);
    if (c.folderAtItsName) {
      ASSERT_TRUE(QDir().mkpath(file));
    }
    ASSERT_NE(openFromDisplay(), nullptr);
    EXPECT_TRUE(boxes.empty()) << "the loads' own writes tell nothing";
    type(control<QPlainTextEdit>("Text2"), QStringLiteral("new"));
    if (!c.folderAtItsName) {
      ASSERT_TRUE(SetMode(file, c.fileMode));
    }
    ASSERT_TRUE(SetMode(programFolder, c.folderMode));
    bool displayAtTheBox = true;
    SetMessageHandler([&](const QString& text, MsgIcon icon) {
      boxes.push_back({text, icon});
      displayAtTheBox = LoadedForm<frmAlarm>() != nullptr;
    });
    {
      AsPlainUser plainUser;
      clickClose();
    }
    SetMode(programFolder, 0755);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("설정을 저장하지 못했습니다.\n") + file);
    EXPECT_EQ(boxes[0].icon, MsgIcon::Critical);
    EXPECT_FALSE(displayAtTheBox);
    EXPECT_NE(LoadedForm<frmAlarm>(), nullptr) << "the display comes back all the same";
    EXPECT_EQ(LoadedForm<frmSetting>(), nullptr);
    const QString log = QString(c.folder) + "/" + CurrentClock().now().toString("yyMMdd") + ".log";
    const QStringList told = FromAnsi(readFile(log)).split("\r\n").filter(QStringLiteral("저장하지 못했습니다"));
    if (c.logWritable) {
      ASSERT_EQ(told.size(), 1);
      EXPECT_TRUE(told[0].endsWith(QStringLiteral("]w)frmSetting->Form_Unload: 설정을 저장하지 못했습니다: ") + file + " (" +
                                   QString::fromLocal8Bit(std::strerror(c.error)) + ")"))
          << told[0].toStdString();
    } else {
      EXPECT_TRUE(told.isEmpty());
    }
    if (!c.folderAtItsName) {
      SetMode(file, 0644);
      EXPECT_FALSE(readFile(QString(c.folder) + "/Mirodel.cfg").contains("bottomtext=new"));
    }
    UnloadForm(LoadedForm<frmAlarm>());
    boxes.clear();
  }
}

TEST_F(FrmSettingTest, TheHiddenImageChooserStoresItsChoice) {
  QStringList filters;
  QString answer = "/srv/pictures/menu.png";
  SetImageFileChooser([&](QWidget*, const QString& filter) {
    filters << filter;
    return answer;
  });
  set("imagefile", "/old.bmp");
  ASSERT_NE(openFromDisplay(), nullptr);
  auto* text1 = control<QLineEdit>("Text1");
  EXPECT_EQ(text1->text(), "/old.bmp");
  control<QPushButton>("Command2")->click();
  EXPECT_EQ(text1->text(), answer);
  EXPECT_EQ(get("imagefile"), answer);
  answer.clear();  // cancelled
  control<QPushButton>("Command2")->click();
  EXPECT_EQ(text1->text(), "");
  EXPECT_TRUE(readFile("Mirodel.cfg").contains("\r\nimagefile=\r\n"));
  EXPECT_EQ(filters, QStringList({"이미지파일 (*.bmp *.png *.jpg)", "이미지파일 (*.bmp *.png *.jpg)"}));
}


TEST_F(FrmSettingTest, TheSiblingRestartAtTheClose) {
  FakeProcessTable processes;
  SetProcessTable(&processes);
  QStringList opened;
  SetShellOpener([&](const QString& path) {
    opened << path;
    return true;
  });
  const struct {
    const char* exeName;
    bool dual, fileThere;
    int32_t runningPid;
    bool expectKill, expectStart;
  } cases[] = {
      {"Pellinor", true, true, 4321, true, true},   {"Pellinor", true, true, 0, false, true},
      {"Pellinor", true, false, 4321, false, false}, {"Pellinor", false, true, 4321, false, false},
      {"pellinor", true, true, 4321, false, false},  {"Tessaro", true, true, 4321, false, false},
      {"Dorvask", true, true, 4321, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.exeName) + (c.dual ? " dual" : "") + (c.fileThere ? " file" : "") + " pid " + std::to_string(c.runningPid));
    QFile::remove(pathOf("Quorvane"));
    QFile::remove(pathOf(CurrentClock().now().toString("yyMMdd") + ".log"));
    if (c.fileThere) writeFile("Quorvane", "x");
    SetExecutableBaseName(c.exeName);
    processes.entries = {{100, "bash"}, {101, "Pellinor"}};
    if (c.runningPid) processes.entries.push_back({c.runningPid, "quorvane"});
    processes.killed.clear();
    opened.clear();
    ASSERT_NE(openFromDisplay(), nullptr);
    if (control<QCheckBox>("chkUseDualMonitor")->isChecked() != c.dual) control<QCheckBox>("chkUseDualMonitor")->click();
    clickClose();
    EXPECT_EQ(processes.killed, c.expectKill ? std::vector<int32_t>{c.runningPid} : std::vector<int32_t>{});
    EXPECT_EQ(opened, c.expectStart ? QStringList{pathOf("Quorvane")} : QStringList{});
    const QStringList prepare = logLines().filter("Prepare ... kill");
    if (c.expectKill) {
      ASSERT_EQ(prepare.size(), 1);
      EXPECT_TRUE(prepare[0].endsWith("]Prepare ... kill Quorvane (PID 4321)")) << prepare[0].toStdString();
    } else {
      EXPECT_TRUE(prepare.isEmpty());
    }
    UnloadForm(LoadedForm<frmAlarm>());
  }
}
}  // namespace
