// The scaling of the two big layouts: every control grows by the layout's factors, taller by the
// vertical one (font size, Top, Height) and wider by the horizontal one. Left stays as placed,
// since the placement and grid steps already set the Left values these layouts need.
#include "display/layout/AlarmLayout.h"

namespace {
struct Factors {
  double vertical, horizontal;
};
}  // namespace

void ApplyScaling(AlarmLayout& layout) {
  Factors f{};
  if (layout.screenSize == 1)
    f = {1.25, 1.055};
  else if (layout.screenSize == 2)
    f = {1.40625, 1.875};
  else
    return;
  layout.forEachControl([&](LayoutControl& c) {
    if (c.hasFont) c.fontSize = float(double(c.fontSize) * f.vertical);
    c.top = float(double(c.top) * f.vertical);
    c.height = float(double(c.height) * f.vertical);
    c.width = float(double(c.width) * f.horizontal);
  });
}
