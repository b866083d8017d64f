#pragma once
// The call display's layout as plain data: every control of frmAlarm with its place, size, font,
// colours and visibility, and one function per step of the window's load. The window only mirrors
// what these steps leave.
//
// Places, sizes and font sizes are single-precision numbers. A value times a factor is computed
// in double precision and then stored as a single; a product of whole numbers is a 32-bit
// integer. Built with -ffp-contract=off, so every result is bit-exact on every build.
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

// System colours are resolved by the window from its palette.
enum class ColorRole : uint8_t { Rgb, WindowText, ButtonText, WindowBackground, ButtonFace };

struct LayoutColor {
  ColorRole role = ColorRole::Rgb;
  uint8_t r = 0, g = 0, b = 0;
  static LayoutColor rgb(uint8_t r, uint8_t g, uint8_t b) { return {ColorRole::Rgb, r, g, b}; }
  static LayoutColor system(ColorRole role) { return {role, 0, 0, 0}; }
  bool operator==(const LayoutColor&) const = default;
};

enum class TextAlign : uint8_t { Left, Center };
enum class ControlKind : uint8_t { Label, PictureBox, Panel, MediaPlayer };

struct LayoutControl {
  QString name;  // "상호", "B1(3)", "picA1(12)" ...
  ControlKind kind = ControlKind::Label;
  float left = 0, top = 0, width = 0, height = 0;
  bool hasFont = true;
  QString fontFamily;
  float fontSize = 9;
  int fontWeight = 400;  // 400 normal, 600 semibold, 700 bold
  LayoutColor fore = LayoutColor::system(ColorRole::WindowText);
  LayoutColor back = LayoutColor::system(ColorRole::ButtonFace);
  bool transparent = false;
  TextAlign align = TextAlign::Left;
  QString caption;
  bool visible = true;
};

enum class Family : uint8_t { C, A };

inline constexpr int kRowCount = 10;
inline constexpr int kCellCount = 25;

struct AlarmLayout {
  // The window's own place and size, in twips.
  int32_t windowLeft = 0, windowTop = 0, windowWidth = 0, windowHeight = 0;

  LayoutControl 상호, lblClock, lblConfig, lblMinimize, lblSound, lbl콜번호, lbl콜메시지;
  std::array<LayoutControl, 2> lblTerminate;  // [1] lies inside picFrame
  std::array<LayoutControl, kRowCount> B1;
  // Cell k is picA1[k]; A1_2[k] and A1[k] lie inside it, placed relative to it.
  std::array<LayoutControl, kCellCount> picA1, A1_2, A1;
  int cellCount = 1;  // the design holds cell 0 only
  LayoutControl ssp하단메시지, picFrame, DESCT, W1;

  int32_t screenSize = 0;  // the layout index in use
  QString visibleSb2, visibleSb1;
  Family family = Family::A;
  QString backgroundName;  // file name in the skin folder, empty when the layout has none

  // Every existing control, design controls first, then the created cells in creation order.
  void forEachControl(const std::function<void(LayoutControl&)>& fn);
};

// Pixel size of each layout index 0 to 4.
struct PixelSize {
  int32_t width, height;
};
inline constexpr std::array<PixelSize, 5> kLayoutPixelSizes{{{1024, 768}, {1080, 960}, {1920, 1080}, {640, 720}, {683, 768}}};
inline constexpr PixelSize kDesignClientSize{1089, 826};
inline bool IsKnownLayout(int32_t screenSize) { return screenSize >= 0 && screenSize <= 4; }

// The window as designed, before its load: one grid cell, the window 1089 x 826 pixels.
AlarmLayout AlarmDesign(int32_t twipsPerPixelX, int32_t twipsPerPixelY);

// A 32-bit integer product; throws RuntimeError 6 ("Overflow") when it does not fit.
int32_t MultiplyInt32(int32_t a, int32_t b);

// The layout's steps of the load (AlarmLoadSteps.h lists them in their order and runs them).
// Each takes the value it needs as it was read from the configuration at that moment.
int32_t LayoutIndexFromSetting(const QString& screenSizeText);
void ApplyWindowSize(AlarmLayout& layout, int32_t twipsPerPixelX, int32_t twipsPerPixelY);
void ApplyWindowPosition(AlarmLayout& layout, int32_t twipsPerPixelX, int32_t twipsPerPixelY,
                         int32_t leftC, int32_t topC);
void HideNoticeLayer(AlarmLayout& layout);
void CreateGridCells(AlarmLayout& layout);
void ApplyPreparationRows(AlarmLayout& layout, const QString& storedVisibleSb2);
void ApplyPlacement(AlarmLayout& layout, int16_t useDualMonitor);
void ApplyCalledGrid(AlarmLayout& layout, const QString& storedVisibleSb1);
void ApplyScaling(AlarmLayout& layout);

// Family c when the in-preparation list is off (exactly "0"), family a otherwise.
Family FamilyOf(const QString& visibleSb2);
// The background picture of a layout and family ("0101a.gif" ...), empty when there is none.
QString BackgroundPictureName(int32_t screenSize, Family family, int16_t useDualMonitor);

// Inputs of a whole layout run, for callers that have every configuration value at hand.
struct LayoutInputs {
  QString screenSize, visibleSb2, visibleSb1;
  int32_t twipsPerPixelX = 15, twipsPerPixelY = 15;
  int32_t leftC = 1024, topC = 0;
  int16_t useDualMonitor = 0;
};
// Runs the layout's steps in the load's order (without the configuration defaults, the texts and
// the poll interval, which only the window applies).
AlarmLayout ComputeAlarmLayout(const LayoutInputs& in);
