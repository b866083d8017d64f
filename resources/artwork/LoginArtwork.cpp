// The login window's skin: the background that carries every word the user reads on that
// window (title, field captions, toggle captions, the login button) and the waiting picture.
// The controls sit on top of it at fixed places, so the drawing follows their rectangles.
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QtMath>

#include "Artwork.h"
#include "GifWriter.h"
#include "ui/ProductMark.h"

namespace {

const QColor kBackground(45, 36, 29);  // the colour of the login button's cover as well
const QColor kAccent(255, 213, 0);
const QColor kCaption(214, 204, 190);
const QColor kFaint(150, 138, 124);

QFont Face(int pixelSize, bool bold) {
  QFont f(QStringLiteral("여기어때 잘난체"));
  f.setPixelSize(pixelSize);
  f.setBold(bold);
  return f;
}

void DrawFieldWell(QPainter& p, const QRect& box) {
  // A soft frame around the text box so the box sits in the picture rather than on it.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(70, 58, 48));
  p.drawRoundedRect(QRectF(box).adjusted(-3, -3, 3, 3), 7, 7);
}

void DrawCaption(QPainter& p, const QRect& area, const QString& text, int px, const QColor& colour,
                 Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter, bool bold = true) {
  p.setFont(Face(px, bold));
  p.setPen(colour);
  p.drawText(area, int(align), text);
}

QImage LoginBackground() {
  QImage img(450, 515, QImage::Format_RGB32);
  img.fill(kBackground);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);

  // A band of light at the top that the rounded corners frame.
  QLinearGradient glow(0, 0, 0, 200);
  glow.setColorAt(0, QColor(78, 63, 50));
  glow.setColorAt(1, kBackground);
  p.fillRect(QRect(0, 0, 450, 200), glow);

  DrawProductMark(p, QRectF(188, 33, 74, 74));  // the program's mark, centred at (225, 70)
  DrawCaption(p, QRect(0, 112, 450, 44), QStringLiteral("매장 로그인"), 34, kAccent, Qt::AlignHCenter | Qt::AlignVCenter);
  DrawCaption(p, QRect(0, 156, 450, 24), QStringLiteral("고객 호출 화면을 시작합니다"), 15, kFaint,
              Qt::AlignHCenter | Qt::AlignVCenter, false);

  // The ID and password boxes lie at (51, 243) and (51, 309), 342 x 38 each.
  const QRect idBox(51, 243, 342, 38), pwBox(51, 309, 342, 38);
  DrawCaption(p, QRect(53, 213, 200, 24), QStringLiteral("아이디"), 16, kCaption);
  DrawCaption(p, QRect(53, 285, 200, 20), QStringLiteral("비밀번호"), 15, kCaption);
  DrawFieldWell(p, idBox);
  DrawFieldWell(p, pwBox);

  // The two toggles (29 x 29) at (42, 367) and (230, 367); their meaning stands to their right.
  DrawCaption(p, QRect(78, 367, 146, 29), QStringLiteral("로그인 정보 저장"), 16, kCaption);
  DrawCaption(p, QRect(266, 367, 150, 29), QStringLiteral("자동 로그인"), 16, kCaption);

  // The login button, inside the area that lblLogin covers (50, 439, 350 x 76).
  const QRectF button(50, 441, 350, 58);
  QLinearGradient face(0, button.top(), 0, button.bottom());
  face.setColorAt(0, QColor(255, 224, 64));
  face.setColorAt(1, QColor(240, 190, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(face);
  p.drawRoundedRect(button, 14, 14);
  DrawCaption(p, button.toRect(), QStringLiteral("로그인"), 26, kBackground, Qt::AlignCenter);
  p.end();
  return img;
}

// The waiting picture: a ring of dots fading round, on the waiting panel's own colour (the
// system window colour, white).
QImage WaitingPicture() {
  QImage img(64, 64, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  constexpr int kDots = 10;
  for (int i = 0; i < kDots; ++i) {
    const double angle = -M_PI / 2 + 2 * M_PI * i / kDots;
    QColor c = kBackground;
    c = QColor::fromRgbF(1 - (1 - c.redF()) * (0.25 + 0.75 * i / (kDots - 1)),
                         1 - (1 - c.greenF()) * (0.25 + 0.75 * i / (kDots - 1)),
                         1 - (1 - c.blueF()) * (0.25 + 0.75 * i / (kDots - 1)));
    p.setBrush(i == kDots - 1 ? kAccent : c);
    p.drawEllipse(QPointF(32 + 22 * std::cos(angle), 32 + 22 * std::sin(angle)), 5.5, 5.5);
  }
  p.end();
  return img;
}

bool PaintLoginSkin(const QString& binDir) {
  return WriteGif(LoginBackground(), binDir + "/skin/0001.gif") && WriteGif(WaitingPicture(), binDir + "/skin/0106.gif");
}
ARTWORK(PaintLoginSkin);

}  // namespace
