// The settings window's design table: the slips in it that no picture of the window would show at
// once. Controls are found by name, by the window and by the tests; a parent named after its
// control, or by no control at all, would leave the control a window of its own; a control that
// reaches past its panel's frame line is cut off.
#include <QHash>
#include <QSet>
#include <gtest/gtest.h>

#include "settings/SettingsDesign.h"
#include "settings/SettingsPlacement.h"

namespace {
TEST(SettingsDesign, EachControlHasANameOfItsOwnAndLiesInsideAParentMadeBeforeIt) {
  QHash<QString, QRect> made;
  for (const SettingsControl& c : SettingsDesign()) {
    SCOPED_TRACE(c.name.toStdString());
    EXPECT_FALSE(c.name.isEmpty());
    EXPECT_FALSE(made.contains(c.name)) << "a second control of that name";
    if (c.kind == SettingsControlKind::Panel) {
      EXPECT_TRUE(QRect(QPoint(0, 0), kSettingsWindowSize).contains(c.place));
    }
    if (!c.parent.isEmpty()) {
      ASSERT_TRUE(made.contains(c.parent)) << "its parent " << c.parent.toStdString() << " is made after it, or never";
      const QRect inside = QRect(QPoint(0, 0), made[c.parent].size()).adjusted(1, 1, -1, -1);
      EXPECT_TRUE(inside.contains(c.place)) << "reaches past the frame line of " << c.parent.toStdString();
    }
    made.insert(c.name, c.place);
  }
}
}  // namespace
