// Our own settings picture "0201.gif": the look the settings window is drawn for.
#include <QImage>
#include <gtest/gtest.h>

#include "TestKit.h"

namespace {
QString SkinFile(const QString& name) { return BuildBinDir() + "/skin/" + name; }

// The smallest rectangle holding every pixel of area that is not white.
QRect InkIn(const QImage& img, const QRect& area) {
  QRect ink;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (img.pixel(x, y) != qRgb(255, 255, 255)) ink |= QRect(x, y, 1, 1);
  return ink;
}

TEST(SettingsArtwork, TitleCloseMarkRuleAndBody) {
  const QImage img = QImage(SkinFile("0201.gif")).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(img.size(), QSize(1024, 768));
  const QRect title(QPoint(28, 14), QPoint(163, 46)), mark(QPoint(974, 17), QPoint(1006, 48));
  // The top bar is white but for the title and the X, each filling its place.
  EXPECT_EQ(InkIn(img, QRect(QPoint(0, 0), QPoint(500, 62))), title);
  EXPECT_EQ(InkIn(img, QRect(QPoint(501, 0), QPoint(1023, 62))), mark);
  // Both in black lettering: the darkest pixels are black or nearly so.
  int black = 0;
  for (const QRect& r : {title, mark})
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) black += qGray(img.pixel(x, y)) < 40 ? 1 : 0;
  EXPECT_GT(black, 600);
  // The centre of the X is ink, its corners' middles are not.
  EXPECT_LT(qGray(img.pixel(990, 32)), 40);
  EXPECT_EQ(img.pixel(990, 18), qRgb(255, 255, 255));
  const struct {
    int from, to;
    QRgb colour;
  } rows[] = {{63, 63, qRgb(199, 199, 199)}, {64, 64, qRgb(207, 208, 211)}, {65, 766, qRgb(238, 240, 244)}, {767, 767, qRgb(192, 193, 194)}};
  for (const auto& r : rows)
    for (int y = r.from; y <= r.to; ++y)
      for (int x = 0; x < 1024; ++x) ASSERT_EQ(img.pixel(x, y), r.colour) << x << "," << y;
}
}  // namespace
