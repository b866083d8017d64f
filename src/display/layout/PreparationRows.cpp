// The rows step: the in-preparation list's ten row labels, placed by layout for one row ("1")
// or two ("2"), or hidden ("0").
#include "display/layout/AlarmLayout.h"

namespace {
// One row of five labels, B1(first) to B1(first + 4), placed for the layout.
void placeRow(AlarmLayout& layout, int first, float top) {
  for (int i = first; i < first + 5; ++i) {
    LayoutControl& row = layout.B1[size_t(i)];
    switch (layout.screenSize) {
      case 0:
        row.top = top;
        break;
      case 1:
        row.fontSize = float(double(row.fontSize) * 0.9);
        row.top = top;
        row.left = float(double(row.left) * 1.1 - 30);
        break;
      case 2:
        row.top = top;
        row.left = float(double(row.left) * 1.875 - 50);
        break;
      case 3:
        row.top = top;
        row.left = float(100 * (i - first) + 90);
        row.fontSize = float(double(row.fontSize) * 0.7);
        break;
      default:  // layout 4 and above: the rows keep their design places
        break;
    }
  }
}

// Tops of the single row and of the upper and lower rows, by layout.
struct RowTops {
  float single, upper, lower;
};
RowTops rowTops(int32_t screenSize) {
  switch (screenSize) {
    case 1: return {638, 613, 665};
    case 3: return {640, 615, 665};
    default: return {633, 607, 658};  // layouts 0 and 2 (layout 4 and above place nothing)
  }
}
}  // namespace

void ApplyPreparationRows(AlarmLayout& layout, const QString& storedVisibleSb2) {
  layout.visibleSb2 = storedVisibleSb2.isEmpty() ? QStringLiteral("1") : storedVisibleSb2;
  const RowTops tops = rowTops(layout.screenSize);
  if (layout.visibleSb2 == QLatin1String("0")) {
    for (auto& row : layout.B1) row.visible = false;
  } else if (layout.visibleSb2 == QLatin1String("1")) {
    placeRow(layout, 0, tops.single);
    for (int i = 5; i < kRowCount; ++i) layout.B1[size_t(i)].visible = false;
  } else if (layout.visibleSb2 == QLatin1String("2")) {
    placeRow(layout, 0, tops.upper);
    placeRow(layout, 5, tops.lower);
  }
  for (auto& row : layout.B1) row.caption.clear();
  layout.ssp하단메시지.back = LayoutColor::rgb(238, 240, 244);
}
