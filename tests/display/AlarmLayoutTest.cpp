// The call display's layout, bit-exact: every float is compared with EXPECT_EQ.
#include <gtest/gtest.h>

#include "display/layout/AlarmLayout.h"
#include "log/ErrorHandler.h"

namespace {
// Runs the whole ComputeAlarmLayout from settings as strings, the way the configuration holds
// them; the empty defaults for sb2 and sb1 end up stored as "1" and "0", as the first test shows.
AlarmLayout layoutOf(const char* screen, const char* sb2 = "", const char* sb1 = "", int16_t dual = 0) {
  LayoutInputs in;
  in.screenSize = QString::fromUtf8(screen);
  in.visibleSb2 = QString::fromUtf8(sb2);
  in.visibleSb1 = QString::fromUtf8(sb1);
  in.useDualMonitor = dual;
  return ComputeAlarmLayout(in);
}

// The layout as the rows step leaves it, before the grid and the scaling.
AlarmLayout afterRows(int32_t screen, const char* sb2) {
  // AlarmDesign(15, 15) gives the design-time controls at 15 twips per pixel both ways.
  // ApplyWindowSize must come before CreateGridCells, because the created cells copy cell 0 as the
  // window-size step left it; CellsAreCreatedOnceFromCell0 shows this with a width of 100.
  AlarmLayout d = AlarmDesign(15, 15);
  d.screenSize = screen;
  ApplyWindowSize(d, 15, 15);
  CreateGridCells(d);
  ApplyPreparationRows(d, QString::fromUtf8(sb2));
  return d;
}

// The layout as the placement step leaves it, before the grid and the scaling.
AlarmLayout afterPlacement(int32_t screen, const char* sb2, int16_t dual = 0) {
  // The grid test calls ApplyCalledGrid on this result itself, so that each visiblesb1 value can
  // be checked on the same placement.
  AlarmLayout d = afterRows(screen, sb2);
  ApplyPlacement(d, dual);
  return d;
}

// Counts over all 25 picture cells, created ones included, so a column count of n should give 5 ×
// n.
int visibleCells(const AlarmLayout& d) {
  int n = 0;
  for (const auto& c : d.picA1) n += c.visible ? 1 : 0;
  return n;
}

// All four edges are compared exactly and each failure carries the control's name, since one case
// checks several controls.
void expectBox(const LayoutControl& c, float left, float top, float width, float height) {
  EXPECT_EQ(c.left, left) << c.name.toStdString();
  EXPECT_EQ(c.top, top) << c.name.toStdString();
  EXPECT_EQ(c.width, width) << c.name.toStdString();
  EXPECT_EQ(c.height, height) << c.name.toStdString();
}

TEST(AlarmLayout, EmptyConfigurationGivesLayout0FamilyA) {
  const AlarmLayout d = layoutOf("");
  EXPECT_EQ(d.screenSize, 0);
  // Window sizes are in twips: 1024 × 768 pixels at 15 twips per pixel, with the left edge at 1024
  // pixels, 15360 twips.
  EXPECT_EQ(d.windowWidth, 1024 * 15);
  EXPECT_EQ(d.windowHeight, 768 * 15);
  EXPECT_EQ(d.windowLeft, 1024 * 15);
  EXPECT_EQ(d.windowTop, 0);
  // A visiblesb2 of "1" picks family A and its picture 0101a.gif; "0" picks the c pictures, as in
  // the next test.
  EXPECT_EQ(d.family, Family::A);
  EXPECT_EQ(d.visibleSb2, "1");
  EXPECT_EQ(d.visibleSb1, "0");
  EXPECT_EQ(d.backgroundName, "0101a.gif");
  // 25 cells are five rows of up to five columns; layout 0 with visiblesb1 "0" shows one column of
  // them.
  EXPECT_EQ(d.cellCount, 25);
  EXPECT_FALSE(d.picFrame.visible);
  expectBox(d.lbl콜번호, 30, 165, 510, 187);
  expectBox(d.lbl콜메시지, 75, 350, 420, 220);
  expectBox(d.ssp하단메시지, 60, 725, 966, 40);
  // Five rows in the single row's place, the lower five hidden, captions cleared.
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(d.B1[i].visible, i < 5);
    EXPECT_TRUE(d.B1[i].caption.isEmpty());
  }
  // 633 is the row Top of layout 0 with choice "1", the same value RowsByLayoutAndChoice expects.
  EXPECT_EQ(d.B1[0].top, 633.0f);
  // One column of five cells at family a's Tops; the others hidden.
  const float tops[] = {165, 246.733f, 328.466f, 410.19901f, 491.93201f};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(d.picA1[k].left, 710.0f);
    EXPECT_EQ(d.picA1[k].top, tops[k]);
  }
  EXPECT_EQ(visibleCells(d), 5);
  for (int k = 0; k < 25; ++k) EXPECT_TRUE(d.A1[k].caption.isEmpty() && d.A1_2[k].caption.isEmpty());
  // Created cells copy cell 0 and carry their own index in their names.
  EXPECT_EQ(d.A1[24].name, "A1(24)");
  // The created cell's back colour, font size and box come from cell 0, unscaled in layout 0.
  EXPECT_EQ(d.picA1[24].back, LayoutColor::rgb(255, 255, 255));
  EXPECT_EQ(d.A1[24].fontSize, 32.25f);
  expectBox(d.A1[24], 0, 18, 130, 100);
}

TEST(AlarmLayout, LayoutIndexBounds) {
  // Negative or non-numeric settings give layout 0, while values above 4 pass through unchanged
  // and reach the no-scaling branch.
  EXPECT_EQ(LayoutIndexFromSetting("-2"), 0);
  EXPECT_EQ(LayoutIndexFromSetting("abc"), 0);
  EXPECT_EQ(LayoutIndexFromSetting("7"), 7);

  // "-2" with visiblesb2 "0" behaves fully as layout 0 of family c.
  const AlarmLayout negative = layoutOf("-2", "0");
  EXPECT_EQ(negative.screenSize, 0);
  EXPECT_EQ(negative.windowWidth, 1024 * 15);
  EXPECT_EQ(negative.backgroundName, "0101c.gif");

  // Above 4: the design size, no cell width, no placement but the family's, no picture, no
  // scaling; cells beyond the chosen count are still hidden and captions cleared.
  const AlarmLayout seven = layoutOf("7", "2", "1");
  // 1089 × 826 pixels is the design window, kept because layouts above 4 have no size of their
  // own.
  EXPECT_EQ(seven.windowWidth, 1089 * 15);
  EXPECT_EQ(seven.windowHeight, 826 * 15);
  EXPECT_EQ(seven.windowLeft, 1024 * 15);
  EXPECT_TRUE(seven.backgroundName.isEmpty());
  // Cell 9 is row 1, column 4 … it keeps the design box 575, 175, 125 × 60, as nothing places it
  // in layout 7.
  expectBox(seven.picA1[9], 575, 175, 125, 60);
  expectBox(seven.lblConfig, 850, 0, 61, 64);
  expectBox(seven.lbl콜번호, 30, 165, 510, 187);
  EXPECT_EQ(seven.lbl콜번호.fontSize, 129.75f);
  // With visiblesb2 "2" all ten rows show, and 682 is the design Top of the lower five.
  EXPECT_EQ(seven.B1[7].top, 682.0f);
  EXPECT_TRUE(seven.B1[7].visible);
  // Visiblesb1 "1" gives two columns of five visible cells even here.
  EXPECT_EQ(visibleCells(seven), 10);
  EXPECT_EQ(seven.cellCount, 25);
}

TEST(AlarmLayout, WindowPlacementOverflowIsAnError) {
  AlarmLayout d = AlarmDesign(15, 15);
  // 200000000 × 15 twips is 3,000,000,000, above the 32-bit maximum of 2147483647, so the step
  // throws instead of wrapping.
  EXPECT_THROW(ApplyWindowPosition(d, 15, 15, 200000000, 0), RuntimeError);
  // The pixel position is multiplied per axis: left −1024 × 15 = −15360 and top 300 × 12 = 3600,
  // so the first factor is horizontal and the second vertical.
  ApplyWindowPosition(d, 15, 12, -1024, 300);
  EXPECT_EQ(d.windowLeft, -15360);
  EXPECT_EQ(d.windowTop, 3600);
}

// One case per layout and visiblesb2 value, checked right after the rows step.
struct RowsCase {
  int32_t screen;
  const char* sb2;
  int visible;          // rows left visible
  float top0, top5;     // Top of B1(0) and of B1(5)
  float lefts[5];       // Left of B1(0) to B1(4) (B1(5) to B1(9) take the same)
  float font;
};

// Choice "0" hides every row at its design place, "1" shows five and "2" ten. Any other value
// keeps all ten visible at design Tops 627 and 682, lefts 210 + 152 × i and font 36. Layout 4 only
// shows or hides. Layouts 1 to 3 step their lefts by 167.2, 285 and 100.
TEST(AlarmLayout, RowsByLayoutAndChoice) {
  const RowsCase cases[] = {
      {0, "0", 0, 627, 682, {210, 362, 514, 666, 818}, 36},
      {0, "1", 5, 633, 682, {210, 362, 514, 666, 818}, 36},
      {0, "2", 10, 607, 658, {210, 362, 514, 666, 818}, 36},
      {0, "3", 10, 627, 682, {210, 362, 514, 666, 818}, 36},
      {1, "1", 5, 638, 682, {201, 368.2f, 535.4f, 702.6f, 869.8f}, 32.4f},
      {1, "2", 10, 613, 665, {201, 368.2f, 535.4f, 702.6f, 869.8f}, 32.4f},
      {1, "-1", 10, 627, 682, {210, 362, 514, 666, 818}, 36},
      {2, "1", 5, 633, 682, {343.75f, 628.75f, 913.75f, 1198.75f, 1483.75f}, 36},
      {2, "2", 10, 607, 658, {343.75f, 628.75f, 913.75f, 1198.75f, 1483.75f}, 36},
      {2, "0", 0, 627, 682, {210, 362, 514, 666, 818}, 36},
      {3, "1", 5, 640, 682, {90, 190, 290, 390, 490}, 25.2f},
      {3, "2", 10, 615, 665, {90, 190, 290, 390, 490}, 25.2f},
      {3, "x", 10, 627, 682, {210, 362, 514, 666, 818}, 36},
      {4, "1", 5, 627, 682, {210, 362, 514, 666, 818}, 36},
      {4, "2", 10, 627, 682, {210, 362, 514, 666, 818}, 36},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "layout " << c.screen << " visiblesb2 " << c.sb2);
    const AlarmLayout d = afterRows(c.screen, c.sb2);
    int visible = 0;
    for (const auto& row : d.B1) visible += row.visible ? 1 : 0;
    EXPECT_EQ(visible, c.visible);
    EXPECT_EQ(d.B1[0].top, c.top0);
    EXPECT_EQ(d.B1[5].top, c.top5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(d.B1[i].left, c.lefts[i]) << i;
    // Only choice "2" places the lower five rows; otherwise they keep the design lefts, for
    // example B1(7) at 210 + 152 × 2 = 514, with font 36.
    const bool lowerPlaced = QString(c.sb2) == "2";
    for (int i = 5; i < 10; ++i)
      EXPECT_EQ(d.B1[i].left, lowerPlaced ? c.lefts[i - 5] : float(210 + 152 * (i - 5))) << i;
    EXPECT_EQ(d.B1[0].fontSize, c.font);
    EXPECT_EQ(d.B1[9].fontSize, lowerPlaced ? c.font : 36.0f);
    // The rows step clears every caption, whichever rows it shows.
    EXPECT_EQ(d.B1[4].caption, "");
    // The bottom panel is grey after this step in every case; only the placement step turns it
    // white, in layouts 3 and 4 of family c.
    EXPECT_EQ(d.ssp하단메시지.back, LayoutColor::rgb(238, 240, 244));
  }
  // An empty visiblesb2 is stored as "1", the same as choosing five rows.
  EXPECT_EQ(afterRows(0, "").visibleSb2, "1");
  // In layout 1 the scaling then moves a row Top of 638 to 797.5.
  EXPECT_EQ(layoutOf("1", "1").B1[0].top, 797.5f);
}

// One case per layout, visiblesb1 and visiblesb2, checked after ApplyCalledGrid on an unscaled
// placement.
struct GridCase {
  const char* screen;
  const char* sb1;
  const char* sb2;
  const char* normalised;  // VisibleSb1 after the step
  int columns;
  float lefts[5];          // Left of columns 0 .. columns - 1
  float tops[5];           // Top of rows 0 to 4 (before any scaling)
};

// P rows are 102.467 apart and Q rows 81.733 apart. P180 is P190 moved up by 10, and Q170 is Q165
// moved down by 5.
constexpr float P190[] = {190, 292.46701f, 394.93402f, 497.401f, 599.86804f};
constexpr float P180[] = {180, 282.46701f, 384.93402f, 487.401f, 589.86804f};
constexpr float Q165[] = {165, 246.733f, 328.466f, 410.19901f, 491.93201f};
constexpr float Q170[] = {170, 251.733f, 333.466f, 415.19901f, 496.93201f};

// The number of columns is the stored visiblesb1 plus one. Layout 0 stores visiblesb1 "4", "5" and
// even "03" as "2", but "-1" as "0". Layout 1 stores "3" as "2". Layouts 2 to 4 store "5", "03" or
// "abc" as "0". In layout 0, family c uses P190, except P180 for two columns. Family A uses Q165
// for one or two columns and Q170 for three or more; layouts 3 and 4 ignore the family.
TEST(AlarmLayout, GridByLayoutChoiceAndFamily) {
  const GridCase cases[] = {
      {"0", "0", "0", "0", 1, {710}, {P190[0], P190[1], P190[2], P190[3], P190[4]}},
      {"0", "0", "1", "0", 1, {710}, {Q165[0], Q165[1], Q165[2], Q165[3], Q165[4]}},
      {"0", "1", "0", "1", 2, {560, 780}, {P180[0], P180[1], P180[2], P180[3], P180[4]}},
      {"0", "1", "2", "1", 2, {560, 780}, {Q165[0], Q165[1], Q165[2], Q165[3], Q165[4]}},
      {"0", "2", "0", "2", 3, {570, 710, 850}, {P190[0], P190[1], P190[2], P190[3], P190[4]}},
      {"0", "4", "1", "2", 3, {570, 710, 850}, {Q170[0], Q170[1], Q170[2], Q170[3], Q170[4]}},
      {"0", "5", "1", "2", 3, {570, 710, 850}, {Q170[0], Q170[1], Q170[2], Q170[3], Q170[4]}},
      {"0", "03", "1", "2", 3, {570, 710, 850}, {Q170[0], Q170[1], Q170[2], Q170[3], Q170[4]}},
      {"1", "0", "0", "0", 1, {730}, {250, 334, 418, 502, 586}},
      {"1", "1", "1", "1", 2, {635, 824.9f}, {170, 254, 338, 422, 506}},
      {"1", "3", "0", "2", 3, {560, 720, 880}, {250, 334, 418, 502, 586}},
      {"1", "2", "2", "2", 3, {560, 720, 880}, {170, 254, 338, 422, 506}},
      {"2", "0", "1", "0", 1, {1240}, {Q165[0], Q165[1], Q165[2], Q165[3], Q165[4]}},
      {"2", "0", "0", "0", 1, {1240}, {P190[0], P190[1], P190[2], P190[3], P190[4]}},
      {"2", "1", "0", "1", 2, {1050, 1387.5f}, {P190[0], P190[1], P190[2], P190[3], P190[4]}},
      {"2", "1", "1", "1", 2, {1050, 1387.5f}, {Q165[0], Q165[1], Q165[2], Q165[3], Q165[4]}},
      {"2", "2", "0", "2", 3, {970, 1232.5f, 1495}, {P190[0], P190[1], P190[2], P190[3], P190[4]}},
      {"2", "3", "2", "3", 4, {930, 1155, 1380, 1605}, {Q170[0], Q170[1], Q170[2], Q170[3], Q170[4]}},
      {"2", "2", "1", "2", 3, {970, 1232.5f, 1495}, {Q170[0], Q170[1], Q170[2], Q170[3], Q170[4]}},
      {"2", "3", "0", "3", 4, {930, 1155, 1380, 1605}, {P190[0], P190[1], P190[2], P190[3], P190[4]}},
      {"2", "4", "1", "4", 5, {880, 1067.5f, 1255, 1442.5f, 1630}, {Q170[0], Q170[1], Q170[2], Q170[3], Q170[4]}},
      {"3", "0", "0", "0", 1, {240}, {305, 374, 443, 512, 581}},
      {"3", "1", "0", "1", 2, {155, 355}, {305, 374, 443, 512, 581}},
      {"3", "2", "0", "2", 3, {90, 260, 430}, {305, 374, 443, 512, 581}},
      {"3", "3", "1", "3", 4, {45, 185, 325, 465}, {305, 374, 443, 512, 581}},
      {"3", "4", "0", "4", 5, {15, 135, 255, 375, 495}, {305, 374, 443, 512, 581}},
      {"4", "0", "0", "0", 1, {280}, {353, 422, 491, 560, 629}},
      {"4", "1", "0", "1", 2, {170, 390}, {353, 422, 491, 560, 629}},
      {"4", "2", "0", "2", 3, {90, 275, 460}, {353, 422, 491, 560, 629}},
      {"4", "3", "0", "3", 4, {45, 200, 355, 510}, {353, 422, 491, 560, 629}},
      {"4", "4", "0", "4", 5, {20, 149, 278, 407, 536}, {353, 422, 491, 560, 629}},
      // Choices no branch knows are shown as one column rather than 25 cells on one spot.
      {"0", "-1", "0", "0", 1, {710}, {P190[0], P190[1], P190[2], P190[3], P190[4]}},
      {"2", "5", "0", "0", 1, {1240}, {P190[0], P190[1], P190[2], P190[3], P190[4]}},
      {"3", "03", "0", "0", 1, {240}, {305, 374, 443, 512, 581}},
      {"4", "abc", "0", "0", 1, {280}, {353, 422, 491, 560, 629}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "layout " << c.screen << " visiblesb1 " << c.sb1 << " visiblesb2 " << c.sb2);
    // Setting strings go through LayoutIndexFromSetting, as the full computation would read them.
    AlarmLayout d = afterPlacement(LayoutIndexFromSetting(c.screen), c.sb2);
    ApplyCalledGrid(d, QString::fromUtf8(c.sb1));
    EXPECT_EQ(d.visibleSb1, c.normalised);
    EXPECT_EQ(visibleCells(d), 5 * c.columns);
    for (int i = 0; i < 5; ++i)
      for (int j = 0; j < c.columns; ++j) {
        // Cells fill row by row: row i, column j is picA1[i × columns + j]. With three columns,
        // row 1 starts at cell 3.
        const auto& cell = d.picA1[i * c.columns + j];
        EXPECT_EQ(cell.left, c.lefts[j]) << "row " << i << " column " << j;
        EXPECT_EQ(cell.top, c.tops[i]) << "row " << i << " column " << j;
      }
  }
}

TEST(AlarmLayout, LargeCellsOfTwoColumnsInLayout0) {
  for (const char* sb2 : {"0", "1"}) {
    const AlarmLayout d = layoutOf("0", sb2, "1");
    for (int k = 0; k < 10; ++k) {
      // Two columns in layout 0 widen the ten shown cells to 200 × 100 with font 58. Cell 10
      // onward keeps 125 and 32.25.
      EXPECT_EQ(d.picA1[k].width, 200.0f);
      EXPECT_EQ(d.picA1[k].height, 100.0f);
      EXPECT_EQ(d.A1_2[k].width, 200.0f);
      EXPECT_EQ(d.A1[k].width, 200.0f);
      EXPECT_EQ(d.A1[k].fontSize, 58.0f);
    }
    EXPECT_EQ(d.picA1[10].width, 125.0f);
    EXPECT_EQ(d.A1[10].fontSize, 32.25f);
    EXPECT_EQ(visibleCells(d), 10);
  }
  // Elsewhere the cells keep their size.
  const AlarmLayout three = layoutOf("3", "0", "1");
  // In layout 3 cell 1 is row 0, column 1 at the grid table's 355, 305, still 125 × 60.
  expectBox(three.picA1[1], 355, 305, 125, 60);
}

// One case per layout, family and dual-monitor flag; the bottom panel is 40 high in each case, so
// only its left, top and width are listed.
struct PlacementCase {
  int32_t screen;
  const char* sb2;
  int16_t dual;
  const char* picture;
  float nameLeft, nameWidth, clockLeft;
  bool nameVisible, clockVisible, configVisible, minimizeVisible;
  float config[4], minimize[4], terminate[4];  // left, top, width, height
  float number[4], numberFont, message[4];
  float panel[3];  // left, top, width
  LayoutColor panelBack;
};

// 61 / 1.875 x 1.3 = 42.29333..., as the nearest single.
const float k61Over = 42.293335f;

TEST(AlarmLayout, PlacementByLayoutFamilyAndDualMonitor) {
  const LayoutColor grey = LayoutColor::rgb(238, 240, 244), white = LayoutColor::rgb(255, 255, 255);
  // Dual −1 in layout 1 adds "d" to the picture, hides config and minimize, and moves the clock
  // from 513 to 613. In layouts 0 and 2 it changes nothing. Layout 5 has no picture and keeps the
  // design places. In layouts 3 and 4 family c hides the name and clock and whitens the panel.
  const PlacementCase cases[] = {
      {0, "1", 0, "0101a.gif", 70, 306, 450, true, true, true, true, {850, 0, 61, 64}, {911, 0, 51, 64},
       {962, 0, 63, 64}, {30, 165, 510, 187}, 129.75f, {75, 350, 420, 220}, {60, 725, 966}, grey},
      {0, "0", 0, "0101c.gif", 70, 306, 450, true, true, true, true, {850, 0, 61, 64}, {911, 0, 51, 64},
       {962, 0, 63, 64}, {30, 220, 510, 187}, 129.75f, {75, 440, 420, 220}, {60, 720, 966}, grey},
      {0, "0", -1, "0101c.gif", 70, 306, 450, true, true, true, true, {850, 0, 61, 64}, {911, 0, 51, 64},
       {962, 0, 63, 64}, {30, 220, 510, 187}, 129.75f, {75, 440, 420, 220}, {60, 720, 966}, grey},
      {1, "0", 0, "0101c2.gif", 70, 306, 513, true, true, true, true, {910, 0, 57.95f, 64}, {970, 0, 48.45f, 64},
       {1020, 0, 59.85f, 64}, {40, 250, 459, 187}, 103.8f, {70, 420, 390.6f, 220}, {60, 720, 966}, grey},
      {1, "0", -1, "0101c2d.gif", 70, 306, 613, true, true, false, false, {910, 0, 57.95f, 64},
       {970, 0, 48.45f, 64}, {1020, 0, 59.85f, 64}, {40, 250, 459, 187}, 103.8f, {70, 420, 390.6f, 220},
       {60, 720, 966}, grey},
      {1, "2", 0, "0101a2.gif", 70, 306, 513, true, true, true, true, {910, 0, 57.95f, 64}, {970, 0, 48.45f, 64},
       {1020, 0, 59.85f, 64}, {40, 165, 459, 187}, 103.8f, {70, 350, 390.6f, 220}, {60, 725, 966}, grey},
      {1, "1", -1, "0101a2d.gif", 70, 306, 613, true, true, false, false, {910, 0, 57.95f, 64},
       {970, 0, 48.45f, 64}, {1020, 0, 59.85f, 64}, {40, 165, 459, 187}, 103.8f, {70, 350, 390.6f, 220},
       {60, 725, 966}, grey},
      {2, "0", 0, "0101c3.gif", 100, 306, 843.75f, true, true, true, true, {1670, 0, k61Over, 64},
       {1750, 0, 40.8f, 64}, {1830, 0, 36.96f, 64}, {100, 220, 392.7f, 187}, 129.75f, {100, 440, 390.6f, 220},
       {60, 720, 966}, grey},
      {2, "1", -1, "0101a3.gif", 100, 306, 843.75f, true, true, true, true, {1670, 0, k61Over, 64},
       {1750, 0, 40.8f, 64}, {1830, 0, 36.96f, 64}, {100, 165, 392.7f, 187}, 129.75f, {100, 350, 390.6f, 220},
       {60, 725, 966}, grey},
      {3, "0", 0, "0101c4.gif", 60, 270, 450, false, false, true, true, {572, 58, 40, 40}, {530, 0, 47, 47},
       {587, 0, 54, 47}, {120, 135, 450, 85}, 64, {40, 235, 560, 45}, {15, 660, 520}, white},
      {3, "1", 0, "0101a4.gif", 60, 270, 450, true, false, true, true, {480, 0, 47, 64}, {530, 0, 47, 64},
       {587, 0, 54, 64}, {35, 180, 325, 150}, 90.825f, {35, 340, 325, 330}, {60, 725, 966}, grey},
      {4, "0", 0, "0101c5.gif", 60, 313, 450, false, false, true, true, {615, 58, 40, 40}, {573, 0, 47, 47},
       {630, 0, 54, 47}, {40, 135, 605, 85}, 64, {40, 235, 605, 90}, {15, 708, 563}, white},
      // Our own layout for this combination: the family's narrow top bar at the right edge.
      {4, "1", 0, "0101a5.gif", 60, 313, 450, true, false, true, true, {523, 0, 47, 64}, {573, 0, 47, 64},
       {630, 0, 54, 64}, {30, 165, 510, 187}, 129.75f, {75, 350, 420, 220}, {60, 725, 966}, grey},
      {5, "0", -1, "", 70, 306, 450, true, true, true, true, {850, 0, 61, 64}, {911, 0, 51, 64},
       {962, 0, 63, 64}, {30, 220, 510, 187}, 129.75f, {75, 440, 420, 220}, {60, 720, 966}, grey},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "layout " << c.screen << " visiblesb2 " << c.sb2 << " dual " << c.dual);
    const AlarmLayout d = afterPlacement(c.screen, c.sb2, c.dual);
    EXPECT_EQ(d.backgroundName, c.picture);
    EXPECT_EQ(d.상호.left, c.nameLeft);
    EXPECT_EQ(d.상호.width, c.nameWidth);
    EXPECT_EQ(d.lblClock.left, c.clockLeft);
    EXPECT_EQ(d.상호.visible, c.nameVisible);
    EXPECT_EQ(d.lblClock.visible, c.clockVisible);
    EXPECT_EQ(d.lblConfig.visible, c.configVisible);
    EXPECT_EQ(d.lblMinimize.visible, c.minimizeVisible);
    // The terminate button stays visible in every case, also where config and minimize are hidden.
    EXPECT_TRUE(d.lblTerminate[0].visible);
    expectBox(d.lblConfig, c.config[0], c.config[1], c.config[2], c.config[3]);
    expectBox(d.lblMinimize, c.minimize[0], c.minimize[1], c.minimize[2], c.minimize[3]);
    expectBox(d.lblTerminate[0], c.terminate[0], c.terminate[1], c.terminate[2], c.terminate[3]);
    expectBox(d.lbl콜번호, c.number[0], c.number[1], c.number[2], c.number[3]);
    EXPECT_EQ(d.lbl콜번호.fontSize, c.numberFont);
    expectBox(d.lbl콜메시지, c.message[0], c.message[1], c.message[2], c.message[3]);
    expectBox(d.ssp하단메시지, c.panel[0], c.panel[1], c.panel[2], 40);
    EXPECT_EQ(d.ssp하단메시지.back, c.panelBack);
  }
}

TEST(AlarmLayout, ScalingOfLayout1) {
  const AlarmLayout d = layoutOf("1", "0", "0");
  // Layout 1 scales widths by 1.055 and heights, Tops and fonts by 1.25. Cell Top 250 becomes
  // 312.5, height 60 becomes 75, width 150 becomes 158.25 and font 32.25 becomes 40.3125.
  expectBox(d.picA1[0], 730, 312.5f, 158.25f, 75);
  expectBox(d.A1[0], 0, 22.5f, 158.25f, 125);
  expectBox(d.A1_2[0], 0, 0, 158.25f, 26.25f);
  // Rows are 84 × 1.25 = 105 apart.
  for (int k = 0; k < 5; ++k) EXPECT_EQ(d.picA1[k].top, float(105 * k) + 312.5f);
  EXPECT_EQ(d.picA1[24].width, 158.25f);
  EXPECT_EQ(d.A1[24].fontSize, 40.3125f);
  // 129.75 is the placed 103.8 × 1.25, and the height 233.75 is 187 × 1.25.
  EXPECT_EQ(d.lbl콜번호.fontSize, 129.75f);
  // The width is written as the float of 459 × 1.055, so the expected value is rounded the same
  // way as the result.
  expectBox(d.lbl콜번호, 40, 312.5f, float(459 * 1.055), 233.75f);
  for (const auto* button : {&d.lblConfig, &d.lblMinimize, &d.lblTerminate[0]}) {
    EXPECT_EQ(button->top, 0.0f);
    EXPECT_EQ(button->height, 80.0f);
  }
  // The placed single 57.95f is widened to double before × 1.055, matching how the scaling reads
  // it.
  EXPECT_EQ(d.lblConfig.width, float(double(57.95f) * 1.055));
  EXPECT_EQ(d.상호.fontSize, 25.3125f);
  EXPECT_EQ(d.상호.top, 23.75f);
  expectBox(d.lblSound, 0, 0, float(201 * 1.055), 82.5f);
  expectBox(d.ssp하단메시지, 60, 900, float(966 * 1.055), 50);
  EXPECT_EQ(d.ssp하단메시지.fontSize, 22.5f);
  // Hidden and notice controls grow too; the media player has no font.
  expectBox(d.lblTerminate[1], 125, 18.75f, float(51 * 1.055), 70);
  EXPECT_EQ(d.W1.fontSize, 9.0f);
  EXPECT_EQ(d.W1.top, 137.5f);
}

TEST(AlarmLayout, ScalingOfLayout2) {
  const AlarmLayout c = layoutOf("2", "0", "4");
  // Layout 2 scales widths by 1.875 and heights by 1.40625: panel top 720 gives 1012.5, width 966
  // gives 1811.25 and height 40 gives 56.25. Lefts stay as placed, for example 60, 880, 843.75 and
  // 1830.
  expectBox(c.ssp하단메시지, 60, 1012.5f, 1811.25f, 56.25f);
  // Cell 0's width 100 comes from layout 2's window-size step, so it becomes 187.5; Top 190
  // becomes 267.1875 and height 60 becomes 84.375.
  expectBox(c.picA1[0], 880, 267.1875f, 187.5f, 84.375f);
  EXPECT_EQ(c.lblClock.left, 843.75f);
  EXPECT_EQ(c.lblTerminate[0].left, 1830.0f);
  // About 69.3, 79.3 and 76.5: the placed single-precision widths times 1.875.
  EXPECT_EQ(c.lblTerminate[0].width, float(double(36.96f) * 1.875));
  EXPECT_EQ(c.lblTerminate[0].width, 69.2999954f);
  // 79.3000031 is the placed 42.293335 × 1.875, and 76.5 is 40.8 × 1.875.
  EXPECT_EQ(c.lblConfig.width, 79.3000031f);
  EXPECT_EQ(c.lblMinimize.width, 76.5f);
  EXPECT_EQ(c.lblConfig.height, 90.0f);
  EXPECT_EQ(c.lbl콜번호.fontSize, float(double(129.75f) * 1.40625));
  // Visiblesb2 "0" hides every row, so B1(0) stays hidden after scaling.
  EXPECT_EQ(c.B1[0].visible, false);
  const AlarmLayout a = layoutOf("2", "2", "0");
  // Rows scale too: Top 607 × 1.40625 and width 145 × 1.875, while the left 343.75 stays as
  // placed. The font 50.625 is 36 × 1.40625.
  EXPECT_EQ(a.B1[0].top, float(607 * 1.40625));
  EXPECT_EQ(a.B1[0].width, float(145 * 1.875));
  EXPECT_EQ(a.B1[0].left, 343.75f);
  EXPECT_EQ(a.B1[9].fontSize, 50.625f);
  expectBox(a.ssp하단메시지, 60, float(725 * 1.40625), 1811.25f, 56.25f);
}

TEST(AlarmLayout, CellsAreCreatedOnceFromCell0) {
  AlarmLayout d = AlarmDesign(15, 15);
  d.screenSize = 2;
  ApplyWindowSize(d, 15, 15);
  // In layout 2 the window-size step shrinks all three controls of cell 0 to width 100 before any
  // cell is created.
  EXPECT_EQ(d.picA1[0].width, 100.0f);
  EXPECT_EQ(d.A1[0].width, 100.0f);
  EXPECT_EQ(d.A1_2[0].width, 100.0f);
  d.picA1[0].left = 11;
  // Created cells take cell 0's current box. The left of 11 set just before shows that they copy,
  // not the design value.
  CreateGridCells(d);
  EXPECT_EQ(d.cellCount, 25);
  expectBox(d.picA1[13], 11, 175, 100, 60);
  expectBox(d.A1_2[13], 0, 0, 100, 21);
  int count = 0;
  d.forEachControl([&](LayoutControl&) { ++count; });
  // The 72 matches 24 created cells, each in picA1, A1 and A1_2.
  EXPECT_EQ(count, 8 + 10 + 3 + 5 + 72);
}
}  // namespace
