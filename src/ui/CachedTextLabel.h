#pragma once
// A label for one big text that is repainted again and again with few changes, as the called
// number that blinks every second. Text far above the size the painter keeps glyphs for is drawn
// from its outlines at every repaint; this label keeps its last renderings (two: the blink's two
// colours) as pictures and repaints from them. It draws plain text only, as QLabel draws it.
#include <QLabel>
#include <QPixmap>
#include <array>

class CachedTextLabel : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;

  // How many repaints had to draw the text itself (for tests).
  int renderings() const { return renderings_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Rendering {
    QString key;
    QPixmap picture;
  };
  std::array<Rendering, 2> cache_;
  size_t nextSlot_ = 0;
  int renderings_ = 0;
};
