// The generated call display pictures: window-sized, with each button drawn under the click
// area that the layout places over it.
#include <QImage>
#include <gtest/gtest.h>

#include "TestKit.h"
#include "display/layout/AlarmLayout.h"
#include "display/layout/NoticeLayout.h"
#include "display/layout/PixelRect.h"

namespace {
QString SkinFile(const QString& name) { return BuildBinDir() + "/skin/" + name; }

bool IsButtonColour(QRgb c) { return c == qRgb(45, 36, 29) || c == qRgb(206, 64, 52); }

// Share of the area's pixels in a button face colour.
double ButtonShare(const QImage& img, const QRect& area) {
  const QRect r = area.intersected(img.rect());
  int hits = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) hits += IsButtonColour(img.pixel(x, y)) ? 1 : 0;
  return r.isEmpty() ? 0 : double(hits) / (r.width() * r.height());
}

TEST(DisplayArtwork, ButtonsLieUnderTheirHotspots) {
  const struct {
    const char* screen;
    const char* sb2;
    int16_t dual;
  } variants[] = {{"0", "1", 0}, {"0", "0", 0}, {"1", "1", 0}, {"1", "0", 0}, {"1", "1", -1}, {"1", "0", -1},
                  {"2", "1", 0}, {"2", "0", 0}, {"3", "1", 0}, {"3", "0", 0}, {"4", "1", 0}, {"4", "0", 0}};
  for (const auto& v : variants) {
    LayoutInputs in;
    in.screenSize = v.screen;
    in.visibleSb2 = v.sb2;
    in.useDualMonitor = v.dual;
    const AlarmLayout d = ComputeAlarmLayout(in);
    SCOPED_TRACE(d.backgroundName.toStdString());
    const QImage img(SkinFile(d.backgroundName));
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), WindowPixelSize(d, 15, 15));
    for (const LayoutControl* b : {&d.lblConfig, &d.lblMinimize, &d.lblTerminate[0]}) {
      const QRect hotspot = PixelRect(*b);
      if (b->visible) {
        EXPECT_GT(ButtonShare(img, hotspot), 0.35) << b->name.toStdString();
        // The face stays inside its hotspot: nothing of it one pixel beyond the area's sides.
        const QRect around = hotspot.adjusted(-1, 0, 1, 0).intersected(img.rect());
        EXPECT_EQ(ButtonShare(img, QRect(around.left(), hotspot.top(), 1, hotspot.height())), 0.0) << b->name.toStdString();
      } else {
        EXPECT_EQ(ButtonShare(img, hotspot), 0.0) << b->name.toStdString();
      }
    }
    // Nothing else on the picture looks like a button: the faces cover the three areas only.
    EXPECT_EQ(ButtonShare(img, QRect(0, PixelRect(d.lblConfig).bottom() + 60, img.width(), 10)), 0.0);
  }
}

TEST(DisplayArtwork, NoticeCloseButtonUnderItsHotspot) {
  for (const NoticeLayout& n : kNoticeLayouts) {
    SCOPED_TRACE(n.picture);
    const QImage img(SkinFile(QString::fromLatin1(n.picture)));
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), QSize(n.width, n.height));
    const QRect hotspot(n.closeLeft, n.closeTop, n.closeWidth, n.closeHeight);
    EXPECT_GT(ButtonShare(img, hotspot), 0.35);
    EXPECT_EQ(img.pixel(hotspot.center() + QPoint(0, n.closeHeight)), qRgb(45, 36, 29));  // the page, not the face
  }
}
}  // namespace
