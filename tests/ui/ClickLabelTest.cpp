// A click on a label counts only when the left button is pressed and released on the label.
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "ui/ClickLabel.h"

namespace {
TEST(ClickLabel, OnlyALeftPressAndReleaseOnTheLabelClicks) {
  ClickLabel label;
  label.resize(60, 40);
  label.show();
  QSignalSpy clicks(&label, &ClickLabel::clicked);
  const QPoint inside(30, 20), outside(90, 20);

  QTest::mouseClick(&label, Qt::LeftButton, {}, inside);
  EXPECT_EQ(clicks.count(), 1);

  QTest::mouseClick(&label, Qt::RightButton, {}, inside);
  EXPECT_EQ(clicks.count(), 1) << "right button";

  QTest::mousePress(&label, Qt::LeftButton, {}, inside);
  QTest::mouseRelease(&label, Qt::LeftButton, {}, outside);
  EXPECT_EQ(clicks.count(), 1) << "released beside the label";

  QTest::mouseRelease(&label, Qt::LeftButton, {}, inside);
  EXPECT_EQ(clicks.count(), 1) << "a release without its press";
}
}  // namespace
