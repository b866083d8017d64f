#pragma once
// The full-window notice picture of each layout: the layer covers the whole window and its
// close hotspot sits over the close button that the picture draws (positions in pixels, the
// hotspot's relative to the layer).
#include <array>

struct NoticeLayout {
  int width, height;
  const char* picture;  // file name in the skin folder
  int closeLeft, closeTop, closeWidth, closeHeight;
};

inline constexpr std::array<NoticeLayout, 5> kNoticeLayouts{{
    {1024, 768, "0105b1.gif", 915, 40, 95, 80},
    {1080, 960, "0105b2.gif", 970, 40, 95, 80},
    {1920, 1080, "0105b3.gif", 1810, 40, 95, 80},
    {640, 720, "0105b4.gif", 530, 40, 95, 80},
    {683, 768, "0105b5.gif", 573, 40, 95, 80},
}};
