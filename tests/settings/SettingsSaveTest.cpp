// What closing the settings window stores, and in which order.
#include <QDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

#include "TestKit.h"
#include "config/Ini.h"
#include "platform/ProgramFolder.h"
#include "settings/SettingsLoad.h"
#include "settings/SettingsSave.h"
#include "state/ProgramState.h"

namespace {
class SettingsSaveTest : public ProgramFixture {
 protected:
  QString key(const char* name) const { return ReadINI("Set", name, ConfigFilePath()); }
};

TEST_F(SettingsSaveTest, EveryKeyIsWrittenInItsOrder) {
  DialogValues v;
  v.layout = 1;
  v.bottomText = "b";
  v.callText = "c";
  v.alarmText = "d";
  v.volume = 30;
  v.alarmKind = 3;
  v.gridSize = 4;
  v.callTime = 2;
  v.preparation = 2;
  v.useDualMonitor = true;
  v.leftC = "1";
  v.topC = "2";
  v.leftO = "3";
  v.topO = "4";
  EXPECT_TRUE(StoreDialogValues(v).written);
  // Each key went in as new, so the file lists them in the order they were written.
  EXPECT_EQ(readFile("Mirodel.cfg"),
            "[Set]\r\nScreenSize=1\r\nbottomtext=b\r\ncalltext=c\r\nalarmtext=d\r\nalramsound=30\r\nalramkind=3\r\n"
            "visiblesb1=4\r\ncalltime=10" + QByteArray::fromHex("c3ca") + "\r\nvisiblesb2=2\r\nUseDualMonitor=1\r\n"
            "LeftC=1\r\nTopC=2\r\nLeftO=3\r\nTopO=4\r\n");
  EXPECT_EQ(gScreenSize, 1);
  EXPECT_EQ(gUseDualMonitor, -1);
  EXPECT_EQ(gLeftC, 1);
  EXPECT_EQ(gTopO, 4);
}

TEST_F(SettingsSaveTest, AnUntouchedCloseStoresWhatTheOpeningShowed) {
  // The opening of an empty configuration writes its defaults; closing at once keeps them, stores
  // the lists it could not choose as shown, and calltime empty (the next opening writes "5초").
  gLeftC = 1024;
  DialogValues v = LoadDialogValues();
  StoreDialogValues(v);
  EXPECT_EQ(readFile("Mirodel.cfg"),
            "[Set]\r\nalramsound=100\r\nvisiblesb1=0\r\nvisiblesb2=1\r\ncalltime=\r\ncalltext=" +
                QByteArray::fromHex("c8a3c3e2b5c7befabdc0b4cfb4d92e") +
                "\r\nScreenSize=0\r\nbottomtext=\r\nalarmtext=\r\nalramkind=0\r\nUseDualMonitor=0\r\n"
                "LeftC=1024\r\nTopC=0\r\nLeftO=0\r\nTopO=0\r\n");
}

// A configuration file that cannot be written: the result says why, and the shared state, where
// the next display takes its place from, is set all the same.
TEST_F(SettingsSaveTest, AFailedSaveSaysWhyAndStillSetsTheState) {
  ASSERT_TRUE(QDir().mkpath(pathOf("Mirodel.cfg")));
  DialogValues v;
  v.layout = 2;
  v.useDualMonitor = true;
  v.leftC = "7";
  const IniWriteResult result = StoreDialogValues(v);
  EXPECT_FALSE(result.written);
  EXPECT_EQ(result.reason, QString::fromLocal8Bit(std::strerror(EISDIR)));
  EXPECT_EQ(QList<int32_t>({gScreenSize, gUseDualMonitor, gLeftC}), QList<int32_t>({2, -1, 7}));
}

TEST_F(SettingsSaveTest, PositionsAreReadLeniently) {
  DialogValues v;
  v.leftC = "abc";
  v.topC = "1,280";
  v.leftO = " -300 ";
  v.topO = "12.5";
  StoreDialogValues(v);
  EXPECT_EQ(QStringList({key("LeftC"), key("TopC"), key("LeftO"), key("TopO")}), QStringList({"0", "1280", "-300", "12"}));
  EXPECT_EQ(QList<int32_t>({gLeftC, gTopC, gLeftO, gTopO}), QList<int32_t>({0, 1280, -300, 12}));
}

TEST_F(SettingsSaveTest, LayoutsThreeAndFourHaveNoPreparationList) {
  const struct {
    int32_t screenSizeBefore, layout, preparation;
    const char* screenSize;
    const char* visiblesb2;
  } cases[] = {
      {0, 3, 2, "3", "0"}, {0, 4, 1, "4", "0"}, {3, 0, 2, "0", "2"}, {0, 0, -1, "0", "-1"},
      {0, 2, 0, "2", "0"},
      // No option checked (opened with an index above 4): the index stays, and so does the rule.
      {7, -1, 2, "7", "0"}, {-2, -1, 1, "-2", "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    gScreenSize = c.screenSizeBefore;
    DialogValues v;
    v.layout = c.layout;
    v.preparation = c.preparation;
    StoreDialogValues(v);
    EXPECT_EQ(key("ScreenSize"), c.screenSize);
    EXPECT_EQ(key("visiblesb2"), c.visiblesb2);
  }
}

TEST_F(SettingsSaveTest, ListsWithoutAChoiceAndTexts) {
  DialogValues v;
  v.bottomText = QStringLiteral("오늘도\r\n감사\n합니다");
  v.callText = QStringLiteral("첫 줄\n둘째 줄");
  v.alarmText = QStringLiteral("a\rb");
  StoreDialogValues(v);
  EXPECT_EQ(key("alramkind"), "-1");
  EXPECT_EQ(key("visiblesb1"), "-1");
  EXPECT_EQ(key("visiblesb2"), "-1");
  EXPECT_EQ(key("calltime"), "");
  EXPECT_EQ(key("UseDualMonitor"), "0");
  EXPECT_EQ(gUseDualMonitor, 0);
  EXPECT_EQ(key("bottomtext"), QStringLiteral("오늘도 감사 합니다"));
  EXPECT_EQ(key("calltext"), QStringLiteral("첫 줄!$#crlf!$#둘째 줄"));
  EXPECT_EQ(key("alarmtext"), QStringLiteral("a!$#crlf!$#b"));
}

TEST_F(SettingsSaveTest, TheSliderClickAndTheImageChooserWriteAtOnce) {
  StoreVolume(30);
  StoreImageFile("/srv/pictures/a b.png");
  EXPECT_EQ(readFile("Mirodel.cfg"), "[Set]\r\nalramsound=30\r\nimagefile=/srv/pictures/a b.png\r\n");
}
}  // namespace
