/*
 * Checks that CachedTextLabel draws pixel for pixel what a QLabel draws, and that it renders its
 * text again only for a colour or text it has not drawn before. Shot gives either label type the
 * same parent, geometry, font and palette, then grabs the parent. InkedPixels counts the pixels
 * that differ from the background, so two blank grabs cannot pass as equal.
 */
#include <QImage>
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

#include "ui/CachedTextLabel.h"

namespace {
// The same text in a plain label and in the cached one, over the same background.
template <class Label>
QImage Shot(const QString& text, const QColor& color) {
  QWidget parent;
  parent.resize(520, 200);
  // The background is filled with the colour InkedPixels compares against.
  parent.setAutoFillBackground(true);
  QPalette background = parent.palette();
  background.setColor(QPalette::Window, QColor(250, 240, 220));
  parent.setPalette(background);
  auto* label = new Label(&parent);
  label->setGeometry(5, 6, 510, 187);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  QFont font(QStringLiteral("Nanum Gothic"));
  font.setPixelSize(173);
  font.setBold(true);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
  label->setText(text);
  return parent.grab().toImage();
}

int InkedPixels(const QImage& image) {
  int inked = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) inked += image.pixelColor(x, y) != QColor(250, 240, 220) ? 1 : 0;
  return inked;
}

TEST(CachedTextLabel, DrawsExactlyWhatALabelDraws) {
  for (const QString& text : {QStringLiteral("56-78"), QStringLiteral("1234"), QStringLiteral("호출 12 34 56")}) {
    for (const QColor& color : {QColor(0, 0, 0), QColor(255, 0, 0)}) {
      const QImage cached = Shot<CachedTextLabel>(text, color);
      // More than 2000 inked pixels shows that text was really drawn.
      EXPECT_GT(InkedPixels(cached), 2000) << text.toStdString();
      EXPECT_EQ(cached, Shot<QLabel>(text, color)) << text.toStdString();
    }
  }
}

TEST(CachedTextLabel, BlinkingBetweenTwoColoursDrawsTheTextTwice) {
  QWidget parent;
  auto* label = new CachedTextLabel(&parent);
  label->setGeometry(0, 0, 300, 120);
  label->setText(QStringLiteral("3887"));
  for (int i = 0; i < 10; ++i) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, i % 2 ? QColor(255, 0, 0) : QColor(0, 0, 0));
    label->setPalette(palette);
    (void)parent.grab();
  }
  // Ten switches between black and red need only two renderings, one per colour.
  EXPECT_EQ(label->renderings(), 2);
  label->setText(QStringLiteral("3888"));  // a new number is drawn afresh
  (void)parent.grab();
  EXPECT_EQ(label->renderings(), 3);
}
}  // namespace
