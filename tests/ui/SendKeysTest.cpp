/*
 * Checks SendKeys with Tab inside the active window. A false second argument leaves the key for
 * the next event pass, while true handles it before returning. Disabled fields are skipped, and
 * focus wraps from the last field to the first.
 */
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include "ui/SendKeys.h"

namespace {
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

  SendKeys("{TAB}", false);
  EXPECT_TRUE(first->hasFocus());  // handled when events next run
  QCoreApplication::processEvents();
  EXPECT_TRUE(third->hasFocus());  // the disabled box is skipped

  SendKeys("{tab}", true);
  EXPECT_TRUE(first->hasFocus());  // round to the start, at once

  // From the first field, two tabs go to the third field and back round to the first. Enter and
  // plain letters must not move focus.
  SendKeys("{TAB}{TAB}", true);
  EXPECT_TRUE(first->hasFocus());
  SendKeys("{ENTER}", true);
  SendKeys("abc", true);
  QCoreApplication::processEvents();
  EXPECT_TRUE(first->hasFocus());
}
}  // namespace
