#pragma once
// A slider that reports a mouse click: a left-button press on it and its release, wherever the
// release comes (as at the end of a drag of the thumb), once the slider has taken the position
// that the click or the drag gave it. A change made with the keyboard is no click.
#include <QSlider>

class ClickSlider : public QSlider {
  Q_OBJECT
 public:
  using QSlider::QSlider;
 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool pressed_ = false;
};
