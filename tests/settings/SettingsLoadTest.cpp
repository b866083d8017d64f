// What the settings window shows when it opens, and the defaults its opening writes back.
#include <gtest/gtest.h>

#include "TestKit.h"
#include "settings/SettingsLoad.h"
#include "settings/SettingsPlacement.h"
#include "state/ProgramState.h"

namespace {
// Each test relies on the fixture to start from an empty configuration file and a zeroed shared
// state, since the first test compares the whole file.
class SettingsLoadTest : public ProgramFixture {};

TEST_F(SettingsLoadTest, AnEmptyConfigurationGetsItsFiveDefaults) {
  const DialogValues v = LoadDialogValues();
  // Opening an empty file writes just these five keys, in this order, each ending in CRLF; the
  // comparison is byte for byte.
  EXPECT_EQ(readFile("Mirodel.cfg"), "[Set]\r\nalramsound=100\r\nvisiblesb1=0\r\nvisiblesb2=1\r\ncalltime=" +
                                         QByteArray::fromHex("35c3ca") + "\r\ncalltext=" +
                                         QByteArray::fromHex("c8a3c3e2b5c7befabdc0b4cfb4d92e") + "\r\n");
  EXPECT_EQ(v.volume, 100);
  EXPECT_EQ(v.alarmKind, 0);
  EXPECT_EQ(v.gridSize, 0);
  EXPECT_EQ(v.preparation, 1);
  EXPECT_EQ(v.callTime, -1) << "the default is written for the next opening, not chosen now";
  EXPECT_EQ(v.callText, QStringLiteral("호출되었습니다."));
  EXPECT_EQ(v.bottomText, "");
  EXPECT_EQ(v.alarmText, "");
  EXPECT_EQ(v.layout, 0);
  EXPECT_FALSE(v.useDualMonitor);
  // Positions are shown as the decimal text of the shared state, all 0 here.
  EXPECT_EQ(QStringList({v.leftC, v.topC, v.leftO, v.topO}), QStringList({"0", "0", "0", "0"}));
}

// Each stored value goes through its conversion: abc gives volume 0, 2.5 gives kind 2, 3.5 rounds
// to grid 4, and calltime 12 matches no entry. Only the lower-case line-break marker becomes CRLF,
// and only in the call text.
TEST_F(SettingsLoadTest, StoredValuesAreShownAndNothingIsWritten) {
  const QByteArray cfg =
      "[Set]\r\nalramsound=abc\r\nalramkind=2.5\r\nvisiblesb1=3.5\r\nvisiblesb2=abc\r\ncalltime=12\r\n"
      "calltext=a!$#crlf!$#b!$#CRLF!$#c\r\nalarmtext=x\r\nbottomtext=x!$#crlf!$#y\r\n";
  writeFile("Mirodel.cfg", cfg);
  // A layout index of 7 checks no option (-1), and -1 for the dual monitor shows it checked.
  gScreenSize = 7;
  gUseDualMonitor = -1;
  gLeftC = 1024;
  gTopC = -300;
  gLeftO = 5;
  gTopO = 2147483647;
  const DialogValues v = LoadDialogValues();
  // All five keys exist, so the opening writes nothing and the file is unchanged.
  EXPECT_EQ(readFile("Mirodel.cfg"), cfg);
  EXPECT_EQ(v.volume, 0);
  EXPECT_EQ(v.alarmKind, 2);
  EXPECT_EQ(v.gridSize, 4);
  EXPECT_EQ(v.preparation, -1);
  EXPECT_EQ(v.callTime, -1);
  EXPECT_EQ(v.callText, "a\r\nb!$#CRLF!$#c");
  EXPECT_EQ(v.bottomText, "x!$#crlf!$#y");
  EXPECT_EQ(v.alarmText, "x");
  EXPECT_EQ(v.layout, -1);
  EXPECT_TRUE(v.useDualMonitor);
  EXPECT_EQ(QStringList({v.leftC, v.topC, v.leftO, v.topO}), QStringList({"1024", "-300", "5", "2147483647"}));
}

// Halves round to even: 50.5 gives 50, 51.5 gives 52. The slider takes 0 outside 0..100 or on
// text; ListEntryOf keeps a rounded value below its count, so 3.5 becomes 4, kept among five
// entries and refused among three. Call times match only exact entry texts, so a leading blank
// fails.
TEST(SettingsLoadConversions, EdgeCases) {
  const struct {
    const char* stored;
    int32_t slider, kind, grid, preparation, time;
  } cases[] = {
      // stored   slider kind grid prep time
      {"55", 55, -1, -1, -1, -1},      {" 55 ", 55, -1, -1, -1, -1},   {"abc", 0, 0, -1, -1, -1},
      {"150", 0, -1, -1, -1, -1},      {"-1", 0, 0, -1, -1, -1},       {"100", 100, -1, -1, -1, -1},
      {"50.5", 50, -1, -1, -1, -1},    {"51.5", 52, -1, -1, -1, -1},   {"1e1", 10, 1, -1, -1, -1},
      {"-3", 0, 0, -1, -1, -1},        {"7", 7, -1, -1, -1, -1},       {"2.5", 2, 2, 2, 2, -1},
      {"3.5", 4, 4, 4, -1, -1},        {"5", 5, -1, -1, -1, -1},       {"4", 4, 4, 4, -1, -1},
      {" 1 ", 1, 1, 1, 1, -1},         {"0", 0, 0, 0, 0, -1},          {"2", 2, 2, 2, 2, -1},
      {"0,3", 0, 3, -1, -1, -1},       {"10초", 0, -1, -1, -1, 2},
      {"5초", 0, -1, -1, -1, 0},       {"30초", 0, -1, -1, -1, 5},     {"12초", 0, -1, -1, -1, -1},
      {" 10초", 0, -1, -1, -1, -1},    {"", 0, 0, -1, -1, -1},
  };
  for (const auto& c : cases) {
    const QString s = QString::fromUtf8(c.stored);
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(SliderPositionOf(s), c.slider);
    EXPECT_EQ(AlarmKindOf(s), c.kind);
    EXPECT_EQ(ListEntryOf(s, 5), c.grid);
    EXPECT_EQ(ListEntryOf(s, 3), c.preparation);
    EXPECT_EQ(CallTimeEntryOf(s), c.time);
  }
  // Only 0 to 4 name a layout option; anything else, such as 5, gives -1.
  EXPECT_EQ(LayoutOptionOf(-1), -1);
  EXPECT_EQ(LayoutOptionOf(0), 0);
  EXPECT_EQ(LayoutOptionOf(4), 4);
  EXPECT_EQ(LayoutOptionOf(5), -1);
}

// Layouts below 3 keep the display's point; 3 and up centre on the primary screen, (1920-1024)/2 =
// 448 and (1080-768)/2 = 156, or (800-1024)/2 = -112 on a small one. Layout 4 in a developer test
// takes the screen's left edge instead.
TEST(SettingsPlacement, OverTheDisplayOrCentredOnThePrimaryScreen) {
  const QRect screen(0, 0, 1920, 1080);
  const struct {
    int32_t layout;
    bool developerTest;
    QPoint display, expected;
  } cases[] = {
      {0, false, {1024, 0}, {1024, 0}},  {1, false, {1024, 0}, {1024, 0}}, {2, true, {-5, 40}, {-5, 40}},
      {-2, false, {7, 8}, {7, 8}},       {3, false, {2944, 0}, {448, 156}}, {4, false, {1024, 0}, {448, 156}},
      {4, true, {1024, 0}, {0, 156}},    {7, false, {1024, 0}, {448, 156}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SettingsWindowPosition(c.layout, c.developerTest, screen, c.display), c.expected) << c.layout;
  // A primary screen smaller than the window: centred all the same, beyond its edges.
  EXPECT_EQ(SettingsWindowPosition(3, false, QRect(0, 0, 800, 600), {}), QPoint(-112, -84));
}
}  // namespace
