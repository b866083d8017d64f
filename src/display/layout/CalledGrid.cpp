// The grid step: the called list's 25 cells in one to five columns of five rows, filled row by
// row from the top-left cell.
#include "display/layout/AlarmLayout.h"
#include "text/Conversions.h"

namespace {
// The single-precision row pitches of the two big grids, used as double-precision numbers.
constexpr double P = double(102.467f);
constexpr double Q = double(81.733f);

// Left of column j for N - 1 = extra columns ("0" to "4").
float cellLeft(int32_t screenSize, int extra, int32_t j) {
  switch (screenSize) {
    case 0: {
      constexpr int32_t step[] = {0, 220, 140}, base[] = {710, 560, 570};
      return float(step[extra] * j + base[extra]);
    }
    case 1:
      if (extra == 0) return 730;
      if (extra == 1) return float(double(180 * j) * 1.055 + 635);
      return float(160 * j + 560);
    case 2: {
      if (extra == 0) return 1240;
      constexpr int32_t step[] = {0, 180, 140, 120, 100}, base[] = {0, 1050, 970, 930, 880};
      return float(double(step[extra] * j) * 1.875 + base[extra]);
    }
    case 3: {
      constexpr int32_t step[] = {0, 200, 170, 140, 120}, base[] = {240, 155, 90, 45, 15};
      return float(step[extra] * j + base[extra]);
    }
    case 4: {
      constexpr int32_t step[] = {0, 220, 185, 155, 129}, base[] = {280, 170, 90, 45, 20};
      return float(step[extra] * j + base[extra]);
    }
    default: return 0;
  }
}

// Top of row i; the two families differ in layouts 0 to 2.
float cellTop(int32_t screenSize, Family family, int extra, int32_t i) {
  const bool c = family == Family::C;
  switch (screenSize) {
    case 0:
    case 2:
      if (c) return float(P * i + ((screenSize == 0 && extra == 1) ? 180 : 190));
      return float(Q * i + (extra >= 2 ? 170 : 165));
    case 1: return float(84 * i + (c ? 250 : 170));
    case 3: return float(69 * i + 305);
    case 4: return float(69 * i + 353);
    default: return 0;
  }
}

// Index 0 to 4 of a recognised choice, or -1.
int choiceIndex(const QString& text) {
  for (int n = 0; n <= 4; ++n)
    if (text == QString::number(n)) return n;
  return -1;
}
}  // namespace

void ApplyCalledGrid(AlarmLayout& layout, const QString& storedVisibleSb1) {
  layout.visibleSb1 = storedVisibleSb1.isEmpty() ? QStringLiteral("0") : storedVisibleSb1;
  if (layout.screenSize < 2 && ToLong(layout.visibleSb1) > 2) layout.visibleSb1 = QStringLiteral("2");
  int extra = choiceIndex(layout.visibleSb1);
  if (extra < 0) {
    // A choice no layout knows would stack every cell on one spot, leaving the called list
    // unreadable: show it as one column instead.
    layout.visibleSb1 = QStringLiteral("0");
    extra = 0;
  }
  const int columns = extra + 1;
  const bool knownLayout = IsKnownLayout(layout.screenSize);
  for (int32_t i = 0; i < 5; ++i) {
    for (int32_t j = 0; j < columns; ++j) {
      const size_t k = size_t(i * columns + j);
      if (!knownLayout) continue;
      LayoutControl& cell = layout.picA1[k];
      if (layout.screenSize == 0 && extra == 1) {
        cell.height = 100;
        cell.width = 200;
        layout.A1_2[k].width = 200;
        layout.A1[k].width = 200;
        layout.A1[k].fontSize = 58;
      }
      cell.left = cellLeft(layout.screenSize, extra, j);
      cell.top = cellTop(layout.screenSize, layout.family, extra, i);
    }
  }
  for (int k = 5 * columns; k < kCellCount; ++k) layout.picA1[size_t(k)].visible = false;
  for (int k = 0; k < kCellCount; ++k) {
    layout.A1[size_t(k)].caption.clear();
    layout.A1_2[size_t(k)].caption.clear();
  }
}
