/*
 * Paints the label from one of two cached pictures, and draws the text itself only when no picture
 * matches the current text, colour, font, area, alignment, wrapping, pixel ratio and enabled
 * state. A miss renders into a transparent pixmap and overwrites the two slots in turn.
 */
#include "ui/CachedTextLabel.h"

#include <QPainter>
#include <QStyle>

void CachedTextLabel::paintEvent(QPaintEvent*) {
  const QRect area = contentsRect();
  if (text().isEmpty() || area.isEmpty()) return;
  const QColor color = palette().color(foregroundRole());
  const qreal ratio = devicePixelRatioF();
  // Everything the picture depends on.
  const QString key = text() + QChar(0) + color.name(QColor::HexArgb) + QChar(0) + font().key() + QChar(0) +
                      QString::number(area.width()) + 'x' + QString::number(area.height()) + QChar(0) +
                      QString::number(int(alignment())) + QString::number(wordWrap()) + QString::number(ratio) +
                      QString::number(isEnabled());
  const Rendering* found = nullptr;
  for (const Rendering& r : cache_)
    if (r.key == key) found = &r;
  if (!found) {
    // The pixmap is sized in device pixels: a 200 x 100 area at ratio 1.5 gives 300 x 150, which
    // the ratio maps back to 200 x 100 when drawn.
    QPixmap picture((area.size() * ratio));
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setFont(font());
    const int flags = int(alignment()) | (wordWrap() ? int(Qt::TextWordWrap) : 0);
    style()->drawItemText(&p, QRect(QPoint(0, 0), area.size()), flags, palette(), isEnabled(), text(), foregroundRole());
    p.end();
    Rendering& slot = cache_[nextSlot_];
    nextSlot_ = (nextSlot_ + 1) % cache_.size();
    slot = {key, picture};
    found = &slot;
    ++renderings_;
  }
  QPainter painter(this);
  painter.drawPixmap(area.topLeft(), found->picture);
}
