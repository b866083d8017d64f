/*
 * Tests RoundRectRegion, FormRound and SendKeys' Tab handling. Here FormRound reads its window
 * units from the globals gTwipsPerPixelX and gTwipsPerPixelY. logLines() gives the log lines
 * checked after each call.
 */
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include "TestKit.h"
#include "state/ProgramState.h"
#include "ui/WindowUtils.h"

namespace {
class WindowUtilsTest : public ProgramFixture {};

TEST(RoundRectRegionTest, CoversTheRectangleLessItsCorners) {
  // With corner size 85 on a 451 by 516 rectangle, pixels (0,0) and (3,3) fall in the cut corner,
  // while (42,42) is already inside.
  const QRegion r = RoundRectRegion(451, 516, 85, 85);
  EXPECT_EQ(r.boundingRect(), QRect(0, 0, 451, 516));
  for (const QPoint inside : {QPoint(225, 0), QPoint(0, 258), QPoint(450, 258), QPoint(225, 515), QPoint(42, 42), QPoint(408, 473)})
    EXPECT_TRUE(r.contains(inside)) << inside.x() << "," << inside.y();
  for (const QPoint outside : {QPoint(0, 0), QPoint(3, 3), QPoint(450, 0), QPoint(0, 515), QPoint(447, 512), QPoint(451, 10)})
    EXPECT_FALSE(r.contains(outside)) << outside.x() << "," << outside.y();
  // A zero corner gives exactly the plain rectangle; a corner larger than both sides is clamped to
  // them.
  EXPECT_EQ(RoundRectRegion(20, 10, 0, 0), QRegion(0, 0, 20, 10));
  EXPECT_EQ(RoundRectRegion(20, 10, 500, 500).boundingRect(), QRect(0, 0, 20, 10));  // corner clamped
}

TEST_F(WindowUtilsTest, FormRoundMasksTheWindowOnePixelBeyondItsSize) {
  // FormRound takes its units from these globals; at 15, the 450 by 515 window gets a 451 by 516
  // mask.
  gTwipsPerPixelX = gTwipsPerPixelY = 15;
  QWidget window;
  window.resize(450, 515);
  FormRound(&window, 85);
  EXPECT_EQ(window.mask().boundingRect(), QRect(0, 0, 451, 516));
  EXPECT_FALSE(window.mask().contains(QPoint(0, 0)));
  EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(WindowUtilsTest, FormRoundWithoutWindowUnitsIsLoggedAndLeavesTheWindowRectangular) {
  QWidget window;
  window.resize(100, 100);
  // Without window units, FormRound logs a division by zero as two lines and leaves the mask
  // empty.
  FormRound(&window, 85);
  EXPECT_TRUE(window.mask().isEmpty());
  const QStringList lines = logLines();
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].endsWith("]e)lib_misc->FormRound[Erl:=10, Eno:=11]")) << lines[0].toStdString();
  EXPECT_EQ(lines[1], "   Division by zero");
}

TEST(SendKeysTest, TabMovesTheFocusInsideOurActiveWindow) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  QLineEdit *first = new QLineEdit, *disabled = new QLineEdit, *third = new QLineEdit;
  disabled->setEnabled(false);
  for (QLineEdit* e : {first, disabled, third}) layout->addWidget(e);
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  first->setFocus();
  ASSERT_TRUE(first->hasFocus());

  // A false second argument only queues the key, so focus moves once processEvents runs.
  SendKeys("{TAB}", false);
  EXPECT_TRUE(first->hasFocus());  // handled when events next run
  QCoreApplication::processEvents();
  EXPECT_TRUE(third->hasFocus());  // the disabled box is skipped

  // True sends the key at once, and a lowercase key name is accepted. From the last enabled field,
  // Tab wraps to the first.
  SendKeys("{tab}", true);
  EXPECT_TRUE(first->hasFocus());  // round to the start, at once

  SendKeys("{TAB}{TAB}", true);
  EXPECT_TRUE(first->hasFocus());
  SendKeys("{ENTER}", true);
  SendKeys("abc", true);
  QCoreApplication::processEvents();
  EXPECT_TRUE(first->hasFocus());
}
}  // namespace
