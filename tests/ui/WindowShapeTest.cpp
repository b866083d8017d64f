/*
 * Tests RoundRectRegion, which builds a rectangle region with its corners cut away, and FormRound,
 * which masks a window with that region. When FormRound's last two arguments are zero, it logs the
 * failure instead of masking.
 */
#include <QWidget>
#include <gtest/gtest.h>

#include "TestKit.h"
#include "ui/WindowShape.h"

namespace {
class WindowShapeTest : public ProgramFixture {};

TEST(RoundRectRegionTest, CoversTheRectangleLessItsCorners) {
  const QRegion r = RoundRectRegion(451, 516, 85, 85);
  EXPECT_EQ(r.boundingRect(), QRect(0, 0, 451, 516));
  // The edge midpoints and points about half the corner size in from the corners lie inside.
  // Corner pixels lie outside, as does x 451, which is one past the 451-pixel width.
  for (const QPoint inside : {QPoint(225, 0), QPoint(0, 258), QPoint(450, 258), QPoint(225, 515), QPoint(42, 42), QPoint(408, 473)})
    EXPECT_TRUE(r.contains(inside)) << inside.x() << "," << inside.y();
  for (const QPoint outside : {QPoint(0, 0), QPoint(3, 3), QPoint(450, 0), QPoint(0, 515), QPoint(447, 512), QPoint(451, 10)})
    EXPECT_FALSE(r.contains(outside)) << outside.x() << "," << outside.y();
  // A zero corner leaves the plain rectangle; an oversized corner is clamped, so the region still
  // spans exactly 20 by 10.
  EXPECT_EQ(RoundRectRegion(20, 10, 0, 0), QRegion(0, 0, 20, 10));
  EXPECT_EQ(RoundRectRegion(20, 10, 500, 500).boundingRect(), QRect(0, 0, 20, 10));  // corner clamped
}

TEST_F(WindowShapeTest, FormRoundMasksTheWindowOnePixelBeyondItsSize) {
  QWidget window;
  window.resize(450, 515);
  // A 450 by 515 window gets a 451 by 516 mask, one pixel past the widget on the right and at the
  // bottom.
  FormRound(&window, 85, 15, 15);
  EXPECT_EQ(window.mask().boundingRect(), QRect(0, 0, 451, 516));
  EXPECT_FALSE(window.mask().contains(QPoint(0, 0)));
  EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(WindowShapeTest, FormRoundWithoutWindowUnitsIsLoggedAndLeavesTheWindowRectangular) {
  QWidget window;
  window.resize(100, 100);
  // With zero units, FormRound hits a division by zero. It writes a two-line log entry and sets no
  // mask, so the window stays rectangular.
  FormRound(&window, 85, 0, 0);
  EXPECT_TRUE(window.mask().isEmpty());
  const QStringList lines = logLines();
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].endsWith("]e)lib_misc->FormRound[Erl:=10, Eno:=11]")) << lines[0].toStdString();
  EXPECT_EQ(lines[1], "   Division by zero");
}
}  // namespace
