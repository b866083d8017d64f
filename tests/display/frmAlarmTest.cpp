// The call display's load through the real window (offscreen).
#include <QBitmap>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>

#include "TestKit.h"
#include "display/layout/PixelRect.h"
#include "display/frmAlarm.h"
#include "state/ProgramState.h"
#include "config/ConfigKeys.h"
#include "config/Configuration.h"
#include "platform/ProgramFolder.h"

namespace {
class FrmAlarmTest : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    gTwipsPerPixelX = gTwipsPerPixelY = 15;
    gLeftC = 1024;
    gTopC = 0;
    gSkinPath = pathOf("skin");
    gStoreName = QStringLiteral("<b>Marvik</b> 분식");
  }
  void TearDown() override {
    unload();
    ProgramFixture::TearDown();
  }

  void set(const cfg::Key& key, const QString& value) { WriteSetting(key, value); }
  QString get(const cfg::Key& key) { return ReadSetting(key); }

  frmAlarm* load() {
    frmAlarm* f = FormInstance<frmAlarm>();
    EXPECT_NE(f, nullptr);
    return f;
  }
  void unload() {
    if (frmAlarm* f = LoadedForm<frmAlarm>()) UnloadForm(f);
    RunPendingDeletions();
  }
  static int cellWidgets(frmAlarm* f) {
    int n = 0;
    for (int k = 0; k < 30; ++k) n += f->findChild<QWidget*>(QStringLiteral("picA1(%1)").arg(k)) ? 1 : 0;
    return n;
  }
  template <class W = QWidget>
  static W* control(frmAlarm* f, const QString& name) {
    W* w = f->findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
  }
};

TEST_F(FrmAlarmTest, EmptyConfigurationLoadsLayout0AndWritesDefaults) {
  frmAlarm* f = load();
  EXPECT_EQ(gScreenSize, 0);
  EXPECT_EQ(get(cfg::alramsound), "100");
  EXPECT_EQ(get(cfg::calltext), "호출되었습니다.");
  EXPECT_EQ(f->playerVolume(), 100);
  EXPECT_EQ(f->geometry(), QRect(1024, 0, 1024, 768));
  EXPECT_TRUE(f->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(f->windowTitle(), "Tessaro");
  EXPECT_FALSE(f->windowIcon().isNull());
  EXPECT_EQ(cellWidgets(f), 25);
  EXPECT_EQ(f->layout().cellCount, 25);
  EXPECT_EQ(f->layout().family, Family::A);
  EXPECT_EQ(f->LoadIntervalMs, 10000);
  EXPECT_EQ(f->LastLoadTick, 0u);
  EXPECT_TRUE(f->LoopTimer.isEnabled());
  EXPECT_EQ(f->LoopTimer.interval(), 100);
  EXPECT_TRUE(f->TimerClock.isEnabled() && f->TimerClock.interval() == 500);
  EXPECT_TRUE(f->BlinkTimer.isEnabled() && f->BlinkTimer.interval() == 1000);

  // The shop name is shown as the text it is, never as markup; so is every other label.
  EXPECT_EQ(control<QLabel>(f, "상호")->text(), gStoreName);
  for (QLabel* label : f->findChildren<QLabel*>()) EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
  EXPECT_EQ(control<QLabel>(f, "ssp하단메시지")->text(), "");
  EXPECT_EQ(control<QLabel>(f, "DESCT")->text(), "0");
  EXPECT_EQ(control<QLabel>(f, "A1(7)")->text(), "");
  EXPECT_FALSE(control(f, "picFrame")->isVisibleTo(f));
  EXPECT_FALSE(control(f, "DESCT")->isVisibleTo(f));
  EXPECT_FALSE(control(f, "W1")->isVisibleTo(f));
  EXPECT_TRUE(control(f, "picA1(4)")->isVisibleTo(f));
  EXPECT_FALSE(control(f, "picA1(5)")->isVisibleTo(f));
  EXPECT_EQ(control(f, "picA1(4)")->geometry(), QRect(710, 492, 125, 60));  // Top 491.93201
  EXPECT_EQ(control(f, "A1(4)")->parentWidget(), control(f, "picA1(4)"));
  EXPECT_EQ(control(f, "A1(4)")->geometry(), QRect(0, 18, 130, 100));
  EXPECT_EQ(control(f, "ssp하단메시지")->geometry(), QRect(60, 725, 966, 40));
  // The skin folder is empty here: no picture, no complaint.
  EXPECT_TRUE(f->backgroundPicture().isNull());
  EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(FrmAlarmTest, StoredValuesAreKeptAndShownAsStored) {
  set(cfg::alramsound, "51.5");
  set(cfg::calltext, "어서 오세요");
  set(cfg::bottomtext, "오늘도!$#crlf!$#감사합니다");
  set(cfg::ScreenSize, "1");
  set(cfg::visiblesb2, "0");
  frmAlarm* f = load();
  EXPECT_EQ(f->playerVolume(), 52);
  EXPECT_EQ(get(cfg::alramsound), "51.5");
  EXPECT_EQ(get(cfg::calltext), "어서 오세요");
  EXPECT_EQ(control<QLabel>(f, "ssp하단메시지")->text(), "오늘도!$#crlf!$#감사합니다");
  EXPECT_EQ(f->size(), QSize(1080, 960));
  // Fractional places become whole pixels edge by edge: cell 0 at 730, 312.5, 158.25 x 75.
  EXPECT_EQ(control(f, "picA1(0)")->geometry(), QRect(730, 313, 158, 75));
  EXPECT_EQ(control(f, "picA1(0)")->geometry(), PixelRect(f->layout().picA1[0]));
  EXPECT_EQ(control(f, "lbl콜번호")->font().pixelSize(), 173);  // 129.75 pt
}

TEST_F(FrmAlarmTest, PollIntervalTable) {
  const struct {
    const char* stored;
    int32_t ms;
  } cases[] = {{"", 10000}, {"5초", 10000}, {"7초", 10000}, {"15초", 15000}, {"25", 25000}, {"abc", 10000}, {"-30초", 10000}};
  for (const auto& c : cases) {
    set(cfg::calltime, QString::fromUtf8(c.stored));
    frmAlarm* f = load();
    EXPECT_EQ(f->LoadIntervalMs, c.ms) << c.stored;
    EXPECT_TRUE(f->LoopTimer.isEnabled()) << c.stored;
    unload();
  }
  EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(FrmAlarmTest, FaultsTheLoadSurvives) {
  // A volume that is no number, an interval beyond 32-bit milliseconds and a damaged picture are
  // each logged, and the display still lays out and polls.
  set(cfg::alramsound, "abc");
  set(cfg::calltime, "3000000초");
  QDir().mkpath(gSkinPath);
  writeFile("skin/0101a.gif", "GIF89a this is not a picture");
  frmAlarm* f = load();
  EXPECT_EQ(f->playerVolume(), 100);
  EXPECT_EQ(f->LoadIntervalMs, INT32_MAX);
  EXPECT_TRUE(f->backgroundPicture().isNull());
  EXPECT_TRUE(f->LoopTimer.isEnabled());
  EXPECT_EQ(control<QLabel>(f, "상호")->text(), gStoreName);
  EXPECT_FALSE(control(f, "picA1(5)")->isVisibleTo(f));
  const QStringList log = logLines();
  ASSERT_EQ(log.size(), 6);
  EXPECT_TRUE(log[0].endsWith("e)frmAlarm->Form_Load[Erl:=7, Eno:=13]")) << log[0].toStdString();
  EXPECT_TRUE(log[2].endsWith("e)frmAlarm->Form_Load[Erl:=12, Eno:=481]")) << log[2].toStdString();
  EXPECT_TRUE(log[4].endsWith("e)frmAlarm->Form_Load[Erl:=16, Eno:=6]")) << log[4].toStdString();
  EXPECT_EQ(get(cfg::alramsound), "abc");
}

TEST_F(FrmAlarmTest, BackgroundPresentOrMissing) {
  QDir().mkpath(gSkinPath);
  QImage picture(1080, 960, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  ASSERT_TRUE(picture.save(pathOf("skin/0101c2d.gif"), "PNG"));  // read by its content
  set(cfg::ScreenSize, "1");
  set(cfg::visiblesb2, "0");
  gUseDualMonitor = -1;
  frmAlarm* f = load();
  EXPECT_EQ(f->layout().backgroundName, "0101c2d.gif");
  EXPECT_EQ(f->backgroundPicture().size(), QSize(1080, 960));
  EXPECT_FALSE(control(f, "lblConfig")->isVisibleTo(f));
  EXPECT_FALSE(control(f, "lblMinimize")->isVisibleTo(f));
  EXPECT_EQ(f->grab().toImage().pixel(5, 955), QColor(Qt::darkCyan).rgb());
  unload();

  gUseDualMonitor = 0;  // 0101c2.gif is not there
  f = load();
  EXPECT_TRUE(f->backgroundPicture().isNull());
  EXPECT_TRUE(f->LoopTimer.isEnabled());
  EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(FrmAlarmTest, ButtonsShowTheHand) {
  frmAlarm* f = load();
  for (const char* name : {"lblConfig", "lblMinimize", "lblTerminate(0)", "lblTerminate(1)"}) {
    const QCursor cursor = control(f, name)->cursor();
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor) << name;
    EXPECT_EQ(cursor.hotSpot(), QPoint(6, 1)) << name;
    EXPECT_EQ(cursor.bitmap().size(), QSize(32, 32)) << name;
  }
  EXPECT_FALSE(control(f, "lblSound")->testAttribute(Qt::WA_SetCursor));
  // The fingertip at the hot spot is part of the hand.
  const QImage mask = control(f, "lblConfig")->cursor().mask().toImage();
  EXPECT_EQ(mask.pixelIndex(6, 1), 1);
  EXPECT_EQ(mask.pixelIndex(0, 0), 0);
}

TEST_F(FrmAlarmTest, LoadEndingEarlyNeverStartsThePoll) {
  gLeftC = 200000000;  // its twips do not fit in 32 bits
  frmAlarm* f = load();
  EXPECT_FALSE(f->LoopTimer.isEnabled());
  EXPECT_EQ(cellWidgets(f), 1);
  EXPECT_EQ(f->size(), QSize(1024, 768));  // the steps done so far stay
  ASSERT_FALSE(logLines().isEmpty());
  EXPECT_TRUE(logLines()[0].endsWith("e)frmAlarm->Form_Load[Erl:=3, Eno:=6]"));
  unload();

  gProgTest = -1;  // test mode goes on with the next step
  f = load();
  EXPECT_TRUE(f->LoopTimer.isEnabled());
  EXPECT_EQ(cellWidgets(f), 25);
}

TEST_F(FrmAlarmTest, EachNewDisplayLoadsAfresh) {
  frmAlarm* first = load();
  EXPECT_EQ(first->size(), QSize(1024, 768));
  unload();
  set(cfg::ScreenSize, "7");
  set(cfg::visiblesb1, "1");
  frmAlarm* second = load();
  EXPECT_EQ(gScreenSize, 7);
  EXPECT_EQ(second->size(), QSize(1089, 826));
  EXPECT_EQ(cellWidgets(second), 25);
  EXPECT_TRUE(second->layout().backgroundName.isEmpty());
  EXPECT_TRUE(second->LoopTimer.isEnabled());
}

TEST(PixelRect, EdgesRoundSoNeighboursMeet) {
  const QRect a = PixelRect(10.5, 0, 20.25, 10), b = PixelRect(30.75, 0, 20, 10);
  EXPECT_EQ(a, QRect(11, 0, 20, 10));
  EXPECT_EQ(a.right() + 1, b.left());
  EXPECT_EQ(PixelRect(60, 1012.5, 1811.25, 56.25), QRect(60, 1013, 1811, 56));
}
}  // namespace
