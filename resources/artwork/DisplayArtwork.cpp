// The call display's skin: one background per layout and family (and the dual-monitor variants
// of the 1080 x 960 layout), and the full-window notice of each layout. The labels of the window
// lie over these pictures, so everything is drawn where the display's own layout places its
// controls: the buttons under their click areas, the frames around the call, the grid and the
// in-preparation rows.
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <vector>

#include "Artwork.h"
#include "GifWriter.h"
#include "display/layout/AlarmLayout.h"
#include "display/layout/NoticeLayout.h"
#include "display/layout/PixelRect.h"
#include "ui/ProductMark.h"

namespace {

const QColor kPage(246, 242, 234);
const QColor kBar(255, 255, 255);
const QColor kAccent(255, 213, 0);
const QColor kBrown(45, 36, 29);
const QColor kCard(255, 255, 255);
const QColor kCardEdge(226, 217, 202);
const QColor kGridWell(236, 229, 216);
const QColor kClockPill(243, 238, 228);
const QColor kClose(206, 64, 52);
const QColor kFaint(150, 138, 124);

QFont Face(int pixelSize, bool bold = true) {
  QFont f(QStringLiteral("여기어때 잘난체"));
  f.setPixelSize(std::max(pixelSize, 6));
  f.setBold(bold);
  return f;
}

QRectF Inset(const QRect& r, double d) { return QRectF(r).adjusted(d, d, -d, -d); }

enum class Button { Settings, Minimize, Close };

// A button face filling most of its click area, with its symbol in white.
void DrawButton(QPainter& p, const QRect& area, Button kind) {
  const double side = std::min(area.width(), area.height());
  const double pad = std::max(3.0, side * 0.12);
  QRectF face = Inset(area, pad);
  // Keep the face square-ish and centred in tall click areas.
  if (face.height() > face.width() * 1.15) {
    const double h = face.width() * 1.15;
    face = QRectF(face.left(), face.center().y() - h / 2, face.width(), h);
  }
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(kind == Button::Close ? kClose : kBrown);
  p.drawRoundedRect(face, side * 0.16, side * 0.16);
  const QPointF c = face.center();
  const double s = std::min(face.width(), face.height()) * 0.5;  // symbol size
  QPen pen(Qt::white, std::max(2.0, s * 0.16), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  switch (kind) {
    case Button::Minimize:
      p.drawLine(QPointF(c.x() - s / 2, c.y() + s * 0.3), QPointF(c.x() + s / 2, c.y() + s * 0.3));
      break;
    case Button::Close:
      p.drawLine(QPointF(c.x() - s / 2.4, c.y() - s / 2.4), QPointF(c.x() + s / 2.4, c.y() + s / 2.4));
      p.drawLine(QPointF(c.x() + s / 2.4, c.y() - s / 2.4), QPointF(c.x() - s / 2.4, c.y() + s / 2.4));
      break;
    case Button::Settings: {
      // A gear: eight teeth round a ring.
      QPainterPath gear;
      const int teeth = 8;
      const double outer = s * 0.55, inner = s * 0.40;
      for (int i = 0; i < teeth * 4; ++i) {
        const double a = 2 * M_PI * i / (teeth * 4);
        const double r = (i % 4 == 0 || i % 4 == 1) ? outer : inner;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        i == 0 ? gear.moveTo(pt) : gear.lineTo(pt);
      }
      gear.closeSubpath();
      QPainterPath hole;
      hole.addEllipse(c, s * 0.17, s * 0.17);
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::white);
      p.drawPath(gear.subtracted(hole));
      break;
    }
  }
  p.restore();
}

// A white card with a soft edge, and its title on a yellow tab above it when there is room.
void DrawCard(QPainter& p, const QRectF& card, const QColor& fill, const QString& title, int titlePx,
              const std::vector<QRect>& keepClear) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(kCardEdge, 2));
  p.setBrush(fill);
  const double radius = titlePx * 0.6;
  p.drawRoundedRect(card, radius, radius);
  if (!title.isEmpty()) {
    p.setFont(Face(titlePx));
    const double w = QFontMetricsF(p.font()).horizontalAdvance(title) + titlePx * 1.4;
    const double h = titlePx * 1.6;
    const QRectF tab(card.left() + radius, card.top() - h + 1, w, h);
    bool clear = tab.top() >= 0;
    for (const QRect& r : keepClear) clear = clear && !tab.intersects(QRectF(r));
    if (clear) {
      QPainterPath path;
      path.addRoundedRect(tab.adjusted(0, 0, 0, radius), radius * 0.8, radius * 0.8);
      QPainterPath cut;
      cut.addRect(QRectF(tab.left() - 1, card.top(), tab.width() + 2, radius + 2));
      p.setPen(Qt::NoPen);
      p.setBrush(kAccent);
      p.drawPath(path.subtracted(cut));
      p.setPen(kBrown);
      p.drawText(tab, Qt::AlignCenter, title);
    }
  }
  p.restore();
}

QRect Union(const std::vector<QRect>& rects) {
  QRect u;
  for (const QRect& r : rects) u = u.united(r);
  return u;
}

struct Variant {
  int32_t screenSize;
  Family family;
  int16_t dual;
};

LayoutInputs InputsOf(const Variant& v, const char* visibleSb1, const char* visibleSb2) {
  LayoutInputs in;
  in.screenSize = QString::number(v.screenSize);
  in.visibleSb2 = v.family == Family::C ? QStringLiteral("0") : QString::fromLatin1(visibleSb2);
  in.visibleSb1 = QString::fromLatin1(visibleSb1);
  in.useDualMonitor = v.dual;
  return in;
}

// A cell's place in the window (its labels lie inside it).
QRect CellRect(const LayoutControl& cell) { return PixelRect(cell); }

QImage DisplayBackground(const Variant& v) {
  const AlarmLayout d = ComputeAlarmLayout(InputsOf(v, "0", "1"));
  const QSize size = WindowPixelSize(d, 15, 15);
  const double scale = size.height() / 768.0;
  QImage img(size, QImage::Format_RGB32);
  img.fill(kPage);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);

  // The top bar reaches down to the buttons that stand at its top edge.
  int barBottom = 0;
  for (const LayoutControl* b : {&d.lblConfig, &d.lblMinimize, &d.lblTerminate[0]})
    if (b->visible && b->top == 0) barBottom = std::max(barBottom, PixelRect(*b).bottom() + 1);
  p.fillRect(QRect(0, 0, size.width(), barBottom), kBar);
  const int accent = std::max(3, qRound(4 * scale));
  p.fillRect(QRect(0, barBottom, size.width(), accent), kAccent);

  // The mark in the sound-test corner, left of the shop name (or with the screen's name beside
  // it when the shop name is hidden).
  const QRect sound = PixelRect(d.lblSound);
  const int markRight = d.상호.visible ? PixelRect(d.상호).left() - qRound(6 * scale) : sound.height();
  const int markSide = std::min({markRight, barBottom, sound.height()}) - qRound(10 * scale);
  const QRectF mark(qRound(8 * scale), (barBottom - markSide) / 2.0, markSide, markSide);
  DrawProductMark(p, mark);
  if (!d.상호.visible) {
    p.setFont(Face(qRound(17 * scale)));
    p.setPen(kBrown);
    p.drawText(QRectF(mark.right() + 8 * scale, 0, sound.width() - mark.right(), barBottom),
               Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("고객 호출"));
  }

  if (d.lblClock.visible) {
    const QRect clock = PixelRect(d.lblClock);
    p.setPen(Qt::NoPen);
    p.setBrush(kClockPill);
    p.drawRoundedRect(QRectF(clock).adjusted(-6 * scale, -4 * scale, 6 * scale, 4 * scale), 12 * scale, 12 * scale);
  }

  const std::pair<const LayoutControl*, Button> buttons[] = {
      {&d.lblConfig, Button::Settings}, {&d.lblMinimize, Button::Minimize}, {&d.lblTerminate[0], Button::Close}};
  std::vector<QRect> keepClear;
  for (const auto& [control, kind] : buttons)
    if (control->visible) {
      DrawButton(p, PixelRect(*control), kind);
      keepClear.push_back(PixelRect(*control));
    }
  keepClear.push_back(QRect(0, 0, size.width(), barBottom + accent));

  const int titlePx = qRound(19 * scale);
  const double margin = 8 * scale;

  // The call: number and message on one card.
  const QRect call = PixelRect(d.lbl콜번호).united(PixelRect(d.lbl콜메시지)).intersected(img.rect());

  // The called grid: every place a cell can take in this layout, whatever the grid's size.
  std::vector<QRect> cells;
  for (const char* sb1 : {"0", "1", "2", "3", "4"}) {
    const AlarmLayout g = ComputeAlarmLayout(InputsOf(v, sb1, "1"));
    for (const auto& cell : g.picA1)
      if (cell.visible) cells.push_back(CellRect(cell));
  }
  const QRect grid = Union(cells);

  // The in-preparation rows of family a, in one row or two.
  std::vector<QRect> rows;
  if (v.family == Family::A)
    for (const char* sb2 : {"1", "2"}) {
      const AlarmLayout r = ComputeAlarmLayout(InputsOf(v, "0", sb2));
      for (const auto& row : r.B1)
        if (row.visible) rows.push_back(PixelRect(row).intersected(img.rect()));
    }
  const QRect rowArea = Union(rows);

  const QRectF callCard = QRectF(call).adjusted(-margin, -margin, margin, margin);
  const QRectF gridCard = QRectF(grid).adjusted(-margin, -margin, margin, margin);
  std::vector<QRect> clearOfCall = keepClear;
  clearOfCall.push_back(grid);
  DrawCard(p, callCard, kCard, QStringLiteral("호출 번호"), titlePx, clearOfCall);
  std::vector<QRect> clearOfGrid = keepClear;
  clearOfGrid.push_back(call);
  DrawCard(p, gridCard, kGridWell, QStringLiteral("호출 고객"), titlePx, clearOfGrid);

  if (!rowArea.isEmpty()) {
    const QRectF rowCard = QRectF(rowArea).adjusted(-margin, -margin / 2, margin, margin / 2);
    DrawCard(p, rowCard, kCard, QString(), titlePx, {});
    // "In preparation" stands left of the rows where the window leaves room for it.
    const double labelWidth = rowCard.left() - 2 * margin;
    if (labelWidth >= titlePx * 4) {
      const QRectF label(margin, rowCard.top(), labelWidth, rowCard.height());
      p.setPen(Qt::NoPen);
      p.setBrush(kBrown);
      p.drawRoundedRect(label, titlePx * 0.6, titlePx * 0.6);
      p.setFont(Face(qRound(titlePx * 1.2)));
      p.setPen(kAccent);
      p.drawText(label, Qt::AlignCenter, QStringLiteral("준비 중"));
    }
  }

  p.end();
  return img;
}

// The notice: the whole window asks the customers to come straight in, with a close button
// under the layer's close hotspot.
QImage NoticePicture(const NoticeLayout& n) {
  QImage img(n.width, n.height, QImage::Format_RGB32);
  img.fill(kBrown);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  const double scale = std::min(n.width / 1024.0, n.height / 768.0);

  const double markSide = 150 * scale;
  DrawProductMark(p, QRectF((n.width - markSide) / 2, n.height * 0.2, markSide, markSide));

  const QRectF headline(0, n.height * 0.2 + markSide + 30 * scale, n.width, 90 * scale);
  p.setFont(Face(qRound(64 * scale)));
  p.setPen(kAccent);
  p.drawText(headline, Qt::AlignCenter, QStringLiteral("바로 입장하세요"));
  p.setFont(Face(qRound(30 * scale), false));
  p.setPen(QColor(236, 228, 214));
  p.drawText(QRectF(0, headline.bottom() + 10 * scale, n.width, 50 * scale), Qt::AlignCenter,
             QStringLiteral("지금은 기다리지 않고 들어오실 수 있습니다"));
  p.setFont(Face(qRound(22 * scale), false));
  p.setPen(kFaint);
  p.drawText(QRectF(0, n.height - 90 * scale, n.width, 40 * scale), Qt::AlignCenter,
             QStringLiteral("감사합니다"));

  DrawButton(p, QRect(n.closeLeft, n.closeTop, n.closeWidth, n.closeHeight), Button::Close);
  p.end();
  return img;
}

bool PaintDisplaySkin(const QString& binDir) {
  const Variant variants[] = {
      {0, Family::A, 0}, {0, Family::C, 0}, {1, Family::A, 0}, {1, Family::C, 0}, {1, Family::A, -1},
      {1, Family::C, -1}, {2, Family::A, 0}, {2, Family::C, 0}, {3, Family::A, 0}, {3, Family::C, 0},
      {4, Family::A, 0}, {4, Family::C, 0},
  };
  bool ok = true;
  for (const Variant& v : variants) {
    const QString name = BackgroundPictureName(v.screenSize, v.family, v.dual);
    ok = WriteGif(DisplayBackground(v), binDir + "/skin/" + name) && ok;
  }
  for (const NoticeLayout& n : kNoticeLayouts)
    ok = WriteGif(NoticePicture(n), binDir + "/skin/" + QString::fromLatin1(n.picture)) && ok;
  return ok;
}
ARTWORK(PaintDisplaySkin);

}  // namespace
